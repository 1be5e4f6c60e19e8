#include "common/src/utils/process_util.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "foundation/base/KTException.h"
#include "foundation/base/KTRef.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/io/IKTFile.h"
#include "foundation/io/IKTPipe.h"
#include "foundation/system/IKTProcess.h"
#include "foundation/thread/IKTThread.h"
#include "foundation/thread/KTMutex.h"
#include "foundation/thread/Runnable.h"
#include "foundation/util/KTLog.h"
#include "foundation/util/UTF8.h"
#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"

namespace qorl::tavhtmlengine::util::process {

using ktfoundation::base::KTException;
using ktfoundation::base::KTRef;
using ktfoundation::data::IKTList;
using ktfoundation::data::IKTMutableList;
using ktfoundation::data::IKTString;
using ktfoundation::io::IKTChannel;
using ktfoundation::io::IKTFile;
using ktfoundation::io::IKTPipe;
using ktfoundation::system::IKTProcess;
using ktfoundation::thread::IKTThread;
using ktfoundation::thread::KTMutex;
using ktfoundation::util::KTLog;
using ktfoundation::util::UTF8;

typedef std::vector<std::string> Texts;

bool CheckPath(std::string& path) { return IsPathValid(path) && path.back() != '/'; }

// One recorded child: its process object and the pipes of its standard streams (none for a child
// on the null device). The table holds it by a shared pointer, and so does every caller that
// found it, so it stays whole while anyone uses it, also after it has left the table. Destroying
// it closes the parent's pipe ends; the child is not stopped.
class Process : public std::enable_shared_from_this<Process> {
 public:
  class Output;
  class Reader;
  class Writer;
  class OnQuitWorker;

  // Raises KTException when a pipe or the process object cannot be made (no descriptors left).
  Process(IKTString* command, IKTList* arguments, Streams streams);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Launches the child; false, with a warning, when that fails.
  bool Spawn();
  int Pid() const { return pid_; }

  // These log a warning for a KTException and answer false, nothing or "".
  bool IsRunning();
  void Waitfor();
  void Terminate();
  std::string WorkingDirectory();

  // Each starts a worker on a thread of its own; a thread that cannot be started is logged.
  void SetOutputHandler(scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context);
  void SetErrHandler(scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context);
  // Returns once the bytes have been written, or writing them has failed.
  void SetInput(const std::string& bytes);
  void OnQuit(scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context);
  // Closes the parent's end of the child's input: the child reads the end of it.
  void CloseInput();

  // Waits for the child's end (wait) or asks it to terminate, then takes the record out of the
  // table unless somebody did already; answers StatusOk.
  static NativeStatus WaitOrTerminate(const std::shared_ptr<Process>& record, bool wait);

  // Renderer thread: calls the function in the context with the texts as its arguments, unless
  // the context has been released meanwhile. The result and any exception are ignored.
  static void InvokeScript(scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context,
                           const Texts& texts);

 private:
  void StartReader(const std::shared_ptr<Output>& output, scoped_refptr<CefV8Value> callback,
                   scoped_refptr<CefV8Context> context, const char* warning);

