// SPDX-License-Identifier: MIT
// One file of a batch run: opened as a document of its kind, reported, saved when asked.
#include <QFileInfo>

#include "editor/log/log_root.h"
#include "foundation/localization.h"
#include "model/scheme_descriptor.h"
#include "shell/main_form.h"
#include "shell/scheme_document.h"

namespace corvina {

namespace {

constexpr int kStrUnsupported = 4006;
constexpr int kStrDataCorrupt = 2327;
constexpr int kStrNewerFormat = 2328;
constexpr int kStrNotSaved = 7314;

// Whether Text is one of the loader's reports Id, in the current language or in English.
bool IsReport(const QString &Text, int Id) {
  const TLocalization &l = Localization();
  return Text == l.LoadString(Id) || Text == l.LoadStringIn(Id, kEnglishLanguageId);
}

}  // namespace

TBatchFileResult TMainForm::ProcessBatchFile(const QString &File, bool Save, bool Backup) {
  TBatchFileResult result;
  // Only files of a registered document kind, told by their extension.
  const QString suffix = QFileInfo(File).suffix();
  const TSchemeDescriptor *kind = nullptr;
  for (const TSchemeDescriptor *k : Descriptors())
    if (k->IsOpenable() && suffix.compare(k->Extension(), Qt::CaseInsensitive) == 0) {
      kind = k;
      break;
    }
  if (!kind) {
    result.Ok = false;
    result.Messages << Localization().FormatString(kStrUnsupported, {File});
    return result;
  }
  {
    // No sheet settings: the document makes no sheets.
    TSchemeDocument document(*kind, nullptr);
    document.OpenFromFile(File);
    bool damaged = false;
    const TElementMessages &log = document.LogRoot().Messages();
    for (int i = 0; i < log.Count(); ++i) {
      const QString text = log.GetItems(i)->Text();
      result.Messages << text;
      if (IsReport(text, kStrDataCorrupt) || IsReport(text, kStrNewerFormat)) damaged = true;
    }
    if (Save) {
      // Saving would replace what this version could not read with what it understood.
      if (damaged) {
        result.Ok = false;
        result.Messages << Localization().LoadString(kStrNotSaved);
      } else {
        document.Save(Backup);
      }
    }
  }
  TExternalDocuments::ReleaseUnused();
  return result;
}

}  // namespace corvina
