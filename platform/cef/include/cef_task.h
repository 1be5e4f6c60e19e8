// Tasks and the named threads they are posted to.
#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_

#include "include/cef_base.h"

typedef cef_thread_id_t CefThreadId;

class CefTask : public virtual CefBaseRefCounted {
 public:
  virtual void Execute() = 0;
};

// True on the thread behind |threadId|. In a render process that is TID_RENDERER, the thread
// that called CefExecuteProcess, while its loop runs.
bool CefCurrentlyOn(CefThreadId threadId);

// Queues |task| to run on |threadId|, after the tasks queued before it. Answers false, and drops
// the task, when that thread does not exist in this process or no longer runs tasks.
bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task);

#endif  // CEF_INCLUDE_CEF_TASK_H_
