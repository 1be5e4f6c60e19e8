#include "foundation/data/IKTMutableList.h"

#include "foundation/base/KTAssert.h"
#include "foundation/data/MutableList.h"

namespace ktfoundation {
namespace data {

IKTMutableList* IKTMutableList::List(int32_t capacity) { return Create(capacity).AutoRelease(); }

base::KTRef<IKTMutableList> IKTMutableList::Create(int32_t capacity) {
  base::KTAssert::CheckSize(capacity);
  return base::KTRef<IKTMutableList>::Adopt(new MutableList());
}

IKTList* IKTMutableList::DoCopy() { return IKTList::Create(this).Detach(); }

}  // namespace data
}  // namespace ktfoundation
