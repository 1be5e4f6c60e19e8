// The renderer thread: the one thread of a render process that runs script and every callback
// of the render-process handler, with the queue of tasks posted to it from any thread.
//
// A RendererThread is never freed: objects of its render process may outlive the process (a
// script value a test keeps) and still ask it where they may be deleted. Render processes come
// one at a time, so there are few of them, and an ended one holds nothing.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_RENDERERTHREAD_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_RENDERERTHREAD_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tav::cef {

class RendererBound;

class RendererThread {
 public:
  // Makes the calling thread the process's renderer thread. Null, with a reason, when another
  // one exists.
  static RendererThread* Bind(std::string* error);
  // The process's renderer thread, for posting from any thread; null when there is none.
  static RendererThread* Get();
  // The renderer thread when the caller runs on it, until Close; else null.
  static RendererThread* OnThisThread();

  // True until Close.
  bool accepting() const { return accepting_.load(std::memory_order_acquire); }

  // Queues a task; false (and the task is dropped) after Close.
  bool Post(std::function<void()> task);

  // Renderer thread only: runs the next task, waiting for one until |deadline|; false when none
  // came in time.
  bool RunNext(std::chrono::steady_clock::time_point deadline);
  // Runs what is queued now; answers how many ran.
  size_t RunPending();

  // Renderer thread only, while the isolate still lives: refuses further tasks, resets every V8
  // handle still held by a RendererBound anywhere (so later releases on any thread never touch
  // V8), deletes the objects queued for deletion, drops the other queued tasks, and stops being
  // this thread's renderer thread.
  void Close();

 private:
  friend class RendererBound;

  struct Item {
    std::function<void()> task;
    const RendererBound* doomed = nullptr;  // set for a deletion
  };

  RendererThread();
  ~RendererThread() = delete;
  void Run(Item& item);
  void Register(RendererBound* object);
  void Unregister(RendererBound* object);
  // Queues the deletion of |object| (whose last reference went on another thread); false once
  // closed, when the caller deletes it itself.
  bool PostDelete(const RendererBound* object);

  std::atomic<bool> accepting_{true};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Item> queue_;          // guarded by mutex_
  RendererBound* bound_ = nullptr;  // guarded by mutex_: a list of every live RendererBound
};

// Base of the runtime's objects that may hold V8 handles. They are counted like API objects, and
// wherever their last reference goes, those bound to a thread are deleted on it (or, once it has
// closed, wherever they are: their handles are reset by then). Unbound ones hold nothing of V8
// and go wherever they are released.
class RendererBound {
 public:
  RendererBound(const RendererBound&) = delete;
  RendererBound& operator=(const RendererBound&) = delete;

  void AddRef() const { refs_.fetch_add(1, std::memory_order_relaxed); }
  bool Release() const;
  bool HasOneRef() const { return refs_.load(std::memory_order_acquire) == 1; }

  RendererThread* renderer_thread() const { return thread_; }

 protected:
  // |thread| null for an unbound object.
  explicit RendererBound(RendererThread* thread);
  virtual ~RendererBound();

  // Resets the object's V8 handles and does nothing else: it runs under the thread's lock, and
  // may run more than once.
  virtual void DisposeHandles() = 0;

 private:
  friend class RendererThread;

  RendererThread* const thread_;
  mutable std::atomic<int> refs_{0};
  RendererBound* prev_ = nullptr;  // the thread's list, renderer thread only
  RendererBound* next_ = nullptr;
  bool listed_ = false;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_RENDERERTHREAD_H_
