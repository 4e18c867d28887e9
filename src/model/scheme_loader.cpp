// SPDX-License-Identifier: MIT
// Loading schemes: the loader, and loading a document from a knot or a file.
#include "model/scheme_loader.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/heap_policy.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/busy_cursor.h"
#include "model/element.h"
#include "model/element_messages.h"
#include "model/scheme.h"

namespace corvina {

namespace {

constexpr int kStrDataCorrupt = 2327;
constexpr int kStrNewerFormat = 2328;
constexpr int kStrNodeNotRead = 2329;
constexpr int kStrAttributeNotRead = 2330;

// The texts of the load reports, with the English ones for a program without its tables.
QString ReportText(int Id) {
  switch (Id) {
    case kStrDataCorrupt:
      return Localization().LoadStringOr(Id, QStringLiteral("Data provided are corrupt"));
    case kStrNewerFormat:
      return Localization().LoadStringOr(
          Id,
          QStringLiteral("The format of the data provided is of\u00A0a newer version\u00A0\u2014 "
                         "perhaps you should update the program version"));
    case kStrNodeNotRead:
      return Localization().LoadStringOr(Id, QStringLiteral("Node \"%1\" was not read"));
    default:
      return Localization().LoadStringOr(Id, QStringLiteral("Attribute \"%1\" was not read"));
  }
}

QString PathReport(int Id, const QString &Path) {
  return TLocalization::Substitute(ReportText(Id), {PrepareForMessage(Path)});
}

// The number of Text, or Default when Text is not a decimal integer.
qint64 NumberOr(QStringView Text, qint64 Default) {
  bool ok = false;
  const int number = Text.toInt(&ok);
  return ok ? number : Default;
}

}  // namespace

int TSchemeLoader::ParseFormatVersion(const QString &Text) {
  const qsizetype dot = Text.indexOf(u'.');
  const qint64 version = dot < 0 ? NumberOr(Text, 1) * 1000
                                 : NumberOr(QStringView(Text).left(dot), 1) * 1000 +
                                       NumberOr(QStringView(Text).mid(dot + 1), 0);
  // Out of range numbers count as the newest and the oldest version there can be.
  return int(std::clamp<qint64>(version, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max()));
}

TSchemeLoader::TSchemeLoader(TScheme *Scheme, uint8_t Mode, uint8_t Options, TKnot *Knot,
                             TElementMessages *Messages)
    : TSchemeFiler(Mode, Options, Knot),
      m_scheme(Scheme),
      m_messages(Messages),
      m_formatVersion(ParseFormatVersion(this->Knot().ReadString(u"FormatVersion"))) {
  if (m_scheme) m_scheme->BeginUpdate();
  if (!m_messages) return;
  try {
    if (this->Knot().IsCorrupt()) m_messages->AddText(mkWarning, ReportText(kStrDataCorrupt));
    if (m_formatVersion > kNewestReadableVersion)
      m_messages->AddText(mkWarning, ReportText(kStrNewerFormat));
  } catch (...) {
    if (m_scheme) m_scheme->EndUpdate();
    throw;
  }
}

TSchemeLoader::~TSchemeLoader() {
  // A destructor may run while an error unwinds the load; what fails here cannot be
  // reported without hiding that error, and checks never raise by contract.
  try {
    End();
  } catch (...) {
  }
}

void TSchemeLoader::End() {
  if (m_ended) return;
  m_ended = true;
  if (m_scheme) m_scheme->EndUpdate();
  if (m_messages && !IsSnapshot()) ReportUnread();
}

void TSchemeLoader::ReportUnread() {
  std::vector<TKnot *> knots;
  std::vector<TKnotParam *> params;
  if (!Knot().CollectUnread(knots, params)) return;
  for (const TKnot *unread : knots)
    m_messages->AddText(mkWarning, PathReport(kStrNodeNotRead, unread->Path()));
  for (const TKnotParam *unread : params)
    m_messages->AddText(mkWarning, PathReport(kStrAttributeNotRead, unread->Path()));
}

void TScheme::LoadFromKnot(TElement *Element, uint8_t Mode, TKnot &Knot) {
  // A large document becomes many elements, and showing them lays them out: the heap grows
  // for them ahead, by about what a database's records take for each character of their
  // stored text (an element with its text, and its layout). The text's length costs nothing
  // to learn, where counting the knots would walk a million of them.
  constexpr size_t kHeapBytesPerCharacter = 24;
  THeapPrefault prefault(size_t(Knot.SourceLength()) * kHeapBytesPerCharacter);
  TSchemeLoader loader(this, Mode, 0, &Knot, m_messages);
  if (Element) Element->Load(loader, Knot);
  loader.End();
}

void TScheme::LoadFromFile(const QString &FileName) {
  TBusyCursor busy;
  // Set first, so that elements resolving relative paths see the document's folder.
  SetFileName(FileName);
  TKnot knot;
  knot.LoadFromFile(FileName);
  LoadFromKnot(m_root, fmDocument, knot);
}

}  // namespace corvina
