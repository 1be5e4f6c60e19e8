#include "foundation/data/ListIter.h"

#include "foundation/base/KTIllegalState.h"
#include "foundation/data/IKTList.h"

namespace ktfoundation {
namespace data {

IKTType* ListIter::Next() {
  if (current_ == limit_) base::KTIllegalState::Throw("current_ == limit_");
  IKTType* item = list_->Get(current_);
  current_ += step_;
  return item;
}

}  // namespace data
}  // namespace ktfoundation
