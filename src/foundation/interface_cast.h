// SPDX-License-Identifier: MIT
// A cast to an interface that learns which classes lack it.
#pragma once

#include <typeinfo>
#include <unordered_set>

namespace corvina {

// dynamic_cast<I *>(Object), except that a dynamic type found to lack I is remembered (per
// thread) and answered at once from then on. A cross cast that fails searches the whole
// class hierarchy; walks that ask every element of a large document, or every ancestor of
// each of a hundred thousand records, mostly meet classes that lack the interface. Whether
// the cast succeeds depends on nothing but the dynamic type, so the answer never goes stale.
template <class I, class T>
I *InterfaceCast(T *Object) {
  if (!Object) return nullptr;
  thread_local std::unordered_set<const std::type_info *> lacking;
  const std::type_info *type = &typeid(*Object);
  if (lacking.count(type)) return nullptr;
  I *result = dynamic_cast<I *>(Object);
  if (!result) lacking.insert(type);
  return result;
}

}  // namespace corvina
