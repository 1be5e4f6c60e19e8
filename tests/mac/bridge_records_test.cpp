// The callback records that "invokeAsync" and "setScaleFactorChangedHandler" leave in the store,
// and the ids the engine remembers for menu choices and scale-factor changes, seen from inside a
// render process in the test process (the bridge object of the real application, no host).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/src/utils/callback_util.h"
#include "fixtures/NoHostRendererTest.h"
#include "mac/src/IPCManager.h"

namespace {

using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::callbackFnMapMutex;
using qorl::tavhtmlengine::CallbackStore;
using qorl::tavhtmlengine::CallbackUtility;
using qorl::tavhtmlengine::g_callbackFnMap;
using tav::testing::NoHostRendererTest;

class BridgeRecordsTest : public NoHostRendererTest {
 protected:
  void SetUp() override {
    StartRenderer();
    child_ = renderer_->CreateFrame("child", main_);
    for (const CefRefPtr<CefFrame>& frame : {main_, child_}) {
      Eval(frame, "function f() {} function g() {} var owner = {name: 'owner'};");
    }
  }

  void TearDown() override {
    NoHostRendererTest::TearDown();
    CallbackUtility::SetContextMenuCallbackId("");
  }

  // "type flag function this-object frame", the this-object by its name, "-" for none.
  std::string Describe(const CallbackFnInfo& record) {
    std::string frame = "?";
    for (const CefRefPtr<CefFrame>& candidate : {main_, child_}) {
      if (record.GetCallbackContext()->IsSame(candidate->GetV8Context())) {
        frame = candidate->GetName().ToString();
      }
    }
    std::string owner = "-";
    if (record.GetObject() != nullptr) {
      record.GetCallbackContext()->Enter();
      owner = record.GetObject()->GetValue("name")->GetStringValue().ToString();
      record.GetCallbackContext()->Exit();
    }
    return record.GetCallbackType() + " " + std::to_string(record.GetCallbackFlag()) + " " +
           record.GetCallbackFn()->GetFunctionName().ToString() + " " + owner + " " + frame;
  }

  // Every stored record, described and sorted.
  std::vector<std::string> Store() {
    std::vector<CallbackFnInfo> records;
    {
      ktfoundation::thread::KTMutex::Scope lock(callbackFnMapMutex);
      for (const auto& [id, record] : g_callbackFnMap) records.push_back(record);
    }
    std::vector<std::string> described;
    for (const CallbackFnInfo& record : records) described.push_back(Describe(record));
    std::sort(described.begin(), described.end());
    return described;
  }

  // The record stored under the id, described; "none" when there is none.
  std::string Under(const std::string& id) {
    CallbackFnInfo record;
    return CallbackStore::QueryCallbackInfo(id, record) ? Describe(record) : "none";
  }

  std::string ScaleFactorHandlerId() {
    return link_->GetServerProxy()->GetScaleFactorChangedHandlerId();
  }

