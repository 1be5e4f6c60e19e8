// The immortal wrapper of a literal text, made only by the literal cache.
#pragma once

#include "foundation/impl/KTASCIIWrapper.h"

namespace ktfoundation {
namespace impl {

class KTLiteral : public KTASCIIWrapper {
 protected:
  // Itself: literals are immortal.
  data::IKTString* DoCopy() override { return this; }

 private:
  friend class KTLiteralCache;
  KTLiteral(const char* text, int32_t length) : KTASCIIWrapper(text, length) {}
};

}  // namespace impl
}  // namespace ktfoundation
