// SPDX-License-Identifier: MIT
// The sheet's view state of a document: the focused element, its focus data, the scroll position.
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "foundation/knot.h"

namespace corvina {

namespace {

const QString kFocusedElement = QStringLiteral("FocusedElement");
const QString kFocusedElementType = QStringLiteral("FocusedElementType");
const QString kFocusData = QStringLiteral("FocusData");
const QString kScreenPosX = QStringLiteral("ScreenPosX");
const QString kScreenPosY = QStringLiteral("ScreenPosY");

// Document order is a depth-first walk of the model tree from its root (index 0). Root has
// no parent, so the walk never leaves its tree.
int IndexInDocument(TNode *Root, TNode *Node) {
  int index = 0;
  for (TNode *n = Root; n; n = n->NextInTree()) {
    if (n == Node) return index;
    if (dynamic_cast<TElement *>(n)) ++index;
  }
  return -1;
}

TElement *ElementAt(TNode *Root, int Index) {
  int index = 0;
  for (TNode *n = Root; n; n = n->NextInTree())
    if (auto *e = dynamic_cast<TElement *>(n); e && index++ == Index) return e;
  return nullptr;
}

}  // namespace

// The top of the shown document's tree, where SaveViewState counts from. The element on the
// sheet may be a part of a larger tree: a database document shows its content, not its root.
TVisualElement *TSheet::DocumentRoot() const {
  TVisualElement *shown = m_root->FirstChild();
  return shown ? dynamic_cast<TVisualElement *>(shown->Root()) : nullptr;
}

void TSheet::SaveViewState(TKnot &Knot) {
  if (m_focused) {
    TNode *root = m_focused->Root();
    const int index = IndexInDocument(root, m_focused);
    if (index >= 0) {
      Knot.WriteInteger(kFocusedElement, index);
      Knot.WriteString(kFocusedElementType, m_focused->ClassType().ClassName());
      QString data;
      m_focused->GetFocusData(data);
      Knot.WriteString(kFocusData, data);
    }
  }
  Knot.WriteInteger(kScreenPosX, m_scrollPos.x());
  Knot.WriteInteger(kScreenPosY, m_scrollPos.y());
}

void TSheet::RestoreViewState(TKnot &Knot) {
  TVisualElement *root = DocumentRoot();
  const int index = Knot.ReadInteger(kFocusedElement, -1);
  if (root && index >= 0) {
    auto *element = dynamic_cast<TVisualElement *>(ElementAt(root, index));
    if (element && (element->Options() & voFocusable) && element->IsVisible() &&
        element->ClassType().ClassName() == Knot.ReadString(kFocusedElementType))
      element->TakeFocus(true, true, Knot.ReadString(kFocusData), nullptr, std::nullopt);
  }
  SetScrollPos(QPoint(Knot.ReadInteger(kScreenPosX, 0), Knot.ReadInteger(kScreenPosY, 0)));
}

}  // namespace corvina
