// The V8 handler behind the bridge object's functions, with the process's own method factory.
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/bridge_function_names.h"
#include "common/src/IScriptableMethodFactory.h"
#include "mac/src/IPCManager.h"
#include "mac/src/TAVHtmlEngineApp.h"
#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using qorl::tavhtmlengine::IIPCManager;
using qorl::tavhtmlengine::IScriptableMethodFactory;
using tav::cef::InProcessRenderer;
using tav::cef::test::TestApp;

class V8ExtensionHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing is registered under this name: every host call is skipped.
    const std::string serverId = "tav-no-host-" + std::to_string(getpid());
    link_.reset(IIPCManager::Create(serverId.c_str(), "client"));
    handler_ = new V8ExtensionHandler(link_.get());
    renderer_ = std::make_unique<InProcessRenderer>(app_);
    frame_ = renderer_->CreateFrame("main");
  }

  // Execute inside the frame's context, as CEF calls it.
  bool Execute(const std::string& name, CefRefPtr<CefV8Value>& retval, CefString& exception) {
    CefRefPtr<CefV8Context> context = frame_->GetV8Context();
    EXPECT_TRUE(context->Enter());
    const bool handled =
        handler_->Execute(name, context->GetGlobal(), CefV8ValueList(), retval, exception);
    context->Exit();
    return handled;
  }

  std::unique_ptr<IIPCManager> link_;
  CefRefPtr<CefV8Handler> handler_;
  CefRefPtr<TestApp> app_ = new TestApp();
  std::unique_ptr<InProcessRenderer> renderer_;
  CefRefPtr<CefFrame> frame_;
};

TEST_F(V8ExtensionHandlerTest, HandlesTheThirtyNamesAndNoOthers) {
  IScriptableMethodFactory* factory = IScriptableMethodFactory::GetInstance();
  ASSERT_EQ(tav::testing::BridgeFunctionNames().size(), 30u);
  for (const std::string& name : tav::testing::BridgeFunctionNames()) {
    CefRefPtr<CefV8Value> retval;
    CefString exception;
    EXPECT_TRUE(factory->HasMethod(name)) << name;
    EXPECT_TRUE(Execute(name, retval, exception)) << name;
    EXPECT_TRUE(exception.empty()) << name;

    std::string capital = name;
    capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    EXPECT_FALSE(factory->HasMethod(capital)) << capital;
    CefRefPtr<CefV8Value> untouched;
    EXPECT_FALSE(Execute(capital, untouched, exception)) << capital;
    EXPECT_EQ(untouched, nullptr) << capital;
  }
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  EXPECT_FALSE(Execute("", retval, exception));
  EXPECT_FALSE(Execute("__zemra_tav__", retval, exception));
}

TEST_F(V8ExtensionHandlerTest, CountsItsReferences) {
  EXPECT_TRUE(handler_->HasOneRef());
  {
    CefRefPtr<CefV8Handler> second = handler_;
    EXPECT_FALSE(handler_->HasOneRef());
  }
  EXPECT_TRUE(handler_->HasOneRef());
}

}  // namespace
