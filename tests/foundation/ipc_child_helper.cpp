// The program the child-process tests start: argv[1] names what it does, so that each test
// sees exactly what the child was given without depending on a shell's habits.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

// Writes every byte or ends the child with 90.
void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) _exit(90);
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

void Print(const std::string& text) { WriteAll(STDOUT_FILENO, text.data(), text.size()); }

// Reads standard input to its end; answers what came.
std::string ReadAll() {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return text;
    text.append(buffer, static_cast<size_t>(count));
  }
}

// The open descriptors, blank-separated, without the one that lists them.
int ListDescriptors() {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return 91;
  std::string list;
  while (dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = atoi(entry->d_name);
    if (fd == dirfd(folder)) continue;
    if (!list.empty()) list += ' ';
    list += entry->d_name;
  }
  closedir(folder);
  Print(list);
  return 0;
}

// Blocked and ignored signals, as "blocked:<n>..." and "ignored:<n>...".
int ListSignals() {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  std::string text;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&mask, signal) == 1) text += " blocked:" + std::to_string(signal);
    struct sigaction action;
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
      text += " ignored:" + std::to_string(signal);
    }
  }
  Print(text);
  return 0;
}

// Writes `count` bytes of a known pattern.
int WritePattern(long count) {
  std::string block(65536, '\0');
  long position = 0;
  while (position < count) {
    const long length = std::min<long>(count - position, static_cast<long>(block.size()));
    for (long i = 0; i < length; ++i) block[i] = static_cast<char>('a' + (position + i) % 26);
    WriteAll(STDOUT_FILENO, block.data(), static_cast<size_t>(length));
    position += length;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const std::string what = argv[1];
  if (what == "exit") return argc > 2 ? atoi(argv[2]) : 0;
  if (what == "args") {
    for (int i = 0; i < argc; ++i) Print(std::string(argv[i]) + "\n");
    return 0;
  }
  if (what == "env") {
    for (char** entry = environ; *entry != nullptr; ++entry) Print(std::string(*entry) + "\n");
    return 0;
  }
  if (what == "cwd") {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) == nullptr) return 92;
    Print(buffer);
    return 0;
  }
  if (what == "fds") return ListDescriptors();
  if (what == "signals") return ListSignals();
  if (what == "write") return WritePattern(atol(argv[2]));
  // Standard input to standard output, then the same text to standard error.
  if (what == "echo") {
    const std::string text = ReadAll();
    Print(text);
    WriteAll(STDERR_FILENO, text.data(), text.size());
    return 0;
  }
  // The open mode of standard input and what a read there answers: "<mode> <read result>".
  if (what == "stdin") {
    const int mode = fcntl(STDIN_FILENO, F_GETFL) & O_ACCMODE;
    char byte;
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    Print(std::to_string(mode) + " " + std::to_string(count));
    return 0;
  }
  // Closes standard output, then lives on until standard input ends.
  if (what == "close-out") {
    close(STDOUT_FILENO);
    ReadAll();
    return 5;
  }
  if (what == "raise") {
    raise(atoi(argv[2]));
    return 93;
  }
  // Starts a grandchild in the same process group, prints its pid, and both wait for a signal.
  if (what == "grandchild") {
    const pid_t child = fork();
    if (child == 0) {
      for (;;) pause();
    }
    Print(std::to_string(child) + "\n");
    for (;;) pause();
  }
  // Starts a grandchild in the same process group that blocks SIGTERM and waits for SIGKILL,
  // prints its pid and ends at once, leaving the group to the grandchild.
  if (what == "orphan") {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    const pid_t child = fork();
    if (child == 0) {
      for (;;) pause();
    }
    Print(std::to_string(child) + "\n");
    return 0;
  }
  if (what == "pause") {
    Print("ready\n");
    for (;;) pause();
  }
  return 64;
}
