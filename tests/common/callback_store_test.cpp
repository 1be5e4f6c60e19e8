// The callback store: record equality, adding, finding and removing, in script contexts of a
// render process inside the test process.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/src/utils/callback_util.h"
#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::CallbackStore;
using qorl::tavhtmlengine::CallbackUtility;
using tav::cef::InProcessRenderer;
using tav::cef::test::TestApp;

// With neither flag bit set, Add answers an equal record with the id it already holds. With
// kOncePlainText it stores a second one.
constexpr int kKept = 0;
constexpr int kOncePlainText = CallbackFnInfo::kExecuteOnce | CallbackFnInfo::kPlainText;

// The tests share two script contexts: c1_ of the parent frame and c2_ of its child. f_, g_, o_
// and o2_ all live in c1_, so a case that needs a foreign function or context takes it from c2_.
// The store itself is one process-wide map, not part of the fixture, so what a test leaves in it
// would be seen by the next one.
class CallbackStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<InProcessRenderer>(app_);
    main_ = renderer_->CreateFrame("main");
    child_ = renderer_->CreateFrame("child", main_);
    c1_ = main_->GetV8Context();
    c2_ = child_->GetV8Context();
    f_ = Value(c1_, "(function f() {})");
    g_ = Value(c1_, "(function g() {})");
    o_ = Value(c1_, "({})");
    o2_ = Value(c1_, "({})");
  }

  void TearDown() override {
    // The map outlives the fixture, so the records bound to either context are dropped here, while
    // both contexts are still held.
    for (const auto& context : {c1_, c2_}) CallbackStore::RemoveByContext(context);
  }

  CefRefPtr<CefV8Value> Value(CefRefPtr<CefV8Context> context, const std::string& code) {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    // ASSERT_TRUE works only in functions that return void, so a script that fails is recorded
    // here and the test goes on with whatever Eval left in value.
    EXPECT_TRUE(context->Eval(code, "", 1, value, exception)) << code;
    return value;
  }

  size_t Stored(CefRefPtr<CefV8Context> context) {
    size_t count = 0;
    for (const auto& [id, info] : qorl::tavhtmlengine::g_callbackFnMap) {
      // A record may be stored without a context. The null test keeps such a record from being
      // dereferenced, and it counts for no context.
      count += info.GetCallbackContext() && info.GetCallbackContext()->IsSame(context) ? 1 : 0;
    }
    return count;
  }

  // Members are destroyed in reverse order, so the script values, contexts and frames are let go
  // before the renderer that made them, and the renderer before the app it was given.
  CefRefPtr<TestApp> app_ = new TestApp();
  std::unique_ptr<InProcessRenderer> renderer_;
  CefRefPtr<CefFrame> main_, child_;
  CefRefPtr<CefV8Context> c1_, c2_;
  CefRefPtr<CefV8Value> f_, g_, o_, o2_;
};

