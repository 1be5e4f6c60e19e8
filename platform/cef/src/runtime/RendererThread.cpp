#include "src/runtime/RendererThread.h"

namespace tav::cef {
namespace {

std::mutex g_mutex;
std::weak_ptr<RendererThread> g_thread;  // guarded by g_mutex
thread_local RendererThread* t_thread = nullptr;

}  // namespace

std::shared_ptr<RendererThread> RendererThread::Bind(std::string* error) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_thread.expired() || t_thread) {
    if (error) *error = "a renderer thread already runs in this process";
    return nullptr;
  }
  std::shared_ptr<RendererThread> thread(new RendererThread());
  g_thread = thread;
  t_thread = thread.get();
  return thread;
}

std::shared_ptr<RendererThread> RendererThread::Get() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_thread.lock();
}

RendererThread* RendererThread::OnThisThread() { return t_thread; }

RendererThread::RendererThread() : id_(std::this_thread::get_id()) {}

RendererThread::~RendererThread() = default;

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
    for (RendererBound* object = bound_; object; object = object->next_) {
      if (!object->disposed_) {
        object->DisposeHandles();
        object->disposed_ = true;
      }
    }
    pending.swap(queue_);
  }
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread.lock().get() == this) g_thread.reset();
  }
  for (Item& item : pending) {
    if (item.doomed) delete item.doomed;
  }
  pending.clear();
  t_thread = nullptr;
}

void RendererThread::Register(RendererBound* object) {
  std::lock_guard<std::mutex> lock(mutex_);
  object->next_ = bound_;
  if (bound_) bound_->prev_ = object;
  bound_ = object;
  object->disposed_ = !accepting_.load(std::memory_order_relaxed);
}

void RendererThread::Unregister(RendererBound* object) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (object->prev_) {
    object->prev_->next_ = object->next_;
  } else {
    bound_ = object->next_;
  }
  if (object->next_) object->next_->prev_ = object->prev_;
}

RendererBound::RendererBound(std::shared_ptr<RendererThread> thread) : thread_(std::move(thread)) {
  thread_->Register(this);
}

RendererBound::~RendererBound() { thread_->Unregister(this); }

bool RendererBound::Release() const {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
  if (RendererThread::OnThisThread() == thread_.get() || !thread_->PostDelete(this)) delete this;
  return true;
}

}  // namespace tav::cef
