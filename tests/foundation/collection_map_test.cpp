// Maps: the table's sizes and growth, its iteration order, the factories and the mutators.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <unordered_map>
#include <vector>

#include "collection_test_support.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/data/IKTBool.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/Map.h"
#include "foundation/data/MutableMap.h"
#include "foundation/impl/HashMap.h"
#include "foundation/impl/KTLiteral.h"

namespace ktfoundation {
namespace {

using base::KTRef;
using data::IKTBool;
using data::IKTMap;
using data::IKTMutableMap;
using data::IKTNumber;
using data::IKTString;
using impl::HashMap;
using testing_support::MessageOf;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;

// Checks the hash table beneath the immutable and mutable maps together with the public calls that
// fill, change, copy, print and walk it. Most tests act on a map through its public interface,
// then use TableOf to read the bucket count and threshold, and Keys to turn the iteration order
// into plain text. Maps and strings made by the autoreleasing factories live until the fixture's
// pool is disposed, so tests hold them as bare pointers, while results of the Create calls and
// Copy are owned by a KTRef. Reference counts are compared exactly, so an extra temporary
// reference in those tests changes the result.
class MapTest : public PoolTest {};

// Tries the mutable class first and otherwise takes the map to be a data::Map without checking, so
// an IKTMap of a third class must not be passed. The result refers to the map's own table and can
// be used only while that map lives.
const HashMap& TableOf(IKTMap* map) {
  if (auto* mutableMap = dynamic_cast<data::MutableMap*>(map)) return mutableMap->Table();
  return static_cast<data::Map*>(map)->Table();
}

// The keys in iteration order, as text ("%@" of each).
std::vector<std::string> Keys(IKTMap* map) {
  std::vector<std::string> keys;
  // Next both returns the entry and moves on, so the loop has no step of its own and must call
  // Next exactly once per round.
  for (IKTMap::Iterator* it = map->EntryIterator(); it->HasNext();) {
    keys.push_back(Text(IKTString::Format("%@", it->Next().key)));
  }
  return keys;
}

// The arguments alternate key and value, and the closing nullptr stands where the next key would
// be. The three pairs are given in the order major, minor, micro, which differs from the order of
// their buckets.
IKTMap* VersionMap() {
  return IKTMap::MapWithArgs(Str("major"), IKTNumber::Int(8), Str("minor"), IKTNumber::Int(0),
                             Str("micro"), IKTNumber::Int(0), nullptr);
}

TEST_F(MapTest, TheVersionMapIteratesInBucketOrder) {
  IKTMap* map = VersionMap();
  // Three pairs stay within the smallest table of 8 buckets, so the low three bits of the hash,
  // taken with the mask 7, pick the bucket.
  EXPECT_EQ(TableOf(map).BucketCount(), 8);
  EXPECT_EQ(HashMap::HashKey(Str("major")) & 7, 7u);
  EXPECT_EQ(HashMap::HashKey(Str("minor")) & 7, 1u);
  EXPECT_EQ(HashMap::HashKey(Str("micro")) & 7, 5u);
  // Buckets are walked upwards: 1 holds minor, 5 holds micro and 7 holds major, whatever the order
  // in which they were added.
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"minor", "micro", "major"}));
  // Every way of making the same pairs walks them the same way.
  EXPECT_EQ(Keys(map->MutableMap()), Keys(map));
  EXPECT_EQ(Keys(IKTMap::Map(map)), Keys(map));
}

TEST_F(MapTest, TableSizes) {
  // Each pair is a requested number of entries and the buckets expected for it: the smallest power
  // of two, from 8 up, whose three quarters cover the request. Eight buckets take 6 entries, so 7
  // needs 16; these take 12, so 13 needs 32; these take 24, so 25 needs 64.
  const std::vector<std::pair<int32_t, int32_t>> sizes = {{0, 8},   {6, 8},   {7, 16}, {12, 16},
                                                          {13, 32}, {24, 32}, {25, 64}};
  for (const auto& size : sizes) {
    EXPECT_EQ(HashMap::MinCapacity(size.first), size.second) << size.first;
    // The reference outlasts this statement because the map stays in the test's pool.
    const HashMap& table = TableOf(IKTMutableMap::Map(size.first));
    EXPECT_EQ(table.BucketCount(), size.second) << size.first;
    EXPECT_EQ(table.Threshold(), size.second * 3 / 4) << size.first;
  }
  // A negative size is refused rather than rounded up to the smallest table.
  EXPECT_EQ(MessageOf<base::KTIllegalArgument>([] { IKTMutableMap::Map(-1); }), "size < 0");
}

