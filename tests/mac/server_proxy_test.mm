// The server proxy against a real host process: what each operation sends, how it reads the
// answers, and what it leaves and logs when there is no host or the host raises.
#import <Foundation/Foundation.h>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cocoa/ObjCExceptionGuard.h"
#include "fixtures/test_host/TestHost.h"
#include "fixtures/test_host/host_root_proxy.h"
#include "mac/src/IPCManager.h"
#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"

namespace {

using namespace std::chrono_literals;
using qorl::tavhtmlengine::IIPCManager;
using qorl::tavhtmlengine::IServerProxy;
using qorl::tavhtmlengine::LogInfo;
using tav::cocoa::CatchNSException;
using tav::testing::HostRootProxy;
using tav::testing::Record;
using tav::testing::TestHost;

constexpr auto kWait = 10s;

// Any object stands in for a pasteboard: the proxy passes it on untouched.
NSPasteboard* Pasteboard() { return (NSPasteboard*)@"pasteboard"; }

std::unique_ptr<IIPCManager> Link(const std::string& serverId) {
  return std::unique_ptr<IIPCManager>(IIPCManager::Create(serverId.c_str(), "client"));
}

[[maybe_unused]] std::string NobodyName() { return "tav-nobody-" + std::to_string(getpid()); }

struct Sent {
  const char* operation;
  std::function<void(IServerProxy&)> call;
  const char* selector;  // nullptr: nothing goes to the host
  const char* args;      // as the host received them, in JSON
};

std::vector<Sent> EveryOperation() {
  std::string out;
  bool flag = false;
  long status = 0;
  return {
      {"Init", [](IServerProxy& p) { p.Init(); }, nullptr, ""},
      {"ClientInitialized", [](IServerProxy& p) { p.ClientInitialized(); },
       "clientBrowserInitialized", "[]"},
      {"Heartbeat", [](IServerProxy& p) { p.Heartbeat(); }, "heartbeat", "[]"},
      {"SetExtensionWindowType",
       [](IServerProxy& p) { p.SetExtensionWindowType(static_cast<TandemWindowType>(1)); }, nullptr,
       ""},
      {"GetExtensionWindowType", [](IServerProxy& p) { p.GetExtensionWindowType(); }, nullptr, ""},
      {"SetLogInfo",
       [](IServerProxy& p) {
         p.SetLogInfo(LogInfo{"a", "b", "c", 1});
       },
       nullptr, ""},
      {"GetLogInfo", [](IServerProxy& p) { p.GetLogInfo(); }, nullptr, ""},
      {"Render", [](IServerProxy& p) { p.Render(1, 4294967295u, CGRectMake(1.5, 2.5, 3.5, 4.5)); },
       "render:popupSurfaceId:popupRect:", "[1,4294967295,[1.5,2.5,3.5,4.5]]"},
      {"GetExtensionDimensions", [](IServerProxy& p) { p.GetExtensionDimensions(); },
       "getExtensionDimensions", "[]"},
      {"GetExtensionMainPath", [](IServerProxy& p) { p.GetExtensionMainPath(); },
       "getExtensionMainPath", "[]"},
      {"ClientEndpointIsAvailable", [](IServerProxy& p) { p.ClientEndpointIsAvailable(); },
       "clientEndpointIsAvailable", "[]"},
      {"SetScaleFactorChangedHandlerId",
       [](IServerProxy& p) { p.SetScaleFactorChangedHandlerId("cb"); }, nullptr, ""},
      {"GetScaleFactorChangedHandlerId",
       [](IServerProxy& p) { p.GetScaleFactorChangedHandlerId(); }, nullptr, ""},
      {"OnCursorChange",
       [](IServerProxy& p) {
         p.OnCursorChange([NSData dataWithBytes:"\x01\xfe" length:2], CGPointMake(3.5, 4.5),
                          CGSizeMake(16.5, 17.5));
       },
       "onCursorChange:hotSpot:size:", "[{\"data\":\"01fe\"},[3.5,4.5],[16.5,17.5]]"},
      {"OnFocusedNodeChange",
       [](IServerProxy& p) {
         NSMutableDictionary* attributes = [NSMutableDictionary dictionary];
         [attributes setObject:@"text" forKey:@"type"];
         p.OnFocusedNodeChange(@"INPUT", attributes);
       },
       "onFocusedNodeChange:attributesMap:", "[\"INPUT\",{\"type\":\"text\"}]"},
      {"OnContextMenu", [](IServerProxy& p) { p.OnContextMenu(); }, "onContextMenu", "[]"},
      {"PropagateDragEvent",
       [](IServerProxy& p) { p.PropagateDragEvent(CGPointMake(5.5, 6.5), Pasteboard()); },
       "propagateDragEvent:pasteboard:", "[[5.5,6.5],\"pasteboard\"]"},
      {"GetPasteboard", [](IServerProxy& p) { p.GetPasteboard(); }, "getPasteboard", "[]"},
      {"AddTypes",
       [](IServerProxy& p) {
         p.AddTypes(Pasteboard(), [NSArray arrayWithObjects:@"t1", @"t2", nil]);
       },
       "addTypes:pasteboard:", "[[\"t1\",\"t2\"],\"pasteboard\"]"},
      // Terminate has a test of its own: it ends the link's use of the host.
      {"ContextMenuDismissed", [](IServerProxy& p) { p.ContextMenuDismissed(); },
       "contextMenuDismissed", "[]"},
      {"SetExtensionRootPath", [](IServerProxy& p) { p.SetExtensionRootPath("/r"); }, nullptr, ""},
      {"GetExtensionRootPath", [out](IServerProxy& p) mutable { p.GetExtensionRootPath(out); },
       nullptr, ""},
      {"EvalScript", [](IServerProxy& p) { p.EvalScript("1+1", "cb"); },
       "evalScript:internalID:", "[\"1+1\",\"cb\"]"},
      {"AddEventListener",
       [flag](IServerProxy& p) mutable { p.AddEventListener("ev", "cb", &flag); },
       "addEventListener:eventListener:", "[\"ev\",\"cb\"]"},
      {"RemoveEventListener",
       [flag](IServerProxy& p) mutable { p.RemoveEventListener("ev", "cb", &flag); },
       "removeEventListener:eventListener:", "[\"ev\",\"cb\"]"},
      {"DispatchEvent",
       [flag](IServerProxy& p) mutable {
         p.DispatchEvent({"a", "b", "c"}, &flag);
       },
       "dispatchEvent:", "[[\"a\",\"b\",\"c\"]]"},
      {"DispatchEvent (none)", [flag](IServerProxy& p) mutable { p.DispatchEvent({}, &flag); },
       "dispatchEvent:", "[[]]"},
      {"GetHostEnvironment", [out](IServerProxy& p) mutable { p.GetHostEnvironment(out); },
       "getHostEnvironment", "[]"},
      {"RequestOpenExtension",
       [status](IServerProxy& p) mutable { p.RequestOpenExtension("ext", "{}", &status); },
       "requestOpenExtension:withParams:", "[\"ext\",\"{}\"]"},
      {"GetExtensions", [out](IServerProxy& p) mutable { p.GetExtensions("filter", out); },
       "getExtensions:", "[\"filter\"]"},
      {"GetHostCapabilities", [out](IServerProxy& p) mutable { p.GetHostCapabilities(out); },
       "getHostCapabilities", "[]"},
      {"GetSystemPath", [out](IServerProxy& p) mutable { p.GetSystemPath("kind", out); },
       "getSystemPath:", "[\"kind\"]"},
      {"GetNetworkPreferences", [out](IServerProxy& p) mutable { p.GetNetworkPreferences(out); },
       "getNetworkPreferences", "[]"},
      {"InitResourceBundle", [out](IServerProxy& p) mutable { p.InitResourceBundle(out); },
       "initResourceBundle", "[]"},
      {"DumpInstallationInfo", [out](IServerProxy& p) mutable { p.DumpInstallationInfo(out); },
       "dumpInstallationInfo", "[]"},
      {"YroConnect", [out](IServerProxy& p) mutable { p.YroConnect(out); }, "yroConnect", "[]"},
      {"YroDisconnect", [status](IServerProxy& p) mutable { p.YroDisconnect("a", &status); },
       "yroDisconnect:", "[\"a\"]"},
      {"YroFetchAccounts",
       [out](IServerProxy& p) mutable { p.YroFetchAccounts("a", "client", out); },
       "yroFetchAccounts:clientId:", "[\"a\",\"client\"]"},
      {"YroFetchAccessToken",
       [status](IServerProxy& p) mutable {
         p.YroFetchAccessToken("a", "client", "secret", "user", "service", "scope", &status);
       },
       "yroFetchAccessToken:clientId:clientSecret:userAccountGuid:serviceAccountGuid:scope:",
       "[\"a\",\"client\",\"secret\",\"user\",\"service\",\"scope\"]"},
      {"YroSetProxyCredentials",
       [status](IServerProxy& p) mutable { p.YroSetProxyCredentials("a", "pw", &status); },
       "yroSetProxyCredentials:proxyPassword:", "[\"a\",\"pw\"]"},
      {"ShowDLM",
       [status](IServerProxy& p) mutable {
         p.ShowDLM("a", "secret", "https://r", "user", "service", "scope", &status);
       },
       "showDLM:clientSecret:redirectUrl:userAccountGuid:serviceAccountGuid:scope:",
       "[\"a\",\"secret\",\"https://r\",\"user\",\"service\",\"scope\"]"},
      {"CloseExtension", [](IServerProxy& p) { p.CloseExtension(); }, "closeExtension", "[]"},
      {"GetCurrentYroUserId", [out](IServerProxy& p) mutable { p.GetCurrentYroUserId(out); },
       "getCurrentYroUserId", "[]"},
      {"SetExtensionId", [](IServerProxy& p) { p.SetExtensionId("ext"); }, nullptr, ""},
      {"GetExtensionId", [out](IServerProxy& p) mutable { p.GetExtensionId(out); }, nullptr, ""},
      {"SetCommandLine", [](IServerProxy& p) { p.SetCommandLine("--x"); }, nullptr, ""},
      {"GetCommandLine", [out](IServerProxy& p) mutable { p.GetCommandLine(out); }, nullptr, ""},
      {"GetScaleFactor", [](IServerProxy& p) { p.GetScaleFactor(); }, "getScaleFactor", "[]"},
      {"InvokeSync", [out](IServerProxy& p) mutable { p.InvokeSync("fn", "{}", out); },
       "invokeSync:withParams:", "[\"fn\",\"{}\"]"},
      {"InvokeOneWay", [](IServerProxy& p) { p.InvokeOneWay("fn", "{}"); },
       "invokeOneWay:withParams:", "[\"fn\",\"{}\"]"},
      {"InvokeAsync", [out](IServerProxy& p) mutable { p.InvokeAsync("fn", "{}", "cb", out); },
       "invokeAsync:withParams:callbackId:", "[\"fn\",\"{}\",\"cb\"]"},
      {"SetHostApplicationId", [](IServerProxy& p) { p.SetHostApplicationId("app"); }, nullptr, ""},
      {"GetHostApplicationId", [out](IServerProxy& p) mutable { p.GetHostApplicationId(out); },
       nullptr, ""},
      {"ResizeContent", [](IServerProxy& p) { p.ResizeContent(800, 600); },
       "resizeContent:height:", "[800,600]"},
  };
}

// Every operation that has a result, with out-values preset (texts "preset", bools true,
// statuses -1), and the void host requests between them, in slot order; one line per result.
std::string Outcomes(IServerProxy& p) {
  std::ostringstream o;
  auto text = [&](const char* name, const std::function<void(std::string&)>& call) {
    std::string out = "preset";
    call(out);
    o << name << "=" << out << "\n";
  };
  auto flag = [&](const char* name, const std::function<void(bool*)>& call) {
    bool out = true;
    call(&out);
    o << name << "=" << out << "\n";
  };
  auto status = [&](const char* name, const std::function<void(long*)>& call) {
    long out = -1;
    call(&out);
    o << name << "=" << out << "\n";
  };
  p.ClientInitialized();
  p.Render(1, 2, CGRectMake(0, 0, 1, 1));
  std::pair<size_t, size_t> dimensions = p.GetExtensionDimensions();
  o << "GetExtensionDimensions=" << dimensions.first << "," << dimensions.second << "\n";
  o << "GetExtensionMainPath=" << p.GetExtensionMainPath() << "\n";
  p.ClientEndpointIsAvailable();
  p.OnCursorChange([NSData data], CGPointMake(0, 0), CGSizeMake(1, 1));
  p.OnFocusedNodeChange(@"DIV", [NSMutableDictionary dictionary]);
  p.OnContextMenu();
  o << "PropagateDragEvent=" << p.PropagateDragEvent(CGPointMake(0, 0), Pasteboard()) << "\n";
  NSPasteboard* pasteboard = p.GetPasteboard();
  o << "GetPasteboard=" << (pasteboard == nil ? "nil" : [[(id)pasteboard description] UTF8String])
    << "\n";
  o << "AddTypes=" << p.AddTypes(Pasteboard(), [NSArray array]) << "\n";
  p.ContextMenuDismissed();
  p.EvalScript("1", "cb");
  flag("AddEventListener", [&](bool* r) { p.AddEventListener("e", "cb", r); });
  flag("RemoveEventListener", [&](bool* r) { p.RemoveEventListener("e", "cb", r); });
  flag("DispatchEvent", [&](bool* r) { p.DispatchEvent({"e"}, r); });
  text("GetHostEnvironment", [&](std::string& r) { p.GetHostEnvironment(r); });
  status("RequestOpenExtension", [&](long* r) { p.RequestOpenExtension("x", "{}", r); });
  text("GetExtensions", [&](std::string& r) { p.GetExtensions("", r); });
  text("GetHostCapabilities", [&](std::string& r) { p.GetHostCapabilities(r); });
  text("GetSystemPath", [&](std::string& r) { p.GetSystemPath("home", r); });
  text("GetNetworkPreferences", [&](std::string& r) { p.GetNetworkPreferences(r); });
  text("InitResourceBundle", [&](std::string& r) { p.InitResourceBundle(r); });
  text("DumpInstallationInfo", [&](std::string& r) { p.DumpInstallationInfo(r); });
  text("YroConnect", [&](std::string& r) { p.YroConnect(r); });
  status("YroDisconnect", [&](long* r) { p.YroDisconnect("a", r); });
  text("YroFetchAccounts", [&](std::string& r) { p.YroFetchAccounts("a", "c", r); });
  status("YroFetchAccessToken",
         [&](long* r) { p.YroFetchAccessToken("a", "b", "c", "d", "e", "f", r); });
  status("YroSetProxyCredentials", [&](long* r) { p.YroSetProxyCredentials("a", "b", r); });
  status("ShowDLM", [&](long* r) { p.ShowDLM("a", "b", "c", "d", "e", "f", r); });
  p.CloseExtension();
  text("GetCurrentYroUserId", [&](std::string& r) { p.GetCurrentYroUserId(r); });
  o << "GetScaleFactor=" << p.GetScaleFactor() << "\n";
  text("InvokeSync", [&](std::string& r) { p.InvokeSync("fn", "{}", r); });
  p.InvokeOneWay("fn", "{}");
  text("InvokeAsync", [&](std::string& r) { p.InvokeAsync("fn", "{}", "cb", r); });
  p.ResizeContent(1, 1);
  return o.str();
}

// What Outcomes gives when nothing came from the host: every preset.
const char* const kPresets = "GetExtensionDimensions=0,0\n"
                             "GetExtensionMainPath=\n"
                             "PropagateDragEvent=0\n"
                             "GetPasteboard=nil\n"
                             "AddTypes=0\n"
                             "AddEventListener=1\n"
                             "RemoveEventListener=1\n"
                             "DispatchEvent=1\n"
                             "GetHostEnvironment=preset\n"
                             "RequestOpenExtension=-1\n"
                             "GetExtensions=preset\n"
                             "GetHostCapabilities=preset\n"
                             "GetSystemPath=preset\n"
                             "GetNetworkPreferences=preset\n"
                             "InitResourceBundle=preset\n"
                             "DumpInstallationInfo=preset\n"
                             "YroConnect=preset\n"
                             "YroDisconnect=-1\n"
                             "YroFetchAccounts=preset\n"
                             "YroFetchAccessToken=-1\n"
                             "YroSetProxyCredentials=-1\n"
                             "ShowDLM=-1\n"
                             "GetCurrentYroUserId=preset\n"
                             "GetScaleFactor=-1\n"
                             "InvokeSync=preset\n"
                             "InvokeAsync=preset\n";

// Outcomes with the given results changed.
std::string With(std::string outcomes, const std::map<std::string, std::string>& changes) {
  for (const auto& [name, value] : changes) {
    size_t line = outcomes.find(name + "=");
    if (line == std::string::npos || (line > 0 && outcomes[line - 1] != '\n')) {
      ADD_FAILURE() << "no result " << name;
      continue;
    }
    size_t start = line + name.size() + 1;
    outcomes.replace(start, outcomes.find('\n', start) - start, value);
  }
  return outcomes;
}

// The selectors of the two-way requests of Outcomes, in order, with the name that their failure
// line carries.
const std::vector<std::pair<std::string, std::string>> kTwoWayRequests = {
    {"render:popupSurfaceId:popupRect:", "Render"},
    {"getExtensionDimensions", "GetExtensionDimensions"},
    {"getExtensionMainPath", "GetExtensionMainPath"},
    {"clientEndpointIsAvailable", "ClientEndpointIsAvailable"},
    {"onCursorChange:hotSpot:size:", "OnCursorChange"},
    {"onFocusedNodeChange:attributesMap:", "OnFocusedNodeChange"},
    {"onContextMenu", "OnContextMenu"},
    {"propagateDragEvent:pasteboard:", "PropagateDragEvent"},
    {"getPasteboard", "GetPasteboard"},
    {"addTypes:pasteboard:", "AddTypes"},
    {"contextMenuDismissed", "ContextMenuDismissed"},
    {"evalScript:internalID:", "EvalScript"},
    {"addEventListener:eventListener:", "AddEventListener"},
    {"removeEventListener:eventListener:", "RemoveEventListener"},
    {"dispatchEvent:", "DispatchEvent"},
    {"getHostEnvironment", "GetHostEnvironment"},
    {"requestOpenExtension:withParams:", "RequestOpenExtension"},
    {"getExtensions:", "GetExtensions"},
    {"getHostCapabilities", "GetHostCapabilities"},
    {"getSystemPath:", "GetSystemPath"},
    {"getNetworkPreferences", "GetNetworkPreferences"},
    {"initResourceBundle", "InitResourceBundle"},
    {"dumpInstallationInfo", "DumpInstallationInfo"},
    {"yroConnect", "YroConnect"},
    {"yroDisconnect:", "YroDisconnect"},
    {"yroFetchAccounts:clientId:", "YroFetchAccounts"},
    {"yroFetchAccessToken:clientId:clientSecret:userAccountGuid:serviceAccountGuid:scope:",
     "YroFetchAccessToken"},
    {"yroSetProxyCredentials:proxyPassword:", "YroSetProxyCredentials"},
    {"showDLM:clientSecret:redirectUrl:userAccountGuid:serviceAccountGuid:scope:", "ShowDLM"},
    {"closeExtension", "CloseExtension"},
    {"getCurrentYroUserId", "GetCurrentYroUserId"},
    {"getScaleFactor", "GetScaleFactor"},
    {"invokeSync:withParams:", "InvokeSync fn"},
    {"invokeAsync:withParams:callbackId:", "InvokeAsync fn"},
    {"resizeContent:height:", "ResizeContent"},
};

struct ChildRun {
  int status = -1;
  std::string out;  // what the body answered
  std::string err;  // standard error, where the log writes
};

std::string ReadAll(FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// Runs body in a forked child whose standard error goes to a file: the log is process-wide.
ChildRun InChild(const std::function<std::string()>& body) {
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fileno(err), STDERR_FILENO);
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    std::string result = body();
    [pool release];
    if (write(fileno(out), result.data(), result.size()) != static_cast<ssize_t>(result.size())) {
      _exit(4);
    }
    _exit(0);
  }
  ChildRun run;
  waitpid(pid, &run.status, 0);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

// Whether text begins with the log's time stamp, "YYYY-MM-DD hh:mm:ss:mmm".
bool HasTimeStamp(const std::string& line) {
  static const char kShape[] = "0000-00-00 00:00:00:000";
  if (line.size() < sizeof kShape - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kShape; ++i) {
    bool digit = line[i] >= '0' && line[i] <= '9';
    if (kShape[i] == '0' ? !digit : line[i] != kShape[i]) return false;
  }
  return true;
}

// The log's lines at ERROR, without their time stamps.
std::vector<std::string> ErrorLines(const std::string& log) {
  static const std::string kLevel = " : ERROR ";
  std::vector<std::string> lines;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (HasTimeStamp(line) && line.compare(23, kLevel.size(), kLevel) == 0) {
      lines.push_back(line.substr(23 + kLevel.size()));
    }
  }
  return lines;
}