  int pid_;
  // Held while the input is written or closed: writes come from the renderer thread, but a
  // watcher may close the input when it forgets the child.
  std::mutex inputMutex_;
  KTRef<IKTPipe> stdin_;
  std::shared_ptr<Output> stdout_;
  std::shared_ptr<Output> stderr_;
  KTRef<IKTProcess> process_;
};

namespace {

// The table and its lock. Never destroyed: workers may still look a pid up while the process
// exits.
struct ProcessTable {
  KTMutex mapMutex{PTHREAD_MUTEX_RECURSIVE};
  std::map<int32_t, std::shared_ptr<Process>> processMap;
};

ProcessTable& Table() {
  static ProcessTable* const table = new ProcessTable();
  return *table;
}

// One read takes at most this much; a burst is gathered while reads come back full.
constexpr size_t kChunkSize = 4096;
// Each read waits this long first, so that a child's burst of writes arrives as one text.
constexpr double kReadPause = 0.2;

// Warnings name the operation, the pid and what went wrong.
void Warn(const char* format, int pid, const KTException& failure) {
  ScopedAutoReleasePool pool;
  KTLog::Warn(format, pid, failure.What());
}

void Warn(const char* text) {
  ScopedAutoReleasePool pool;
  KTLog::Warn("%s", text);
}

// Natives answer a status whatever happens: a failure the operation did not handle itself is a
// failed call, never an exception through the script engine.
template <typename Body>
NativeStatus Guarded(const char* native, Body body) {
  try {
    return body();
  } catch (const KTException& failure) {
    ScopedAutoReleasePool pool;
    KTLog::Warn("%s failed (%@)", native, failure.What());
  } catch (const std::exception& failure) {
    ScopedAutoReleasePool pool;
    KTLog::Warn("%s failed (%s)", native, failure.what());
  }
  return StatusFailed;
}

// Workers end on any failure, with their warning and no script call.
template <typename Body>
void Quietly(const char* warning, Body body) {
  try {
    body();
  } catch (const KTException&) {
    Warn(warning);
  } catch (const std::exception&) {
    Warn(warning);
  }
}

// Script calls from workers run on the renderer thread.
void Deliver(scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context,
             const Texts& texts) {
  if (CefCurrentlyOn(TID_RENDERER)) {
    Process::InvokeScript(callback, context, texts);
    return;
  }
  CefPostTask(TID_RENDERER,
              CefCreateClosureTask(base::Bind(&Process::InvokeScript, callback, context, texts)));
}

bool IsPid(const CefV8ValueList& arguments, size_t count) {
  return arguments.size() == count && arguments[0]->IsInt();
}

// The length of the text without a character that it ends in the middle of: a sequence that is
// well-formed so far and that the next read may complete. An ending that no byte can complete is
// delivered now.
size_t CompleteLength(const std::string& text) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    uint32_t point;
    if (UTF8::Sequence(bytes + size - back, back, point) == 0) return size - back;
  }
  return size;
}

// Whether a read of the descriptor would answer at once: data waits, or the stream has ended.
bool Readable(int fd) {
  pollfd entry = {fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&entry, 1, 0);
  } while (ready == -1 && errno == EINTR);
  return ready > 0;
}

}  // namespace

// One output stream of a child as its readers share it. Readers take turns, so that deliveries
// follow the order of the stream, and the start of a character that a delivery had to leave out
// goes to the next one.
class Process::Output {
 public:
  explicit Output(IKTPipe* pipe) : pipe_(KTRef<IKTPipe>::Share(pipe)) {}

  IKTPipe* pipe() const { return pipe_.Get(); }

  // What the child has written since the last read, waiting until it writes something; the
  // whole rest at the end of the stream. False when the stream has ended with nothing left.
  bool Read(std::string& text) {
    std::lock_guard<std::mutex> turn(mutex_);
    IKTChannel* channel = pipe_->ReadChannel();
    text.swap(carry_);
    carry_.clear();
    char buffer[kChunkSize];
    for (;;) {
      bool ended = false;
      bool first = true;
      size_t count;
      do {
        IKTThread::Sleep(kReadPause);
        // Only the first read of a round waits for the child.
        if (!first && !Readable(channel->OSHandle())) break;
        first = false;
        count = channel->Read(buffer, sizeof buffer);
        text.append(buffer, count);
        ended = count == 0;
      } while (count == sizeof buffer);
      const size_t complete = ended ? text.size() : CompleteLength(text);
      if (complete == 0 && !ended) continue;
      carry_.assign(text, complete, std::string::npos);
      text.resize(complete);
      return !text.empty();
    }
  }

 private:
  std::mutex mutex_;
  KTRef<IKTPipe> pipe_;
  std::string carry_;  // guarded by mutex_
};