TEST_F(MapTest, GrowingBeforeTheSeventhKeyReversesSharedChains) {
  // 24 and 25 share bucket 3 of 8 and of 16; the others have buckets of their own.
  IKTMutableMap* map = IKTMutableMap::Map(0);
  // Six keys just reach the threshold of 8 * 3 / 4 = 6, so the table does not grow yet.
  for (int key : {24, 25, 10, 12, 14, 16}) map->Add(IKTNumber::Int(key), IKTBool::True());
  EXPECT_EQ(TableOf(map).BucketCount(), 8);
  // 25 comes before 24 although it was added later: a new entry goes to the front of its bucket's
  // chain.
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"12", "10", "25", "24", "14", "16"}));
  // The seventh key passes the threshold and doubles the table before it is stored.
  map->Add(IKTNumber::Int(18), IKTBool::True());
  EXPECT_EQ(TableOf(map).BucketCount(), 16);
  EXPECT_EQ(TableOf(map).Threshold(), 12);
  // The old chain is read from its front, 25 then 24, and each entry is put at the front of the
  // new chain, which leaves 24 before 25. Code that compares iteration orders therefore has to
  // expect a change when a map grows.
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"12", "10", "24", "25", "14", "18", "16"}));
}

TEST_F(MapTest, AddKeepsSetReplacesReplaceAndRemoveNeedThePresentKey) {
  IKTMutableMap* map = IKTMutableMap::Map(0);
  IKTNumber* one = IKTNumber::Int(1);
  IKTNumber* two = IKTNumber::Int(2);
  // Add returns the map, which allows the chain. The second Add finds an equal key and leaves the
  // first value in place; the checks below compare pointers, so they tell which object is held.
  map->Add(Str("k"), one)->Add(Str("k"), two);
  EXPECT_EQ(map->Get(Str("k")), one);
  map->Set(Str("k"), two);
  EXPECT_EQ(map->Get(Str("k")), two);
  // Neither call may insert the missing key, so the count stays at 1.
  map->Replace(Str("missing"), one)->Remove(Str("missing"));
  EXPECT_EQ(map->Count(), 1);
  EXPECT_EQ(map->Get(Str("missing")), nullptr);
  map->Replace(Str("k"), one);
  EXPECT_EQ(map->Get(Str("k")), one);
  // Numbers of other kinds but equal value are the same key.
  map->Set(IKTNumber::Int(3), one);
  EXPECT_EQ(map->Get(IKTNumber::Double(3.0)), one);
  EXPECT_EQ(map->Get(IKTNumber::Uint(3)), one);
  // Values are compared by equality and not by address: the map holds Int(1), and Double(1.0)
  // finds it.
  EXPECT_TRUE(map->ContainsValue(IKTNumber::Double(1.0)));
  EXPECT_FALSE(map->ContainsValue(IKTNumber::Int(5)));
  map->Remove(Str("k"));
  // Only the key 3 is left.
  EXPECT_EQ(map->Count(), 1);
  EXPECT_EQ(map->Get(Str("k")), nullptr);

  // Used without a map around it, the table also reports whether Add stored the pair: true for the
  // new key, false for the one already there.
  HashMap table(0);
  EXPECT_TRUE(table.Add(Str("a"), one));
  EXPECT_FALSE(table.Add(Str("a"), two));
  EXPECT_EQ(table.GetValue(Str("a")), one);

  for (int i = 0; i < 20; ++i) map->Set(IKTNumber::Int(100 + i), two);
  // The key 3 and the 20 new keys make 21 entries, more than the 12 that 16 buckets take, so the
  // table has grown. Clear has to empty it and keep this larger number of buckets.
  const int32_t buckets = TableOf(map).BucketCount();
  map->Clear();
  EXPECT_EQ(map->Count(), 0);
  EXPECT_FALSE(map->EntryIterator()->HasNext());
  EXPECT_EQ(TableOf(map).BucketCount(), buckets);
}

