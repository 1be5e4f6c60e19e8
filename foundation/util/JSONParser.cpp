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
  bool StartObject() { return Open(nullptr, new data::MutableMap(0)); }
  bool EndObject() { return Close(); }
  bool StartArray() { return Open(new data::MutableList(), nullptr); }
  bool EndArray() { return Close(); }

  void Restart() {
    while (!frames_.empty()) {
      Frame frame = frames_.back();
      frames_.pop_back();
      IKTType::Release(frame.list);
      IKTType::Release(frame.map);
      if (frame.keyHeld) IKTType::Release(frame.key);
    }
    result_ = nullptr;
  }

 private:
  // An open list or map, and for a map the name of the member being read.
  struct Frame {
    data::MutableList* list;  // held
    data::MutableMap* map;    // held
    // One of the name cache's strings, which a slot holds until another name takes it: the
    // frame holds it too while the member's value is a list or a map, whose names come first.
    IKTString* key;
    bool keyHeld;
  };

  // Strings made in this read, so that equal ones are made once: records repeat their member
  // names and often their short values. Strings are immutable, so sharing one is safe. A string
  // handed out lives while its slot or what it was stored in holds it.
  class StringCache {
   public:
    IKTString* Get(const uint16_t* units, size_t length) {
      Slot& slot = slots_[SlotOf(units, length)];
      if (slot.string && slot.length == length && Equal(slot.units, units, length)) {
        return slot.string.Get();
      }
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
    // Of the length and the first and last units: the texts compared are short and a collision
    // only costs a string made again.
    static size_t SlotOf(const uint16_t* units, size_t length) {
      if (length == 0) return 0;
      return (length * 31 + units[0] * 7 + units[length - 1] + units[length / 2] * 3) % kSlots;
    }
    static bool Equal(const uint16_t* a, const uint16_t* b, size_t length) {
      for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i]) return false;
      }
      return true;
    }
    Slot slots_[kSlots];
  };

  bool Open(data::MutableList* list, data::MutableMap* map) {
    if (!frames_.empty() && frames_.back().map != nullptr) {
      IKTType::Retain(frames_.back().key);
      frames_.back().keyHeld = true;
    }
    frames_.push_back(Frame{list, map, nullptr, false});
    return true;
  }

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
      if (frame.keyHeld) {
        frame.keyHeld = false;
        IKTType::Release(frame.key);
      }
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

JSONParser::JSONParser(IKTString* text) : text_(KTRef<IKTString>::Share(text)) {}

IKTType* JSONParser::Parse() {
  ValueBuilder builder;
  // The reader works on a copy of its own, so the units are read in place where the string keeps
  // them as such.
  const uint16_t* units = text_->CharactersPtrNoCopy();
  KTRef<IKTString> copy;
  if (units == nullptr) {
    copy = text_->Copy();
    units = copy->CharactersPtr();
  }
  const bool read =
      json::ReadJSON(units, static_cast<size_t>(text_->Length()), kMaxDepth, builder);
  if (!read) base::KTIllegalArgument::Throw("Bad JSON data");
  return builder.TakeResult().AutoRelease();
}

}  // namespace util
}  // namespace ktfoundation
