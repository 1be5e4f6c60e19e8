#include "tav_cef/Misuse.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "src/api/misuse.h"

namespace tav::cef {
namespace {

std::mutex g_mutex;
MisuseHandler g_handler = nullptr;     // guarded by g_mutex
std::vector<std::string>* g_recorded;  // guarded by g_mutex; while a recorder lives

void Record(const std::string& misuse) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_recorded) g_recorded->push_back(misuse);
}

}  // namespace

bool Misuse(const char* call, const char* rule) {
  const std::string misuse = std::string(call) + ": " + rule;
  MisuseHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handler = g_handler;
  }
  if (handler) {
    handler(misuse);
    return false;
  }
  std::fprintf(stderr, "CEF API misuse: %s\n", misuse.c_str());
  std::fflush(stderr);
  std::abort();
}

MisuseHandler SetMisuseHandler(MisuseHandler handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  MisuseHandler previous = g_handler;
  g_handler = handler;
  return previous;
}

MisuseRecorder::MisuseRecorder() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_recorded = new std::vector<std::string>();
  }
  previous_ = SetMisuseHandler(&Record);
}

MisuseRecorder::~MisuseRecorder() {
  SetMisuseHandler(previous_);
  std::lock_guard<std::mutex> lock(g_mutex);
  delete g_recorded;
  g_recorded = nullptr;
}

std::vector<std::string> MisuseRecorder::Take() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<std::string> taken;
  taken.swap(*g_recorded);
  return taken;
}

}  // namespace tav::cef