// A value is found in whichever bucket its key lands, the first and the last included.
TEST_F(MapTest, ContainsValueLooksInEveryBucket) {
  // The requests 0, 7 and 13 give 8, 16 and 32 buckets.
  for (const int32_t capacity : {0, 7, 13}) {
    const uint32_t mask = static_cast<uint32_t>(HashMap::MinCapacity(capacity)) - 1;
    // The first, a middle and the last bucket; with 16 buckets the mask is 15 and these are 0, 7
    // and 15.
    for (const uint32_t bucket : {0u, mask / 2, mask}) {
      // Counts up to the smallest integer key whose masked hash is the wanted bucket, so the test
      // does not depend on how numbers are hashed.
      int32_t key = 0;
      while ((HashMap::HashKey(IKTNumber::Int(key)) & mask) != bucket) ++key;
      IKTMutableMap* map = IKTMutableMap::Map(capacity);
      IKTString* value = Str("the value");
      map->Set(IKTNumber::Int(key), value);
      EXPECT_TRUE(map->ContainsValue(Str("the value"))) << capacity << ", bucket " << bucket;
      EXPECT_FALSE(map->ContainsValue(Str("another"))) << capacity << ", bucket " << bucket;
      // The immutable copy is searched too, since it has a table of its own.
      EXPECT_TRUE(map->Copy()->ContainsValue(value)) << capacity << ", bucket " << bucket;
    }
  }
}

TEST_F(MapTest, NullKeysAndValues) {
  IKTMutableMap* map = IKTMutableMap::Map(0);
  // Calls that store something refuse a null key or value, while the lookups and Remove below
  // treat null as something the map does not hold.
  EXPECT_THROW(map->Add(nullptr, IKTBool::True()), base::KTNullPtr);
  EXPECT_THROW(map->Add(Str("k"), nullptr), base::KTNullPtr);
  EXPECT_THROW(map->Set(nullptr, IKTBool::True()), base::KTNullPtr);
  // The null value is refused although "k" is absent and there is nothing to replace.
  EXPECT_THROW(map->Replace(Str("k"), nullptr), base::KTNullPtr);
  EXPECT_EQ(map->Get(nullptr), nullptr);
  EXPECT_FALSE(map->ContainsValue(nullptr));
  map->Remove(nullptr);
  // None of the refused calls left an entry behind.
  EXPECT_EQ(map->Count(), 0);

  IKTType* keys[] = {Str("a"), nullptr};
  IKTType* values[] = {IKTBool::True(), IKTBool::False()};
  IKTType* twoKeys[] = {Str("a"), Str("b")};
  IKTType* nullValue[] = {IKTBool::True(), nullptr};
  // The first pair is good and the second has the null, so the check has to reach every pair and
  // not just the first.
  EXPECT_THROW(IKTMap::Map(keys, values, 2), base::KTNullPtr);
  EXPECT_THROW(IKTMap::Map(twoKeys, nullValue, 2), base::KTNullPtr);
  EXPECT_THROW(IKTMap::Map(keys, nullptr, 1), base::KTNullPtr);
  EXPECT_THROW(IKTMap::Map(nullptr, values, 1), base::KTNullPtr);
  EXPECT_EQ(MessageOf<base::KTIllegalArgument>([&] { IKTMap::Map(keys, values, -1); }),
            "length < 0");
  // With a length of 0 the arrays are not needed and may be null; with a length of 1, as above,
  // they may not.
  EXPECT_EQ(IKTMap::Map(nullptr, nullptr, 0)->Count(), 0);
  // The cast gives the null a type, which selects the overload that copies a map.
  EXPECT_THROW(IKTMap::Map(static_cast<IKTMap*>(nullptr)), base::KTNullPtr);
}

