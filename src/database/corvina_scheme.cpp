// SPDX-License-Identifier: MIT
// The database document kind: captions, extension, root class and registration.
#include "database/corvina_scheme.h"

#include "database/corvina_root.h"
#include "foundation/localization.h"
#include "model/scheme.h"

namespace corvina {

namespace {

constexpr int kStrCaption = 4401;
constexpr int kStrDescription = 4402;
// The document icon resource, distinct from the program's main icon.
constexpr int kDocumentIcon = 10;

}  // namespace

QString TCorvinaSchemeDescriptor::Caption() const { return Localization().LoadString(kStrCaption); }

QString TCorvinaSchemeDescriptor::Description() const {
  return Localization().LoadString(kStrDescription);
}

QString TCorvinaSchemeDescriptor::Extension() const { return QStringLiteral("cvn"); }

QString TCorvinaSchemeDescriptor::RootKnotName() const { return QStringLiteral("Corvina"); }

// When the scheme's root is a TCorvinaRoot, the content element is returned, so the sheet shows
// the records rather than the root. Any other root falls back to the root itself, so the result is
// still an element.
TElement *TCorvinaSchemeDescriptor::MainElement(TScheme *Scheme) const {
  auto *root = dynamic_cast<TCorvinaRoot *>(Scheme->Root());
  return root ? static_cast<TElement *>(root->Content()) : Scheme->Root();
}

int TCorvinaSchemeDescriptor::IconResource() const { return kDocumentIcon; }

int TCorvinaSchemeDescriptor::Order() const { return 1; }

const TElementClass *TCorvinaSchemeDescriptor::RootClass() const {
  return &TCorvinaRoot::StaticClass();
}

// A function-local static is built once, on the first call, and that initialization is
// thread-safe. Every call returns the same object, so each registration passes the same address.
const TCorvinaSchemeDescriptor &CorvinaSchemeDescriptor() {
  static const TCorvinaSchemeDescriptor descriptor;
  return descriptor;
}

void RegisterCorvinaScheme() { RegisterDescriptor(&CorvinaSchemeDescriptor()); }

}  // namespace corvina
