#include "src/runtime/RendererThread.h"

#include <vector>

namespace tav::cef {
namespace {

std::mutex g_mutex;
RendererThread* g_thread = nullptr;  // guarded by g_mutex
thread_local RendererThread* t_thread = nullptr;

}  // namespace

RendererThread* RendererThread::Bind(std::string* error) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_thread || t_thread) {
    if (error) *error = "a renderer thread already runs in this process";
    return nullptr;
  }
  // Kept where the leak checker sees it: it is meant to live as long as the process.
  static std::vector<RendererThread*>* const all = new std::vector<RendererThread*>();
  all->push_back(new RendererThread());
  g_thread = t_thread = all->back();
  return g_thread;
}

RendererThread* RendererThread::Get() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_thread;
}

RendererThread* RendererThread::OnThisThread() { return t_thread; }

RendererThread::RendererThread() = default;

bool RendererThread::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_.load(std::memory_order_relaxed)) return false;
    queue_.push_back(Item{std::move(task), nullptr});
  }
  ready_.notify_one();
  return true;
}

bool RendererThread::PostDelete(const RendererBound* object) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_.load(std::memory_order_relaxed)) return false;
    queue_.push_back(Item{nullptr, object});
  }
  ready_.notify_one();
  return true;
}

bool RendererThread::RunNext(std::chrono::steady_clock::time_point deadline) {
  Item item;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ready_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) return false;
    item = std::move(queue_.front());
    queue_.pop_front();
  }
  Run(item);
  return true;
}

size_t RendererThread::RunPending() {
  std::deque<Item> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(queue_);
  }
  for (Item& item : batch) Run(item);
  return batch.size();
}

void RendererThread::Run(Item& item) {
  if (item.doomed) {
    delete item.doomed;
  } else if (item.task) {
    item.task();
  }
}

void RendererThread::Close() {
  std::deque<Item> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_.store(false, std::memory_order_release);
    // Whoever deletes these later, on whichever thread, finds nothing of V8 left in them, and
    // learns that through the lock it takes to find the thread closed.
    for (RendererBound* object = bound_; object;) {
      RendererBound* next = object->next_;
      object->DisposeHandles();
      object->listed_ = false;
      object->prev_ = object->next_ = nullptr;
      object = next;
    }
    bound_ = nullptr;
    pending.swap(queue_);
  }
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread == this) g_thread = nullptr;
  }
  for (Item& item : pending) {
    if (item.doomed) delete item.doomed;
  }
  pending.clear();
  t_thread = nullptr;
}

// The list is only touched on the renderer thread until Close empties it: objects are made
// there, and until Close they are deleted there too. After Close nobody keeps a list.
void RendererThread::Register(RendererBound* object) {
  if (!accepting()) return;
  object->next_ = bound_;
  if (bound_) bound_->prev_ = object;
  bound_ = object;
  object->listed_ = true;
}

void RendererThread::Unregister(RendererBound* object) {
  if (!object->listed_) return;
  if (object->prev_) {
    object->prev_->next_ = object->next_;
  } else {
    bound_ = object->next_;
  }
  if (object->next_) object->next_->prev_ = object->prev_;
}

RendererBound::RendererBound(RendererThread* thread) : thread_(thread) {
  if (thread_) thread_->Register(this);
}

RendererBound::~RendererBound() {
  if (thread_) thread_->Unregister(this);
}

bool RendererBound::Release() const {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
  if (!thread_ || RendererThread::OnThisThread() == thread_ || !thread_->PostDelete(this)) {
    delete this;
  }
  return true;
}

}  // namespace tav::cef
