// One frame of the render process's browser. Renderer thread only, while its render process
// runs; IsValid answers false once it has ended.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_FRAMEIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_FRAMEIMPL_H_

#include <string>

#include "include/cef_frame.h"
#include "src/runtime/BrowserImpl.h"
#include "src/runtime/ContextState.h"

namespace tav::cef {

class FrameImpl : public CefFrame {
 public:
  FrameImpl(CefRefPtr<BrowserImpl> browser, int64 id, const std::string& name,
            const std::string& url, CefRefPtr<FrameImpl> parent);

  // The frame's context, live or released; null before it has one and after Detach.
  ContextState* context() const { return context_.get(); }
  void SetContext(scoped_refptr<ContextState> context) { context_ = std::move(context); }
  // The browser has gone: the frame lets go of its context (which refers back to it).
  void Detach() { context_ = nullptr; }
  // For the render process itself, on any of its paths.
  int64 id() const { return id_; }
  const CefString& name() const { return name_; }

  bool IsValid() override;
  // The layer's pages have no editor: an edit command in the render process is a misuse.
  void Undo() override { NoEditor("Undo"); }
  void Redo() override { NoEditor("Redo"); }
  void Cut() override { NoEditor("Cut"); }
  void Copy() override { NoEditor("Copy"); }
  void Paste() override { NoEditor("Paste"); }
  void Delete() override { NoEditor("Delete"); }
  void SelectAll() override { NoEditor("SelectAll"); }
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  bool IsMain() override;
  bool IsFocused() override;
  CefString GetName() override;
  int64 GetIdentifier() override;
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefV8Context> GetV8Context() override;

 private:
  // The layer's pages have no editor: an edit command in the render process is a misuse.
  static void NoEditor(const char* command);
  // The renderer thread of the frame's running render process; false after reporting the
  // misuse.
  bool Usable(const char* call);

  const CefRefPtr<BrowserImpl> browser_;
  const int64 id_;
  const CefString name_;
  const CefString url_;
  const CefRefPtr<FrameImpl> parent_;
  scoped_refptr<ContextState> context_;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_FRAMEIMPL_H_
