// Process messages in a render process inside the test process: what a handler receives and
// what a sender may send.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"
#include "tav_cef/Misuse.h"

namespace tav::cef::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<InProcessRenderer>(app_);
    renderer_->CreateFrame("main");
  }

  CefRefPtr<TestApp> app_ = new TestApp();
  std::unique_ptr<InProcessRenderer> renderer_;
};

// A received message is read-only, and it goes with its arguments when the handler returns:
// CEF detaches both, so a handler that wants them later keeps a copy.
TEST_F(MessagesTest, AReceivedMessageIsReadOnlyAndGoesWhenTheHandlerReturns) {
  CefRefPtr<CefProcessMessage> received;
  CefRefPtr<CefListValue> arguments;
  CefRefPtr<CefProcessMessage> copy;
  std::vector<std::string> misuses;
  app_->on_process_message = [&](CefRefPtr<CefBrowser>, CefProcessId,
                                 CefRefPtr<CefProcessMessage> message) {
    received = message;
    arguments = message->GetArgumentList();
    EXPECT_TRUE(message->IsValid());
    EXPECT_TRUE(message->IsReadOnly());
    EXPECT_EQ(arguments->GetString(0), "kept");
    MisuseRecorder recorder;
    EXPECT_FALSE(arguments->SetString(0, "changed"));
    EXPECT_FALSE(arguments->Clear());
    misuses = recorder.Take();
    copy = message->Copy();
    return true;
  };
  CefRefPtr<CefProcessMessage> sent = CefProcessMessage::Create("Name");
  sent->GetArgumentList()->SetString(0, "kept");
  EXPECT_TRUE(renderer_->DeliverProcessMessage(sent));
  EXPECT_THAT(misuses, ElementsAre(HasSubstr("CefListValue::SetString: the list is read-only"),
                                   HasSubstr("CefListValue::Clear: the list is read-only")));

  EXPECT_FALSE(received->IsValid());
  EXPECT_FALSE(arguments->IsValid());
  MisuseRecorder recorder;
  EXPECT_EQ(received->GetName(), "");
  EXPECT_EQ(arguments->GetSize(), 0u);
  EXPECT_THAT(recorder.Take(),
              ElementsAre(HasSubstr("CefProcessMessage::GetName: a received message goes"),
                          HasSubstr("CefListValue::GetSize: the list went with its received")));
  // The copy and the sender's own message are untouched.
  EXPECT_FALSE(copy->IsReadOnly());
  EXPECT_EQ(copy->GetArgumentList()->GetString(0), "kept");
  EXPECT_TRUE(copy->GetArgumentList()->SetString(0, "mine"));
  EXPECT_FALSE(sent->IsReadOnly());
  EXPECT_EQ(sent->GetArgumentList()->GetString(0), "kept");
}

TEST_F(MessagesTest, ARenderProcessSendsNamedValidMessagesToTheBrowserOnly) {
  CefRefPtr<CefBrowser> browser = renderer_->browser();
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("Sent");
  message->GetArgumentList()->SetInt(0, 1);
  EXPECT_TRUE(browser->SendProcessMessage(PID_BROWSER, message));
  // What went is a copy: the message stays the sender's to change.
  EXPECT_TRUE(message->GetArgumentList()->SetInt(0, 2));
  std::vector<CefRefPtr<CefProcessMessage>> sent = renderer_->TakeSentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->GetArgumentList()->GetInt(0), 1);

  MisuseRecorder recorder;
  EXPECT_FALSE(browser->SendProcessMessage(PID_RENDERER, message));
  EXPECT_FALSE(browser->SendProcessMessage(PID_BROWSER, nullptr));
  EXPECT_FALSE(browser->SendProcessMessage(PID_BROWSER, CefProcessMessage::Create("")));
  std::thread([&] { EXPECT_FALSE(browser->SendProcessMessage(PID_BROWSER, message)); }).join();
  EXPECT_THAT(
      recorder.Take(),
      ElementsAre(HasSubstr("sends to PID_BROWSER only"), HasSubstr("the message is null"),
                  HasSubstr("the message has no name"), HasSubstr("only on the renderer thread")));
  EXPECT_TRUE(renderer_->TakeSentMessages().empty());
}

}  // namespace
}  // namespace tav::cef::test
