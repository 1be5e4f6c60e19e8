// Lists: factories, searches, the core mutators and those built on them, growth, references,
// copies, iterators and descriptions.
#include <gtest/gtest.h>

#include <cstdarg>
#include <initializer_list>
#include <string>
#include <vector>

#include "collection_test_support.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTOutOfRange.h"
#include "foundation/data/IKTIterator.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTNull.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/List.h"
#include "foundation/data/MutableList.h"

namespace ktfoundation {
namespace {

using base::KTRef;
using data::IKTIterator;
using data::IKTList;
using data::IKTMutableList;
using data::IKTNull;
using data::IKTNumber;
using testing_support::MessageOf;
using testing_support::PoolTest;
using testing_support::Text;
using util::KTRange;

class ListTest : public PoolTest {};

// A mutable list of Ints; numbers outside the small-number cache are fresh objects.
IKTMutableList* Ints(std::initializer_list<int64_t> values) {
  IKTMutableList* list = IKTMutableList::List(0);
  for (int64_t value : values) list->Add(IKTNumber::Long(value));
  return list;
}

// The values of a list of numbers; -1000 stands for an element that is not a number.
std::vector<int64_t> Values(IKTList* list) {
  std::vector<int64_t> values;
  for (IKTIterator* it = list->Iterator(); it->HasNext();) {
    IKTNumber* number = dynamic_cast<IKTNumber*>(it->Next());
    values.push_back(number != nullptr ? number->LongValue() : -1000);
  }
  return values;
}

int32_t CapacityOf(IKTMutableList* list) {
  return static_cast<data::MutableList*>(list)->Capacity();
}

KTRef<IKTList> FromArguments(IKTType* first, ...) {
  KTRef<IKTList> list;
  va_list arguments;
  va_start(arguments, first);
  list = IKTList::CreateWithArgs(first, arguments);
  va_end(arguments);
  return list;
}

TEST_F(ListTest, VariadicFactoriesStopAtTheFirstNull) {
  IKTNumber* a = IKTNumber::Int(1);
  IKTNumber* b = IKTNumber::Int(2);
  EXPECT_EQ(Values(IKTList::ListWithArgs(a, b, nullptr)), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(IKTList::ListWithArgs(nullptr)->Count(), 0);
  EXPECT_EQ(IKTList::ListWithArgs(nullptr, a)->Count(), 0);
  EXPECT_EQ(Values(IKTList::ListWithArgs(a, nullptr, b)), (std::vector<int64_t>{1}));
  // Without the terminating null the templates end the arguments themselves.
  EXPECT_EQ(Values(IKTList::ListWithArgs(b, a, b)), (std::vector<int64_t>{2, 1, 2}));

  KTRef<IKTNumber> owned = IKTNumber::CreateLong(5000);
  {
    KTRef<IKTList> list = IKTList::CreateWithArgs(owned.Get(), owned.Get(), nullptr);
    EXPECT_EQ(list->RetainCount(), 1);
    EXPECT_EQ(owned->RetainCount(), 3);
    EXPECT_EQ(Text(list->ClassName()), "ktfoundation::data::List");
  }
  EXPECT_EQ(owned->RetainCount(), 1);
  EXPECT_EQ(Values(FromArguments(a, b, a, nullptr).Get()), (std::vector<int64_t>{1, 2, 1}));
  EXPECT_EQ(FromArguments(nullptr, a, nullptr)->Count(), 0);
}

TEST_F(ListTest, ArrayArgumentsAreChecked) {
  IKTType* withNull[] = {IKTNumber::Int(1), nullptr};
  EXPECT_THROW(IKTList::List(2, withNull), base::KTNullPtr);
  EXPECT_THROW(IKTList::List(1, nullptr), base::KTNullPtr);
  EXPECT_EQ(IKTList::List(0, nullptr)->Count(), 0);
  EXPECT_EQ(MessageOf<base::KTIllegalArgument>([&] { IKTList::List(-1, withNull); }), "length < 0");
  EXPECT_THROW(Ints({})->Add(2, withNull), base::KTNullPtr);
  EXPECT_THROW(IKTList::List(static_cast<data::IKTCollection*>(nullptr)), base::KTNullPtr);
  EXPECT_THROW(Ints({1})->Insert(0, nullptr), base::KTNullPtr);
  EXPECT_THROW(Ints({1})->Set(0, nullptr), base::KTNullPtr);
  EXPECT_EQ(MessageOf<base::KTIllegalArgument>([] { Ints({})->SetSize(-1); }), "size < 0");
  EXPECT_EQ(MessageOf<base::KTOutOfRange>([] {
              Ints({1, 2})->Get(-1);
            }),
            "Index out of bounds -1  [0:2]");
  EXPECT_EQ(MessageOf<base::KTOutOfRange>([] {
              Ints({1, 2})->Insert(3, IKTNumber::Zero());
            }),
            "Index out of bounds 3  [0:3]");
  EXPECT_THROW(Ints({1, 2})->Set(2, IKTNumber::Zero()), base::KTOutOfRange);
}

TEST_F(ListTest, SearchesForwardAndBackward) {
  IKTNumber* x = IKTNumber::Long(7000);
  IKTNumber* y = IKTNumber::Long(8000);
  IKTType* items[] = {x, y, x, y};
  IKTList* lists[] = {IKTList::List(4, items), IKTMutableList::List(0)->Add(4, items)};
  struct Case {
    IKTType* item;
    KTRange range;
    int32_t first;
    int32_t last;  // counted from the range's start
  };
  const Case cases[] = {
      {y, KTRange(0, 4), 1, 3},
      {x, KTRange(0, 4), 0, 2},
      {y, KTRange(2, 2), 3, 1},
      {x, KTRange(1, 3), 2, 1},
      {x, KTRange(1, 1), -1, -1},
      {y, KTRange(4, 0), -1, -1},
      {IKTNumber::Double(8000.0), KTRange(0, 4), 1, 3},
      {IKTNumber::Int(1), KTRange(0, 4), -1, -1},
  };
  for (IKTList* list : lists) {
    SCOPED_TRACE(Text(list->ClassName()));
    EXPECT_EQ(list->IndexOf(y), 1);
    EXPECT_EQ(list->LastIndexOf(y), 3);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.range.location);
      EXPECT_EQ(list->IndexOf(c.item, c.range), c.first);
      EXPECT_EQ(list->LastIndexOf(c.item, c.range), c.last);
    }
    EXPECT_THROW(list->IndexOf(x, KTRange(3, 2)), base::KTOutOfRange);
    EXPECT_THROW(list->LastIndexOf(x, KTRange(5, 0)), base::KTOutOfRange);
    EXPECT_TRUE(list->ContainsAll(IKTList::ListWithArgs(y, x)));
    EXPECT_TRUE(list->ContainsAll(IKTList::ListWithArgs(nullptr)));
    EXPECT_FALSE(list->ContainsAll(IKTList::ListWithArgs(x, IKTNumber::Int(3))));
    EXPECT_THROW(list->ContainsAll(nullptr), base::KTNullPtr);
  }
  EXPECT_TRUE(lists[0]->Equals(lists[1]));
  EXPECT_TRUE(lists[1]->Equals(lists[0]));
  EXPECT_FALSE(lists[0]->Equals(IKTNull::Null()));
  EXPECT_FALSE(lists[0]->Equals(nullptr));
}

TEST_F(ListTest, SubArrayAndRangedGet) {
  IKTMutableList* list = Ints({1, 2, 3, 4});
  IKTList* sub = list->SubArray(KTRange(1, 2));
  EXPECT_EQ(Values(sub), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(Text(sub->ClassName()), "ktfoundation::data::List");
  EXPECT_EQ(list->SubArray(KTRange(4, 0))->Count(), 0);
  EXPECT_THROW(list->SubArray(KTRange(3, 2)), base::KTOutOfRange);
  list->Set(1, IKTNumber::Int(9));
  EXPECT_EQ(Values(sub), (std::vector<int64_t>{2, 3}));

  IKTType* out[2] = {nullptr, nullptr};
  list->Get(out, KTRange(2, 2));
  EXPECT_EQ(out[0], list->Get(2));
  EXPECT_EQ(out[1], list->Get(3));
  list->Get(nullptr, KTRange(1, 0));
  EXPECT_THROW(list->Get(nullptr, KTRange(1, 1)), base::KTNullPtr);
  EXPECT_THROW(sub->Get(nullptr, KTRange(0, 1)), base::KTNullPtr);
}

TEST_F(ListTest, CapacityGrowsInPowersOfTwoFromEight) {
  IKTMutableList* list = IKTMutableList::List(100);
  EXPECT_EQ(CapacityOf(list), 0);
  const std::vector<std::pair<int, int32_t>> steps = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}};
  for (const auto& step : steps) {
    while (list->Count() < step.first) list->Add(IKTNumber::Int(1));
    EXPECT_EQ(CapacityOf(list), step.second) << step.first;
  }
  // Storage never shrinks.
  list->SetSize(0);
  EXPECT_EQ(CapacityOf(list), 32);

