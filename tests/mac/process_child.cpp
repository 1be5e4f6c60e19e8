// The child that the process natives' tests start from a page: argv[1] names what it does, so
// that each test controls exactly what the child writes, reads and when it ends.
//   write <count> [<hex>] <count> bytes of 'a'..'z', then the bytes given in hexadecimal, to
//                         standard output in one write
//   bytes <hex>           the bytes, given in hexadecimal, to standard output
//   streams <out> <err>   one text to standard output, the other to standard error
//   args                  each argument after "args" as "[argument]", on one line
//   cat                   standard input to standard output until the input ends
//   pid                   its own pid on a line, then waits for a signal
//   wait                  reads a line of standard input, then ends
// "hold" as the last argument: after writing, read standard input to its end before exiting;
// "cue" before a <hex>: wait for a line on standard input before writing those bytes too.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) _exit(90);
    done += static_cast<size_t>(written);
  }
}

// Reads standard input until the end or, with `line`, until a line feed.
std::string Read(bool line) {
  std::string text;
  char byte;
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return text;
    text += byte;
    if (line && byte == '\n') return text;
  }
}

std::string FromHex(const char* hex) {
  std::string bytes;
  for (size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2) {
    const char pair[3] = {hex[i], hex[i + 1], '\0'};
    bytes += static_cast<char>(strtol(pair, nullptr, 16));
  }
  return bytes;
}

std::string Pattern(long count) {
  std::string text(static_cast<size_t>(count), '\0');
  for (long i = 0; i < count; ++i) text[static_cast<size_t>(i)] = static_cast<char>('a' + i % 26);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const std::string what = argv[1];
  const bool hold = std::string(argv[argc - 1]) == "hold";
  if (what == "write") {
    const bool suffix = argc > 3 && std::string(argv[3]) != "hold";
    WriteAll(STDOUT_FILENO, Pattern(atol(argv[2])) + (suffix ? FromHex(argv[3]) : ""));
  } else if (what == "bytes") {
    WriteAll(STDOUT_FILENO, FromHex(argv[2]));
    if (argc > 4 && std::string(argv[3]) == "cue") {
      Read(true);
      WriteAll(STDOUT_FILENO, FromHex(argv[4]));
    }
  } else if (what == "streams") {
    WriteAll(STDOUT_FILENO, argv[2]);
    WriteAll(STDERR_FILENO, argv[3]);
  } else if (what == "args") {
    std::string line;
    for (int i = 2; i < argc; ++i) line += std::string("[") + argv[i] + "]";
    WriteAll(STDOUT_FILENO, line + "\n");
  } else if (what == "cat") {
    char buffer[4096];
    for (;;) {
      const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      WriteAll(STDOUT_FILENO, std::string(buffer, static_cast<size_t>(count)));
    }
  } else if (what == "wait") {
    Read(true);
  } else if (what == "pid") {
    WriteAll(STDOUT_FILENO, std::to_string(getpid()) + "\n");
    for (;;) pause();
  } else {
    return 64;
  }
  if (hold) Read(false);
  return 0;
}