class ServerProxyTest : public ::testing::Test {
 protected:
  void SetUp() override { pool_ = [NSAutoreleasePool new]; }
  void TearDown() override { [pool_ release]; }
  NSAutoreleasePool* pool_ = nil;
};

TEST_F(ServerProxyTest, EachOperationSendsItsMessageWithItsArgumentsInOrder) {
  TestHost host;
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  IServerProxy& proxy = *link->GetServerProxy();
  id<TAVHtmlEngineIpcServerProtocol> marker = HostRootProxy(host);
  for (const Sent& sent : EveryOperation()) {
    SCOPED_TRACE(sent.operation);
    host.ClearRecords();
    sent.call(proxy);
    // A two-way message no operation sends, on the same connection: once it is in, everything
    // sent before it has arrived.
    [marker removeAllEventListeners];
    ASSERT_TRUE(host.WaitForMessage("removeAllEventListeners", kWait));
    std::vector<Record> all = host.Records();
    ASSERT_FALSE(all.empty());
    all.pop_back();
    if (sent.selector == nullptr) {
      EXPECT_TRUE(all.empty()) << all.front().Selector();
    } else {
      ASSERT_EQ(all.size(), 1u);
      EXPECT_EQ(all[0].Selector(), sent.selector);
      EXPECT_EQ(all[0].ArgsJSON(), sent.args);
    }
  }
}

}  // namespace