// Delivers what one read of an output stream gives to a script function.
class Process::Reader {
 public:
  Reader(std::shared_ptr<Output> output, scoped_refptr<CefV8Value> callback,
         scoped_refptr<CefV8Context> context)
      : output_(std::move(output)), callback_(callback), context_(context) {}

  // Reads whether or not the child is still recorded: it was when the script asked, and what it
  // wrote until its end is there to be read.
  void operator()() {
    if (!output_) return;
    ScopedAutoReleasePool pool;
    Quietly("An exception is thrown in Reader", [this] {
      std::string text;
      if (output_->Read(text)) Deliver(callback_, context_, {text});
    });
  }

 private:
  std::shared_ptr<Output> output_;
  scoped_refptr<CefV8Value> callback_;
  scoped_refptr<CefV8Context> context_;
};

// Writes bytes that its caller keeps until the writer has ended.
class Process::Writer {
 public:
  Writer(IKTPipe* pipe, const char* data, size_t length)
      : pipe_(KTRef<IKTPipe>::Share(pipe)), data_(data), length_(length) {}

  void operator()() {
    if (!pipe_) return;
    ScopedAutoReleasePool pool;
    Quietly("An exception is thrown in Writer", [this] {
      IKTChannel* channel = pipe_->WriteChannel();
      if (channel == nullptr) return;
      channel->WriteFully(data_, length_);
      channel->Flush();
    });
  }

 private:
  KTRef<IKTPipe> pipe_;
  const char* data_;
  size_t length_;
};

// Waits for the end of the child that was recorded when the script asked, forgets the child and
// calls the script function, whoever forgot the child meanwhile.
class Process::OnQuitWorker {
 public:
  OnQuitWorker(std::shared_ptr<Process> record, scoped_refptr<CefV8Value> callback,
               scoped_refptr<CefV8Context> context)
      : record_(std::move(record)), callback_(callback), context_(context) {}

  void operator()() {
    ScopedAutoReleasePool pool;
    Quietly("An exception is thrown in OnQuitWorker", [this] {
      WaitOrTerminate(record_, true);
      // The record goes before the call is made: nothing of the child outlives its end here.
      record_.reset();
      Deliver(callback_, context_, {});
    });
  }

 private:
  std::shared_ptr<Process> record_;
  scoped_refptr<CefV8Value> callback_;
  scoped_refptr<CefV8Context> context_;
};

namespace {

// Starts the worker on a detached thread of the library's.
template <typename Worker>
void Start(Worker worker) {
  IKTThread::Spawn(new ktfoundation::thread::impl::Runnable<Worker>(std::move(worker)));
}

std::shared_ptr<Process> GetProcessByPid(int pid) {
  ProcessTable& table = Table();
  KTMutex::Scope lock(table.mapMutex);
  auto found = table.processMap.find(pid);
  return found != table.processMap.end() ? found->second : nullptr;
}

size_t ProcessCount() {
  ProcessTable& table = Table();
  KTMutex::Scope lock(table.mapMutex);
  return table.processMap.size();
}

}  // namespace

Process::Process(IKTString* command, IKTList* arguments, Streams streams) : pid_(-1) {
  if (streams == Streams::kPipes) {
    stdout_ = std::make_shared<Output>(IKTPipe::Pipe());
    stdin_ = KTRef<IKTPipe>::Share(IKTPipe::Pipe());
    stderr_ = std::make_shared<Output>(IKTPipe::Pipe());
  }
  process_ = KTRef<IKTProcess>::Share(IKTProcess::Process(command)->Arguments(arguments));
}

Process::~Process() = default;