  std::vector<IKTType*> twenty(20, IKTNumber::Int(2));
  IKTMutableList* bulk = IKTMutableList::List(0)->Add(20, twenty.data());
  EXPECT_EQ(CapacityOf(bulk), 32);
  bulk->Insert(20, IKTNumber::Int(3));
  EXPECT_EQ(bulk->Count(), 21);
  EXPECT_EQ(static_cast<IKTNumber*>(bulk->Get(20))->IntValue(), 3);
}

TEST_F(ListTest, InsertingInTheMiddleKeepsTheOrder) {
  IKTMutableList* list = Ints({0, 1, 2, 3, 4, 5, 6, 7});  // full at capacity 8
  list->Insert(3, IKTNumber::Int(30));
  EXPECT_EQ(Values(list), (std::vector<int64_t>{0, 1, 2, 30, 3, 4, 5, 6, 7}));
  list->Insert(0, IKTNumber::Int(-5));
  list->Insert(list->Count(), IKTNumber::Int(8));
  EXPECT_EQ(Values(list), (std::vector<int64_t>{-5, 0, 1, 2, 30, 3, 4, 5, 6, 7, 8}));
  list->Remove(KTRange(1, 9));
  EXPECT_EQ(Values(list), (std::vector<int64_t>{-5, 8}));
}

