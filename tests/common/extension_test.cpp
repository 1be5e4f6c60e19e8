// The native extension "tav": registration from the bundle's script, name dispatch and the last
// error, in a render process inside the test process.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/src/TAVEngine_extensions.h"
#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using tav::cef::InProcessRenderer;
using tav::cef::test::TestApp;

class ExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_->on_webkit_initialized = [] { InitTAVEngineExtensions(); };
    renderer_ = std::make_unique<InProcessRenderer>(app_);
  }

  std::string Eval(CefRefPtr<CefFrame> frame, const std::string& code) {
    tav::cef::ScriptResult result = renderer_->Eval(frame, code);
    EXPECT_TRUE(result.ok) << code << ": " << result.exception;
    return result.text;
  }

  CefRefPtr<TestApp> app_ = new TestApp();
  std::unique_ptr<InProcessRenderer> renderer_;
};

TEST_F(ExtensionTest, EveryContextOfEveryFrameHasTheNatives) {
  CefRefPtr<CefFrame> main = renderer_->CreateFrame("main");
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", main);
  for (const CefRefPtr<CefFrame>& frame : {main, child}) {
    EXPECT_EQ(Eval(frame, "typeof tav.GetLastError"), "function");
    EXPECT_EQ(Eval(frame, "tav.GetLastError()"), "0");
    EXPECT_EQ(Eval(frame, "tav.GetLastError(1, 'ignored', {})"), "0");
  }
}

// The script declares every native of "tav", in the dispatch order; a page calling a name the
// handler does not serve gets what CEF gives for an unhandled native: undefined, and the last
// error as it was.
TEST_F(ExtensionTest, TheScriptDeclaresTheTwentyThreeNatives) {
  CefRefPtr<CefFrame> main = renderer_->CreateFrame("main");
  const char* const names[] = {"ShowOpenDialog",
                               "ShowOpenDialogEx",
                               "ShowSaveDialogEx",
                               "ReadDir",
                               "MakeDir",
                               "Rename",
                               "IsDirectory",
                               "ReadFile",
                               "WriteFile",
                               "SetPosixPermissions",
                               "GetFileModificationTime",
                               "DeleteFileOrDirectory",
                               "GetLastError",
                               "CreateProcess",
                               "SetupStdOutHandler",
                               "SetupStdErrHandler",
                               "WriteStdIn",
                               "GetWorkingDirectory",
                               "WaitFor",
                               "OnQuit",
                               "IsRunning",
                               "Terminate",
                               "OpenURLInDefaultBrowser"};
  std::string expected;
  for (const char* name : names) {
    EXPECT_EQ(Eval(main, std::string("typeof tav.") + name), "function") << name;
    expected += expected.empty() ? "" : ",";
    expected += name;
  }
  EXPECT_EQ(Eval(main, "Object.keys(tav).join(',')"), expected);
}

TEST_F(ExtensionTest, APageLibraryUnderTheSameNameKeepsTheNatives) {
  CefRefPtr<CefFrame> main = renderer_->CreateFrame("main");
  EXPECT_EQ(Eval(main, "var tav = tav || {}; tav.encoding = {}; typeof tav.GetLastError"),
            "function");
}

// The handler on its own: only its natives' exact names are handled, and only natives change
// the last error.
TEST(ExtensionHandlerTest, DispatchesExactNamesOnly) {
  // Values are made on the renderer thread only.
  tav::cef::InProcessRenderer renderer;
  CefRefPtr<TAVEngineExtensionHandler> handler = new TAVEngineExtensionHandler();
  EXPECT_TRUE(handler->HasOneRef());
  CefV8ValueList arguments;
  CefString exception;
  for (const char* name : {"getLastError", "GETLASTERROR", "GetLastError ", "GetLastErro", "",
                           "GetLastErrorX", "ReadDirectory"}) {
    CefRefPtr<CefV8Value> retval;
    EXPECT_FALSE(handler->Execute(name, nullptr, arguments, retval, exception)) << name;
    EXPECT_EQ(retval, nullptr) << name;
  }
  CefRefPtr<CefV8Value> retval;
  ASSERT_TRUE(handler->Execute("GetLastError", nullptr, arguments, retval, exception));
  ASSERT_NE(retval, nullptr);
  EXPECT_TRUE(retval->IsInt());
  EXPECT_EQ(retval->GetIntValue(), StatusOk);
  EXPECT_TRUE(exception.empty());
}

// A native's status stays the last error until another native answers; "GetLastError" and
// names the handler does not serve leave it as it was.
TEST(ExtensionHandlerTest, KeepsTheLastNativesStatus) {
  // Values are made on the renderer thread only.
  tav::cef::InProcessRenderer renderer;
  CefRefPtr<TAVEngineExtensionHandler> handler = new TAVEngineExtensionHandler();
  CefString exception;
  const auto lastError = [&] {
    CefRefPtr<CefV8Value> retval;
    EXPECT_TRUE(handler->Execute("GetLastError", nullptr, {}, retval, exception));
    return retval != nullptr ? retval->GetIntValue() : -1;
  };
  CefRefPtr<CefV8Value> retval;
  // Argument counts are exact.
  const CefV8ValueList two = {CefV8Value::CreateString("/a"), CefV8Value::CreateString("/b")};
  EXPECT_TRUE(handler->Execute("MakeDir", nullptr, two, retval, exception));
  EXPECT_EQ(retval, nullptr);
  EXPECT_EQ(lastError(), StatusBadArguments);
  EXPECT_EQ(lastError(), StatusBadArguments);
  for (const char* name : {"makedir", "MAKEDIR", "MakeDir ", "ReadDirectory"}) {
    EXPECT_FALSE(handler->Execute(name, nullptr, {}, retval, exception)) << name;
  }
  EXPECT_EQ(lastError(), StatusBadArguments);
  EXPECT_TRUE(exception.empty());
}

}  // namespace
