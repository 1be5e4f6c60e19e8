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

HashMap::HashMap(int32_t capacity) : count_(0), buckets_(nullptr), mask_(0), threshold_(0) {
  const int32_t buckets = MinCapacity(capacity);
  buckets_ = NewBuckets(buckets);
  mask_ = buckets - 1;
  threshold_ = ThresholdFor(buckets);
}

HashMap::~HashMap() noexcept(false) {
  try {
    DestructAll();
  } catch (...) {
    KTMalloc::Free(buckets_);
    throw;
  }
  KTMalloc::Free(buckets_);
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
    if (key->Equals(entry->key)) return entry;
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
  CreateEntry(hash, key, value);
  return true;
}

void HashMap::Set(IKTType* key, IKTType* value) {
  CheckStorable(key, value);
  const uint32_t hash = HashKey(key);
  Entry* entry = FindEntry(hash, key);
  if (entry != nullptr) {
    entry->SetValue(value);
  } else {
    CreateEntry(hash, key, value);
  }
}

void HashMap::Replace(IKTType* key, IKTType* value) {
  CheckStorable(key, value);
  Entry* entry = FindEntry(HashKey(key), key);
  if (entry != nullptr) entry->SetValue(value);
}

void HashMap::Remove(IKTType* key) {
  if (key == nullptr) return;
  Entry** link = &buckets_[HashKey(key) & static_cast<uint32_t>(mask_)];
  for (Entry* entry = *link; entry != nullptr; link = &entry->next, entry = *link) {
    if (key->Equals(entry->key)) {
      *link = entry->next;
      --count_;
      DestructEntry(entry);
      return;
    }
  }
}

void HashMap::Clear() { DestructAll(); }

void HashMap::CreateEntry(uint32_t hash, IKTType* key, IKTType* value) {
  // Everything that can fail comes before the table changes, so a failure leaves it as it was
  // (its bucket count included); the order of the entries is the same as growing first.
  Entry* entry = static_cast<Entry*>(KTMalloc::Malloc(sizeof(Entry)));
  util::IKTCloning* cloning = AsCloning(key);
  try {
    entry->key = cloning != nullptr ? cloning->Copy().Detach() : key->Retain();
  } catch (...) {
    KTMalloc::Free(entry);
    throw;
  }
  entry->value = value->Retain();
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
      Entry** head = &table[HashKey(entry->key) & mask];
      entry->next = *head;
      *head = entry;
      entry = next;
    }
  }
  KTMalloc::Free(buckets_);
  buckets_ = table;
  mask_ = buckets - 1;
  threshold_ = ThresholdFor(buckets);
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
  KTMalloc::Free(entry);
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
