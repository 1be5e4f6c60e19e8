// The per-extension debug-port file ".debug": what it gives for an extension and a host, what it
// logs, and that a malformed or hostile file gives its error line instead of a crash or a hang.
// The ports read stay for the whole process, so every case names its own extension ids.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_log.h"
#include "common/scratch_folder.h"
#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/util.h"

namespace {

namespace fs = std::filesystem;

using tav::testing::ScopedRecordingLog;
using tav::testing::ScratchFolder;
using tav::testing::WriteBytes;

const char kNoFile[] = "WARN No debug port file found.";
const char kReadError[] = "ERROR Error occurs while getting debug port.";
// The trailing space belongs to the text: the reason follows it directly. kReadError has neither
// space nor reason, and the tests compare whole lines, so the two are not interchangeable.
const char kParseError[] = "ERROR Error occurs while getting debug port. ";

// Nothing is escaped here or in Host, so callers can pass entities, stray tags or unfinished
// markup straight into the file.
std::string Hosts(const std::string& id, const std::string& hosts) {
  return "<Extension Id=\"" + id + "\"><HostList>" + hosts + "</HostList></Extension>";
}
std::string Host(const std::string& name, const std::string& port) {
  return "<Host Name=\"" + name + "\" Port=\"" + port + "\"/>";
}
std::string List(const std::string& extensions) {
  return "<ExtensionList>" + extensions + "</ExtensionList>";
}
std::string Repeated(const std::string& text, size_t count) {
  std::string repeated;
  for (size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// The parentheses make the right side a std::string before kParseError is put in front. A char
// array and a literal cannot be added to each other.
const std::string kTooDeep = kParseError + ("debug port file nested deeper than " +
                                            std::to_string(kDebugPortFileMaxDepth) + " elements");

// `count` elements nested in one another inside the Port-carrying host element, which itself
// lies four deep.
std::string NestedBelowHost(const std::string& id, size_t count) {
  // ExtensionList, Extension, HostList and Host are levels one to four, so the innermost n lies at
  // depth 4 + count.
  return List(Hosts(id, "<Host Name=\"h\" Port=\"4000\">" + Repeated("<n>", count) +
                            Repeated("</n>", count) + "</Host>"));
}

// Each Port call reads ".debug" from the scratch folder again, merges what it finds into the
// process-wide ports map and then looks up the pair. Two rules for the tests follow: entries
// stored by an earlier file can still answer, and a file with an error logs one line for each Port
// call, not one for each file.
class DebugPortTest : public ::testing::Test {
 protected:
  void WriteFile(const std::string& text) { WriteBytes(folder_ / ".debug", text); }
  int Port(const std::string& id, const std::string& host) {
    return GetRemoteDebugPort(folder_.path(), id, host);
  }

  qorl::tavhtmlengine::ScopedAutoReleasePool pool_;
  ScopedRecordingLog log_;
  ScratchFolder folder_;
};

// One question put to GetRemoteDebugPort. A port of 0 is the answer for an unknown extension, an
// unknown host and a port that is out of range or no number alike.
struct Lookup {
  std::string id, host;
  int port;
};

TEST_F(DebugPortTest, FilesGiveTheirPortsWithinTheLimits) {
  // Ports from 1024 to 65534 are given and 1023 and 65535 become 0. Blanks around a number are
  // accepted, letters after it are not. Names are compared with their case, for hosts and for
  // attributes, so "port" is not "Port". When an extension comes twice its hosts are merged: "a"
  // goes from 6001 to 6003 while "b" keeps 6002.
  const struct {
    const char* what;
    std::string xml;
    std::vector<Lookup> lookups;
  } cases[] = {
      {"two extensions with their hosts",
       List(Hosts("com.qorl.a", Host("localhost", "8080") + Host("127.0.0.1", "9222")) +
            Hosts("com.qorl.b", Host("localhost", "9000"))),
       {{"com.qorl.a", "localhost", 8080},
        {"com.qorl.a", "127.0.0.1", 9222},
        {"com.qorl.b", "localhost", 9000},
        {"com.qorl.b", "127.0.0.1", 0},
        {"com.qorl.c", "localhost", 0},
        {"com.qorl.a", "LOCALHOST", 0}}},
      {"the port limits",
       List(Hosts("limits",
                  Host("p1023", "1023") + Host("p1024", "1024") + Host("p65534", "65534") +
                      Host("p65535", "65535") + Host("p0", "0") + Host("neg", "-8080") +
                      Host("huge", "99999999999") + Host("word", "abc") + Host("tail", "8080x") +
                      Host("spaced", " 8081 ") + Host("empty", ""))),
       {{"limits", "p1023", 0},
        {"limits", "p1024", 1024},
        {"limits", "p65534", 65534},
        {"limits", "p65535", 0},
        {"limits", "p0", 0},
        {"limits", "neg", 0},
        {"limits", "huge", 0},
        {"limits", "word", 0},
        {"limits", "tail", 0},
        {"limits", "spaced", 8081},
        {"limits", "empty", 0}}},
      {"element names do not matter, attributes do",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ExtensionList>\n  <Ext Id=\"names\">\n"
       "    <HostList><Server Port=\"7001\" Name=\"h\"/><Host Name=\"n\" "
       "port=\"7002\"/></HostList>\n"
       "  </Ext>\n</ExtensionList>\n",
       {{"names", "h", 7001}, {"names", "n", 0}}},
      {"hosts without a name are skipped, and so are comments and attributes in a host list",
       List(Hosts("skip", "<!-- debug hosts -->" + Host("", "5000") + "<Host Port=\"5001\"/>" +
                              Host("a", "5002"))),
       {{"skip", "", 0}, {"skip", "a", 5002}}},
      {"an attribute on the host list",
       List("<Extension Id=\"listattr\"><HostList kind=\"dev\">" + Host("a", "5003") +
            "</HostList></Extension>"),
       {{"listattr", "a", 5003}}},
      {"the same extension twice is merged, the same host twice keeps the later port",
       List(Hosts("twice", Host("a", "6001") + Host("b", "6002")) +
            Hosts("twice", Host("a", "6003") + Host("c", "6004"))),
       {{"twice", "a", 6003}, {"twice", "b", 6002}, {"twice", "c", 6004}}},
      {"an extension without an id is the empty id",
       List("<Extension><HostList>" + Host("noid-host", "6100") + "</HostList></Extension>"),
       {{"", "noid-host", 6100}}},
      {"entities in attributes, a byte-order mark and a DOCTYPE whose entities stay unexpanded",
       "\xEF\xBB\xBF<!DOCTYPE ExtensionList [<!ENTITY e \"x\"> <!ENTITY f \"&e;&e;\">]>" +
           List(Hosts("ent&amp;1", Host("h&#x41;&lt;", "6200") + Host("&f;", "6201"))),
       {{"ent&1", "hA<", 6200}, {"ent&1", "&f;", 6201}}},
      {"CDATA, text and processing instructions between the nodes",
       List("text<![CDATA[<Extension Id=\"hidden\">]]><?pi <Extension Id=\"pi\"> ?>" +
            Hosts("mixed", "some text" + Host("a", "6300"))),
       {{"mixed", "a", 6300}, {"hidden", "a", 0}, {"pi", "a", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    WriteFile(c.xml);
    // Every lookup reads the same file again, which only stores the same values once more.
    for (const Lookup& lookup : c.lookups) {
      EXPECT_EQ(Port(lookup.id, lookup.host), lookup.port) << lookup.id << " / " << lookup.host;
    }
    // Lookups answered with 0 are included here: a refused port or an unknown host is an ordinary
    // answer and logs nothing.
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{}) << c.xml;
  }
}

TEST_F(DebugPortTest, WithoutAFileItIsZeroAndOneWarningEvenForAStoredPair) {
  EXPECT_EQ(Port("nofile", "h"), 0);
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{kNoFile});

  WriteFile(List(Hosts("nofile", Host("h", "8001"))));
  EXPECT_EQ(Port("nofile", "h"), 8001);
  fs::remove(folder_ / ".debug");
  log_.Clear();
  // A missing file gives 0 although the pair is still stored. This differs from a file that is
  // there but cannot be read or parsed, where the stored port still answers.
  EXPECT_EQ(Port("nofile", "h"), 0);
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{kNoFile});

  // A folder that does not exist either.
  log_.Clear();
  EXPECT_EQ(GetRemoteDebugPort(folder_ / "missing", "nofile", "h"), 0);
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{kNoFile});
}

// These files are well-formed, so the extensions are stored one after another until a node without
// HostList stops the reading. In the first case 7101 is stored and 7102, behind the bad node, is
// not. A comment counts as such a node, and so does an attribute of the list, which comes before
// all extensions and leaves nothing stored.
TEST_F(DebugPortTest, ANodeWithoutHostListEndsTheReadingAndKeepsWhatCameBefore) {
  const struct {
    const char* what;
    std::string xml;
    std::vector<Lookup> lookups;
    std::string error;  // what the error line names
  } cases[] = {
      {"an extension without host list",
       List(Hosts("cut1", Host("a", "7101")) + "<Extension Id=\"cut1b\"/>" +
            Hosts("cut1c", Host("a", "7102"))),
       {{"cut1", "a", 7101}, {"cut1c", "a", 0}},
       "No such node (HostList)"},
      {"a comment between the extensions",
       List(Hosts("cut2", Host("a", "7201")) + "<!-- the next one -->" +
            Hosts("cut2b", Host("a", "7202"))),
       {{"cut2", "a", 7201}, {"cut2b", "a", 0}},
       "No such node (HostList)"},
      {"an attribute on the extension list comes first",
       "<ExtensionList version=\"2\">" + Hosts("cut3", Host("a", "7301")) + "</ExtensionList>",
       {{"cut3", "a", 0}},
       "No such node (HostList)"},
      {"no extension list",
       "<Extensions>" + Hosts("cut4", Host("a", "7401")) + "</Extensions>",
       {{"cut4", "a", 0}},
       "No such node (ExtensionList)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.xml);
    log_.Clear();
    for (const Lookup& lookup : c.lookups) {
      EXPECT_EQ(Port(lookup.id, lookup.host), lookup.port) << lookup.id;
    }
    // Stops the test before the index below would reach into an empty list.
    ASSERT_FALSE(log_.Lines().empty());
    // The first line is enough: each further lookup reads the file again and logs again.
    EXPECT_EQ(log_.Lines()[0], kParseError + c.error);
  }
}

TEST_F(DebugPortTest, AFileThatIsNoXMLStoresNothingAndEarlierEntriesStillAnswer) {
  WriteFile(List(Hosts("earlier", Host("a", "8101"))));
  ASSERT_EQ(Port("earlier", "a"), 8101);
  // Unlike a missing HostList, a syntax error anywhere keeps the whole file out, even a single "<"
  // after a complete list. In the row with the inserted null byte, "<ExtensionList>" takes 15
  // characters, so offset 20 falls inside the tag name Extension.
  const std::string files[] = {
      "",
      "not xml at all",
      "{\"ExtensionList\": []}",
      "<ExtensionList>" + Hosts("broken", Host("a", "8102")),  // never closed
      List(Hosts("broken", Host("a", "8103"))) + "<",
      List(Hosts("broken", "<Host Name=\"a\" Port=\"8104\">")),  // crossed tags
      List(Hosts("broken", "<Host Name=\"a\" Port=\"8105\"")),
      List(Hosts("broken", Host("a&#x110000;", "8106"))),  // no such character
      List(Hosts("broken", Host("a&#65;", "8107"))).insert(20, 1, '\0'),
      "<?xml version=\"1.0\"",
      "<!-- a comment without its end <ExtensionList>",
      "<!DOCTYPE x [ <ExtensionList>",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    log_.Clear();
    WriteFile(file);
    EXPECT_EQ(Port("broken", "a"), 0);
    EXPECT_EQ(Port("earlier", "a"), 8101);
    // Two lookups, two readings, two lines.
    ASSERT_EQ(log_.Lines().size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // parser's own wording open.
    EXPECT_EQ(log_.Lines()[0].rfind(kParseError, 0), 0u) << log_.Lines()[0];
  }
}

TEST_F(DebugPortTest, HostileFilesAreRefusedWithTheirErrorLine) {
  WriteFile(List(Hosts("hostile", Host("a", "9101"))));
  ASSERT_EQ(Port("hostile", "a"), 9101);

  // Four outer levels plus the maximum less 3 make one level too many. The long rows stay below
  // the size limit of 1048576 bytes, so that the depth limit has to refuse them: 300000 times
  // "<a>" is 900000 bytes. The last row passes the size limit by its comment alone and gets the
  // read error, not a parse error.
  const struct {
    const char* what;
    std::string xml;
    std::string error;
  } cases[] = {
      {"nesting just past the limit", NestedBelowHost("deep1", kDebugPortFileMaxDepth - 3),
       kTooDeep},
      {"nesting far past the limit", NestedBelowHost("deep2", 100000), kTooDeep},
      {"open tags that never close", Repeated("<a>", 300000), kTooDeep},
      {"nesting hidden from a naive scan by quotes in element names",
       "<a\"><b x='\"'>" + NestedBelowHost("deep3", 100), kTooDeep},
      {"a file larger than the reader takes",
       List(Hosts("big",
                  Host("a", "9102") + "<!--" + std::string(kDebugPortFileMaxBytes, 'x') + "-->")),
       kReadError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.xml);
    log_.Clear();
    // A refused file does not disturb what an earlier one stored.
    EXPECT_EQ(Port("hostile", "a"), 9101);
    // The host of the nested file has a valid port and stands outside the deep part, yet it is not
    // stored: the file is refused as a whole.
    EXPECT_EQ(Port("deep1", "h"), 0);
    EXPECT_EQ(Port("big", "a"), 0);
    ASSERT_EQ(log_.Lines().size(), 3u);
    EXPECT_EQ(log_.Lines()[0], c.error);
  }
}

TEST_F(DebugPortTest, NestingUpToTheLimitIsRead) {
  // Four outer levels plus the maximum less 4 come to exactly the maximum, the counterpart of the
  // first row in the test above.
  WriteFile(NestedBelowHost("deep-ok", kDebugPortFileMaxDepth - 4));
  EXPECT_EQ(Port("deep-ok", "h"), 4000);
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{});
}

TEST_F(DebugPortTest, WhatIsNoRegularFileIsNotRead) {
  WriteFile(List(Hosts("special", Host("a", "9201"))));
  ASSERT_EQ(Port("special", "a"), 9201);
  fs::remove(folder_ / ".debug");

  // A folder in its place, and a pipe, whose opening would wait for a writer for ever.
  fs::create_directory(folder_ / ".debug");
  log_.Clear();
  // Something exists under the name, so this is a read error and not a missing file, and the
  // stored port still answers.
  EXPECT_EQ(Port("special", "a"), 9201);
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{kReadError});
  fs::remove(folder_ / ".debug");

  ASSERT_EQ(mkfifo((folder_ / ".debug").c_str(), 0600), 0);
  log_.Clear();
  EXPECT_EQ(Port("special", "a"), 9201);
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{kReadError});
}

// The reader straight from a stream: what it stores, including the ports it stores as 0.
TEST(ParseXMLDataTest, StoresEveryNamedHostAndNeverThrows) {
  ScopedRecordingLog log;
  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  std::stringstream xml(List(Hosts(
      "stream", Host("a", "1") + "<Host Name=\"b\"/>" + Host("c", "70000") + Host("", "8000"))));
  ParseXMLData(xml);
  // Ports are stored as they were read, 1 and 70000 included, and a host without one is stored as
  // 0. The range is applied only when GetRemoteDebugPort looks a port up. The host with an empty
  // name is left out.
  EXPECT_EQ(ports["stream"], (std::map<std::string, int>{{"a", 1}, {"b", 0}, {"c", 70000}}));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{});

  // One byte over the limit. Read from a stream, the size error is logged as a parse error with
  // its reason, whereas the same limit on the file gives the plain read error.
  std::stringstream tooLong(std::string(kDebugPortFileMaxBytes + 1, ' '));
  EXPECT_NO_THROW(ParseXMLData(tooLong));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string(kParseError) +
                                                  "debug port file larger than 1048576 bytes"});

  std::stringstream failed;
  // A stream that has already failed must be reported as such and not be taken for an empty
  // document.
  failed.setstate(std::ios::failbit);
  log.Clear();
  EXPECT_NO_THROW(ParseXMLData(failed));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string(kParseError) + "read error"});
}

}  // namespace
