// The per-thread record: the thread's current autorelease pool and its thread object.
#pragma once

#include "foundation/base/IKTBase.h"

namespace ktfoundation {
namespace thread {

// One record per thread that uses the library, under a single pthread key, made on first use and
// finalised when the thread exits: the thread entry first, then the pool entry.
class TLS {
 public:
  // What a record can hold.
  class Base : public IKTBase {
   public:
    // Called once when the thread exits.
    virtual void TlsFinalize() = 0;
  };

  // The calling thread's record, made on first use.
  static TLS* Get();
  // Nothing: records go away with their threads.
  static void Destroy();

  // The thread's current autorelease pool (kept by the pools).
  Base* poolEntry = nullptr;
  // The thread's own thread object.
  Base* threadEntry = nullptr;
};

// The destructor of the records' key.
void DestroyTLS(void* record);

}  // namespace thread
}  // namespace ktfoundation
