#include "tav_cef/InProcessRenderer.h"

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "src/runtime/BrowserImpl.h"
#include "src/runtime/FrameImpl.h"
#include "src/runtime/RenderProcess.h"

namespace tav::cef {

class InProcessRenderer::Recorder : public RenderProcess::Sink {
 public:
  void ProcessMessageSent(CefRefPtr<CefProcessMessage> message) override {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(message);
  }
  void ConsoleMessage(int64 frame, const std::string& level, const std::string& text) override {
    const int64_t at = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    std::lock_guard<std::mutex> lock(mutex_);
    console_.push_back({frame, level, text, at});
  }
  std::vector<CefRefPtr<CefProcessMessage>> TakeMessages() {
    std::vector<CefRefPtr<CefProcessMessage>> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(messages_);
    return taken;
  }
  std::vector<tav::cef::ConsoleMessage> TakeConsole() {
    std::vector<tav::cef::ConsoleMessage> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(console_);
    return taken;
  }

 private:
  std::mutex mutex_;
  std::vector<CefRefPtr<CefProcessMessage>> messages_;
  std::vector<tav::cef::ConsoleMessage> console_;
};

namespace {

FrameImpl* Frame(CefRefPtr<CefFrame> frame) {
  if (!frame) throw std::invalid_argument("no frame given");
  return static_cast<FrameImpl*>(frame.get());
}

}  // namespace

InProcessRenderer::InProcessRenderer(CefRefPtr<CefApp> app)
    : recorder_(std::make_unique<Recorder>()),
      process_(std::make_unique<RenderProcess>(app, recorder_.get())) {
  std::string error;
  if (!process_->Start(&error)) throw std::runtime_error(error);
}

InProcessRenderer::~InProcessRenderer() { process_->Shutdown(); }

CefRefPtr<CefBrowser> InProcessRenderer::browser() const { return process_->browser(); }

CefRefPtr<CefFrame> InProcessRenderer::CreateFrame(const std::string& name,
                                                   CefRefPtr<CefFrame> parent,
                                                   const std::string& url) {
  std::string error;
  CefRefPtr<FrameImpl> frame =
      process_->CreateFrame(name, parent ? parent->GetIdentifier() : 0, url, &error);
  if (!frame) throw std::runtime_error(error);
  return frame;
}

ScriptResult InProcessRenderer::Eval(CefRefPtr<CefFrame> frame, const std::string& code) {
  return process_->RunScript(Frame(frame), code, "", 1);
}

bool InProcessRenderer::DeliverProcessMessage(CefRefPtr<CefProcessMessage> message,
                                              CefProcessId source) {
  return process_->DeliverProcessMessage(source, message);
}

bool InProcessRenderer::Focus(CefRefPtr<CefFrame> frame, const std::string& element_id) {
  return process_->FocusElementById(Frame(frame), element_id);
}

void InProcessRenderer::ClearFocus() { process_->ClearFocus(); }

bool InProcessRenderer::ReleaseContext(CefRefPtr<CefFrame> frame) {
  return process_->ReleaseContext(Frame(frame));
}

void InProcessRenderer::SetSendProcessMessageResult(bool result) {
  process_->SetSendProcessMessageResult(result);
}

std::vector<CefRefPtr<CefProcessMessage>> InProcessRenderer::TakeSentMessages() {
  return recorder_->TakeMessages();
}

std::vector<ConsoleMessage> InProcessRenderer::TakeConsoleMessages() {
  return recorder_->TakeConsole();
}

size_t InProcessRenderer::RunPendingTasks() {
  const size_t ran = process_->thread().RunPending();
  process_->PumpPlatform();
  return ran;
}

bool InProcessRenderer::RunTasksUntil(const std::function<bool()>& done,
                                      std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (!process_->thread().RunNext(deadline)) return done();
    process_->PumpPlatform();
  }
  return true;
}

}  // namespace tav::cef
