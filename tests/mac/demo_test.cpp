// The demo from the README: it runs to its end and its transcript shows the whole road of a
// request, an event, a sign-in call, focus changes, a child process, a note kept through the
// native extension's file natives and a released context.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "common/private_home.h"

namespace {

TEST(DemoTest, ShowsAFullRoundTrip) {
  tav::testing::RunWithPrivateHome([](const std::string&) {
    FILE* demo = popen(TAV_DEMO_PATH " 2>&1", "r");
    ASSERT_NE(demo, nullptr);
    std::string transcript;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, demo)) > 0;) transcript.append(buffer, n);
    const int status = pclose(demo);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << transcript;
    for (const char* line : {
             "A tour of the sub-process executable",
             "host     < evalScript:internalID: [\"app.activeDocument.name\",\"",
             // What became of every message the browser process delivered.
             "engine   handled it: the callback ran\n  page     evalScript callback got",
             "engine   handled it, but no callback waits for that id: nothing ran",
             "from a render process\n  engine   did not handle it: only the browser process is "
             "listened to",
             // Payloads quoted as in JSON.
             "\", \"{\\\"type\\\":\\\"late\\\"}\")",
             // What the host received, in the order it happened.
             "host     < yroConnect []\n  page     yroConnect() answered",
             "host     < getHostEnvironment []\n  page     getHostEnvironment() answered string "
             "\"\"",
             "browser  < ImportantNodeGainedFocus(131074)  (131074: a text-editing element that is "
             "read-only)",
             "page     evalScript callback got string \"Untitled-1\"",
             "page     listener got object {\"type\":\"com.example.documentChanged\",\"data\":"
             "{\"name\":\"Gr\xC3\xBC\xC3\x9F"
             "e.txt\",\"saved\":true}}",
             "host     < dispatchEvent: [[\"com.example.pageReady\",",
             "page     yroFetchAccessToken(...) answered boolean true",
             "host     < yroFetchAccessToken:clientId:clientSecret:userAccountGuid:"
             "serviceAccountGuid:scope: [\"demo\",\"com.example.demo.client\",",
             "page     yroFetchAccessToken(...) answered boolean false",
             "browser  < ImportantNodeGainedFocus(131072)  (131072: a text-editing element)\n"
             "  host     < onFocusedNodeChange:attributesMap: [\"INPUT\",{\"IS_EDITABLE\":1}]",
             "page     (#send cannot take the focus: it stays where it was)",
             "browser  < ImportantNodeLostFocus(0)  (0: nothing that takes typing)\n"
             "  host     < onFocusedNodeChange:attributesMap: [\"A\",{\"IS_EDITABLE\":0}]",
             "page     the command wrote string \"Hello from a child process\\n\"\n"
             "  page     the command ended; IsRunning now answers boolean false with status 102",
             "page     ReadDir(\"notes\") answered string \"[\\\"note.txt\\\"]\", status 0",
             "page     ReadFile(\"notes/note.txt\", \"UTF-8\") answered string "
             "\"Gr\xC3\xBC\xC3\x9F Gott\", status 0",
             "page     ReadFile(\"notes/gone.txt\", \"UTF-8\") answered string \"\", status 3",
             "browser  < ContextReleased(\"com.zemra.qorl.callback\", \"",
             "The render process ended: exited with code 0",
             // The log the transcript points at holds the run's lines.
             "-renderer.log\n  ",
             " : ERROR GetHostEnvironment caught NSGenericException: the host is busy\n",
         }) {
      EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
    }
  });
}

}  // namespace
