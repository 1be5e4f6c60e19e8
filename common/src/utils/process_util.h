// Path texts as scripts hand them to the natives, trimmed of white space before they reach the
// file system or a launch; and the child processes that scripts start through "tav": the
// process-wide table of recorded children (at most kMaxProcesses, keyed by pid, each kept alive
// by whoever still uses it), the natives that launch, wait for, terminate and inspect them, and
// those that start the workers carrying a child's output, input and end between the child and the
// page. Natives run on the renderer thread and answer a status, never an exception; workers run
// on threads of their own and hand every script call to the renderer thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "common/src/TAVEngine_extensions.h"

// White space of the POSIX locale: blank, tab, line feed, vertical tab, form feed, carriage
// return. Bytes from 0x80 up (parts of UTF-8 sequences) never are.
inline bool IsPosixWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Erases the leading white space in place.
template <typename String>
String& ltrim(String& text) {
  text.erase(text.begin(),
             std::find_if(text.begin(), text.end(), [](char c) { return !IsPosixWhiteSpace(c); }));
  return text;
}

// Erases the trailing white space in place.
template <typename String>
String& rtrim(String& text) {
  text.erase(
      std::find_if(text.rbegin(), text.rend(), [](char c) { return !IsPosixWhiteSpace(c); }).base(),
      text.end());
  return text;
}

// Replaces the path by its trimmed form and answers whether anything is left.
template <typename String>
bool IsPathValid(String& path) {
  ltrim(rtrim(path));
  return !path.empty();
}

namespace qorl::tavhtmlengine::util::process {

inline constexpr size_t kMaxProcesses = 1024;

// Where a new child's standard streams go: pipes that the natives read and write, or the null
// device for a child nobody talks to.
enum class Streams { kPipes, kNullDevice };

// The path trimmed in place (IsPathValid), and it names no folder by a trailing "/".
bool CheckPath(std::string& path);

// Launches the executable at the path (trimmed; absolute or relative to the current folder,
// never looked up on a search path) with the arguments as given and records it. StatusOk with
// the pid; StatusTooManyProcesses with a full table; StatusNotFound for a path that is empty,
// ends in "/" or does not exist; StatusIsDirectory for a folder; StatusFailed for a file that
// cannot be executed or a launch that fails; pid is -1 then.
NativeStatus LaunchProcess(std::string path, const std::vector<std::string>& arguments,
                           Streams streams, int& pid);

// Waits for the recorded child to end (wait) or asks it to terminate, then takes it out of the
// table; StatusOk, or StatusNoSuchProcess when the pid is not recorded.
NativeStatus WaitOrTerminateProcessByPid(int pid, bool wait);

// "CreateProcess"([path, argument, ...]): the pid, or -1.
NativeStatus ExecuteCreateProcess(const CefV8ValueList& arguments,
                                  scoped_refptr<CefV8Value>& retval, CefString& exception);
// "SetupStdOutHandler"(pid, function) and "SetupStdErrHandler"(pid, function): the function
// gets what the child has written since the last delivery, once.
NativeStatus ExecuteSetupStdOutHandler(const CefV8ValueList& arguments,
                                       scoped_refptr<CefV8Value>& retval, CefString& exception);
NativeStatus ExecuteSetupStdErrHandler(const CefV8ValueList& arguments,
                                       scoped_refptr<CefV8Value>& retval, CefString& exception);
// "WriteStdIn"(pid, text): returns once the text has been written to the child's input.
NativeStatus ExecuteWriteStdIn(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                               CefString& exception);
// "GetWorkingDirectory"(pid): the child's working folder.
NativeStatus ExecuteGetWorkingDirectory(const CefV8ValueList& arguments,
                                        scoped_refptr<CefV8Value>& retval, CefString& exception);
// "WaitFor"(pid): ends the child's input, waits for its end and forgets it.
NativeStatus ExecuteWaitFor(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                            CefString& exception);
// "OnQuit"(pid, function): the function is called once the child has ended, and the child is
// forgotten.
NativeStatus ExecuteOnQuit(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                           CefString& exception);
// "IsRunning"(pid): whether the child still runs.
NativeStatus ExecuteIsRunning(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                              CefString& exception);
// "Terminate"(pid): SIGTERM to the child's process group, and the child is forgotten.
NativeStatus ExecuteTerminate(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                              CefString& exception);

}  // namespace qorl::tavhtmlengine::util::process
