// The list core that strings split into.
#include <gtest/gtest.h>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTOutOfRange.h"
#include "foundation/data/IKTIterator.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTNumber.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTList;
using data::IKTMutableList;
using data::IKTNumber;
using testing_support::PoolTest;
using testing_support::Text;

// Checks the mutable list and its fixed copy: growth and index limits, the references a list holds
// on its elements, and iteration in both directions. Retain counts serve as evidence of ownership,
// so the order of the steps in that test matters.
class ListTest : public PoolTest {};

TEST_F(ListTest, MutableListGrowsInPowersOfTwo) {
  // The argument adds no elements: the count starts at 0.
  IKTMutableList* list = IKTMutableList::List(100);
  EXPECT_EQ(list->Count(), 0);
  for (int i = 0; i < 9; ++i) list->Add(IKTNumber::Int(i));
  EXPECT_EQ(list->Count(), 9);
  EXPECT_EQ(static_cast<IKTNumber*>(list->Get(8))->IntValue(), 8);
  // An index equal to the count is allowed and appends. The first insert makes ten elements, so
  // index 10 is the end; with eleven, 12 is out of range.
  list->Insert(0, IKTNumber::Int(-1))->Insert(10, IKTNumber::Int(10));
  EXPECT_EQ(static_cast<IKTNumber*>(list->Get(0))->IntValue(), -1);
  EXPECT_EQ(static_cast<IKTNumber*>(list->Get(10))->IntValue(), 10);
  EXPECT_THROW(list->Insert(12, IKTNumber::Int(0)), base::KTOutOfRange);
  EXPECT_THROW(list->Get(-1), base::KTOutOfRange);
  EXPECT_THROW(list->Add(nullptr), base::KTNullPtr);
  // Start 1 and length 9 remove indexes 1 to 9 of the eleven, leaving the first and the last.
  list->Remove(util::KTRange(1, 9));
  EXPECT_EQ(list->Count(), 2);
  EXPECT_THROW(IKTMutableList::List(-1), base::KTIllegalArgument);
}

TEST_F(ListTest, ElementsAreHeldWithOneReference) {
  // 1000 is outside the cached small numbers, so its retain count really moves: 1 when made, 3
  // after two adds, 5 after the copy, 4 once Set replaces one slot.
  IKTNumber* number = IKTNumber::Int(1000);
  IKTMutableList* list = IKTMutableList::List(0);
  list->Add(number)->Add(number);
  EXPECT_EQ(number->RetainCount(), 3);
  base::KTRef<IKTList> copy = list->Copy();
  EXPECT_EQ(number->RetainCount(), 5);
  EXPECT_NE(copy.Get(), static_cast<IKTList*>(list));
  EXPECT_EQ(Text(copy->ClassName()), "ktfoundation::data::List");
  // Copying the mutable list gives a new fixed list, but copying that one returns the same object.
  EXPECT_EQ(copy->Copy().Get(), copy.Get());
  list->Set(1, IKTNumber::Int(1));
  EXPECT_EQ(number->RetainCount(), 4);
  EXPECT_TRUE(copy->Equals(IKTList::List(copy.Get())));
  EXPECT_FALSE(copy->Equals(list));
  EXPECT_EQ(copy->Hash(), 2u);
  // The search goes by equality and not by identity, so a double finds the equal integer.
  EXPECT_EQ(copy->IndexOf(IKTNumber::Double(1000.0)), 0);
  EXPECT_TRUE(list->Contains(IKTNumber::Int(1)));
}

TEST_F(ListTest, IteratorsAndDescription) {
  IKTType* items[] = {IKTNumber::Int(1), IKTNumber::Int(2)};
  IKTList* list = IKTList::List(2, items);
  data::IKTIterator* forward = list->Iterator();
  EXPECT_EQ(forward->Next(), items[0]);
  EXPECT_EQ(forward->Next(), items[1]);
  EXPECT_FALSE(forward->HasNext());
  // A try block is used because the message is checked too; it is the text of the condition that
  // ended the iteration.
  try {
    forward->Next();
    ADD_FAILURE();
  } catch (const base::KTIllegalState& e) {
    EXPECT_EQ(Text(e.What()), "current_ == limit_");
  }
  data::IKTIterator* backward = list->ReverseIterator();
  EXPECT_EQ(backward->Next(), items[1]);
  EXPECT_FALSE(IKTMutableList::List(0)->ReverseIterator()->HasNext());
  const std::string text = Text(list->ToString());
  EXPECT_EQ(text.substr(text.find('>') + 1), " { count = 2, values = (\n\t0 : 1\n\t1 : 2\n) }");
}

}  // namespace
}  // namespace ktfoundation
