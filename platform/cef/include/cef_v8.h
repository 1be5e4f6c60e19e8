// Script values, contexts, handlers and extensions of the render process.
//
// Everything here belongs to the renderer thread: values and contexts answer IsValid() false on
// any other thread, and object values and contexts after their context was released; any other
// call there is a misuse (see tav_cef/Misuse.h), as CEF's NOTREACHED is. Objects may be released
// on any thread.
#ifndef CEF_INCLUDE_CEF_V8_H_
#define CEF_INCLUDE_CEF_V8_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_task.h"

class CefV8Exception;
class CefV8Handler;
class CefV8StackFrame;
class CefV8Value;

// Registers an extension: |javascript_code| runs in every script context when it is created,
// and may declare "native function Name();" whose calls reach |handler| with Name. Only in
// CefRenderProcessHandler::OnWebKitInitialized, once per name, with a handler; the code is read as
// Latin-1, so keep it ASCII. Holds one reference to |handler| until the process ends.
bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler);

// Every call but IsValid needs a live context; while OnContextReleased runs no script may run,
// so Enter, Exit, GetGlobal and Eval are misuses there, and GetBrowser and GetFrame answer null.
class CefV8Context : public virtual CefBaseRefCounted {
 public:
  // The context whose code runs now, or null when none does; a new object on every call (compare
  // with IsSame).
  static CefRefPtr<CefV8Context> GetCurrentContext();
  // The context that was entered last, or null.
  static CefRefPtr<CefV8Context> GetEnteredContext();
  static bool InContext();

  virtual bool IsValid() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual CefRefPtr<CefFrame> GetFrame() = 0;
  virtual CefRefPtr<CefV8Value> GetGlobal() = 0;
  // Makes this the current context until the matching Exit, which goes to this same object;
  // contexts are left in the reverse order of their Enter. An object still entered when its
  // context is released or the process ends is a misuse.
  virtual bool Enter() = 0;
  virtual bool Exit() = 0;
  // The same context, through whichever object; false for a null or released one.
  virtual bool IsSame(CefRefPtr<CefV8Context> that) = 0;
  // Runs |code| (not empty) as a script of the page, entering the context itself. On success
  // |retval| holds its value; when it throws (or does not compile) the answer is false and
  // |exception| describes it. Both are set to null first.
  virtual bool Eval(const CefString& code, const CefString& script_url, int start_line,
                    CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) = 0;
};

typedef std::vector<CefRefPtr<CefV8Value>> CefV8ValueList;

class CefV8Handler : public virtual CefBaseRefCounted {
 public:
  // A call of a function made with CefV8Value::CreateFunction (also with new, when |object| is
  // the new object), or of a native function of an extension: |name| is its name, |object| the
  // receiver. Answer true when handled; then a non-empty |exception| throws an Error with that
  // message, otherwise the call gives |retval| (undefined when left empty or invalid). An
  // unhandled call gives undefined, whatever |exception| says.
  virtual bool Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                       const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                       CefString& exception) = 0;
};

// Property accessors and interceptors. This layer does not support them: CreateObject with one
// is a misuse.
class CefV8Accessor : public virtual CefBaseRefCounted {
 public:
  virtual bool Get(const CefString& name, const CefRefPtr<CefV8Value> object,
                   CefRefPtr<CefV8Value>& retval, CefString& exception) = 0;
  virtual bool Set(const CefString& name, const CefRefPtr<CefV8Value> object,
                   const CefRefPtr<CefV8Value> value, CefString& exception) = 0;
};

class CefV8Interceptor : public virtual CefBaseRefCounted {
 public:
  virtual bool Get(const CefString& name, const CefRefPtr<CefV8Value> object,
                   CefRefPtr<CefV8Value>& retval, CefString& exception) = 0;
  virtual bool Get(int index, const CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval,
                   CefString& exception) = 0;
  virtual bool Set(const CefString& name, const CefRefPtr<CefV8Value> object,
                   const CefRefPtr<CefV8Value> value, CefString& exception) = 0;
  virtual bool Set(int index, const CefRefPtr<CefV8Value> object, const CefRefPtr<CefV8Value> value,
                   CefString& exception) = 0;
};

class CefV8Exception : public virtual CefBaseRefCounted {
 public:
  // As the engine words it, e.g. "Uncaught Error: boom".
  virtual CefString GetMessage() = 0;
  virtual CefString GetSourceLine() = 0;
  virtual CefString GetScriptResourceName() = 0;
  // 1 based; 0 when unknown.
  virtual int GetLineNumber() = 0;
  virtual int GetStartPosition() = 0;
  virtual int GetEndPosition() = 0;
  virtual int GetStartColumn() = 0;
  virtual int GetEndColumn() = 0;
};

// Stack traces of uncaught exceptions. This layer never reports uncaught exceptions, so it never
// makes one.
class CefV8StackTrace : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual int GetFrameCount() = 0;
  virtual CefRefPtr<CefV8StackFrame> GetFrame(int index) = 0;
};

class CefV8StackFrame : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual CefString GetScriptName() = 0;
  virtual CefString GetFunctionName() = 0;
  virtual int GetLineNumber() = 0;
  virtual int GetColumn() = 0;
};