namespace {

TEST_F(ServerProxyTest, WithoutAHostEveryOperationAnswersItsPresetAndLogsNothing) {
  ChildRun run = InChild([] {
    std::unique_ptr<IIPCManager> link = Link(NobodyName());
    return Outcomes(*link->GetServerProxy());
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kPresets);
  EXPECT_EQ(run.err, "");
}

TEST_F(ServerProxyTest, HostExceptionsAreLoggedAndLeaveThePresets) {
  TestHost host;
  for (const auto& request : kTwoWayRequests) {
    host.Raise(request.first, "HostFailure", "no " + request.first);
  }
  host.Raise("clientBrowserInitialized", "HostFailure", "never heard");
  host.Raise("invokeOneWay:withParams:", "HostFailure", "never heard");
  ChildRun run = InChild([&] {
    std::unique_ptr<IIPCManager> link = Link(host.Name());
    return Outcomes(*link->GetServerProxy());
  });
  EXPECT_EQ(run.status, 0);
  std::string expected = With(kPresets, {{"YroDisconnect", "40"},
                                         {"YroFetchAccessToken", "40"},
                                         {"YroSetProxyCredentials", "40"},
                                         {"ShowDLM", "40"}});
  EXPECT_EQ(run.out, expected);
  // Oneway messages never hear of the host's exception.
  std::vector<std::string> lines = ErrorLines(run.err);
  ASSERT_EQ(lines.size(), kTwoWayRequests.size()) << run.err;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i],
              kTwoWayRequests[i].second + " caught HostFailure: no " + kTwoWayRequests[i].first);
  }
}