// Passes its variable arguments on as a va_list, to reach that form of CreateWithArgs. The first
// key and value are named parameters, so the list starts after value, and the result is kept in a
// local so that va_end runs before the return.
KTRef<IKTMap> FromArguments(IKTType* key, IKTType* value, ...) {
  KTRef<IKTMap> map;
  va_list arguments;
  va_start(arguments, value);
  map = IKTMap::CreateWithArgs(key, value, arguments);
  va_end(arguments);
  return map;
}

TEST_F(MapTest, FactoriesAddPairsInOrderAndKeepTheFirstValue) {
  IKTString* k = Str("k");
  IKTString* j = Str("j");
  IKTNumber* one = IKTNumber::Int(1);
  IKTNumber* two = IKTNumber::Int(2);
  // A null value ends the list just as a null key does, and the key before it is dropped: only k
  // is stored.
  EXPECT_EQ(IKTMap::MapWithArgs(k, one, j, nullptr)->Count(), 1);
  EXPECT_EQ(IKTMap::MapWithArgs(k, nullptr)->Count(), 0);
  // The null first key ends the list at once, so the good pair after it is ignored.
  EXPECT_EQ(IKTMap::MapWithArgs(nullptr, one, k, two)->Count(), 0);
  EXPECT_EQ(IKTMap::MapWithArgs(k, one, k, two, nullptr)->Get(k), one);
  EXPECT_EQ(IKTMap::MapWithArgs(k, one, j, two)->Get(j), two);
  // The third key has a null value, which ends the list after two full pairs.
  EXPECT_EQ(FromArguments(k, one, j, two, j, nullptr)->Count(), 2);
  EXPECT_EQ(FromArguments(k, nullptr, j, two, nullptr)->Count(), 0);

  // The third key equals the first, so its pair is skipped: three pairs give a count of 2, and k
  // keeps its first value.
  IKTType* keys[] = {k, j, Str("k")};
  IKTType* values[] = {one, two, two};
  IKTMap* map = IKTMap::Map(keys, values, 3);
  EXPECT_EQ(map->Count(), 2);
  EXPECT_EQ(map->Get(k), one);
  EXPECT_EQ(Text(map->ClassName()), "ktfoundation::data::Map");

  // The Create form hands over its reference instead of leaving it to the pool, hence a count of
  // exactly 1.
  KTRef<IKTMap> owned = IKTMap::CreateWithArgs(k, one, nullptr);
  EXPECT_EQ(owned->RetainCount(), 1);
}

TEST_F(MapTest, KeysThatCanBeCopiedAreHeldAsTheirCopy) {
  data::IKTMutableString* name = data::IKTMutableString::String(0);
  name->Append(Str("before"));
  IKTMutableMap* map = IKTMutableMap::Map(0)->Set(name, IKTBool::True());
  name->Append(Str("-after"));
  EXPECT_EQ(map->Get(Str("before")), IKTBool::True());
  // The string now reads "before-after", which was never a key; the table still holds the text
  // from the time of Set.
  EXPECT_EQ(map->Get(name), nullptr);
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"before"}));

  // An immutable key's copy is the key itself.
  IKTString* key = Str("same");
  const int32_t count = key->RetainCount();
  IKTMutableMap* other = IKTMutableMap::Map(0)->Add(key, IKTBool::True());
  // Copying the immutable key only adds a reference, the one the table holds.
  EXPECT_EQ(key->RetainCount(), count + 1);
  EXPECT_EQ(other->EntryIterator()->Next().key, key);
}

// A key whose copy fails.
class Uncopyable : public util::IKTCloning {
 public:
  Uncopyable() {}

 protected:
  // Throws where a copy is due, which makes an insertion fail at the moment the table takes its
  // key.
  util::IKTCloning* DoCopy() override { base::KTIllegalState::Throw("no copy"); }
};

