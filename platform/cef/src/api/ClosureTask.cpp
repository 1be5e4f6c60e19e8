// Tasks made of closures.
#include "include/wrapper/cef_closure_task.h"

namespace tav::cef {
namespace {

class ClosureTask : public CefTask {
 public:
  explicit ClosureTask(const base::Closure& closure) : closure_(closure) {}

  // The closure runs once; its bound values go with it, on the thread that ran it.
  void Execute() override {
    base::Closure closure = std::move(closure_);
    closure_.Reset();
    if (!closure.is_null()) closure.Run();
  }

 private:
  base::Closure closure_;

  IMPLEMENT_REFCOUNTING(ClosureTask);
};

}  // namespace
}  // namespace tav::cef

CefRefPtr<CefTask> CefCreateClosureTask(const base::Closure& closure) {
  return new tav::cef::ClosureTask(closure);
}

bool CefPostTask(CefThreadId threadId, const base::Closure& closure) {
  return CefPostTask(threadId, CefCreateClosureTask(closure));
}
