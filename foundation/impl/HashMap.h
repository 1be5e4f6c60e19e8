// The chained hash table under both map classes.
#pragma once

#include <cstdint>

#include "foundation/data/IKTMap.h"

namespace ktfoundation {
namespace impl {

// Buckets are a power of two of at least 8, each the head of a chain of entries; a new entry goes
// to the head of its chain, and the table doubles when the entry that would pass three quarters
// of the bucket count comes in. Iteration walks the buckets in increasing index and each chain
// from its head, so the order depends only on the keys' hashes and the history of insertions and
// rehashes; JSON texts written from maps depend on it, so it must not change.
//
// Storing operations (Add, Set, Replace) raise KTNullPtr for a null key or value; lookups and
// Remove treat a null key as absent.
//
// The first 8 buckets and the 6 entry records they hold before the first rehash live inside the
// table, so that a small map costs no allocation of its own; later records come in blocks as
// large as all records so far, and a removed entry's record is kept for the next one.
class HashMap {
 public:
  struct Entry {
    Entry* next;
    IKTType* key;    // held
    IKTType* value;  // held
    uint32_t hash;   // HashKey of the key, so that only keys of the same hash are compared
    // Takes a reference to the new value before it gives up the old one, so setting the value
    // the entry holds already keeps it alive.
    void SetValue(IKTType* newValue);
  };

  // Holds no reference to its table.
  class EntryIter : public data::IKTMap::Iterator {
   public:
    explicit EntryIter(HashMap* table);

    bool HasNext() override { return entry_ != nullptr; }
    data::IKTMap::Pair Next() override;

   private:
    HashMap* table_;
    int32_t bucket_;  // the bucket of entry_, -1 before the first
    Entry* entry_;    // the entry Next returns, null when exhausted
  };

  // Sized so that `capacity` entries fit without a rehash (MinCapacity buckets).
  explicit HashMap(int32_t capacity);
  ~HashMap() noexcept(false);
  HashMap(const HashMap&) = delete;
  HashMap& operator=(const HashMap&) = delete;

  // The bucket count for a capacity: 8, doubled while below trunc(capacity / 0.75).
  static int32_t MinCapacity(int32_t capacity);
  // The key's Hash() mixed in 64-bit arithmetic; only the result is cut to 32 bits.
  static uint32_t HashKey(IKTType* key);

  int32_t Count() const { return count_; }
  int32_t BucketCount() const { return mask_ + 1; }
  int32_t Threshold() const { return threshold_; }

  // The first entry of the hash's chain whose key the given key Equals, else null.
  Entry* FindEntry(uint32_t hash, IKTType* key);
  IKTType* GetValue(IKTType* key);
  bool ContainsValue(IKTType* value);
  // Autoreleased.
  data::IKTMap::Iterator* EntryIterator();
  // Calls visit(key, value) for every entry in the iterator's order, without making one.
  template <typename Visit>
  void ForEachEntry(Visit visit) const {
    for (int32_t bucket = 0; bucket <= mask_; ++bucket) {
      for (const Entry* entry = buckets_[bucket]; entry != nullptr; entry = entry->next) {
        visit(entry->key, entry->value);
      }
    }
  }
  // Inserts when the key is absent and answers true; a present key keeps its value.
  bool Add(IKTType* key, IKTType* value);
  // Add, the caller handing over its reference to the value: the table keeps it, or releases it
  // when the key is present or the value cannot be stored.
  bool AddOwned(IKTType* key, IKTType* value);
  // Inserts, or replaces the value of a present key.
  void Set(IKTType* key, IKTType* value);
  // Replaces the value of a present key; nothing when absent.
  void Replace(IKTType* key, IKTType* value);
  void Remove(IKTType* key);
  // Deletes every entry; the bucket count stays.
  void Clear();

 private:
  static constexpr int32_t kInlineBuckets = 8;
  static constexpr int32_t kInlineRecords = 6;  // the threshold of the inline buckets
  struct Block {
    Block* next;
  };

  // With `owned`, the value's reference is the caller's, handed over (released on failure).
  void CreateEntry(uint32_t hash, IKTType* key, IKTType* value, bool owned);
  void Rehash(int32_t buckets);
  // A record for a new entry: a kept one, an inline one, or one of a new block.
  Entry* NewRecord();
  // Releases the value, then the key, and keeps the record.
  void DestructEntry(Entry* entry);
  void DestructAll();
  static void CheckStorable(IKTType* key, IKTType* value);

  int32_t count_;
  Entry** buckets_;
  int32_t mask_;
  int32_t threshold_;
  Entry* freeRecords_;  // linked through next
  Block* blocks_;
  int32_t records_;  // made so far, inline ones included
  Entry* inlineBuckets_[kInlineBuckets];
  Entry inlineRecords_[kInlineRecords];
};

}  // namespace impl
}  // namespace ktfoundation
