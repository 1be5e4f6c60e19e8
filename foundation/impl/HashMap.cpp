#include "foundation/impl/HashMap.h"

#include <cmath>
#include <exception>

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/impl/KTTypeCache.h"
#include "foundation/util/IKTCloning.h"

namespace ktfoundation {
namespace impl {

using base::KTMalloc;

namespace {

// The largest power of two an int32 bucket count can be; the table stops growing there.
constexpr int32_t kMaxBuckets = int32_t{1} << 30;
constexpr int32_t kMinBuckets = 8;

int32_t ThresholdFor(int32_t buckets) {
  if (buckets >= kMaxBuckets) return INT32_MAX;
  return static_cast<int32_t>(static_cast<double>(buckets) * 0.75);
}

HashMap::Entry** NewBuckets(int32_t buckets) {
  return static_cast<HashMap::Entry**>(
      KTMalloc::Malloc(static_cast<size_t>(buckets) * sizeof(HashMap::Entry*)));
}

// Whether keys of a type can be copied.
KTTypeCache<8> cloningKeys;

util::IKTCloning* AsCloning(IKTType* key) {
  const unsigned cloning = cloningKeys.Get(key, [](IKTType* type) -> unsigned {
    return dynamic_cast<util::IKTCloning*>(type) != nullptr;
  });
  return cloning != 0 ? static_cast<util::IKTCloning*>(key) : nullptr;
}

}  // namespace

void HashMap::Entry::SetValue(IKTType* newValue) {
  IKTType* old = value;
  value = newValue->Retain();
  old->Release();
}

HashMap::EntryIter::EntryIter(HashMap* table) : table_(table), bucket_(-1), entry_(nullptr) {
  const int32_t buckets = table_->BucketCount();
  while (++bucket_ < buckets) {
    entry_ = table_->buckets_[bucket_];
    if (entry_ != nullptr) break;
  }
}

data::IKTMap::Pair HashMap::EntryIter::Next() {
  if (entry_ == nullptr) base::KTIllegalState::Throw("Iterator at end");
  const data::IKTMap::Pair pair{entry_->key, entry_->value};
  entry_ = entry_->next;
  if (entry_ == nullptr) {
    const int32_t buckets = table_->BucketCount();
    while (++bucket_ < buckets) {
      entry_ = table_->buckets_[bucket_];
      if (entry_ != nullptr) break;
    }
  }
  return pair;
}

HashMap::HashMap(int32_t capacity)
    : count_(0),
      buckets_(inlineBuckets_),
      mask_(kInlineBuckets - 1),
      threshold_(ThresholdFor(kInlineBuckets)),
      freeRecords_(nullptr),
      blocks_(nullptr),
      records_(0),
      inlineBuckets_() {
  const int32_t buckets = MinCapacity(capacity);
  if (buckets == kInlineBuckets) return;
  buckets_ = NewBuckets(buckets);
  mask_ = buckets - 1;
  threshold_ = ThresholdFor(buckets);
}

HashMap::~HashMap() noexcept(false) {
  std::exception_ptr failure;
  try {
    DestructAll();
  } catch (...) {
    failure = std::current_exception();
  }
  if (buckets_ != inlineBuckets_) KTMalloc::Free(buckets_);
  while (blocks_ != nullptr) {
    Block* next = blocks_->next;
    KTMalloc::Free(blocks_);
    blocks_ = next;
  }
  if (failure) std::rethrow_exception(failure);
}

int32_t HashMap::MinCapacity(int32_t capacity) {
  const double wanted = std::trunc(static_cast<double>(capacity) / 0.75);
  int32_t buckets = kMinBuckets;
  while (buckets < wanted && buckets < kMaxBuckets) buckets *= 2;
  return buckets;
}

uint32_t HashMap::HashKey(IKTType* key) {
  uint64_t x = key->Hash();
  x = ~(x << 9) + x;
  x ^= x >> 14;
  x *= 17;
  x ^= x >> 10;
  return static_cast<uint32_t>(x);
}

HashMap::Entry* HashMap::FindEntry(uint32_t hash, IKTType* key) {
  for (Entry* entry = buckets_[hash & static_cast<uint32_t>(mask_)]; entry != nullptr;
       entry = entry->next) {
    if (entry->hash == hash && key->Equals(entry->key)) return entry;
  }
  return nullptr;
}

IKTType* HashMap::GetValue(IKTType* key) {
  if (key == nullptr) return nullptr;
  Entry* entry = FindEntry(HashKey(key), key);
  return entry != nullptr ? entry->value : nullptr;
}

bool HashMap::ContainsValue(IKTType* value) {
  if (value == nullptr) return false;
  for (int32_t bucket = 0; bucket <= mask_; ++bucket) {
    for (Entry* entry = buckets_[bucket]; entry != nullptr; entry = entry->next) {
      if (value->Equals(entry->value)) return true;
    }
  }
  return false;
}

data::IKTMap::Iterator* HashMap::EntryIterator() {
  return base::KTRef<data::IKTMap::Iterator>::Adopt(new EntryIter(this)).AutoRelease();
}

void HashMap::CheckStorable(IKTType* key, IKTType* value) {
  base::KTAssert::CheckNotNull(key);
  base::KTAssert::CheckNotNull(value);
}

bool HashMap::Add(IKTType* key, IKTType* value) {
  CheckStorable(key, value);
  const uint32_t hash = HashKey(key);
  if (FindEntry(hash, key) != nullptr) return false;
  CreateEntry(hash, key, value, false);
  return true;
}

bool HashMap::AddOwned(IKTType* key, IKTType* value) {
  uint32_t hash;
  try {
    CheckStorable(key, value);
    hash = HashKey(key);
    if (FindEntry(hash, key) != nullptr) {
      value->Release();
      return false;
    }
  } catch (...) {
    IKTType::Release(value);
    throw;
  }
  CreateEntry(hash, key, value, true);
  return true;
}

void HashMap::Set(IKTType* key, IKTType* value) {
  CheckStorable(key, value);
  const uint32_t hash = HashKey(key);
  Entry* entry = FindEntry(hash, key);
  if (entry != nullptr) {
    entry->SetValue(value);
  } else {
    CreateEntry(hash, key, value, false);
  }
}

void HashMap::Replace(IKTType* key, IKTType* value) {
  CheckStorable(key, value);
  Entry* entry = FindEntry(HashKey(key), key);
  if (entry != nullptr) entry->SetValue(value);
}

void HashMap::Remove(IKTType* key) {
  if (key == nullptr) return;
  const uint32_t hash = HashKey(key);
  Entry** link = &buckets_[hash & static_cast<uint32_t>(mask_)];
  for (Entry* entry = *link; entry != nullptr; link = &entry->next, entry = *link) {
    if (entry->hash == hash && key->Equals(entry->key)) {
      *link = entry->next;
      --count_;
      DestructEntry(entry);
      return;
    }
  }
}

void HashMap::Clear() { DestructAll(); }

void HashMap::CreateEntry(uint32_t hash, IKTType* key, IKTType* value, bool owned) {
  // Everything that can fail comes before the table changes, so a failure leaves it as it was
  // (its bucket count included); the order of the entries is the same as growing first.
  Entry* entry;
  try {
    entry = NewRecord();
  } catch (...) {
    if (owned) value->Release();
    throw;
  }
  util::IKTCloning* cloning = AsCloning(key);
  try {
    entry->key = cloning != nullptr ? cloning->Copy().Detach() : key->Retain();
  } catch (...) {
    entry->next = freeRecords_;
    freeRecords_ = entry;
    if (owned) value->Release();
    throw;
  }
  entry->value = owned ? value : value->Retain();
  entry->hash = hash;
  if (count_ >= threshold_ && BucketCount() < kMaxBuckets) {
    try {
      Rehash(2 * BucketCount());
    } catch (...) {
      DestructEntry(entry);
      throw;
    }
  }
  Entry** head = &buckets_[hash & static_cast<uint32_t>(mask_)];
  entry->next = *head;
  *head = entry;
  ++count_;
}

void HashMap::Rehash(int32_t buckets) {
  Entry** table = NewBuckets(buckets);
  const uint32_t mask = static_cast<uint32_t>(buckets - 1);
  for (int32_t bucket = 0; bucket <= mask_; ++bucket) {
    for (Entry* entry = buckets_[bucket]; entry != nullptr;) {
      Entry* next = entry->next;
      Entry** head = &table[entry->hash & mask];
      entry->next = *head;
      *head = entry;
      entry = next;
    }
  }
  if (buckets_ != inlineBuckets_) KTMalloc::Free(buckets_);
  buckets_ = table;
  mask_ = buckets - 1;
  threshold_ = ThresholdFor(buckets);
}

HashMap::Entry* HashMap::NewRecord() {
  if (freeRecords_ != nullptr) {
    Entry* record = freeRecords_;
    freeRecords_ = record->next;
    return record;
  }
  if (records_ < kInlineRecords) return &inlineRecords_[records_++];
  // As many records as there are already: the table doubles as often as its records do.
  const int32_t count = records_ < INT32_MAX / 2 ? records_ : 1;
  Block* block = static_cast<Block*>(
      KTMalloc::Malloc(sizeof(Block) + static_cast<size_t>(count) * sizeof(Entry)));
  block->next = blocks_;
  blocks_ = block;
  Entry* records = reinterpret_cast<Entry*>(block + 1);
  for (int32_t i = count - 1; i > 0; --i) {
    records[i].next = freeRecords_;
    freeRecords_ = &records[i];
  }
  records_ += count;
  return &records[0];
}

void HashMap::DestructEntry(Entry* entry) {
  std::exception_ptr failure;
  try {
    entry->value->Release();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    entry->key->Release();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  entry->next = freeRecords_;
  freeRecords_ = entry;
  if (failure) std::rethrow_exception(failure);
}

void HashMap::DestructAll() {
  // The table is empty before the first release, so a destructor that looks at it sees it
  // consistent.
  Entry* all = nullptr;
  for (int32_t bucket = 0; bucket <= mask_; ++bucket) {
    for (Entry* entry = buckets_[bucket]; entry != nullptr;) {
      Entry* next = entry->next;
      entry->next = all;
      all = entry;
      entry = next;
    }
    buckets_[bucket] = nullptr;
  }
  count_ = 0;
  std::exception_ptr failure;
  while (all != nullptr) {
    Entry* next = all->next;
    try {
      DestructEntry(all);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    all = next;
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace impl
}  // namespace ktfoundation
