#include "stdio_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace boundedstr_test {
namespace {

std::string MakeTempFile(const std::string& content) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/boundedstr-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) return "";
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

ChildRun RunWithStdio(const std::string& input, const std::function<std::string()>& body) {
  ChildRun run;
  std::string inPath = MakeTempFile(input);
  std::string outPath = MakeTempFile("");
  int report[2];
  if (inPath.empty() || outPath.empty() || pipe(report) != 0) return run;

  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    if (!std::freopen(inPath.c_str(), "r", stdin) || !std::freopen(outPath.c_str(), "w", stdout))
      _exit(3);
    std::string answer = body();
    std::fflush(stdout);
    WriteAll(report[1], answer);
    _exit(0);
  }
  close(report[1]);
  char chunk[4096];
  ssize_t n;
  while ((n = read(report[0], chunk, sizeof chunk)) > 0) run.report.append(chunk, n);
  close(report[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.printed = ReadFile(outPath);
  unlink(inPath.c_str());
  unlink(outPath.c_str());
  return run;
}

}  // namespace boundedstr_test
