// The level every log keeps; a new log starts at INFO.
#pragma once

#include "foundation/util/IKTLog.h"

namespace ktfoundation {
namespace impl {

class AbstractLog : public util::IKTLog {
 public:
  Level LogLevel() override { return __atomic_load_n(&level_, __ATOMIC_RELAXED); }
  // Any value, unchecked.
  void SetLogLevel(Level level) override { __atomic_store_n(&level_, level, __ATOMIC_RELAXED); }
  // "<%& %#p> { level = %s }".
  void Describe(data::IKTStringAppender& out) override;

 protected:
  AbstractLog() : level_(kInfo) {}

 private:
  Level level_;
};

}  // namespace impl
}  // namespace ktfoundation
