#include "foundation/data/UTF16Wrapper.h"

#include "foundation/base/IKTAllocator.h"

namespace ktfoundation {
namespace data {

UTF16Wrapper::UTF16Wrapper(const uint16_t* units, int32_t length, base::IKTAllocator* allocator)
    : UTF16Base(length), units_(units), allocator_(IKTType::Retain(allocator)) {}

UTF16Wrapper::~UTF16Wrapper() {
  allocator_->Deallocate(const_cast<uint16_t*>(units_));
  allocator_->Release();
}

}  // namespace data
}  // namespace ktfoundation