TEST_F(MapTest, AFailingKeyCopyLeavesTheTableAsItWas) {
  IKTMutableMap* map = IKTMutableMap::Map(0);
  // Six entries bring the table to its threshold, so a seventh would make it grow. The key must
  // therefore be copied before the table grows or counts the new entry.
  for (int i = 0; i < 6; ++i) map->Add(IKTNumber::Int(i), IKTBool::True());
  const std::vector<std::string> before = Keys(map);
  // Adopt takes over the reference that new created, so the count starts at 1 and can be checked
  // for a leftover at the end.
  KTRef<Uncopyable> key = KTRef<Uncopyable>::Adopt(new Uncopyable);
  KTRef<IKTNumber> value = IKTNumber::CreateLong(123456);
  EXPECT_THROW(map->Set(key.Get(), value.Get()), base::KTIllegalState);
  EXPECT_EQ(map->Count(), 6);
  EXPECT_EQ(TableOf(map).BucketCount(), 8);
  EXPECT_EQ(Keys(map), before);
  EXPECT_EQ(value->RetainCount(), 1);
  EXPECT_EQ(key->RetainCount(), 1);
}

TEST_F(MapTest, ValuesAreHeldWithOneReference) {
  IKTMutableMap* map = IKTMutableMap::Map(0);
  // The map holds the only reference; setting it again must not let it go first.
  map->Set(Str("v"), IKTNumber::CreateLong(99999).Get());
  IKTType* value = map->Get(Str("v"));
  ASSERT_EQ(value->RetainCount(), 1);
  // Old and new value are the same object with a count of 1; releasing the old one before
  // retaining the new would destroy it.
  map->Set(Str("v"), value);
  EXPECT_EQ(map->Get(Str("v")), value);
  EXPECT_EQ(value->RetainCount(), 1);
  map->Replace(Str("v"), value);
  EXPECT_EQ(value->RetainCount(), 1);

  KTRef<IKTNumber> held = IKTNumber::CreateLong(77777);
  map->Set(Str("w"), held.Get());
  EXPECT_EQ(held->RetainCount(), 2);
  map->Set(Str("w"), IKTBool::True());
  EXPECT_EQ(held->RetainCount(), 1);
  // Set raises the count to 2 and Remove brings it back to 1.
  map->Set(Str("w"), held.Get())->Remove(Str("w"));
  EXPECT_EQ(held->RetainCount(), 1);
  {
    // The test, the map and the copied map each hold the value here, which makes 3; the copy gives
    // its reference back at the end of the block.
    KTRef<IKTMap> copy = IKTMap::Create(map->Set(Str("w"), held.Get()));
    EXPECT_EQ(held->RetainCount(), 3);
  }
  EXPECT_EQ(held->RetainCount(), 2);
}

TEST_F(MapTest, CopiesEqualityHashAndDescription) {
  IKTMap* map = VersionMap();
  // An immutable map is its own copy, while a mutable one, as below, yields a separate immutable
  // snapshot.
  EXPECT_EQ(map->Copy().Get(), map);
  // The same pairs in the opposite order and with 8.0 in place of 8: equality depends on neither
  // the order of insertion nor the kind of number.
  IKTMutableMap* reversed = IKTMutableMap::Map(0)
                                ->Add(Str("micro"), IKTNumber::Int(0))
                                ->Add(Str("minor"), IKTNumber::Zero())
                                ->Add(Str("major"), IKTNumber::Double(8.0));
  EXPECT_TRUE(map->Equals(reversed));
  EXPECT_TRUE(reversed->Equals(map));
  KTRef<IKTMap> snapshot = reversed->Copy();
  EXPECT_NE(snapshot.Get(), static_cast<IKTMap*>(reversed));
  EXPECT_EQ(Text(snapshot->ClassName()), "ktfoundation::data::Map");
  // Changes the original after the snapshot, which has to keep the value 8.
  reversed->Set(Str("major"), IKTNumber::Int(9));
  EXPECT_FALSE(map->Equals(reversed));
  EXPECT_TRUE(map->Equals(snapshot.Get()));
  // Puts the 8 back and adds a fourth key, so only the extra pair tells the maps apart.
  reversed->Set(Str("major"), IKTNumber::Int(8))->Set(Str("extra"), IKTNumber::Int(8));
  EXPECT_FALSE(map->Equals(reversed));
  EXPECT_FALSE(map->Equals(data::IKTList::ListWithArgs(nullptr)));
  EXPECT_FALSE(map->Equals(nullptr));
  EXPECT_EQ(IKTMap::MapWithArgs(Str("a"), Str("b"), Str("c"), Str("d"), nullptr)->Hash(), 2u);

  // The mutable copy has its own table, so setting 10 there leaves 8 in the source.
  IKTMutableMap* mutableCopy = map->MutableMap();
  mutableCopy->Set(Str("major"), IKTNumber::Int(10));
  EXPECT_EQ(static_cast<IKTNumber*>(map->Get(Str("major")))->IntValue(), 8);

  const std::string text = Text(map->ToString());
  // These 26 characters are the fixed start; what follows up to the '>' is left out of the
  // comparison.
  EXPECT_EQ(text.substr(0, 26), "<ktfoundation::data::Map 0");
  EXPECT_EQ(text.substr(text.find('>') + 1),
            " { count = 3, pairs = (\n\tminor = 0\n\tmicro = 0\n\tmajor = 8\n) }");
}

