// The method factory: the bridge object's function names and the command class behind each.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/src/IScriptableMethodFactory.h"

namespace qorl::tavhtmlengine {

class ScriptableMethodFactory : public IScriptableMethodFactory {
 public:
  // One value per command class of the bridge object.
  enum SCRIPT_METHOD {
    EVAL_SCRIPT = 0,
    GET_SYSTEM_PATH = 1,
    DISPATCH_EVENT = 2,
    ADD_EVENT_LISTENER = 3,
    REMOVE_EVENT_LISTENER = 4,
    GET_HOST_ENVIRONMENT = 5,
    GET_NETWORK_PREFERENCES = 6,
    REQUEST_OPEN_EXTENSION = 7,
    GET_EXTENSIONS = 8,
    INIT_RESOURCE_BUNDLE = 9,
    DUMP_INSTALLATION_INFO = 10,
    GET_HOST_CAPABILITIES = 11,
    AUTO_THEME_COLOR_CHANGE = 12,
    YRO_CONNECT = 13,
    YRO_DISCONNECT = 14,
    YRO_FETCH_ACCOUNTS = 15,
    YRO_FETCH_ACCESS_TOKEN = 16,
    YRO_SET_PROXY_CREDENTIALS = 17,
    SHOW_DLM = 18,
    CLOSE_EXTENSION = 19,
    GET_CURRENT_YRO_USER_ID = 20,
    GET_EXTENSION_ID = 21,
    GET_SCALE_FACTOR = 22,
    SET_SCALE_FACTOR_CHANGED_HANDLER = 23,
    GET_CURRENT_API_VERSION = 24,
    INVOKE_SYNC = 25,
    INVOKE_ASYNC = 26,
    RESIZE_CONTENT = 27,
    REGISTER_INVALID_CERTIFICATE_CALLBACK = 28,
    REGISTER_KEY_EVENTS_INTEREST = 29,
  };
  static constexpr size_t kMethodCount = 30;

  typedef IScriptableMethod* (*Creator)(IServerProxy* serverProxy, scoped_refptr<CefV8Value> object,
                                        const CefV8ValueList& arguments,
                                        scoped_refptr<CefV8Value>& retval);

  // A command class: its script name (the class's ID), its value and how to make one.
  struct Entry {
    const std::string* name;
    SCRIPT_METHOD value;
    Creator create;
  };

  template <class Method>
  static Entry EntryOf(SCRIPT_METHOD value) {
    return Entry{&Method::ID, value, &Create<Method>};
  }

  // The command classes of the bridge object.
  ScriptableMethodFactory();
  // Exactly these classes.
  explicit ScriptableMethodFactory(const std::vector<Entry>& entries);

  bool HasMethod(const std::string& name) override;
  IScriptableMethod* CreateMethod(const std::string& name, scoped_refptr<CefV8Value> object,
                                  const CefV8ValueList& arguments,
                                  scoped_refptr<CefV8Value>& retval, CefString& exception,
                                  IServerProxy* serverProxy) override;
  void RegisterMethods(scoped_refptr<CefV8Value> object,
                       scoped_refptr<CefV8Handler> handler) override;

 private:
  template <class Method>
  static IScriptableMethod* Create(IServerProxy* serverProxy, scoped_refptr<CefV8Value> object,
                                   const CefV8ValueList& arguments,
                                   scoped_refptr<CefV8Value>& retval) {
    return new Method(serverProxy, object, arguments, retval);
  }

  // Read-only once built, so calls from any context need no lock.
  std::map<const std::string, SCRIPT_METHOD> methods_;
  std::array<Creator, kMethodCount> creators_{};
};

}  // namespace qorl::tavhtmlengine
