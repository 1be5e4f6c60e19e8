#include "common/src/utils/callback_util.h"

#include <pthread.h>
#include <sys/random.h>

#include <cstring>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/util.h"

namespace qorl::tavhtmlengine {

using ktfoundation::thread::KTMutex;

std::map<std::string, CallbackFnInfo> g_callbackFnMap;
// Recursive, so that whoever holds the lock while walking the store (g_callbackFnMap is
// public) may still call the store's operations.
KTMutex callbackFnMapMutex(PTHREAD_MUTEX_RECURSIVE);
std::string g_contextMenuCallbackId;

bool CallbackFnInfo::IsSame(const CallbackFnInfo& other) const {
  if (callbackType_ != other.callbackType_) return false;
  if (object_ != nullptr) {
    if (other.object_ == nullptr || !object_->IsSame(other.object_)) return false;
  } else if (other.object_ != nullptr) {
    return false;
  }
  if (callbackFn_ == nullptr || !callbackFn_->IsValid()) return false;
  if (other.callbackFn_ == nullptr || !other.callbackFn_->IsValid()) return false;
  if (!callbackFn_->IsSame(other.callbackFn_)) return false;
  if (context_ == nullptr || other.context_ == nullptr || !context_->IsSame(other.context_)) {
    return false;
  }
  return flag_ == other.flag_;
}

namespace {

// Random bytes straight from the system's entropy source, no generator state to seed or to
// share, fetched a block at a time: one call to the system serves sixteen ids. Used under the
// store's mutex.
class EntropyBlock {
 public:
  void Take(unsigned char* out, size_t count) {
    if (sizeof bytes_ - used_ < count) Refill();
    memcpy(out, bytes_ + used_, count);
    used_ += count;
  }

 private:
  void Refill() {
    if (getentropy(bytes_, sizeof bytes_) != 0) {
      // The system's call refused (an old kernel): Boost's generator asks the system its way.
      boost::uuids::random_generator generator;
      for (size_t at = 0; at < sizeof bytes_; at += 16) {
        const boost::uuids::uuid random = generator();
        memcpy(bytes_ + at, random.data, 16);
      }
    }
    used_ = 0;
  }

