// SPDX-License-Identifier: MIT
// A document's content scheme on one sheet and its log on another, for the log tests.
#pragma once

#include <QCoreApplication>
#include <QStringList>

#include "editor/canvas/beep.h"
#include "editor/canvas/device_context_manager.h"
#include "editor/log/log_root.h"
#include "editor/log/log_settings.h"
#include "editor/log/log_sign.h"
#include "editor/textor/rich_attributes.h"
#include "editor/textor/textor_element_portion.h"
#include "model/scheme_images.h"
#include "visual_test_kinds.h"

namespace corvina {

// The content (the fixture's scheme, shown by the fixture's sheet, rooted in doc) shares its
// message list with the log of a read-only log scheme, shown by a sheet of its own. Sounds,
// beeps and the hooks are counted.
class LogFixture : public SheetFixture {
 protected:
  LogFixture() {
    logScheme.SetReadOnly(TScheme::roReadOnly);
    log = static_cast<TLogRoot *>(logScheme.Root());
    scheme.SetMessages(&log->Messages());
    doc = Top<TElement_TestPanel>();
    Show(doc);
    SetLogSoundHandler([this](TSheet &) { ++sounds; });
    SetBeepHandler([this] { ++beeps; });
    log->OnLogChanged = [this](TLogRoot &) { ++changes; };
  }
  ~LogFixture() override {
    scheme.SetMessages(nullptr);
    SetLogSoundHandler(nullptr);
    SetBeepHandler(nullptr);
    LogSettings().WriteInformation().SetValue(true);
    LogSettings().WriteHints().SetValue(true);
    LogSettings().WriteWarnings().SetValue(true);
  }

  // Shows the log on its sheet as the document does: the sheet's padding as bounds, the
  // sheet read-only.
  void AttachLog() {
    logSheet.SetViewSize(QSize(560, 120));
    log->SetBounds(QRect(8, 8, 400, 100), log->Descent());
    log->SetVisualParent(logSheet.Root());
    logSheet.SetReadOnly(true);
  }

  // One line per paragraph: "<k>" for a sign of kind k, plain text as it stands, a link run
  // as "{text|target}".
  QStringList Paragraphs() {
    QStringList result;
    for (TParagraph *p = log->Textor().FirstParagraph; p; p = p->Next) {
      QString line;
      for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next) {
        if (portion->Kind() == pkElement) {
          auto *sign =
              dynamic_cast<TElement_Sign *>(static_cast<TElementPortion *>(portion)->Element());
          line += sign ? QStringLiteral("<%1>").arg(sign->Kind()) : QStringLiteral("<?>");
          continue;
        }
        QString chars(portion->Length, QChar());
        chars.resize(portion->CopyChars(0, portion->Length, chars.data()));
        const TTextAttributes *a = portion->Attributes;
        line += (a && a->IsLink) ? QStringLiteral("{%1|%2}").arg(chars, a->LinkTarget) : chars;
      }
      result << line;
    }
    return result;
  }

  // The position inside the first link run whose text is Text.
  TTextPosition LinkNamed(const QString &Text) {
    for (TParagraph *p = log->Textor().FirstParagraph; p; p = p->Next)
      for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next) {
        if (portion->Kind() == pkElement || !portion->Attributes || !portion->Attributes->IsLink)
          continue;
        QString chars(portion->Length, QChar());
        chars.resize(portion->CopyChars(0, portion->Length, chars.data()));
        if (chars == Text) return {p, portion, 1};
      }
    ADD_FAILURE() << "no link " << Text.toStdString();
    return {};
  }

  // A message of the given parts, each a (type, text, target) triple.
  bool Add(uint8_t Kind, std::initializer_list<TElementMessagePart> Parts) {
    auto message = std::make_unique<TElementMessage>(Kind);
    for (const TElementMessagePart &part : Parts) message->AddPart(part);
    return log->Messages().Add(std::move(message));
  }

  TSheet logSheet{settings};
  TScheme logScheme{&TLogRoot::StaticClass()};
  TLogRoot *log = nullptr;
  TElement_TestPanel *doc = nullptr;
  int sounds = 0;
  int beeps = 0;
  int changes = 0;
};

}  // namespace corvina
