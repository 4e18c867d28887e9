// SPDX-License-Identifier: MIT
// The interface cast that learns which classes lack the interface.
#include "foundation/interface_cast.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

struct TBase {
  virtual ~TBase() = default;
};
struct IFace {
  virtual ~IFace() = default;
  virtual int Answer() = 0;
};
struct TWithout : TBase {};
struct TWith : TBase, IFace {
  int Answer() override { return 42; }
};
// Lacks nothing its base lacks, but adds the interface: the answer is the dynamic type's.
struct TWithoutThenWith : TWithout, IFace {
  int Answer() override { return 7; }
};

TEST(InterfaceCast, AnswersByTheDynamicTypeAsOftenAsAsked) {
  TWithout without;
  TWith with;
  TWithoutThenWith derived;
  TBase *none = nullptr;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(InterfaceCast<IFace>(static_cast<TBase *>(&without)), nullptr);
    IFace *found = InterfaceCast<IFace>(static_cast<TBase *>(&with));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Answer(), 42);
    // Seen through the base that was found lacking, the derived object still has it.
    IFace *fromDerived = InterfaceCast<IFace>(static_cast<TWithout *>(&derived));
    ASSERT_NE(fromDerived, nullptr);
    EXPECT_EQ(fromDerived->Answer(), 7);
    EXPECT_EQ(InterfaceCast<IFace>(none), nullptr);
  }
}

}  // namespace
}  // namespace corvina
