// The render-process application object in a render process inside the test process: the
// command line, the bridge object in every context, the native extension and released contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/bridge_function_names.h"
#include "common/src/utils/callback_util.h"
#include "common/src/utils/util.h"
#include "fixtures/NoHostRendererTest.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTString.h"
#include "mac/src/TAVHtmlEngineApp.h"

namespace {

using ktfoundation::data::IKTMutableList;
using ktfoundation::data::IKTString;
using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::CallbackStore;
using tav::testing::NoHostRendererTest;

// The switches given at start matter only to the command line test. The other tests use the
// renderer, its main frame and the callback store.
class AppTest : public NoHostRendererTest {
 protected:
  void SetUp() override {
    // One entry for each case the command line test tells apart: a switch that already has its
    // dashes, one that must not show up in the result, and a name=value pair that has to gain its
    // dashes.
    IKTMutableList* switches = IKTMutableList::List(0);
    switches->Add(IKTString::UTF8String("--disable-gpu"));
    switches->Add(IKTString::UTF8String("remote-debugging-port=9222"));
    switches->Add(IKTString::UTF8String("lang=de"));
    StartRenderer(switches);
  }

  void TearDown() override {
    NoHostRendererTest::TearDown();
    // The id is a global that outlives the fixture. Without this, the "gone" that the certificate
    // test leaves behind would still be set when the next test in the process starts.
    g_invalidCertificateCallbackId.clear();
  }

  // Stores a record for a new function of the frame's context.
  std::string Store(CefRefPtr<CefFrame> frame, const std::string& type, int flag) {
    // The function is made in the frame's own context, so the record's function and context belong
    // together. Every call makes a new function object, which lets three calls with equal
    // arguments stand for three separate listeners.
    CefRefPtr<CefV8Context> context = frame->GetV8Context();
    CefRefPtr<CefV8Value> function;
    CefRefPtr<CefV8Exception> exception;
    EXPECT_TRUE(context->Eval("(function () {})", "", 1, function, exception));
    return CallbackStore::Add(CallbackFnInfo(type, function, nullptr, context, flag));
  }
};

TEST_F(AppTest, AppendsTheHostsSwitchesInEveryProcessType) {
  // CEF passes an empty process type for the browser process.
  for (const char* type : {"renderer", "gpu-process", "utility", ""}) {
    CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
    const char* argv[] = {"helper"};
    commandLine->InitFromArgv(1, argv);
    app_->OnBeforeCommandLineProcessing(type, commandLine);
    // The whole string is compared, so an added switch, another order or doubled dashes would
    // fail. "lang=de" comes out as "--lang=de", "--disable-gpu" keeps its two dashes, and the
    // debugging port is left out.
    EXPECT_EQ(commandLine->GetCommandLineString().ToString(), "helper --disable-gpu --lang=de")
        << type;
  }
}

TEST_F(AppTest, IsItsOwnRenderProcessHandler) {
  CefRefPtr<CefRenderProcessHandler> handler = app_->GetRenderProcessHandler();
  // The cast selects the handler base inside the application object. Its address may differ from
  // that of the object itself, so the two sides are compared as the same base type.
  EXPECT_EQ(handler.get(), static_cast<CefRenderProcessHandler*>(app_.get()));
  EXPECT_EQ(app_->GetBrowserProcessHandler(), nullptr);
  EXPECT_EQ(app_->GetResourceBundleHandler(), nullptr);
}

TEST_F(AppTest, EveryContextOfEveryFrameGetsTheBridgeObjectAndTheNatives) {
  const std::string keys = tav::testing::BridgeFunctionKeys();
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", main_);
  CefRefPtr<CefFrame> grandchild = renderer_->CreateFrame("grandchild", child);
  for (const CefRefPtr<CefFrame>& frame : {main_, child, grandchild}) {
    EXPECT_EQ(Eval(frame, "typeof __zemra_tav__"), "object");
    // Object.keys lists string keys in the order they were added, so this fixes the order of the
    // bridge functions as well as their names.
    EXPECT_EQ(Eval(frame, "Object.keys(__zemra_tav__).join()"), keys);
    // every() is also true for an object with no keys, so this check relies on the key comparison
    // before it.
    EXPECT_EQ(Eval(frame,
                   "Object.keys(__zemra_tav__).every(function (k) {"
                   "  return typeof __zemra_tav__[k] === 'function'; })"),
              "true");
    EXPECT_EQ(Eval(frame, "tav.GetLastError()"), "0");
  }
  // Each context has its own bridge object.
  EXPECT_EQ(Eval(main_, "__zemra_tav__.mark = 1; __zemra_tav__.mark"), "1");
  // An object shared between the frames would answer "number" here.
  EXPECT_EQ(Eval(child, "typeof __zemra_tav__.mark"), "undefined");
}

TEST_F(AppTest, AReleasedContextIsReportedOncePerCallbackTypeAndForgotten) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", main_);
  const std::vector<std::string> listeners = {Store(main_, "ev", 0), Store(main_, "ev", 0),
                                              Store(main_, "ev", 0)};
  const std::string pending = Store(main_, "com.zemra.qorl.callback", 3);
  const std::string childListener = Store(child, "ev", 0);
  // Drops whatever was sent so far, so that the next look holds only what the release sends.
  renderer_->TakeSentMessages();