// Missing parts are not treated alike. Two records that both lack a this object can match, while
// two that lack the function or the context do not, even when the rest is equal. Each row compares
// in one direction only, so the case with this on one side has a mirrored row.
TEST_F(CallbackStoreTest, RecordsAreTheSameOnlyWhenAllFiveMatch) {
  const CallbackFnInfo base("ev", f_, nullptr, c1_, kKept);
  const CallbackFnInfo withThis("ev", f_, o_, c1_, kKept);
  // Braced initialisers run from left to right, so in the second row the script that sets this.h
  // has run before the one that reads h.
  const struct {
    const char* what;
    CallbackFnInfo a, b;
    bool same;
  } cases[] = {
      {"identical", base, base, true},
      {"the same function read again",
       CallbackFnInfo("ev", Value(c1_, "this.h = function () {}; h"), nullptr, c1_, kKept),
       CallbackFnInfo("ev", Value(c1_, "h"), nullptr, c1_, kKept), true},
      {"another type", base, CallbackFnInfo("Ev", f_, nullptr, c1_, kKept), false},
      {"this on one side", base, withThis, false},
      {"this on the other side", withThis, base, false},
      {"the same this", withThis, CallbackFnInfo("ev", f_, o_, c1_, kKept), true},
      {"another this", withThis, CallbackFnInfo("ev", f_, o2_, c1_, kKept), false},
      {"another function", base, CallbackFnInfo("ev", g_, nullptr, c1_, kKept), false},
      {"no function", CallbackFnInfo("ev", nullptr, nullptr, c1_, kKept),
       CallbackFnInfo("ev", nullptr, nullptr, c1_, kKept), false},
      {"a function that is no function", CallbackFnInfo("ev", o_, nullptr, c1_, kKept),
       CallbackFnInfo("ev", o_, nullptr, c1_, kKept), true},
      {"no context", CallbackFnInfo("ev", f_, nullptr, nullptr, kKept),
       CallbackFnInfo("ev", f_, nullptr, nullptr, kKept), false},
      {"no context on the other side", base, CallbackFnInfo("ev", f_, nullptr, nullptr, kKept),
       false},
      {"another context", base, CallbackFnInfo("ev", f_, nullptr, c2_, kKept), false},
      {"the same context through another object", base,
       CallbackFnInfo("ev", f_, nullptr, child_->GetParent()->GetV8Context(), kKept), true},
      {"another flag", base, CallbackFnInfo("ev", f_, nullptr, c1_, kOncePlainText), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a.IsSame(c.b), c.same) << c.what;
}

TEST_F(CallbackStoreTest, AFunctionOfAReleasedContextIsTheSameAsNothing) {
  // The function comes from c2_ but the record is bound to c1_, so releasing the child frame
  // touches the function and leaves the record's own context alive.
  CefRefPtr<CefV8Value> childFunction = Value(c2_, "(function () {})");
  const CallbackFnInfo record("ev", childFunction, nullptr, c1_, kKept);
  // The record equals itself before the release, so the opposite answer below is due to the
  // release.
  EXPECT_TRUE(record.IsSame(record));
  ASSERT_TRUE(renderer_->ReleaseContext(child_));
  EXPECT_FALSE(record.IsSame(record));
}

TEST_F(CallbackStoreTest, AddMergesEqualKeptRecordsOnly) {
  const std::string listener = CallbackStore::Add(CallbackFnInfo("ev", f_, nullptr, c1_, kKept));
  EXPECT_EQ(CallbackStore::Add(CallbackFnInfo("ev", f_, nullptr, c1_, kKept)), listener);
  const std::string withThis = CallbackStore::Add(CallbackFnInfo("ev", f_, o_, c1_, kKept));
  EXPECT_NE(withThis, listener);
  EXPECT_EQ(Stored(c1_), 2u);

  // Equal execute-once records are not merged: each pending call keeps an id of its own, so one
  // can be removed without losing the other.
  const std::string once1 =
      CallbackStore::Add(CallbackFnInfo("cb", f_, nullptr, c1_, kOncePlainText));
  const std::string once2 =
      CallbackStore::Add(CallbackFnInfo("cb", f_, nullptr, c1_, kOncePlainText));
  EXPECT_NE(once1, once2);
  // Records that match nothing are always stored anew.
  const std::string bare1 = CallbackStore::Add(CallbackFnInfo("ev", nullptr, nullptr, c1_, kKept));
  const std::string bare2 = CallbackStore::Add(CallbackFnInfo("ev", nullptr, nullptr, c1_, kKept));
  EXPECT_NE(bare1, bare2);
  // Seven Add calls leave six records: listener (added twice), withThis, two once-only ones and
  // two without a function.
  EXPECT_EQ(Stored(c1_), 6u);

  std::string found;
  EXPECT_TRUE(CallbackStore::QueryCallbackId(CallbackFnInfo("ev", f_, o_, c1_, kKept), found));
  EXPECT_EQ(found, withThis);
  // The first equal record in id order.
  EXPECT_TRUE(CallbackStore::QueryCallbackId(CallbackFnInfo("cb", f_, nullptr, c1_, kOncePlainText),
                                             found));
  // Ids are random, so either of the two calls may have received the smaller one.
  EXPECT_EQ(found, std::min(once1, once2));
  // The preset text shows that a search without a match leaves the caller's string alone.
  found = "untouched";
  EXPECT_FALSE(
      CallbackStore::QueryCallbackId(CallbackFnInfo("ev", g_, nullptr, c1_, kKept), found));
  EXPECT_EQ(found, "untouched");
}

// 8-4-4-4-12 lowercase hexadecimal digits, version 4, variant 10xx.
bool IsVersionFourUUID(const std::string& id) {
  // The length is checked first, so that the fixed positions read below exist for short input too.
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    // Groups of 8, 4, 4 and 4 digits put the dashes at 8, 13, 18 and 23.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    // This refuses both a missing dash and a dash in a digit's place.
    if (dash != (c == '-')) return false;
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  // Position 14 opens the third group and holds the version. Position 19 opens the fourth, where
  // top bits 10 allow 1000 to 1011, that is 8, 9, a or b.
  return id[14] == '4' && std::string("89ab").find(id[19]) != std::string::npos;
}

TEST_F(CallbackStoreTest, IdsAreRandomVersionFourUUIDs) {
  // The checker is tried first on ids it must refuse: empty, version 1, upper case, variant digit
  // c (1100), and no dashes.
  for (const char* wrong :
       {"", "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "1B4E28BA-2FA1-41D2-883F-0016D3CCA427",
        "1b4e28ba-2fa1-41d2-c83f-0016d3cca427", "1b4e28ba2fa141d2883f0016d3cca427"}) {
    EXPECT_FALSE(IsVersionFourUUID(wrong)) << wrong;
  }
  // A set drops duplicates, so a size of 1000 means that no id came twice.
  std::set<std::string> ids;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = CallbackStore::GenerateId();
    ASSERT_TRUE(IsVersionFourUUID(id)) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 1000u);
}

