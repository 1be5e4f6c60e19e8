// The command line of the API: the program, its switches and arguments, as the browser keeps them.
#ifndef TAV_PLATFORM_CEF_SRC_API_COMMANDLINEIMPL_H_
#define TAV_PLATFORM_CEF_SRC_API_COMMANDLINEIMPL_H_

#include <vector>

#include "include/cef_command_line.h"

namespace tav::cef {

class CommandLineImpl : public CefCommandLine {
 public:
  CommandLineImpl();

  // A read-only command line ignores every change.
  void SetReadOnly(bool read_only) { read_only_ = read_only; }

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return read_only_; }
  CefRefPtr<CefCommandLine> Copy() override;
  void InitFromArgv(int argc, const char* const* argv) override;
  void Reset() override;
  void GetArgv(std::vector<CefString>& argv) override { argv = argv_; }
  CefString GetCommandLineString() override;
  CefString GetProgram() override { return argv_[0]; }
  void SetProgram(const CefString& program) override;
  bool HasSwitches() override { return !switches_.empty(); }
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(SwitchMap& switches) override { switches = switches_; }
  void AppendSwitch(const CefString& name) override;
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override;
  bool HasArguments() override { return argv_.size() > begin_args_; }
  void GetArguments(ArgumentList& arguments) override;
  void AppendArgument(const CefString& argument) override;

 private:
  void AddSwitch(const std::u16string& word, const std::u16string& value);

  // argv_[0] is the program, then the switches, then from begin_args_ on the arguments.
  std::vector<CefString> argv_;
  SwitchMap switches_;
  size_t begin_args_ = 1;
  bool read_only_ = false;

  IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

// Makes |command_line| the one CefCommandLine::GetGlobalCommandLine answers (as a read-only copy).
void SetGlobalCommandLine(CefRefPtr<CefCommandLine> command_line);

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_API_COMMANDLINEIMPL_H_
