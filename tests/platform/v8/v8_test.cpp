// The embedding this project relies on: a platform, an isolate, contexts, and a v8::Extension
// whose "native function" declarations reach C++.
#include <libplatform/libplatform.h>
#include <v8.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Starts V8 once for the whole program and shuts it down after the last test. The platform must be
// in place before V8 is initialised and must outlive its disposal, so it is a member.
class V8Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    platform_ = v8::platform::NewDefaultPlatform();
    v8::V8::InitializePlatform(platform_.get());
    v8::V8::Initialize();
  }
  void TearDown() override {
    v8::V8::Dispose();
    v8::V8::DisposePlatform();
  }

 private:
  std::unique_ptr<v8::Platform> platform_;
};

// Registered by a static initialiser, before the tests run. GoogleTest takes ownership of the
// environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new V8Environment);

int g_native_calls = 0;

// The script part keeps an existing sum object and adds Sum to it. V8 asks
// GetNativeFunctionTemplate for the C++ side of the name declared native there.
class SumExtension : public v8::Extension {
 public:
  SumExtension()
      : v8::Extension("tav-test-sum",
                      "var sum; if (!sum) sum = {};"
                      "(function() { native function Sum(); sum.Sum = Sum; })();") {}
  v8::Local<v8::FunctionTemplate> GetNativeFunctionTemplate(v8::Isolate* isolate,
                                                            v8::Local<v8::String> name) override {
    v8::String::Utf8Value text(isolate, name);
    EXPECT_STREQ(*text, "Sum");
    return v8::FunctionTemplate::New(isolate, [](const v8::FunctionCallbackInfo<v8::Value>& info) {
      ++g_native_calls;
      double total = 0;
      for (int i = 0; i < info.Length(); ++i) {
        // An argument whose conversion to a number throws counts as 0 in the total.
        total += info[i]->NumberValue(info.GetIsolate()->GetCurrentContext()).FromMaybe(0);
      }
      info.GetReturnValue().Set(total);
    });
  }
};

class IsolateTest : public ::testing::Test {
 protected:
  IsolateTest() {
    create_params_.array_buffer_allocator = v8::ArrayBuffer::Allocator::NewDefaultAllocator();
    isolate_ = v8::Isolate::New(create_params_);
  }
  ~IsolateTest() override {
    // The isolate uses the allocator but does not own it when given as a raw pointer, so it is
    // deleted here, and only after the isolate is gone.
    isolate_->Dispose();
    delete create_params_.array_buffer_allocator;
  }

  // Callers must already have entered the isolate and opened a handle scope. ToLocalChecked ends
  // the process on a syntax error or an uncaught exception, so this suits only scripts that
  // succeed.
  std::string Run(v8::Local<v8::Context> context, const char* code) {
    v8::Context::Scope scope(context);
    v8::Local<v8::String> source = v8::String::NewFromUtf8(isolate_, code).ToLocalChecked();
    v8::Local<v8::Value> result =
        v8::Script::Compile(context, source).ToLocalChecked()->Run(context).ToLocalChecked();
    v8::String::Utf8Value text(isolate_, result);
    return *text;
  }

  v8::Isolate::CreateParams create_params_;
  v8::Isolate* isolate_;
};

TEST_F(IsolateTest, ContextRunsAScript) {
  v8::Isolate::Scope isolate_scope(isolate_);
  v8::HandleScope handles(isolate_);
  v8::Local<v8::Context> context = v8::Context::New(isolate_);
  EXPECT_EQ(Run(context, "[1, 2, 3].map(x => x * 2).join(',')"), "2,4,6");
}

TEST_F(IsolateTest, ExtensionNativeFunctionIsCalled) {
  // Extensions are registered for the process, not per isolate, so the static flag keeps a
  // repeated run of this test from registering the name twice.
  static bool registered = false;
  if (!registered) {
    v8::RegisterExtension(std::make_unique<SumExtension>());
    registered = true;
  }
  v8::Isolate::Scope isolate_scope(isolate_);
  v8::HandleScope handles(isolate_);
  const char* names[] = {"tav-test-sum"};
  v8::ExtensionConfiguration config(1, names);
  v8::Local<v8::Context> context = v8::Context::New(isolate_, &config);
  g_native_calls = 0;
  // 1 + 2 + 39.5 = 42.5, and the counter shows that the sum came from the C++ callback.
  EXPECT_EQ(Run(context, "sum.Sum(1, 2, 39.5)"), "42.5");
  EXPECT_EQ(g_native_calls, 1);
  // Contexts without the extension do not see it.
  v8::Local<v8::Context> plain = v8::Context::New(isolate_);
  EXPECT_EQ(Run(plain, "typeof sum"), "undefined");
}

}  // namespace