TEST_F(MapTest, IteratorsEndWithIllegalState) {
  IKTMap::Iterator* empty = IKTMutableMap::Map(0)->EntryIterator();
  EXPECT_FALSE(empty->HasNext());
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { empty->Next(); }), "Iterator at end");
  IKTMap::Iterator* it = VersionMap()->EntryIterator();
  // Next may be called without asking HasNext first, as long as an entry is left.
  for (int i = 0; i < 3; ++i) it->Next();
  EXPECT_FALSE(it->HasNext());
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { it->Next(); }), "Iterator at end");
}

TEST_F(MapTest, AgreesWithAStandardMapOverManyChanges) {
  IKTMutableMap* map = IKTMutableMap::Map(0);
  std::unordered_map<int64_t, int64_t> expected;
  // The fixed start makes every run go through the same sequence of changes; the unsigned
  // multiplication below wraps by definition.
  uint64_t state = 12345;
  for (int step = 0; step < 20000; ++step) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // Only 3000 different keys over 20000 steps, so keys are often added again, overwritten and
    // removed.
    const int64_t key = static_cast<int64_t>((state >> 33) % 3000);
    const int64_t value = static_cast<int64_t>(state >> 40);
    // Two bits choose the change: 0 adds, 1 and 2 set, 3 removes, which makes about half the steps
    // sets.
    switch ((state >> 20) % 4) {
      case 0:
        map->Add(IKTNumber::Long(key), IKTNumber::Long(value));
        // Like Add, emplace leaves the value of a key that is already there.
        expected.emplace(key, value);
        break;
      case 1:
      case 2:
        map->Set(IKTNumber::Long(key), IKTNumber::Long(value));
        expected[key] = value;
        break;
      default:
        map->Remove(IKTNumber::Long(key));
        expected.erase(key);
        break;
    }
  }
  // Equal counts, together with every expected key being found below, rule out surplus keys in the
  // map.
  ASSERT_EQ(map->Count(), static_cast<int32_t>(expected.size()));
  for (const auto& pair : expected) {
    IKTNumber* value = static_cast<IKTNumber*>(map->Get(IKTNumber::Long(pair.first)));
    ASSERT_NE(value, nullptr) << pair.first;
    EXPECT_EQ(value->LongValue(), pair.second);
  }
  int32_t walked = 0;
  // Walks the entries without looking them up, which would show one that is linked twice or lost
  // from its chain.
  for (IKTMap::Iterator* it = map->EntryIterator(); it->HasNext(); it->Next()) ++walked;
  EXPECT_EQ(walked, map->Count());
  const HashMap& table = TableOf(map);
  EXPECT_LE(table.Count(), table.Threshold());
}

}  // namespace
}  // namespace ktfoundation
