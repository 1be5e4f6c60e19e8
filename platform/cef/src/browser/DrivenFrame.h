// A frame of a DrivenBrowser, seen from the owning process.
#ifndef TAV_PLATFORM_CEF_SRC_BROWSER_DRIVENFRAME_H_
#define TAV_PLATFORM_CEF_SRC_BROWSER_DRIVENFRAME_H_

#include <string>

#include "include/cef_frame.h"
#include "tav_cef/DrivenBrowser.h"

namespace tav::cef {

class DrivenFrame : public CefFrame {
 public:
  DrivenFrame(DrivenBrowser* browser, FrameId id, const std::string& name, FrameId parent);

  // The browser is going: the frame answers as a frame of a closed browser from now on.
  void Detach() { browser_ = nullptr; }

  bool IsValid() override { return browser_ != nullptr; }
  void Undo() override { Edit("Undo"); }
  void Redo() override { Edit("Redo"); }
  void Cut() override { Edit("Cut"); }
  void Copy() override { Edit("Copy"); }
  void Paste() override { Edit("Paste"); }
  void Delete() override { Edit("Delete"); }
  void SelectAll() override { Edit("SelectAll"); }
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  bool IsMain() override { return parent_ == kNoFrame; }
  bool IsFocused() override;
  CefString GetName() override { return name_; }
  int64 GetIdentifier() override { return id_; }
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override { return CefString(); }
  CefRefPtr<CefBrowser> GetBrowser() override { return browser_; }
  CefRefPtr<CefV8Context> GetV8Context() override;

 private:
  // Edit commands of a closed browser's frame go nowhere.
  void Edit(const char* command);

  DrivenBrowser* browser_;  // owns the frame; null once detached
  const FrameId id_;
  const CefString name_;
  const FrameId parent_;

  IMPLEMENT_REFCOUNTING(DrivenFrame);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_BROWSER_DRIVENFRAME_H_
