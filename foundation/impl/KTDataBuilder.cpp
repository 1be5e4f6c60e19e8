#include "foundation/impl/KTDataBuilder.h"

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfRange.h"
#include "foundation/data/Data.h"

namespace ktfoundation {
namespace impl {

KTDataBuilder::~KTDataBuilder() { base::KTMalloc::Free(block); }

base::KTRef<data::IKTData> KTDataBuilder::CreateData(uint32_t length) {
  base::KTAssert::CheckNotNull(block);
  if (length > capacity) {
    base::KTOutOfRange::Throw(static_cast<long>(length), static_cast<long>(capacity) + 1);
  }
  data::Data* made = new (block) data::Data(length);
  block = nullptr;
  return base::KTRef<data::IKTData>::Adopt(made);
}

data::IKTData* KTDataBuilder::ToData(uint32_t length) { return CreateData(length).AutoRelease(); }

}  // namespace impl
}  // namespace ktfoundation