  ASSERT_TRUE(renderer_->ReleaseContext(main_));
  std::vector<CefRefPtr<CefProcessMessage>> sent = renderer_->TakeSentMessages();
  // This must stop the test on a mismatch, because the loop below uses the same index for the two
  // expected entries.
  ASSERT_EQ(sent.size(), 2u);
  // Ordered by type, "com..." before "ev". Three "ev" records give a single message, which carries
  // the smallest of their ids, compared as text.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"com.zemra.qorl.callback", pending},
      {"ev", *std::min_element(listeners.begin(), listeners.end())}};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i]->GetName().ToString(), "ContextReleased");
    CefRefPtr<CefListValue> arguments = sent[i]->GetArgumentList();
    ASSERT_EQ(arguments->GetSize(), 2u);
    EXPECT_EQ(arguments->GetString(0).ToString(), expected[i].first);
    EXPECT_EQ(arguments->GetString(1).ToString(), expected[i].second);
  }
  CallbackFnInfo info;
  // The message named one listener id, but all three records must be gone.
  for (const std::string& id : listeners) EXPECT_FALSE(CallbackStore::QueryCallbackInfo(id, info));
  EXPECT_FALSE(CallbackStore::QueryCallbackInfo(pending, info));
  // The child's record survives the release of its parent frame's context, since records go by
  // context and not by frame tree.
  EXPECT_TRUE(CallbackStore::QueryCallbackInfo(childListener, info));

  // A context without records tells nobody.
  CefRefPtr<CefFrame> empty = renderer_->CreateFrame("empty", child);
  ASSERT_TRUE(renderer_->ReleaseContext(empty));
  EXPECT_TRUE(renderer_->TakeSentMessages().empty());
  ASSERT_TRUE(renderer_->ReleaseContext(child));
  // The one message is for childListener, still stored until now.
  EXPECT_EQ(renderer_->TakeSentMessages().size(), 1u);
}

TEST_F(AppTest, TheCertificateCallbackIdIsClearedOnlyWithItsOwnContext) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", main_);
  CefRefPtr<CefFrame> other = renderer_->CreateFrame("other", main_);
  g_invalidCertificateCallbackId = Store(child, "InvalidCertificateCallback", 0);
  // A copy, because the global itself is emptied further down.
  const std::string registered = g_invalidCertificateCallbackId;

  // This context holds no record, so its release must leave the id alone. It goes first, while the
  // child's record still exists.
  ASSERT_TRUE(renderer_->ReleaseContext(other));
  EXPECT_EQ(g_invalidCertificateCallbackId, registered);
  ASSERT_TRUE(renderer_->ReleaseContext(child));
  EXPECT_EQ(g_invalidCertificateCallbackId, "");

  // A remembered id whose record is gone stays as it is.
  g_invalidCertificateCallbackId = "gone";
  ASSERT_TRUE(renderer_->ReleaseContext(main_));
  EXPECT_EQ(g_invalidCertificateCallbackId, "gone");
}

TEST(AppLifetimeTest, CreateHoldsOneReferenceAndTheLastReleaseDeletes) {
  // Takes up objects that are autoreleased while the application is created and destroyed.
  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  CefRefPtr<ITAVHtmlEngineApp> app = ITAVHtmlEngineApp::Create(nullptr, nullptr);
  EXPECT_TRUE(app->HasOneRef());
  CefRefPtr<CefApp> asCefApp = app.get();
  EXPECT_FALSE(app->HasOneRef());
  asCefApp = nullptr;
  EXPECT_TRUE(app->HasOneRef());
  // The count goes from 1 to 2 with AddRef, back to 1 when app lets go, and to 0 with Release.
  // Without the extra reference, clearing app would delete the object and leave raw dangling.
  ITAVHtmlEngineApp* raw = app.get();
  raw->AddRef();
  app = nullptr;
  EXPECT_TRUE(raw->HasOneRef());
  // True means the count reached zero and the object is deleted, so raw must not be used after
  // this.
  EXPECT_TRUE(raw->Release());
}

}  // namespace
