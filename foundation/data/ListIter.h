// Walks a list forwards or backwards; holds no reference to it.
#pragma once

#include "foundation/data/IKTIterator.h"

namespace ktfoundation {
namespace data {

class IKTList;

class ListIter : public IKTIterator {
 public:
  ListIter(IKTList* list, int32_t current, int32_t limit, int32_t step)
      : list_(list), current_(current), limit_(limit), step_(step) {}

  bool HasNext() override { return current_ != limit_; }
  // KTIllegalState "current_ == limit_" past the end.
  IKTType* Next() override;

 private:
  IKTList* list_;
  int32_t current_;
  int32_t limit_;
  int32_t step_;
};

}  // namespace data
}  // namespace ktfoundation