// A script value, typed once when it is made or wrapped: undefined, null, bool, int (a signed
// 32-bit integer), uint (an unsigned 32-bit one that is no int), double, date and string are
// kept by value; objects (arrays and functions too) belong to the context that was current when
// they were wrapped. Every creator needs the renderer thread, and objects, arrays and functions a
// current context too (otherwise a misuse and null). Symbols come out invalid. Getters never
// convert: a value of another type reads as false, 0 or the empty text; ints and uints share
// their bits, as CEF keeps them in one union.
class CefV8Value : public virtual CefBaseRefCounted {
 public:
  typedef cef_v8_propertyattribute_t PropertyAttribute;

  static CefRefPtr<CefV8Value> CreateUndefined();
  static CefRefPtr<CefV8Value> CreateNull();
  static CefRefPtr<CefV8Value> CreateBool(bool value);
  static CefRefPtr<CefV8Value> CreateInt(int32 value);
  static CefRefPtr<CefV8Value> CreateUInt(uint32 value);
  static CefRefPtr<CefV8Value> CreateDouble(double value);
  static CefRefPtr<CefV8Value> CreateDate(const CefTime& date);
  static CefRefPtr<CefV8Value> CreateString(const CefString& value);
  static CefRefPtr<CefV8Value> CreateObject(CefRefPtr<CefV8Accessor> accessor,
                                            CefRefPtr<CefV8Interceptor> interceptor);
  static CefRefPtr<CefV8Value> CreateArray(int length);
  // A function that calls |handler| (not null) with |name|; it holds a reference to the handler
  // for as long as its context lives.
  static CefRefPtr<CefV8Value> CreateFunction(const CefString& name,
                                              CefRefPtr<CefV8Handler> handler);

  virtual bool IsValid() = 0;
  virtual bool IsUndefined() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsBool() = 0;
  // An int or a uint.
  virtual bool IsInt() = 0;
  // Also an int or a uint: -1 passes, and reads as 4294967295 through GetUIntValue. Test the
  // value (GetDoubleValue) where the sign matters.
  virtual bool IsUInt() = 0;
  // An int, a uint or a double.
  virtual bool IsDouble() = 0;
  virtual bool IsDate() = 0;
  virtual bool IsString() = 0;
  // Also true for arrays and functions; false for a date.
  virtual bool IsObject() = 0;
  virtual bool IsArray() = 0;
  virtual bool IsFunction() = 0;
  // Both valid, of the same type, and the same object or the same value: Int(5) is not UInt(5)
  // nor Double(5); dates compare in whole seconds. False for null.
  virtual bool IsSame(CefRefPtr<CefV8Value> that) = 0;

  virtual bool GetBoolValue() = 0;
  virtual int32 GetIntValue() = 0;
  virtual uint32 GetUIntValue() = 0;
  virtual double GetDoubleValue() = 0;
  virtual CefTime GetDateValue() = 0;
  virtual CefString GetStringValue() = 0;

  // Everything from here on is for object values (a misuse on others) whose context lives.
  // The property operations also need a current context, and a negative index is a misuse.

  // The exception thrown by the last property operation or call on this value; the next one
  // that throws nothing clears it.
  virtual bool HasException() = 0;
  virtual CefRefPtr<CefV8Exception> GetException() = 0;
  virtual bool ClearException() = 0;

  // Also what the object inherits ("toString").
  virtual bool HasValue(const CefString& key) = 0;
  virtual bool HasValue(int index) = 0;
  virtual bool DeleteValue(const CefString& key) = 0;
  virtual bool DeleteValue(int index) = 0;
  // Undefined for a missing key; null when the property getter throws.
  virtual CefRefPtr<CefV8Value> GetValue(const CefString& key) = 0;
  virtual CefRefPtr<CefV8Value> GetValue(int index) = 0;
  // With V8_PROPERTY_ATTRIBUTE_NONE a plain assignment: setters run, and a read-only property
  // stays as it was. With any other attribute an own property is defined, setters or not; false
  // for a property that cannot be redefined. A null or invalid |value| is a misuse.
  virtual bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                        PropertyAttribute attribute) = 0;
  virtual bool SetValue(int index, CefRefPtr<CefV8Value> value) = 0;
  // The names a for-in loop visits: own and inherited enumerable ones, indices first, all as
  // strings. Appended to |keys|, which is not cleared first.
  virtual bool GetKeys(std::vector<CefString>& keys) = 0;

  // Arrays only.
  virtual int GetArrayLength() = 0;

  // Functions only.
  virtual CefString GetFunctionName() = 0;
  // The handler of a function made by CreateFunction, else null.
  virtual CefRefPtr<CefV8Handler> GetFunctionHandler() = 0;
  // ExecuteFunctionWithContext in the current context (a misuse when none is current).
  virtual CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value> object,
                                                const CefV8ValueList& arguments) = 0;
  // Calls the function in |context| (the current one when null) on |object|, or on the
  // context's global object when |object| is null, strict functions too. A receiver that is no
  // valid object, a null or invalid argument, a released context, or a call while script is
  // forbidden are misuses. Answers null when the function throws; the exception is then kept on
  // this value.
  virtual CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                           CefRefPtr<CefV8Value> object,
                                                           const CefV8ValueList& arguments) = 0;
};

#endif  // CEF_INCLUDE_CEF_V8_H_
