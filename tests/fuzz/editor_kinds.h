// SPDX-License-Identifier: MIT
// The editor's element kinds made loadable in a fuzzed document: shared by the document fuzz
// target and the editor's replay of the document corpus.
#pragma once

#include <algorithm>
#include <vector>

#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "editor/elements/comment_elements.h"
#include "editor/elements/frame_elements.h"
#include "editor/elements/sign_elements.h"
#include "editor/elements/simple_elements.h"
#include "editor/elements/simple_text_elements.h"
#include "editor/elements/textor_element.h"
#include "editor/elements/titled_elements.h"
#include "editor/elements/titled_text_elements.h"
#include "editor/sheet/messages_sign_element.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/unaccepted_element.h"
#include "model/classes.h"

namespace corvina::testing {

// While alive, the editor's hooks and units are installed and its concrete kinds are
// registered: in a group of their own, so the fuzzed document's root accepts them, and in
// the comment content group, so rich texts (comments, descriptions) hold them inline.
// Their kind names are what the class names give ("TCheckBoxField" is "Field"); the
// panel and the sheet share one, so only the panel is loadable by name.
class TEditorKindsForFuzzing {
 public:
  TEditorKindsForFuzzing() {
    InstallEditorHooks();
    RegisterEditorUnits();
    m_group = ClassesGroups().AddGroup();
    for (const TElementClass *kind : Kinds()) {
      ClassesGroups().Register(m_group, kind);
      ClassesGroups().Register(cgCommentContent, kind);
    }
  }
  ~TEditorKindsForFuzzing() {
    ClassesGroups().Groups(m_group).clear();
    auto &content = ClassesGroups().Groups(cgCommentContent);
    for (const TElementClass *kind : Kinds()) {
      auto found = std::find(content.rbegin(), content.rend(), kind);
      if (found != content.rend()) content.erase(std::next(found).base());
    }
  }
  TEditorKindsForFuzzing(const TEditorKindsForFuzzing &) = delete;
  TEditorKindsForFuzzing &operator=(const TEditorKindsForFuzzing &) = delete;

  static std::vector<const TElementClass *> Kinds() {
    return {&TTextorElement::StaticClass(),
            &TNumberField::StaticClass(),
            &TDateTimeMaskField::StaticClass(),
            &TCheckBoxField::StaticClass(),
            &TExpandButton::StaticClass(),
            &TTitledElement::StaticClass(),
            &TTitledElementWithContent::StaticClass(),
            &TTitledTextContainer::StaticClass(),
            &TDescriptionField::StaticClass(),
            &TPanelElement::StaticClass(),
            &TUnacceptedElement::StaticClass(),
            &TMessagesSignElement::StaticClass(),
            &TElement_Comment::StaticClass(),
            &TElement_LogicFrame::StaticClass(),
            &TElement_Star::StaticClass(),
            &TElement_Stop::StaticClass()};
  }

 private:
  int m_group = 0;
};

}  // namespace corvina::testing
