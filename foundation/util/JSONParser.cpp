#include "foundation/util/JSONParser.h"

#include <cstring>
#include <vector>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTBool.h"
#include "foundation/data/IKTNull.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/MutableList.h"
#include "foundation/data/MutableMap.h"
#include "foundation/util/JSONReader.h"

namespace ktfoundation {
namespace util {

using base::KTRef;
using data::IKTNumber;
using data::IKTString;

namespace {

// Builds the foundation values of the reader's events: each value goes into the innermost open
// list or map (a map keeping the first value of a repeated name) once it is complete.
class ValueBuilder {
 public:
  ValueBuilder() { frames_.reserve(16); }
  ~ValueBuilder() noexcept(false) { Restart(); }
  ValueBuilder(const ValueBuilder&) = delete;
  ValueBuilder& operator=(const ValueBuilder&) = delete;

  // The value read, for the caller to own.
  KTRef<IKTType> TakeResult() { return std::move(result_); }

  bool Null() { return Put(data::IKTNull::Null()); }
  bool Bool(bool b) { return Put(b ? data::IKTBool::True() : data::IKTBool::False()); }
  bool Int(int i) { return Put(IKTNumber::CreateInt(i)); }
  bool Uint(unsigned u) { return Uint64(u); }
  bool Int64(int64_t i) {
    if (i >= INT32_MIN && i <= INT32_MAX) return Int(static_cast<int32_t>(i));
    return Put(IKTNumber::CreateLong(i));
  }
  bool Uint64(uint64_t u) {
    if (u <= static_cast<uint64_t>(INT64_MAX)) return Int64(static_cast<int64_t>(u));
    return Put(IKTNumber::CreateUlong(u));
  }
  bool Double(double d) { return Put(IKTNumber::CreateDouble(d)); }
  bool String(const uint16_t* units, size_t length) {
    if (length <= kSharedTextLength) return Put(texts_.Get(units, length));
    return Put(IKTString::Create(units, length));
  }
  bool Key(const uint16_t* units, size_t length) {
    frames_.back().key = names_.Get(units, length);
    return true;
  }
  bool StartObject() {
    frames_.push_back(Frame{nullptr, new data::MutableMap(0), nullptr});
    return true;
  }
  bool EndObject() { return Close(); }
  bool StartArray() {
    frames_.push_back(Frame{new data::MutableList(), nullptr, nullptr});
    return true;
  }
  bool EndArray() { return Close(); }

  void Restart() {
    while (!frames_.empty()) {
      Frame frame = frames_.back();
      frames_.pop_back();
      IKTType::Release(frame.list);
      IKTType::Release(frame.map);
    }
    result_ = nullptr;
  }

 private:
  // An open list or map, and for a map the name of the member being read.
  struct Frame {
    data::MutableList* list;  // held
    data::MutableMap* map;    // held
    IKTString* key;           // one of the name cache's strings
  };

  // Strings made in this read, so that equal ones are made once: records repeat their member
  // names and often their short values. Strings are immutable, so sharing one is safe. Every
  // string handed out lives as long as the cache: the name of a member whose value is a list or
  // a map is held only by its frame until that value is complete, while the names inside it
  // take the slots.
  class StringCache {
   public:
    IKTString* Get(const uint16_t* units, size_t length) {
      const uint32_t hash = IKTString::HashUnits(units, static_cast<int32_t>(length));
      Slot& slot = slots_[hash % kSlots];
      if (slot.string && slot.length == length &&
          std::memcmp(slot.units, units, length * sizeof(uint16_t)) == 0) {
        return slot.string.Get();
      }
      if (slot.string) retired_.push_back(std::move(slot.string));
      slot.string = IKTString::Create(units, length);
      slot.units = slot.string->CharactersPtrNoCopy();
      slot.length = length;
      return slot.string.Get();
    }

   private:
    static constexpr size_t kSlots = 61;
    struct Slot {
      KTRef<IKTString> string;
      const uint16_t* units = nullptr;
      size_t length = 0;
    };
    Slot slots_[kSlots];
    std::vector<KTRef<IKTString>> retired_;  // strings that left their slot
  };

  // Stores a value of which the builder holds one reference, handing that reference over.
  bool PutOwned(IKTType* value) {
    if (frames_.empty()) {
      result_ = KTRef<IKTType>::Adopt(value);
      return true;
    }
    Frame& frame = frames_.back();
    if (frame.list != nullptr) {
      frame.list->AddOwned(value);
    } else {
      frame.map->AddOwned(frame.key, value);
    }
    return true;
  }
  bool Put(IKTType* value) { return PutOwned(IKTType::Retain(value)); }
  template <typename T>
  bool Put(KTRef<T> value) {
    return PutOwned(value.Detach());
  }

  bool Close() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    return PutOwned(frame.list != nullptr ? static_cast<IKTType*>(frame.list) : frame.map);
  }

  // Short texts are shared; longer ones are rarely repeated.
  static constexpr size_t kSharedTextLength = 16;

  std::vector<Frame> frames_;
  StringCache names_;
  StringCache texts_;
  KTRef<IKTType> result_;
};

}  // namespace

JSONParser::JSONParser(IKTString* text) : text_(text->Copy()) {}

IKTType* JSONParser::Parse() {
  ValueBuilder builder;
  const bool read = json::ReadJSON(text_->CharactersPtr(), static_cast<size_t>(text_->Length()),
                                   kMaxDepth, builder);
  if (!read) base::KTIllegalArgument::Throw("Bad JSON data");
  return builder.TakeResult().AutoRelease();
}

}  // namespace util
}  // namespace ktfoundation
