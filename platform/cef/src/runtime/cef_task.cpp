// Task posting to the renderer thread, the one named thread of a render process.
#include "include/cef_task.h"

#include "src/runtime/RendererThread.h"

bool CefCurrentlyOn(CefThreadId threadId) {
  if (threadId != TID_RENDERER) return false;
  tav::cef::RendererThread* thread = tav::cef::RendererThread::OnThisThread();
  return thread && thread->accepting();
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
  if (threadId != TID_RENDERER || !task) return false;
  tav::cef::RendererThread* thread = tav::cef::RendererThread::Get();
  if (!thread) return false;
  // The task is released where it ran, so what it holds goes on the renderer thread too.
  return thread->Post([task]() mutable {
    task->Execute();
    task = nullptr;
  });
}
