#include "foundation/base/IKTAllocator.h"

#include "foundation/base/KTStaticInstance.h"
#include "foundation/base/Malloc.h"
#include "foundation/base/VMAlloc.h"

namespace ktfoundation {
namespace base {

IKTAllocator* IKTAllocator::Malloc() { return KTStaticInstance<base::Malloc>(); }

IKTAllocator* IKTAllocator::VM_Allocator() { return KTStaticInstance<VMAlloc>(); }

}  // namespace base
}  // namespace ktfoundation