TEST_F(ServerProxyTest, ReadsTheHostsAnswers) {
  TestHost host;
  host.AnswerSize("getExtensionDimensions", 640.9, 480.2);
  host.AnswerText("getExtensionMainPath", "/ext/main.html");
  host.AnswerText("getPasteboard", "the pasteboard");
  host.AnswerNumber("addTypes:pasteboard:", 1099511627776.0);
  host.AnswerBool("addEventListener:eventListener:", false);
  host.AnswerBool("removeEventListener:eventListener:", false);
  host.AnswerBool("dispatchEvent:", false);
  host.AnswerNumber("yroDisconnect:", 3);
  host.AnswerNumber("yroFetchAccessToken:clientId:clientSecret:userAccountGuid:"
                    "serviceAccountGuid:scope:",
                    0);
  host.AnswerNumber("yroSetProxyCredentials:proxyPassword:", -7);
  host.AnswerNumber("showDLM:clientSecret:redirectUrl:userAccountGuid:serviceAccountGuid:scope:",
                    2147483647);
  host.AnswerNumber("getScaleFactor", 2.5);
  const char* texts[][2] = {
      {"getHostEnvironment", "{\"os\":\"h\xc3\xa9\"}"},
      {"getExtensions:", "[]"},
      {"getHostCapabilities", "caps"},
      {"getSystemPath:", "/home"},
      {"getNetworkPreferences", "net"},
      {"initResourceBundle", "bundle"},
      {"dumpInstallationInfo", "info"},
      {"yroConnect", ""},
      {"yroFetchAccounts:clientId:", "accounts"},
      {"getCurrentYroUserId", "user"},
      {"invokeSync:withParams:", "sync"},
      {"invokeAsync:withParams:callbackId:", "async"},
  };
  for (const auto& text : texts) host.AnswerText(text[0], text[1]);

  std::unique_ptr<IIPCManager> link = Link(host.Name());
  EXPECT_EQ(Outcomes(*link->GetServerProxy()), "GetExtensionDimensions=640,480\n"
                                               "GetExtensionMainPath=/ext/main.html\n"
                                               "PropagateDragEvent=1\n"
                                               "GetPasteboard=the pasteboard\n"
                                               "AddTypes=1099511627776\n"
                                               "AddEventListener=0\n"
                                               "RemoveEventListener=0\n"
                                               "DispatchEvent=0\n"
                                               "GetHostEnvironment={\"os\":\"h\xc3\xa9\"}\n"
                                               "RequestOpenExtension=-1\n"
                                               "GetExtensions=[]\n"
                                               "GetHostCapabilities=caps\n"
                                               "GetSystemPath=/home\n"
                                               "GetNetworkPreferences=net\n"
                                               "InitResourceBundle=bundle\n"
                                               "DumpInstallationInfo=info\n"
                                               "YroConnect=\n"
                                               "YroDisconnect=3\n"
                                               "YroFetchAccounts=accounts\n"
                                               "YroFetchAccessToken=0\n"
                                               "YroSetProxyCredentials=-7\n"
                                               "ShowDLM=2147483647\n"
                                               "GetCurrentYroUserId=user\n"
                                               "GetScaleFactor=2.5\n"
                                               "InvokeSync=sync\n"
                                               "InvokeAsync=async\n");
}

