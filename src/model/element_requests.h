// SPDX-License-Identifier: MIT
// The request codes of elements (HandleMessage, SendRequest), every layer's in one table.
#pragma once

namespace corvina {

// A request nobody handles is simply not handled; the sender decides what that means. The
// codes are shared by all layers, so a kind that adds one adds it here.
enum : int {
  // Sent through the element and all its descendants after a move.
  rqAncestryChanged = 2,
  // Sent through the element and all its descendants before destruction.
  rqDestroying = 3,
  // The user (or a new document) has just created the subtree.
  rqInitNew = 4,
  // To the element only; reaches the owner's ChildMessage.
  rqHasValueChanged = 5,
  // To the element only.
  rqIsEmptyChanged = 6,
  // To the element only.
  rqRefreshed = 7,
  // An expand button changed its state; P1 is the button.
  rqExpandButtonChanged = 8,
  // Asks whether an expand button counts as empty; P1 points at the bool answer (the
  // button's own answer), which an ancestor may revise.
  rqExpandButtonEmpty = 9,
  // A part changed what its owner lays out (its size depends on its state).
  rqLayoutChanged = 11,
  // Which element kind a text inserts for image data (a pasted or dropped picture): P1
  // points at the `const TElementClass *` answer, which the text that knows sets. A part
  // text passes it on to its owner.
  rqImageDataClass = 100,
};

}  // namespace corvina
