#include "src/api/CommandLineImpl.h"

#include <mutex>

namespace tav::cef {
namespace {

const std::u16string kSwitchTerminator = u"--";

// The length of the switch prefix ("--" or "-") of a word, or 0 when it has none.
size_t SwitchPrefixLength(const std::u16string& word) {
  if (word.compare(0, 2, u"--") == 0) return 2;
  if (word.compare(0, 1, u"-") == 0) return 1;
  return 0;
}

// A switch is a prefix followed by at least one character: "--name", "--name=value", "-n".
bool SplitSwitch(const std::u16string& word, std::u16string* name, std::u16string* value) {
  const size_t prefix = SwitchPrefixLength(word);
  if (prefix == 0 || prefix == word.size()) return false;
  const size_t equals = word.find(u'=', prefix);
  if (equals == std::u16string::npos) {
    *name = word.substr(prefix);
    value->clear();
  } else {
    *name = word.substr(prefix, equals - prefix);
    *value = word.substr(equals + 1);
  }
  return true;
}

std::mutex g_global_mutex;
CefRefPtr<CefCommandLine> g_global;

}  // namespace

CommandLineImpl::CommandLineImpl() : argv_(1) {}

CefRefPtr<CefCommandLine> CommandLineImpl::Copy() {
  CefRefPtr<CommandLineImpl> copy = new CommandLineImpl();
  copy->argv_ = argv_;
  copy->switches_ = switches_;
  copy->begin_args_ = begin_args_;
  return copy;
}

void CommandLineImpl::InitFromArgv(int argc, const char* const* argv) {
  if (read_only_) return;
  Reset();
  if (argc > 0 && argv && argv[0]) argv_[0] = argv[0];
  bool parse_switches = true;
  for (int i = 1; i < argc && argv; ++i) {
    const std::u16string word = CefString(argv[i]).ToString16();
    parse_switches = parse_switches && word != kSwitchTerminator;
    std::u16string name, value;
    if (parse_switches && SplitSwitch(word, &name, &value)) {
      AddSwitch(name, value);
    } else {
      argv_.push_back(word);
    }
  }
}

void CommandLineImpl::Reset() {
  if (read_only_) return;
  argv_.assign(1, CefString());
  switches_.clear();
  begin_args_ = 1;
}

CefString CommandLineImpl::GetCommandLineString() {
  std::u16string text;
  for (size_t i = 0; i < argv_.size(); ++i) {
    if (i > 0) text += u' ';
    text += argv_[i].ToString16();
  }
  return text;
}

void CommandLineImpl::SetProgram(const CefString& program) {
  if (!read_only_) argv_[0] = program;
}

bool CommandLineImpl::HasSwitch(const CefString& name) {
  return switches_.find(name) != switches_.end();
}

CefString CommandLineImpl::GetSwitchValue(const CefString& name) {
  const auto found = switches_.find(name);
  return found == switches_.end() ? CefString() : found->second;
}

void CommandLineImpl::AppendSwitch(const CefString& name) {
  if (!read_only_) AddSwitch(name.ToString16(), std::u16string());
}

void CommandLineImpl::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  if (!read_only_) AddSwitch(name.ToString16(), value.ToString16());
}

void CommandLineImpl::GetArguments(ArgumentList& arguments) {
  arguments.assign(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_), argv_.end());
}

void CommandLineImpl::AppendArgument(const CefString& argument) {
  if (!read_only_) argv_.push_back(argument);
}

// A name given with its prefix keeps it in argv; the key never has one. A later value of the
// same switch replaces the earlier one, while argv keeps both words, as the browser does.
void CommandLineImpl::AddSwitch(const std::u16string& word, const std::u16string& value) {
  const size_t prefix = SwitchPrefixLength(word);
  switches_[word.substr(prefix)] = value;
  std::u16string combined = prefix == 0 ? u"--" + word : word;
  if (!value.empty()) combined += u"=" + value;
  argv_.insert(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_++), combined);
}

void SetGlobalCommandLine(CefRefPtr<CefCommandLine> command_line) {
  CefRefPtr<CefCommandLine> copy = command_line ? command_line->Copy() : nullptr;
  if (copy) static_cast<CommandLineImpl*>(copy.get())->SetReadOnly(true);
  std::lock_guard<std::mutex> lock(g_global_mutex);
  g_global = copy;
}

}  // namespace tav::cef

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
  return new tav::cef::CommandLineImpl();
}

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  std::lock_guard<std::mutex> lock(tav::cef::g_global_mutex);
  return tav::cef::g_global;
}