TEST_F(ListTest, BulkMutators) {
  struct Case {
    const char* name;
    std::vector<int64_t> (*run)();
    std::vector<int64_t> expected;
  };
  const Case cases[] = {
      {"AddAll",
       [] {
         return Values(Ints({1})->AddAll(Ints({2, 3})));
       },
       {1, 2, 3}},
      {"AddAll itself",
       [] {
         IKTMutableList* l = Ints({1, 2});
         return Values(l->AddAll(l));
       },
       {1, 2, 1, 2}},
      {"InsertAll",
       [] {
         return Values(Ints({1, 4})->InsertAll(1, Ints({2, 3})));
       },
       {1, 2, 3, 4}},
      {"InsertAll at the end", [] { return Values(Ints({1})->InsertAll(1, Ints({2}))); }, {1, 2}},
      {"InsertAll itself",
       [] {
         IKTMutableList* l = Ints({1, 2});
         return Values(l->InsertAll(1, l));
       },
       {1, 1, 2, 2}},
      {"Remove item",
       [] {
         return Values(Ints({1, 2, 1, 3})->Remove(IKTNumber::Double(1.0)));
       },
       {2, 3}},
      {"RemoveInRange",
       [] {
         return Values(Ints({1, 2, 1, 2, 1})->RemoveInRange(IKTNumber::Int(1), KTRange(1, 3)));
       },
       {1, 2, 2, 1}},
      {"RemoveAll",
       [] {
         return Values(Ints({1, 2, 3, 2, 1})->RemoveAll(Ints({2, 1, 9})));
       },
       {3}},
      {"RemoveAll itself",
       [] {
         IKTMutableList* l = Ints({1, 2, 1});
         return Values(l->RemoveAll(l));
       },
       {}},
      {"SetSize up", [] { return Values(Ints({1})->SetSize(3)); }, {1, -1000, -1000}},
      {"SetSize down",
       [] {
         return Values(Ints({1, 2, 3})->SetSize(1));
       },
       {1}},
      {"SetSize same",
       [] {
         return Values(Ints({1, 2})->SetSize(2));
       },
       {1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;

  IKTMutableList* x = Ints({7000});
  IKTMutableList* list = IKTMutableList::List(0);
  list->Add(x->Get(0))->Add(IKTNumber::Int(1))->Add(x->Get(0));
  list->RemoveInRange(x->Get(0), KTRange(0, 3));
  EXPECT_EQ(Values(list), (std::vector<int64_t>{1}));
  EXPECT_THROW(list->RemoveInRange(x, KTRange(0, 2)), base::KTOutOfRange);
  EXPECT_THROW(list->AddAll(nullptr), base::KTNullPtr);
  EXPECT_THROW(list->InsertAll(0, nullptr), base::KTNullPtr);
  EXPECT_THROW(list->RemoveAll(nullptr), base::KTNullPtr);
  EXPECT_THROW(list->InsertAll(3, Ints({1})), base::KTOutOfRange);

  IKTMutableList* nulls = IKTMutableList::List(0)->SetSize(3);
  EXPECT_EQ(nulls->Get(2), IKTNull::Null());
  EXPECT_EQ(nulls->SetSize(1)->Count(), 1);
}

TEST_F(ListTest, RemovingAnElementThatIsTheOnlyHolderOfTheItem) {
  // Both numbers live only in the list; the item searched for goes first, and the element asked
  // after it must still see it.
  IKTMutableList* list = IKTMutableList::List(0);
  list->Add(IKTNumber::CreateLong(5000).Get())->Add(IKTNumber::CreateLong(5000).Get());
  ASSERT_EQ(list->Get(1)->RetainCount(), 1);
  list->Remove(list->Get(1));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(ListTest, IteratorsReadTheCountOnce) {
  IKTMutableList* list = Ints({1, 2, 3});
  IKTIterator* backward = list->ReverseIterator();
  std::vector<int64_t> seen;
  while (backward->HasNext())
    seen.push_back(static_cast<IKTNumber*>(backward->Next())->LongValue());
  EXPECT_EQ(seen, (std::vector<int64_t>{3, 2, 1}));
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { backward->Next(); }), "current_ == limit_");

  IKTIterator* forward = list->Iterator();
  list->Add(IKTNumber::Int(4));
  int walked = 0;
  for (; forward->HasNext(); forward->Next()) ++walked;
  EXPECT_EQ(walked, 3);

  IKTIterator* shrinking = list->Iterator();
  shrinking->Next();
  list->Remove(KTRange(0, 4));
  EXPECT_TRUE(shrinking->HasNext());
  EXPECT_THROW(shrinking->Next(), base::KTOutOfRange);
}

TEST_F(ListTest, CopiesAreSnapshots) {
  IKTMutableList* list = Ints({1, 2});
  KTRef<IKTList> copy = list->Copy();
  EXPECT_NE(copy.Get(), static_cast<IKTList*>(list));
  EXPECT_EQ(Text(copy->ClassName()), "ktfoundation::data::List");
  list->Add(IKTNumber::Int(3))->Set(0, IKTNumber::Int(9));
  EXPECT_EQ(Values(copy.Get()), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(copy->Hash(), 2u);
  EXPECT_EQ(IKTList::List(list)->Hash(), 3u);
}

TEST_F(ListTest, MutableListGrowsInPowersOfTwo) {
  IKTMutableList* list = IKTMutableList::List(100);
  EXPECT_EQ(list->Count(), 0);
  for (int i = 0; i < 9; ++i) list->Add(IKTNumber::Int(i));
  EXPECT_EQ(list->Count(), 9);
  EXPECT_EQ(static_cast<IKTNumber*>(list->Get(8))->IntValue(), 8);
  list->Insert(0, IKTNumber::Int(-1))->Insert(10, IKTNumber::Int(10));
  EXPECT_EQ(static_cast<IKTNumber*>(list->Get(0))->IntValue(), -1);
  EXPECT_EQ(static_cast<IKTNumber*>(list->Get(10))->IntValue(), 10);
  EXPECT_THROW(list->Insert(12, IKTNumber::Int(0)), base::KTOutOfRange);
  EXPECT_THROW(list->Get(-1), base::KTOutOfRange);
  EXPECT_THROW(list->Add(nullptr), base::KTNullPtr);
  list->Remove(util::KTRange(1, 9));
  EXPECT_EQ(list->Count(), 2);
  EXPECT_THROW(IKTMutableList::List(-1), base::KTIllegalArgument);
}

TEST_F(ListTest, ElementsAreHeldWithOneReference) {
  IKTNumber* number = IKTNumber::Int(1000);
  IKTMutableList* list = IKTMutableList::List(0);
  list->Add(number)->Add(number);
  EXPECT_EQ(number->RetainCount(), 3);
  base::KTRef<IKTList> copy = list->Copy();
  EXPECT_EQ(number->RetainCount(), 5);
  EXPECT_NE(copy.Get(), static_cast<IKTList*>(list));
  EXPECT_EQ(Text(copy->ClassName()), "ktfoundation::data::List");
  EXPECT_EQ(copy->Copy().Get(), copy.Get());
  list->Set(1, IKTNumber::Int(1));
  EXPECT_EQ(number->RetainCount(), 4);
  EXPECT_TRUE(copy->Equals(IKTList::List(copy.Get())));
  EXPECT_FALSE(copy->Equals(list));
  EXPECT_EQ(copy->Hash(), 2u);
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
