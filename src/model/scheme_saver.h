// SPDX-License-Identifier: MIT
// The scheme saver: writes elements into a knot tree, with the document header.
#pragma once

#include <vector>

#include "foundation/knot.h"
#include "model/scheme_filer.h"

namespace corvina {

class TElement;
class TScheme;

// A saver whose tree is written at once, on this thread, while the elements live, may let
// elements defer their knots (Defer): the element's Save runs when the writer reaches its
// knot, and the knot is emptied again once written (docs/knot_text.md). The saver is then the
// writer's producer and must outlive the writing.
class TSchemeSaver : public TSchemeFiler, public TKnotProducer {
 public:
  using TSchemeFiler::TSchemeFiler;

  // Writes the header into the saver's knot: "FormatVersion" = "1.1". Documents get it,
  // and so do fragments that a loader should check the same way (clipboard text).
  void WriteHeader();

  // Allows deferred knots; only for a tree handed to the writer with this saver as producer.
  void AllowDeferring() { m_deferring = true; }
  // Allows deferred knots filled later by ProduceNext, in slices, on this thread: the
  // elements are found again by their identifiers, since they may go in between.
  void AllowSlicing() { m_deferring = m_sliced = true; }
  bool CanDefer() const { return m_deferring; }
  bool IsSliced() const { return m_sliced; }
  // Marks Knot, which Element is about to save into, to be filled by Element->Save when it
  // is written (or by ProduceNext). Only while CanDefer; deferred knots are filled without
  // deferring. False when the element cannot be deferred (sliced, it has no identifier):
  // it saves itself now.
  bool Defer(TElement *Element, TKnot &Knot);

  // Sliced: Element writes more of its knot later, by SaveMore(From), where this call left
  // off; a long text writes its paragraphs a stretch at a time so. False when the element
  // has no identifier to be found again by: it writes the rest now.
  bool DeferMore(TElement *Element, TKnot &Knot, int From);

  // Sliced: fills up to Count more deferred knots, or up to one stretch of a knot, each
  // element found in Scheme by its identifier, and undefers them. False when one is no
  // longer there, or a stretch no longer fits its element: the tree then no longer matches
  // any state of the document.
  bool ProduceNext(const TScheme &Scheme, int Count);
  bool IsProduced() const { return m_next == m_deferred.size(); }
  size_t DeferredCount() const { return m_deferred.size(); }

  void Produce(TKnot &Knot) override;
  void Written(TKnot &Knot) override;

 private:
  struct TDeferred {
    TKnot *Knot;
    TElement *Element;  // followed only while the writer writes the tree at once
    int ID;
    int From;  // SaveMore's starting point; -1: the whole Save
  };
  // In the order deferred, which is the order written (both go through the tree in
  // pre-order); m_next is the first not yet produced.
  std::vector<TDeferred> m_deferred;
  size_t m_next = 0;
  bool m_deferring = false;
  bool m_sliced = false;
};

}  // namespace corvina
