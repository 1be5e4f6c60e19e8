// Stands in for the system's URL opener in tests: appends one record of how it was started to the
// file that TAV_OPENER_RECORD names (nothing without it) and ends with 0. A record is one line:
// the number of arguments, where descriptors 0, 1 and 2 lead, and each argument as "[argument]".
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string Target(int fd) {
  char buffer[4096];
  const ssize_t length =
      readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "closed";
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = getenv("TAV_OPENER_RECORD");
  if (path == nullptr) return 0;
  std::string record = std::to_string(argc - 1);
  for (int fd = 0; fd < 3; ++fd) record += " " + Target(fd);
  for (int i = 1; i < argc; ++i) record += std::string(" [") + argv[i] + "]";
  record += "\n";
  const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (file == -1) return 1;
  const bool written =
      write(file, record.data(), record.size()) == static_cast<ssize_t>(record.size());
  close(file);
  return written ? 0 : 1;
}
