// SPDX-License-Identifier: MIT
// The class registry: groups of element kinds that containers build their accepted kinds from.
#pragma once

#include <QString>
#include <algorithm>
#include <vector>

#include "model/element.h"

namespace corvina {

// A list of groups, each an ordered list of classes. Units fill the groups at start-up;
// element kinds build their lists of acceptable children from them. ClassRef is what a
// group holds: element classes for the element registry, other class-like references
// (importer commands) for registries of their own.
template <class ClassRef>
class TClassesGroupsOf {
 public:
  using TClassList = std::vector<ClassRef>;

  // Adds an empty group and returns its index.
  int AddGroup() {
    m_groups.emplace_back();
    return int(m_groups.size()) - 1;
  }
  int GroupCount() const { return int(m_groups.size()); }
  TClassList &Groups(int Index) { return m_groups.at(size_t(Index)); }
  const TClassList &GetGroups(int Index) const { return m_groups.at(size_t(Index)); }

  // Appends Class to a group.
  void Register(int Group, ClassRef Class) { Groups(Group).push_back(Class); }

  // Appends each class of the group that List does not hold yet.
  void AddGroupTo(TClassList &List, int Group) const {
    for (ClassRef c : GetGroups(Group))
      if (std::find(List.begin(), List.end(), c) == List.end()) List.push_back(c);
  }

  // The first class in List whose kind name equals Name exactly, or none.
  static ClassRef FindKindByName(const TClassList &List, const QString &Name) {
    for (ClassRef c : List)
      if (c->KindName() == Name) return c;
    return ClassRef{};
  }

 private:
  std::vector<TClassList> m_groups;
};

using TClassesGroups = TClassesGroupsOf<const TElementClass *>;

// The framework groups, created with the registry in this order; the units that define
// their kinds fill them.
enum : int {
  cgTextLevel = 0,       // elements any rich text accepts: comments, logic frames
  cgCommentContent = 1,  // what a comment holds: frames, signs, images, tables
  cgPathElements = 2,    // paths and file names, for rich texts that accept them
};

// The process-wide registry of element classes, with the framework groups.
TClassesGroups &ClassesGroups();

}  // namespace corvina
