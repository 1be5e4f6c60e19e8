// A process message from the driver to a render process and its echo back, against a bare
// ping-pong of the same bytes over a socket pair with a forked child.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "foundation/ratio_reporter.h"
#include "tav_cef/RenderProcessDriver.h"

namespace {

void BM_DriverEchoRoundTrip(benchmark::State& state) {
  tav::cef::LaunchOptions options;
  options.executable = TAV_CEF_TEST_RENDERER;
  options.arguments = {"--type=renderer"};
  tav::cef::RenderProcessDriver driver(options);
  driver.CreateFrame("main");
  driver.WaitForProcessMessage();  // ContextCreated
  const tav::cef::ProcessMessage message{"Echo", {"4a1d8b0e-6c55-4f6e-9d0a-3b2f1c7e8a90", "ok"}};
  for (auto _ : state) {
    driver.DeliverProcessMessage(message);
    if (!driver.WaitForProcessMessage()) state.SkipWithError("no echo");
  }
  driver.Finish();
}

// The same exchange without the layer: a request and its answer of about the frames' size.
void BM_SocketPairPingPong(benchmark::State& state) {
  int fds[2];
  socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
  const std::string request(120, 'q');
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    char buffer[256];
    for (;;) {
      size_t got = 0;
      while (got < request.size()) {
        const ssize_t n = read(fds[1], buffer + got, request.size() - got);
        if (n <= 0) _exit(0);
        got += static_cast<size_t>(n);
      }
      if (write(fds[1], buffer, got) != static_cast<ssize_t>(got)) _exit(1);
    }
  }
  close(fds[1]);
  std::string answer(request.size(), '\0');
  for (auto _ : state) {
    if (write(fds[0], request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
      state.SkipWithError("write failed");
      break;
    }
    size_t got = 0;
    while (got < answer.size()) {
      const ssize_t n = read(fds[0], answer.data() + got, answer.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  }
  close(fds[0]);
  waitpid(child, nullptr, 0);
}

BENCHMARK(BM_SocketPairPingPong)->UseRealTime();
BENCHMARK(BM_DriverEchoRoundTrip)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return ktfoundation::bench::RunWithRatios(
      argc, argv, {{"BM_DriverEchoRoundTrip/real_time", "BM_SocketPairPingPong/real_time"}});
}
