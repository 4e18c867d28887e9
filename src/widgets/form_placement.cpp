// SPDX-License-Identifier: MIT
// Reading and writing window placement: which values a kind of window keeps, desktop bounds.
#include "widgets/form_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "foundation/knot.h"

namespace corvina {

namespace {

bool IsResizable(const QWidget &Form) {
  return Form.minimumSize() != Form.maximumSize() &&
         !(Form.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
}

bool IsFrameless(const QWidget &Form) { return Form.windowFlags() & Qt::FramelessWindowHint; }

// A framed, resizable window that is not a tool window and offers the maximise button:
// plain windows have one unless their decorations are customised; dialogs only when asked.
bool CanMaximize(const QWidget &Form) {
  if (IsFrameless(Form) || !IsResizable(Form) || Form.windowType() == Qt::Tool) return false;
  Qt::WindowFlags flags = Form.windowFlags();
  if (flags & Qt::WindowMaximizeButtonHint) return true;
  return !(flags & Qt::CustomizeWindowHint) && Form.windowType() == Qt::Window;
}

// Frameless and resizable windows keep their size; the others are sized by their content.
bool KeepsSize(const QWidget &Form) { return IsFrameless(Form) || IsResizable(Form); }

QRect Desktop() {
  QRect desktop;
  for (const QScreen *screen : QGuiApplication::screens()) desktop |= screen->geometry();
  return desktop;
}

// The stored value when it lies within Low..High, else Current.
int ReadWithin(const TKnot &Knot, QStringView Name, int Current, int Low, int High) {
  int value = Knot.ReadInteger(Name, Current);
  return value >= Low && value <= High ? value : Current;
}

}  // namespace

bool ClientPlacesWindows(QStringView PlatformName) {
  return !PlatformName.startsWith(u"wayland", Qt::CaseInsensitive);
}

bool ClientPlacesWindows() { return ClientPlacesWindows(QGuiApplication::platformName()); }

void ReadFormPlacement(const TKnot &Knot, QWidget &Form) {
  ReadFormPlacement(Knot, Form, ClientPlacesWindows());
}

void ReadFormPlacement(const TKnot &Knot, QWidget &Form, bool CanPlace) {
  if (CanMaximize(Form) && Knot.ReadBoolean(u"Maximized", false)) {
    Form.setWindowState(Form.windowState() | Qt::WindowMaximized);
    return;
  }
  if (!Knot.HasParam(CanPlace ? u"Left" : u"Width")) return;
  int width = Form.width();
  int height = Form.height();
  QRect desktop = Desktop();
  if (KeepsSize(Form)) {
    // A size stored on a larger screen is cut to the desktop, so that the window's edges
    // stay within reach; a size below one pixel keeps the current one.
    width = ReadWithin(Knot, u"Width", width, 1, INT_MAX);
    height = ReadWithin(Knot, u"Height", height, 1, INT_MAX);
    if (!desktop.isEmpty()) {
      width = std::min(width, desktop.width());
      height = std::min(height, desktop.height());
    }
  }
  if (CanPlace) {
    int left = ReadWithin(Knot, u"Left", Form.x(), desktop.left(), desktop.right() + 1 - width);
    int top = ReadWithin(Knot, u"Top", Form.y(), desktop.top(), desktop.bottom() + 1 - height);
    Form.move(left, top);
  }
  Form.resize(width, height);
}

void WriteFormPlacement(TKnot &Knot, const QWidget &Form) {
  WriteFormPlacement(Knot, Form, ClientPlacesWindows());
}

void WriteFormPlacement(TKnot &Knot, const QWidget &Form, bool CanPlace) {
  if (CanMaximize(Form)) {
    Knot.WriteBoolean("Maximized", Form.isMaximized());
    if (Form.isMaximized()) return;
  }
  if (CanPlace) {
    Knot.WriteInteger("Left", Form.x());
    Knot.WriteInteger("Top", Form.y());
  }
  if (KeepsSize(Form)) {
    Knot.WriteInteger("Width", Form.width());
    Knot.WriteInteger("Height", Form.height());
  }
}

}  // namespace corvina