bool Process::Spawn() {
  ScopedAutoReleasePool pool;
  try {
    // Handed over as pipes, so that the launch closes the parent's copies of the child's ends:
    // the parent reads the end of the child's output once the child is gone, and the child's
    // input ends with the parent's end alone.
    IKTPipe* none = nullptr;
    process_->StdOutput(stdout_ ? stdout_->pipe() : none)
        ->StdError(stderr_ ? stderr_->pipe() : none)
        ->StdInput(stdin_.Get())
        ->Launch();
    pid_ = process_->Pid();
    return true;
  } catch (const KTException& failure) {
    Warn("Fail to create process : process id is %d (%@)", pid_, failure);
    return false;
  }
}

bool Process::IsRunning() {
  try {
    return process_->IsRunning();
  } catch (const KTException& failure) {
    Warn("Fail to check if the process is running : process id is %d (%@)", pid_, failure);
    return false;
  }
}

void Process::Waitfor() {
  try {
    process_->WaitFor();
  } catch (const KTException& failure) {
    Warn("Fail to wait for process to quit : process id is %d (%@)", pid_, failure);
  }
}

void Process::Terminate() {
  try {
    process_->Terminate();
  } catch (const KTException& failure) {
    Warn("Fail to terminate process : process id is %d (%@)", pid_, failure);
  }
}

std::string Process::WorkingDirectory() {
  ScopedAutoReleasePool pool;
  try {
    IKTString* folder = process_->WorkingDirectory();
    return folder->UTF8String();
  } catch (const KTException& failure) {
    Warn("Fail to get working directory : process id is %d (%@)", pid_, failure);
    return std::string();
  }
}

void Process::StartReader(const std::shared_ptr<Output>& output, scoped_refptr<CefV8Value> callback,
                          scoped_refptr<CefV8Context> context, const char* warning) {
  ScopedAutoReleasePool pool;
  try {
    Start(Reader(output, callback, context));
  } catch (const KTException& failure) {
    Warn(warning, pid_, failure);
  }
}

void Process::SetOutputHandler(scoped_refptr<CefV8Value> callback,
                               scoped_refptr<CefV8Context> context) {
  StartReader(stdout_, callback, context, "Fail to set output handler : process id is %d (%@)");
}

void Process::SetErrHandler(scoped_refptr<CefV8Value> callback,
                            scoped_refptr<CefV8Context> context) {
  StartReader(stderr_, callback, context, "Fail to set error handler : process id is %d (%@)");
}

void Process::SetInput(const std::string& bytes) {
  ScopedAutoReleasePool pool;
  std::lock_guard<std::mutex> input(inputMutex_);
  try {
    IKTThread* writer = IKTThread::Spawn(new ktfoundation::thread::impl::Runnable<Writer>(
        Writer(stdin_.Get(), bytes.data(), bytes.size())));
    writer->Join();
  } catch (const KTException& failure) {
    Warn("Fail to set input : process id is %d (%@)", pid_, failure);
  }
}

void Process::OnQuit(scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context) {
  try {
    ScopedAutoReleasePool pool;
    Start(OnQuitWorker(shared_from_this(), callback, context));
  } catch (const KTException& failure) {
    Warn("Fail to set up  OnQuit callback : process id is %d (%@)", pid_, failure);
  }
}

void Process::CloseInput() {
  std::lock_guard<std::mutex> input(inputMutex_);
  if (stdin_) stdin_->WriteChannel()->Close();
}

NativeStatus Process::WaitOrTerminate(const std::shared_ptr<Process>& record, bool wait) {
  if (record->IsRunning()) {
    if (wait) {
      record->Waitfor();
    } else {
      record->Terminate();
    }
  }
  {
    ProcessTable& table = Table();
    KTMutex::Scope lock(table.mapMutex);
    auto entry = table.processMap.find(record->Pid());
    if (entry == table.processMap.end() || entry->second != record) return StatusOk;
    table.processMap.erase(entry);
  }
  // Forgotten, the child can be given no more input.
  record->CloseInput();
  return StatusOk;
}

