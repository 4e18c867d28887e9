// SPDX-License-Identifier: MIT
// The test kinds of the visual element tests.
#include "visual_test_kinds.h"

#include "foundation/knot.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

// Each test kind gets its base class here. The panel's CollectChildKinds offers both of them as
// children, so panels can hold boxes and other panels.
CORVINA_DEFINE_ELEMENT(TElement_TestBox, TVisualElement)
CORVINA_DEFINE_ELEMENT(TElement_TestPanel, TPanelElement)

void TElement_TestPanel::CollectChildKinds(TElementClassList &List) {
  List.push_back(&TElement_TestBox::StaticClass());
  List.push_back(&TElement_TestPanel::StaticClass());
}

void TElement_TestPanel::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TPanelElement::Load(Loader, Knot);
  TElementClassList kinds;
  for (TNode *n = Knot.FirstSub(); n; n = n->Next()) {
    auto *sub = static_cast<TKnot *>(n);
    // Sub-knots that are already read are skipped. Each remaining one is marked before its child
    // is made, so no knot is turned into a child twice.
    if (sub->IsRead()) continue;
    sub->SetRead(true);
    CreateChildFromKnot(Loader, *sub, nullptr, kinds);
  }
  QMargins padding;
  GetPadding(padding);
  // Children stack from the top padding at the left padding, each keeping its own size. For
  // example, a top padding of 5 and heights 20 and 30 put them at y 5 and y 25.
  int y = padding.top();
  for (TElement *e = FirstElement(); e; e = e->NextElement()) {
    auto *child = dynamic_cast<TVisualElement *>(e);
    if (!child || child->IsPart()) continue;
    child->SetVisualParent(this);
    child->SetBounds(padding.left(), y, child->Width(), child->Height(), child->Descent());
    y += child->Height();
  }
}

void TElement_TestPanel::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TPanelElement::Save(Saver, Knot);
  // The base panel's data is written first. Then every child that is not a part goes through
  // SaveChild.
  for (TElement *e = FirstElement(); e; e = e->NextElement())
    if (!e->IsPart()) SaveChild(Saver, e, Knot);
}

}  // namespace corvina