  unsigned char bytes_[256];  // as much as getentropy gives in one call
  size_t used_ = sizeof bytes_;
};

// The new id; the caller holds the store's mutex.
std::string NewId() {
  static EntropyBlock entropy;
  boost::uuids::uuid id;
  entropy.Take(id.data, sizeof id.data);
  // A random (version 4) UUID of the RFC 4122 variant.
  id.data[6] = static_cast<uint8_t>((id.data[6] & 0x0F) | 0x40);
  id.data[8] = static_cast<uint8_t>((id.data[8] & 0x3F) | 0x80);
  return boost::uuids::to_string(id);
}

// Copies or takes over |info| as Info is a reference or not, and only when it is stored.
template <class Info>
std::string AddRecord(Info&& info) {
  KTMutex::Scope lock(callbackFnMapMutex);
  if (!info.ExecuteOnce()) {
    for (const auto& [id, stored] : g_callbackFnMap) {
      if (stored.IsSame(info)) return id;
    }
  }
  // A fresh id never replaces a stored record; the record goes in with the id that is free.
  for (;;) {
    auto [stored, added] = g_callbackFnMap.try_emplace(NewId(), std::forward<Info>(info));
    if (added) return stored->first;
  }
}

}  // namespace

std::string CallbackStore::Add(const CallbackFnInfo& info) { return AddRecord(info); }

std::string CallbackStore::Add(CallbackFnInfo&& info) { return AddRecord(std::move(info)); }

std::string CallbackStore::GenerateId() {
  KTMutex::Scope lock(callbackFnMapMutex);
  return NewId();
}

void CallbackStore::RemoveById(const std::string& id) {
  KTMutex::Scope lock(callbackFnMapMutex);
  g_callbackFnMap.erase(id);
}

void CallbackStore::RemoveByContext(scoped_refptr<CefV8Context> context) {
  KTMutex::Scope lock(callbackFnMapMutex);
  for (auto it = g_callbackFnMap.begin(); it != g_callbackFnMap.end();) {
    scoped_refptr<CefV8Context> stored = it->second.GetCallbackContext();
    if (stored != nullptr && stored->IsSame(context)) {
      it = g_callbackFnMap.erase(it);
    } else {
      ++it;
    }
  }
}

bool CallbackStore::QueryCallbackInfo(const std::string& id, CallbackFnInfo& info) {
  KTMutex::Scope lock(callbackFnMapMutex);
  auto found = g_callbackFnMap.find(id);
  if (found == g_callbackFnMap.end()) return false;
  info = found->second;
  return true;
}

bool CallbackStore::QueryCallbackId(const CallbackFnInfo& info, std::string& id) {
  KTMutex::Scope lock(callbackFnMapMutex);
  for (const auto& [storedId, stored] : g_callbackFnMap) {
    if (stored.IsSame(info)) {
      id = storedId;
      return true;
    }
  }
  return false;
}

void CallbackStore::GetCallbackIdAndTypeByContext(scoped_refptr<CefV8Context> context,
                                                  std::map<std::string, std::string>& out) {
  KTMutex::Scope lock(callbackFnMapMutex);
  for (const auto& [id, stored] : g_callbackFnMap) {
    scoped_refptr<CefV8Context> storedContext = stored.GetCallbackContext();
    if (storedContext == nullptr || !storedContext->IsSame(context)) continue;
    // The walk is in id order, so the first record of each type has that type's smallest id.
    out.emplace(stored.GetCallbackType(), id);
  }
}

void CallbackUtility::SetContextMenuCallbackId(const std::string& id) {
  g_contextMenuCallbackId = id;
}

std::string& CallbackUtility::GetContextMenuCallbackId() { return g_contextMenuCallbackId; }

void CallbackUtility::DoInvokeScript(const CallbackFnInfo& info, const std::string& text) {
  ScopedAutoReleasePool pool;
  scoped_refptr<CefV8Context> context = info.GetCallbackContext();
  scoped_refptr<CefV8Value> function = info.GetCallbackFn();
  scoped_refptr<CefV8Value> object = info.GetObject();
  // CEF refuses to enter a released context or to call on what it held.
  if (context == nullptr || !context->IsValid() || function == nullptr || !function->IsValid() ||
      (object != nullptr && !object->IsValid()) || !context->Enter()) {
    return;
  }
  scoped_refptr<CefV8Value> argument;
  if ((info.GetCallbackFlag() & CallbackFnInfo::kPlainText) != 0) {
    argument = CefV8Value::CreateString(text);
  } else {
    // The empty object is what the function gets when the text makes no object; it is made
    // only then.
    SetCefObjAttrFromJsonString(text, context, argument);
    if (argument == nullptr) argument = CefV8Value::CreateObject(nullptr, nullptr);
  }
  context->Exit();
  function->ExecuteFunctionWithContext(context, object, CefV8ValueList{argument});
}

void CallbackUtility::SetCefObjAttrFromJsonString(const std::string& json,
                                                  scoped_refptr<CefV8Context> context,
                                                  scoped_refptr<CefV8Value>& out) {
  // The parsing script with its placeholder replaced by the literal, put together in UTF-16 as
  // CEF takes it: the two sides of the placeholder are converted once, and the literal (ASCII)
  // is escaped straight into place. The string handed to Eval refers to these units.
  static const size_t flag = JS_CODE_PARSE_JSON_STRING.find(JS_CODE_PARAMETER_FLAG);
  static const std::u16string before = CefString(JS_CODE_PARSE_JSON_STRING.substr(0, flag));
  static const std::u16string after =
      CefString(JS_CODE_PARSE_JSON_STRING.substr(flag + JS_CODE_PARAMETER_FLAG.size()));
  static const CefString noUrl;
  std::u16string script;
  script.reserve(before.size() + 4 * json.size() + 2 + after.size());
  script.append(before);
  AppendEscapedString(json, script);
  script.append(after);
  const CefString code(script.data(), script.size(), false);
  scoped_refptr<CefV8Value> value;
  scoped_refptr<CefV8Exception> exception;
  if (context->Eval(code, noUrl, 0, value, exception) && value != nullptr && value->IsObject()) {
    out = value;
  }
  CleanTempJavaScriptResult(context);
}

}  // namespace qorl::tavhtmlengine