void Process::InvokeScript(scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context,
                           const Texts& texts) {
  if (!context->IsValid() || !callback->IsValid()) return;
  CefV8ValueList arguments;
  for (const std::string& text : texts) arguments.push_back(CefV8Value::CreateString(text));
  callback->ExecuteFunctionWithContext(context, nullptr, arguments);
}

NativeStatus LaunchProcess(std::string path, const Texts& arguments, Streams streams, int& pid) {
  pid = -1;
  return Guarded("CreateProcess", [&] {
    if (ProcessCount() >= kMaxProcesses) return StatusTooManyProcesses;
    ScopedAutoReleasePool pool;
    if (!CheckPath(path)) return StatusNotFound;
    IKTString* command = IKTString::UTF8String(path.data(), path.size());
    try {
      if (!IKTFile::Exists(command)) return StatusNotFound;
      if (IKTFile::IsDirectory(command)) return StatusIsDirectory;
    } catch (const KTException&) {
      return StatusFailed;
    }
    // Refused here rather than seen later as a child that ends at once with 71.
    if (access(path.c_str(), X_OK) != 0) return StatusFailed;
    IKTMutableList* list = IKTMutableList::List(static_cast<int32_t>(arguments.size()));
    for (const std::string& argument : arguments) {
      list->Add(IKTString::UTF8String(argument.data(), argument.size()));
    }
    std::shared_ptr<Process> record;
    try {
      record = std::make_shared<Process>(command, list, streams);
    } catch (const KTException& failure) {
      Warn("Fail to create process : process id is %d (%@)", -1, failure);
      return StatusFailed;
    }
    if (!record->Spawn()) return StatusFailed;
    ProcessTable& table = Table();
    KTMutex::Scope lock(table.mapMutex);
    // A pid still recorded for a child that has ended and been reaped can come back for a new one:
    // the new child takes the entry.
    table.processMap[record->Pid()] = record;
    pid = record->Pid();
    return StatusOk;
  });
}

NativeStatus WaitOrTerminateProcessByPid(int pid, bool wait) {
  ScopedAutoReleasePool pool;
  std::shared_ptr<Process> record = GetProcessByPid(pid);
  if (!record) return StatusNoSuchProcess;
  return Process::WaitOrTerminate(record, wait);
}

NativeStatus ExecuteCreateProcess(const CefV8ValueList& arguments,
                                  scoped_refptr<CefV8Value>& retval, CefString& /*exception*/) {
  retval = CefV8Value::CreateInt(-1);
  return Guarded("CreateProcess", [&] {
    if (arguments.empty() || !arguments[0]->IsArray()) return StatusBadArguments;
    scoped_refptr<CefV8Value> array = arguments[0];
    const int length = array->GetArrayLength();
    if (length <= 0) return StatusBadArguments;
    Texts texts;
    for (int i = 0; i < length; ++i) {
      scoped_refptr<CefV8Value> element = array->GetValue(i);
      if (!element || !element->IsString()) return StatusBadArguments;
      texts.push_back(element->GetStringValue());
    }
    const std::string path = texts.front();
    texts.erase(texts.begin());
    int pid = -1;
    const NativeStatus status = LaunchProcess(path, texts, Streams::kPipes, pid);
    retval = CefV8Value::CreateInt(pid);
    return status;
  });
}

namespace {

// The natives that hand a function to a worker of the recorded child.
template <typename Operation>
NativeStatus WithFunction(const char* native, const CefV8ValueList& arguments,
                          Operation operation) {
  return Guarded(native, [&] {
    if (!IsPid(arguments, 2) || !arguments[1]->IsFunction()) return StatusBadArguments;
    ScopedAutoReleasePool pool;
    std::shared_ptr<Process> record = GetProcessByPid(arguments[0]->GetIntValue());
    if (!record) return StatusNoSuchProcess;
    operation(*record, arguments[1], CefV8Context::GetCurrentContext());
    return StatusOk;
  });
}

}  // namespace

