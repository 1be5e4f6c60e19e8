/*
 * Keeps one reference to the allocator for as long as it holds the bytes.
 */
#include "foundation/data/DataWrapper.h"

#include "foundation/base/IKTAllocator.h"

namespace ktfoundation {
namespace data {

DataWrapper::DataWrapper(const void* bytes, size_t length, base::IKTAllocator* allocator)
    : allocator_(IKTType::Retain(allocator)),
      length_(length),
      bytes_(static_cast<const uint8_t*>(bytes)) {}

DataWrapper::~DataWrapper() {
  // The allocator's own reference goes last, because it must still be alive to take the bytes
  // back.
  allocator_->Deallocate(const_cast<uint8_t*>(bytes_));
  allocator_->Release();
}

IKTData* DataWrapper::DoCopy() {
  Retain();
  return this;
}

}  // namespace data
}  // namespace ktfoundation