  CefRefPtr<CefFrame> child_;
};

// What the multiset |after| has more of than |before|.
std::vector<std::string> Minus(std::vector<std::string> after,
                               const std::vector<std::string>& before) {
  for (const std::string& item : before) {
    auto found = std::find(after.begin(), after.end(), item);
    if (found != after.end()) after.erase(found);
  }
  return after;
}

const char kResult[] = "com.zemra.qorl.callback";
const char kScale[] = "com.zemra.qorl.scalefactorchanged";

TEST_F(BridgeRecordsTest, InvokeAsyncKeepsOneRecordPerRouteAndOneMenu) {
  const std::string r = kResult;
  const struct {
    const char* frame;
    std::string call;
    std::vector<std::string> added;
    std::vector<std::string> removed;
    // The record that menu choices reach afterwards.
    std::string menu;
  } steps[] = {
      // An ordinary call: run once, plain text, never a this-object; each call its own.
      {"child", "('getUser', 'p', f, owner)", {r + " 3 f - child"}, {}, "none"},
      {"child", "('getUser', 'p', f)", {r + " 3 f - child"}, {}, "none"},
      // A listener: kept, parsed, with its this-object; one record under both names.
      {"child", "('addEventListener', 'p', f, owner)", {r + " 0 f owner child"}, {}, "none"},
      {"child", "('bramaAddMessageListener', 'q', f, owner)", {}, {}, "none"},
      {"main", "('addEventListener', 'p', f, owner)", {r + " 0 f owner main"}, {}, "none"},
      {"child", "('addEventListener', 'p', f, 'owner')", {r + " 0 f - child"}, {}, "none"},
      {"child", "('removeEventListener', 'p', f)", {}, {r + " 0 f - child"}, "none"},
      {"child", "('bramaRemoveMessageListener', 'p', g, owner)", {}, {}, "none"},
      {"child",
       "('bramaRemoveMessageListener', 'p', f, owner)",
       {},
       {r + " 0 f owner child"},
       "none"},
      // A menu: kept, plain text, with its this-object; a new one takes the old one's place,
      // from whichever frame.
      {"child",
       "('setContextMenu', 'm', g, owner)",
       {r + " 2 g owner child"},
       {},
       r + " 2 g owner child"},
      {"child", "('setContextMenu', 'm', g, owner)", {}, {}, r + " 2 g owner child"},
      {"main",
       "('setContextMenuByJSON', 'm', g)",
       {r + " 2 g - main"},
       {r + " 2 g owner child"},
       r + " 2 g - main"},
      // Bad calls store nothing and leave the menu.
      {"main", "('setContextMenu', 'm')", {}, {}, r + " 2 g - main"},
      {"main", "('getUser', 'p', 'f')", {}, {}, r + " 2 g - main"},
      {"main", "('addEventListener', 1, f)", {}, {}, r + " 2 g - main"},
  };
  for (const auto& step : steps) {
    const std::vector<std::string> before = Store();
    const std::string menuBefore = CallbackUtility::GetContextMenuCallbackId();
    Eval(std::string(step.frame) == "main" ? main_ : child_,
         "__zemra_tav__.invokeAsync" + step.call);
    const std::vector<std::string> after = Store();
    EXPECT_EQ(Minus(after, before), step.added) << step.call;
    EXPECT_EQ(Minus(before, after), step.removed) << step.call;
    EXPECT_EQ(Under(CallbackUtility::GetContextMenuCallbackId()), step.menu) << step.call;
    // Every menu set, the same one again included, has a new record under a new id.
    const bool menuSet = step.call.find("'m', g") != std::string::npos;
    EXPECT_EQ(CallbackUtility::GetContextMenuCallbackId() != menuBefore, menuSet) << step.call;
  }
}

TEST_F(BridgeRecordsTest, TheScaleFactorHandlerIsReplacedUnderANewId) {
  const std::string s = kScale;
  Eval(child_, "__zemra_tav__.setScaleFactorChangedHandler(f)");
  EXPECT_EQ(Store(), std::vector<std::string>{s + " 0 f - child"});
  const std::string first = ScaleFactorHandlerId();
  EXPECT_EQ(Under(first), s + " 0 f - child");

  // The same function again, a this-object given or not: one record, a new id.
  Eval(child_, "__zemra_tav__.setScaleFactorChangedHandler(f, owner)");
  EXPECT_EQ(Store(), std::vector<std::string>{s + " 0 f - child"});
  const std::string second = ScaleFactorHandlerId();
  EXPECT_NE(second, first);
  EXPECT_EQ(Under(second), s + " 0 f - child");

  // The same function in another frame, or another function: a record more, and the newest id.
  Eval(main_, "__zemra_tav__.setScaleFactorChangedHandler(f)");
  Eval(main_, "__zemra_tav__.setScaleFactorChangedHandler(g)");
  EXPECT_EQ(Store(),
            (std::vector<std::string>{s + " 0 f - child", s + " 0 f - main", s + " 0 g - main"}));
  EXPECT_EQ(Under(ScaleFactorHandlerId()), s + " 0 g - main");

  // No function: nothing changes.
  const std::string newest = ScaleFactorHandlerId();
  Eval(main_,
       "__zemra_tav__.setScaleFactorChangedHandler(); "
       "__zemra_tav__.setScaleFactorChangedHandler('g')");
  EXPECT_EQ(Store().size(), 3u);
  EXPECT_EQ(ScaleFactorHandlerId(), newest);
}

}  // namespace