TEST_F(ServerProxyTest, NilTextAnswersKeepThePresets) {
  TestHost host;  // answers nil, false and 0 to whatever it was not told
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  // The texts keep their presets; bools, numbers and the size take the neutral answers.
  EXPECT_EQ(Outcomes(*link->GetServerProxy()), With(kPresets, {{"PropagateDragEvent", "1"},
                                                               {"AddEventListener", "0"},
                                                               {"RemoveEventListener", "0"},
                                                               {"DispatchEvent", "0"},
                                                               {"YroDisconnect", "0"},
                                                               {"YroFetchAccessToken", "0"},
                                                               {"YroSetProxyCredentials", "0"},
                                                               {"ShowDLM", "0"},
                                                               {"GetScaleFactor", "0"}}));
}

// The first message after the host went is logged, oneway ones too; the link then finds nobody
// under the name, and later messages are skipped as without a host.
TEST_F(ServerProxyTest, AHostThatIsGoneIsLoggedOnceEvenForOnewayMessages) {
  TestHost host;
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  IServerProxy* proxy = link->GetServerProxy();
  host.Stop();
  ChildRun run = InChild([&] {
    std::string status = "preset";
    proxy->InvokeOneWay("fn", "{}");
    const bool failed = proxy->LastRequestFailed();
    proxy->InvokeSync("fn", "{}", status);
    proxy->InvokeSync("fn", "{}", status);
    return status + (failed ? " failed" : "") + (proxy->LastRequestFailed() ? " failed" : "");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "preset failed");
  std::vector<std::string> lines = ErrorLines(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_EQ(lines[0].rfind("InvokeOneWay fn caught ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "The host link broke, and nobody answers under its name any more");
}

// GNUstep's ports refuse a message of 32 MiB or more and drop the connection with it: a message
// whose texts would not go is refused before it is sent, and the link stays.
TEST_F(ServerProxyTest, TextsTooLargeForTheLinkAreRefusedBeforeTheyGo) {
  using qorl::tavhtmlengine::kMaxHostMessageTextBytes;
  TestHost host;
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  IServerProxy* proxy = link->GetServerProxy();
  std::string euros;
  for (size_t i = 0; i < kMaxHostMessageTextBytes / 2 - 1; ++i) euros += "\xe2\x82\xac";
  const struct {
    std::string script;  // with the callback id "cb"
    size_t counted;      // 0: it goes
  } cases[] = {
      // ASCII counts a byte a character, anything else two.
      {std::string(kMaxHostMessageTextBytes - 2, 's'), 0},
      {std::string(kMaxHostMessageTextBytes - 1, 's'), kMaxHostMessageTextBytes + 1},
      {euros, 0},
      {euros + "x", kMaxHostMessageTextBytes + 2},
  };
  host.AnswerText("getHostEnvironment", "after");
  for (const auto& c : cases) {
    ChildRun run = InChild([&] {
      proxy->EvalScript(c.script, "cb");
      const bool failed = proxy->LastRequestFailed();
      std::string environment = "preset";
      proxy->GetHostEnvironment(environment);
      return std::string(failed ? "refused " : "sent ") + environment;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.counted == 0 ? "sent after" : "refused after") << c.script.size();
    const std::vector<std::string> lines = ErrorLines(run.err);
    if (c.counted == 0) {
      EXPECT_TRUE(lines.empty()) << run.err;
      // A message of 32 MiB takes a while to be recorded under the sanitizers.
      const std::vector<Record> sent = host.WaitForMessages("evalScript:internalID:", 1, 120s);
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_TRUE(sent[0].Text(0) == c.script) << "the script changed on its way";
    } else {
      ASSERT_EQ(lines.size(), 1u) << run.err;
      EXPECT_EQ(lines[0], "EvalScript refused texts of " + std::to_string(c.counted) +
                              " bytes: the host link carries " +
                              std::to_string(kMaxHostMessageTextBytes));
      EXPECT_TRUE(host.WaitForMessages("evalScript:internalID:", 1, 0ms).empty());
    }
    host.ClearRecords();
  }
}

// An answer larger than the link carries breaks its connection on the way in: that call keeps
// its preset and is logged, and the next one connects again.
TEST_F(ServerProxyTest, AnAnswerTooLargeForTheLinkCostsOnlyThatCall) {
  using qorl::tavhtmlengine::kMaxHostMessageTextBytes;
  TestHost host;
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  IServerProxy* proxy = link->GetServerProxy();
  host.AnswerText("getHostCapabilities", "later");
  for (const size_t size : {kMaxHostMessageTextBytes, size_t{32} << 20}) {
    host.AnswerText("getHostEnvironment", std::string(size, 'h'));
    ChildRun run = InChild([&] {
      std::string environment = "preset";
      proxy->GetHostEnvironment(environment);
      std::string capabilities = "preset";
      proxy->GetHostCapabilities(capabilities);
      return (environment.size() == size ? std::string("whole") : environment) + " " + capabilities;
    });
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = ErrorLines(run.err);
    if (size == kMaxHostMessageTextBytes) {
      EXPECT_EQ(run.out, "whole later");
      EXPECT_TRUE(lines.empty()) << run.err;
    } else {
      EXPECT_EQ(run.out, "preset later");
      ASSERT_EQ(lines.size(), 1u) << run.err;
      EXPECT_EQ(lines[0].rfind("GetHostEnvironment caught ", 0), 0u) << lines[0];
    }
  }
}

TEST_F(ServerProxyTest, TerminateLeavesTheHostAloneAndHeartbeatRaises) {
  TestHost host;
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  IServerProxy* proxy = link->GetServerProxy();
  EXPECT_EQ(CatchNSException([&] { proxy->Heartbeat(); }), nil);
  proxy->Terminate();
  NSException* raised = CatchNSException([&] { proxy->Heartbeat(); });
  ASSERT_NE(raised, nil);
  EXPECT_STREQ([[raised name] UTF8String], "Invalid Server Endpoint");
  EXPECT_STREQ([[raised reason] UTF8String], "IPC with server endpoint unavailable");
  EXPECT_EQ(Outcomes(*proxy), kPresets);
  [HostRootProxy(host) removeAllEventListeners];
  ASSERT_TRUE(host.WaitForMessage("removeAllEventListeners", kWait));
  std::vector<Record> records = host.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Selector(), "rootProxy");
  EXPECT_EQ(records[1].Selector(), "heartbeat");
}

TEST_F(ServerProxyTest, HeartbeatLetsTheHostsExceptionThrough) {
  TestHost host;
  host.Raise("heartbeat", "HostFailure", "busy");
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  NSException* raised = CatchNSException([&] { link->GetServerProxy()->Heartbeat(); });
  ASSERT_NE(raised, nil);
  EXPECT_STREQ([[raised name] UTF8String], "HostFailure");
}

TEST_F(ServerProxyTest, TextsGoAndComeByLength) {
  const std::string text("before\0after", 12);
  TestHost host;
  host.AnswerText("invokeSync:withParams:", text);
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  std::string answer = "preset";
  link->GetServerProxy()->InvokeSync(text, text, answer);
  EXPECT_EQ(answer, text);
  const std::vector<Record> sent = host.WaitForMessages("invokeSync:withParams:", 1, kWait);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Text(0), text);
  EXPECT_EQ(sent[0].Text(1), text);
}

TEST_F(ServerProxyTest, IllFormedUTF8GoesAsReplacementCharacters) {
  const char* cases[][2] = {
      {"plain \xc3\xa9", "plain \xc3\xa9"},
      {"a\xff"
       "b",
       "a\xef\xbf\xbd"
       "b"},
      {"cut \xe2\x82", "cut \xef\xbf\xbd"},
      {"\x80", "\xef\xbf\xbd"},
      {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
      {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"too big \xf4\x90\x80\x80", "too big \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf0\x9f\x98\x80 four", "\xf0\x9f\x98\x80 four"},
  };
  TestHost host;
  std::unique_ptr<IIPCManager> link = Link(host.Name());
  for (const auto& c : cases) {
    link->GetServerProxy()->EvalScript(c[0], "cb");
  }
  std::vector<Record> sent = host.WaitForMessages("evalScript:internalID:", 8, kWait);
  ASSERT_EQ(sent.size(), 8u);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].Text(0), cases[i][1]) << i;
  }
}

}  // namespace
