#include "foundation/base/SmallBlockCache.h"

#include <pthread.h>

#include <cstdint>
#include <cstdlib>
// The size the heap gave a block: Darwin's malloc_size, glibc's malloc_usable_size.
#if __has_include(<malloc/malloc.h>)
#include <malloc/malloc.h>
#else
#include <malloc.h>
#endif

// Under the address sanitizer every free goes to the heap, which then sees each use after free.
#if defined(__SANITIZE_ADDRESS__)
#define KT_SMALL_BLOCK_CACHE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KT_SMALL_BLOCK_CACHE 0
#endif
#endif
#ifndef KT_SMALL_BLOCK_CACHE
#define KT_SMALL_BLOCK_CACHE 1
#endif

namespace ktfoundation {
namespace base {

namespace {

size_t BlockSize(void* block) {
#if __has_include(<malloc/malloc.h>)
  return malloc_size(block);
#else
  return malloc_usable_size(block);
#endif
}

// Size classes of 8 bytes: a block kept in class i has room for at least 8 * i bytes. A request
// takes the class it rounds up to or the one above: heaps round sizes up differently (glibc to 8
// bytes past a multiple of 16, Darwin to a multiple of 16, a sanitizer's heap not at all), so the
// block an object of a size was freed from may have that class's room or one granule more.
constexpr size_t kGranule = 8;
constexpr size_t kClasses = SmallBlockCache::kLargestBlock / kGranule + 2;

constexpr size_t ClassBytes(size_t index) { return kGranule * index; }

struct FreeBlock {
  FreeBlock* next;
};

enum class State : uint8_t { kUnused, kOpen, kClosed };

// Zero-initialised and trivially destructible, so reaching it costs no guard; a key's destructor
// gives it back when its thread ends.
struct Cache {
  FreeBlock* heads[kClasses];
  size_t bytes;
  size_t evictNext;  // the class where making room starts looking
  State state;
};

thread_local Cache tCache;

pthread_key_t gEndKey;
bool gHaveEndKey = false;

void Drain(Cache& cache) {
  for (FreeBlock*& head : cache.heads) {
    while (head != nullptr) {
      FreeBlock* block = head;
      head = block->next;
      free(block);
    }
  }
  cache.bytes = 0;
}

// Runs among the thread's other key destructors: blocks freed after it go to the heap.
void CloseAtThreadEnd(void* cache) {
  Cache& ending = *static_cast<Cache*>(cache);
  Drain(ending);
  ending.state = State::kClosed;
}

// Gives blocks of other classes back to the heap until a block of class `index` fits, so that
// the cache holds what the thread frees now rather than what it freed first; false when only
// blocks of that class are kept (the cache is full of them).
bool MakeRoom(Cache& cache, size_t index) {
  size_t victim = cache.evictNext;
  while (cache.bytes + ClassBytes(index) > SmallBlockCache::kMostBytes) {
    size_t looked = 0;
    while (looked < kClasses && (victim == index || cache.heads[victim] == nullptr)) {
      victim = (victim + 1) % kClasses;
      ++looked;
    }
    if (looked == kClasses) return false;
    FreeBlock* given = cache.heads[victim];
    cache.heads[victim] = given->next;
    cache.bytes -= ClassBytes(victim);
    free(given);
  }
  cache.evictNext = victim;
  return true;
}

bool Open(Cache& cache) {
  static pthread_once_t once = PTHREAD_ONCE_INIT;
  pthread_once(&once, [] { gHaveEndKey = pthread_key_create(&gEndKey, CloseAtThreadEnd) == 0; });
  if (!gHaveEndKey || pthread_setspecific(gEndKey, &cache) != 0) {
    cache.state = State::kClosed;
    return false;
  }
  cache.state = State::kOpen;
  return true;
}

}  // namespace

bool SmallBlockCache::Caches() noexcept { return KT_SMALL_BLOCK_CACHE; }

void* SmallBlockCache::Take(size_t size) noexcept {
  if (!KT_SMALL_BLOCK_CACHE || size > kLargestBlock) return nullptr;
  size_t index = (size + kGranule - 1) / kGranule;
  Cache& cache = tCache;
  FreeBlock* block = cache.heads[index];
  if (block == nullptr) block = cache.heads[++index];
  if (block == nullptr) return nullptr;
  cache.heads[index] = block->next;
  cache.bytes -= ClassBytes(index);
  return block;
}

bool SmallBlockCache::Keep(void* block) noexcept {
  if (!KT_SMALL_BLOCK_CACHE) return false;
  Cache& cache = tCache;
  if (cache.state != State::kOpen && (cache.state == State::kClosed || !Open(cache))) return false;
  const size_t index = BlockSize(block) / kGranule;
  if (index == 0 || index >= kClasses) return false;
  if (cache.bytes + ClassBytes(index) > kMostBytes && !MakeRoom(cache, index)) return false;
  FreeBlock* kept = static_cast<FreeBlock*>(block);
  kept->next = cache.heads[index];
  cache.heads[index] = kept;
  cache.bytes += ClassBytes(index);
  return true;
}

size_t SmallBlockCache::KeptBytes() noexcept { return tCache.bytes; }

void SmallBlockCache::GiveBack() noexcept { Drain(tCache); }

}  // namespace base
}  // namespace ktfoundation