NativeStatus ExecuteSetupStdOutHandler(const CefV8ValueList& arguments,
                                       scoped_refptr<CefV8Value>& /*retval*/,
                                       CefString& /*exception*/) {
  return WithFunction(
      "SetupStdOutHandler", arguments,
      [](Process& record, scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context) {
        record.SetOutputHandler(callback, context);
      });
}

NativeStatus ExecuteSetupStdErrHandler(const CefV8ValueList& arguments,
                                       scoped_refptr<CefV8Value>& /*retval*/,
                                       CefString& /*exception*/) {
  return WithFunction(
      "SetupStdErrHandler", arguments,
      [](Process& record, scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context) {
        record.SetErrHandler(callback, context);
      });
}

NativeStatus ExecuteOnQuit(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& /*retval*/,
                           CefString& /*exception*/) {
  return WithFunction(
      "OnQuit", arguments,
      [](Process& record, scoped_refptr<CefV8Value> callback, scoped_refptr<CefV8Context> context) {
        record.OnQuit(callback, context);
      });
}

NativeStatus ExecuteWriteStdIn(const CefV8ValueList& arguments,
                               scoped_refptr<CefV8Value>& /*retval*/, CefString& /*exception*/) {
  return Guarded("WriteStdIn", [&] {
    if (!IsPid(arguments, 2) || !arguments[1]->IsString()) return StatusBadArguments;
    ScopedAutoReleasePool pool;
    std::shared_ptr<Process> record = GetProcessByPid(arguments[0]->GetIntValue());
    if (!record) return StatusNoSuchProcess;
    record->SetInput(arguments[1]->GetStringValue());
    return StatusOk;
  });
}

NativeStatus ExecuteGetWorkingDirectory(const CefV8ValueList& arguments,
                                        scoped_refptr<CefV8Value>& retval,
                                        CefString& /*exception*/) {
  retval = CefV8Value::CreateString("");
  return Guarded("GetWorkingDirectory", [&] {
    if (!IsPid(arguments, 1)) return StatusBadArguments;
    ScopedAutoReleasePool pool;
    std::shared_ptr<Process> record = GetProcessByPid(arguments[0]->GetIntValue());
    if (!record) return StatusNoSuchProcess;
    const std::string folder = record->WorkingDirectory();
    retval = CefV8Value::CreateString(folder);
    return folder.empty() ? StatusFailed : StatusOk;
  });
}

NativeStatus ExecuteWaitFor(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& /*retval*/,
                            CefString& /*exception*/) {
  return Guarded("WaitFor", [&] {
    if (!IsPid(arguments, 1)) return StatusBadArguments;
    const int pid = arguments[0]->GetIntValue();
    // Nothing can be written to the child any more: the script waits here, and then the child is
    // forgotten. A child that reads its input to the end finishes.
    if (std::shared_ptr<Process> record = GetProcessByPid(pid)) record->CloseInput();
    return WaitOrTerminateProcessByPid(pid, true);
  });
}

NativeStatus ExecuteIsRunning(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                              CefString& /*exception*/) {
  retval = CefV8Value::CreateBool(false);
  return Guarded("IsRunning", [&] {
    if (!IsPid(arguments, 1)) return StatusBadArguments;
    ScopedAutoReleasePool pool;
    std::shared_ptr<Process> record = GetProcessByPid(arguments[0]->GetIntValue());
    if (!record) return StatusNoSuchProcess;
    retval = CefV8Value::CreateBool(record->IsRunning());
    return StatusOk;
  });
}

NativeStatus ExecuteTerminate(const CefV8ValueList& arguments,
                              scoped_refptr<CefV8Value>& /*retval*/, CefString& /*exception*/) {
  return Guarded("Terminate", [&] {
    if (!IsPid(arguments, 1)) return StatusBadArguments;
    return WaitOrTerminateProcessByPid(arguments[0]->GetIntValue(), false);
  });
}

}  // namespace qorl::tavhtmlengine::util::process