TEST_F(CallbackStoreTest, QueryCopiesTheRecordAndRemoveByIdDropsIt) {
  // Flag 2 leaves the execute-once bit clear and flag 1, used further down, sets it, as the two
  // ExecuteOnce checks show.
  const std::string id = CallbackStore::Add(CallbackFnInfo("ev", f_, o_, c1_, 2));
  CallbackFnInfo out;
  ASSERT_TRUE(CallbackStore::QueryCallbackInfo(id, out));
  EXPECT_EQ(out.GetCallbackType(), "ev");
  EXPECT_TRUE(out.GetCallbackFn()->IsSame(f_));
  EXPECT_TRUE(out.GetObject()->IsSame(o_));
  EXPECT_TRUE(out.GetCallbackContext()->IsSame(c1_));
  EXPECT_EQ(out.GetCallbackFlag(), 2);
  EXPECT_FALSE(out.ExecuteOnce());

  CallbackStore::RemoveById(id);
  // Removing an id again, or one that was never stored, does nothing.
  CallbackStore::RemoveById(id);
  CallbackStore::RemoveById("not-an-id");
  const CallbackFnInfo before("kept", g_, nullptr, c2_, 1);
  // The output holds another record before the query, so a failed query can be seen to leave it
  // unchanged.
  out = before;
  EXPECT_FALSE(CallbackStore::QueryCallbackInfo(id, out));
  EXPECT_TRUE(out.IsSame(before));
  EXPECT_TRUE(out.ExecuteOnce());
}

TEST_F(CallbackStoreTest, ContextsAnswerTheirTypesWithTheSmallestIdAndAreRemovedAlone) {
  std::map<std::string, std::string> out;
  CallbackStore::GetCallbackIdAndTypeByContext(c1_, out);
  EXPECT_TRUE(out.empty());

  std::vector<std::string> listeners;
  // The three sources are alike, but each evaluation makes a new function object, so Add stores
  // three records of one type.
  for (const char* code : {"(function () {})", "(function () {})", "(function () {})"}) {
    listeners.push_back(
        CallbackStore::Add(CallbackFnInfo("ev", Value(c1_, code), nullptr, c1_, kKept)));
  }
  const std::string pending = CallbackStore::Add(
      CallbackFnInfo("com.zemra.qorl.callback", f_, nullptr, c1_, kOncePlainText));
  const std::string other = CallbackStore::Add(CallbackFnInfo("ev", g_, nullptr, c2_, kKept));
  const std::string unbound = CallbackStore::Add(CallbackFnInfo("ev", g_, nullptr, nullptr, kKept));

  // An entry that is already in the map must survive: the call adds to the map and does not clear
  // it.
  out["kept"] = "as it was";
  CallbackStore::GetCallbackIdAndTypeByContext(c1_, out);
  // Four records in c1_ give two entries, because the result is keyed by type: the three "ev"
  // records are answered by the smallest of their ids. The records of c2_ and of no context do not
  // appear.
  EXPECT_EQ(out, (std::map<std::string, std::string>{
                     {"com.zemra.qorl.callback", pending},
                     {"ev", *std::min_element(listeners.begin(), listeners.end())},
                     {"kept", "as it was"}}));

  CallbackStore::RemoveByContext(c1_);
  CallbackFnInfo info;
  for (const std::string& id : listeners) EXPECT_FALSE(CallbackStore::QueryCallbackInfo(id, info));
  EXPECT_FALSE(CallbackStore::QueryCallbackInfo(pending, info));
  EXPECT_TRUE(CallbackStore::QueryCallbackInfo(other, info));
  EXPECT_TRUE(CallbackStore::QueryCallbackInfo(unbound, info));
  // This record has no context, so TearDown cannot reach it and it would stay in the map for later
  // tests.
  CallbackStore::RemoveById(unbound);
}

// The id is static state of the process, and a later id replaces the earlier one. No renderer is
// needed, hence no fixture.
TEST(CallbackUtilityTest, KeepsTheContextMenuCallbackId) {
  CallbackUtility::SetContextMenuCallbackId("menu-id");
  EXPECT_EQ(CallbackUtility::GetContextMenuCallbackId(), "menu-id");
  CallbackUtility::SetContextMenuCallbackId("");
  EXPECT_EQ(CallbackUtility::GetContextMenuCallbackId(), "");
}

}  // namespace
