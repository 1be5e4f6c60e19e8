// The JavaScript callbacks that scripts hand to the bridge object, kept until the browser
// process delivers what they wait for: a result, an event, a context-menu choice, a scale-factor
// change or a certificate error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "foundation/thread/KTMutex.h"
#include "include/cef_v8.h"

namespace qorl::tavhtmlengine {

// The callback types the engine gives its records; a listener's type is its event type.
namespace callback_type {
// The answer to "evalScript" or "invokeAsync", and listeners and menus set through "invokeAsync".
inline constexpr char kResult[] = "com.zemra.qorl.callback";
inline constexpr char kScaleFactorChanged[] = "com.zemra.qorl.scalefactorchanged";
inline constexpr char kInvalidCertificate[] = "InvalidCertificateCallback";
}  // namespace callback_type

// A kept callback: what it is for, the function, the object to call it on (or none) and the
// context it runs in.
class CallbackFnInfo {
 public:
  // Bits of the flag.
  static constexpr int kExecuteOnce = 1;  // removed when delivered; never merged with an equal one
  static constexpr int kPlainText = 2;    // delivered as a string, not parsed into an object
  // The flag values the bridge's commands store.
  static constexpr int kKeptObject = 0;                        // listeners and handlers
  static constexpr int kKeptText = kPlainText;                 // the context-menu callback
  static constexpr int kOnceText = kExecuteOnce | kPlainText;  // a result awaited once

  CallbackFnInfo() = default;
  CallbackFnInfo(std::string callbackType, scoped_refptr<CefV8Value> callbackFn,
                 scoped_refptr<CefV8Value> object, scoped_refptr<CefV8Context> context, int flag)
      : callbackType_(std::move(callbackType)),
        callbackFn_(std::move(callbackFn)),
        object_(std::move(object)),
        context_(std::move(context)),
        flag_(flag) {}
  CallbackFnInfo(const CallbackFnInfo& other) = default;
  CallbackFnInfo(CallbackFnInfo&& other) noexcept = default;
  CallbackFnInfo& operator=(const CallbackFnInfo& other) = default;
  CallbackFnInfo& operator=(CallbackFnInfo&& other) noexcept = default;

  std::string GetCallbackType() const { return callbackType_; }
  scoped_refptr<CefV8Value> GetCallbackFn() const { return callbackFn_; }
  scoped_refptr<CefV8Value> GetObject() const { return object_; }
  scoped_refptr<CefV8Context> GetCallbackContext() const { return context_; }
  int GetCallbackFlag() const { return flag_; }
  bool ExecuteOnce() const { return (flag_ & kExecuteOnce) != 0; }

  // The same type, this-object, function, context and flag. A record without a valid function or
  // without a context is the same as nothing, itself included.
  bool IsSame(const CallbackFnInfo& other) const;

 private:
  std::string callbackType_;
  scoped_refptr<CefV8Value> callbackFn_;
  scoped_refptr<CefV8Value> object_;
  scoped_refptr<CefV8Context> context_;
  int32_t flag_ = 0;
};

// The process-wide store of callback records by callback id. Every operation holds the store's
// recursive mutex for its whole run.
class CallbackStore {
 public:
  // Stores the record under a new id and answers it; a record that is not run-once and equals
  // a stored one is not stored again: the stored one's id is the answer.
  static std::string Add(const CallbackFnInfo& info);
  // The same for a record made for the store, which takes it over instead of copying it.
  static std::string Add(CallbackFnInfo&& info);
  // A new callback id: the text of a random version-4 UUID, lowercase, 8-4-4-4-12.
  static std::string GenerateId();
  static void RemoveById(const std::string& id);
  static void RemoveByContext(scoped_refptr<CefV8Context> context);
  // False, with |info| untouched, when no record has the id.
  static bool QueryCallbackInfo(const std::string& id, CallbackFnInfo& info);
  // The id of the first record, in id order, that IsSame |info|; false, with |id| untouched, when
  // there is none.
  static bool QueryCallbackId(const CallbackFnInfo& info, std::string& id);
  // Adds, for each callback type among the context's records, the type and the smallest id of
  // the records of that type (types already in |out| keep their id).
  static void GetCallbackIdAndTypeByContext(scoped_refptr<CefV8Context> context,
                                            std::map<std::string, std::string>& out);
};

class CallbackUtility {
 public:
  static void SetContextMenuCallbackId(const std::string& id);
  static std::string& GetContextMenuCallbackId();

  // Calls the record's function in its context, on its this-object, with one argument: the text
  // as a string (plain-text records) or the object JS_CODE_PARSE_JSON_STRING makes of it (an
  // empty object when it makes none). Nothing happens when the context can no longer be
  // entered; what the function returns or throws is ignored. Takes no lock, so the function may
  // call the bridge again.
  static void DoInvokeScript(const CallbackFnInfo& info, const std::string& text);
  // Replaces |out| with the object the parsing script makes of the JSON text in the context,
  // when it makes one; |out| is left as it was otherwise. The context must be entered.
  static void SetCefObjAttrFromJsonString(const std::string& json,
                                          scoped_refptr<CefV8Context> context,
                                          scoped_refptr<CefV8Value>& out);
};

// The store and its lock; renderer thread in practice, guarded all the same.
extern std::map<std::string, CallbackFnInfo> g_callbackFnMap;
extern ktfoundation::thread::KTMutex callbackFnMapMutex;
// The id of the record that receives context-menu choices; renderer thread only.
extern std::string g_contextMenuCallbackId;

}  // namespace qorl::tavhtmlengine
