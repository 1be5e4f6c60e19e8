// The file and directory natives of "tav", end to end: page scripts in the real executable call
// them on folders the test makes, and the test looks at the file system itself.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/engine_session.h"
#include "common/private_home.h"
#include "common/read_whole_file.h"
#include "common/scratch_folder.h"
#include "common/unprivileged_child.h"

namespace {

using tav::cef::FrameId;
using tav::testing::EngineSession;
using tav::testing::Exists;
using tav::testing::PermissionBits;
using tav::testing::ReadWholeFile;
using tav::testing::RunUnprivileged;
using tav::testing::RunWithPrivateHome;
using tav::testing::ScratchFolder;
using tav::testing::WriteBytes;

// The text as a script's string literal.
std::string Literal(const std::string& text) {
  // Bytes from 0x80 up pass through untouched, so UTF-8 names and text reach the script as they
  // are. Quotes, backslashes and control bytes are escaped, since a raw line feed, for one, would
  // break the string literal and make the whole script a syntax error.
  std::string literal = "\"";
  for (const char c : text) {
    // Where plain char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test
    // for values below 0x20. The unsigned copy keeps such bytes out of the escaping branch.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      literal += escaped;
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

// What a call answered and the last error after it: "string:\"[]\" 0", "undefined:undefined 2",
// "date:1577934245123 0".
std::string Outcome(EngineSession& engine, const std::string& call, FrameId frame = 0) {
  // The call and GetLastError run in one script, so no other native can change the status in
  // between. JSON.stringify(undefined) gives undefined itself, which joins as text: a native
  // without a result shows as "undefined:undefined". Dates are handled first because their JSON
  // would be a formatted string instead of the exact milliseconds.
  return engine.Text("(function () { var r = tav." + call +
                         "; return (r instanceof Date ? 'date:' + r.getTime()"
                         " : typeof r + ':' + JSON.stringify(r)) + ' ' + tav.GetLastError(); })()",
                     frame);
}

// One engine goes through the whole life of a folder, and each step works on what the earlier ones
// left: the folder, then the file in it, its new name, its bits, its time and finally the removal
// of the tree. A failure early on therefore makes later expectations fail too.
TEST(FileNativesTest, EachNativeDoesItsWork) {
  RunWithPrivateHome([](const std::string&) {
    ScratchFolder dir;
    EngineSession engine;
    const std::string folder = dir / "a/b";
    const std::string text = dir / "a/b/notes.txt";
    const std::string moved = dir / "a/b/moved.txt";

    // Neither "a" nor "a/b" exists yet, so this one call has to create the missing parent as well.
    EXPECT_EQ(Outcome(engine, "MakeDir(" + Literal(folder) + ")"), "undefined:undefined 0");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(Outcome(engine, "MakeDir(" + Literal(folder) + ")"), "undefined:undefined 0")
        << "an existing folder is what was asked for";
    EXPECT_EQ(Outcome(engine, "IsDirectory(" + Literal(folder) + ")"), "boolean:true 0");
    // An empty folder answers the two-character text "[]". A failed ReadDir answers an empty
    // string instead, so a caller can tell them apart even without the status.
    EXPECT_EQ(Outcome(engine, "ReadDir(" + Literal(folder) + ")"), "string:\"[]\" 0");

    // UTF-8 text goes by length: U+0000 does not end it, and no byte-order mark is added.
    EXPECT_EQ(Outcome(engine, "WriteFile(" + Literal(text) +
                                  ", 'Gr\\u00fc\\u00dfe\\u0000 \\ud83d\\ude00', 'UTF-8')"),
              "undefined:undefined 0");
    // The length is given because the text holds a zero byte, where a plain C string would end: 2
    // for "Gr", 2 each for the two accented letters, 1 each for "e", the zero and the space, and 4
    // for the emoji make 13. The literal is split before "e" because "e" is a hex digit and would
    // be taken into the \x9F escape.
    const std::string written(
        "Gr\xC3\xBC\xC3\x9F"
        "e\0 \xF0\x9F\x98\x80",
        13);
    EXPECT_EQ(ReadWholeFile(text), written);
    // JSON.stringify writes U+0000 as an escape but leaves the other characters readable, hence
    // the mix in the expected text.
    EXPECT_EQ(Outcome(engine, "ReadFile(" + Literal(text) + ", 'UTF-8')"),
              "string:\"Grüße\\u0000 😀\" 0");
    // The new text has 8 bytes and the old one 13, so a write that did not cut the file would
    // leave old bytes at its end.
    EXPECT_EQ(Outcome(engine, "WriteFile(" + Literal(text) + ", 'replaced', 'UTF-8')"),
              "undefined:undefined 0");
    EXPECT_EQ(ReadWholeFile(text), "replaced");
    EXPECT_EQ(Outcome(engine, "IsDirectory(" + Literal(text) + ")"), "boolean:false 0");

    WriteBytes(dir / "a/b/second", "2");
    // A directory hands out its entries in no fixed order, so both orders are accepted. The raw
    // text is compared here, including the blank after the comma.
    const std::string listing = engine.Text("tav.ReadDir(" + Literal(folder) + ")");
    EXPECT_TRUE(listing == "[\"notes.txt\", \"second\"]" ||
                listing == "[\"second\", \"notes.txt\"]")
        << listing;

    EXPECT_EQ(Outcome(engine, "Rename(" + Literal(text) + ", " + Literal(moved) + ")"),
              "undefined:undefined 0");
    EXPECT_FALSE(Exists(text));
    EXPECT_EQ(ReadWholeFile(moved), "replaced");

    // The script gets each mode as a decimal number: 0640 goes out as 416 and 04711 as 2505. The
    // last one carries the set-user-ID bit, so the comparison covers more than the nine read,
    // write and execute bits.
    for (const mode_t mode : {0640, 0600, 0755, 04711}) {
      EXPECT_EQ(Outcome(engine, "SetPosixPermissions(" + Literal(moved) + ", " +
                                    std::to_string(mode) + ")"),
                "undefined:undefined 0");
      EXPECT_EQ(PermissionBits(moved), mode);
    }
    // A replaced file keeps its permission bits.
    EXPECT_EQ(Outcome(engine, "SetPosixPermissions(" + Literal(moved) + ", 384)"),
              "undefined:undefined 0");
    // Decimal 384 is 0600, narrower than what a new file usually gets. If the write put a fresh
    // file in place without carrying the bits over, the check below would see it.
    EXPECT_EQ(Outcome(engine, "WriteFile(" + Literal(moved) + ", 'again', 'UTF-8')"),
              "undefined:undefined 0");
    EXPECT_EQ(PermissionBits(moved), 0600u);

    // The first entry is the access time and the second the modification time. 1577934245 seconds
    // and 123000000 nanoseconds are 1577934245123 milliseconds, the value the Date must hold, so a
    // native that dropped the fraction would fail.
    const struct timespec times[2] = {{1577934245, 123000000}, {1577934245, 123000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, moved.c_str(), times, 0), 0);
    EXPECT_EQ(Outcome(engine, "GetFileModificationTime(" + Literal(moved) + ")"),
              "date:1577934245123 0");

    // The folder still holds "b" with two files in it, so the removal has to work through the
    // whole tree. The scratch folder above it must stay.
    EXPECT_EQ(Outcome(engine, "DeleteFileOrDirectory(" + Literal(dir / "a") + ")"),
              "undefined:undefined 0");
    EXPECT_FALSE(Exists(dir / "a"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
  });
}

// Blanks around a path are not part of it, for every native.
TEST(FileNativesTest, PathsAreTrimmedOfWhiteSpace) {
  RunWithPrivateHome([](const std::string&) {
    ScratchFolder dir;
    EngineSession engine;
    // Literal turns the tab and the line feed into escapes, so the script's string really has
    // white space of several kinds on both sides of the path.
    const auto padded = [](const std::string& path) { return Literal(" \t" + path + "\n "); };
    EXPECT_EQ(Outcome(engine, "MakeDir(" + padded(dir / "d") + ")"), "undefined:undefined 0");
    EXPECT_EQ(Outcome(engine, "IsDirectory(" + padded(dir / "d") + ")"), "boolean:true 0");
    EXPECT_EQ(Outcome(engine, "WriteFile(" + padded(dir / "d/f") + ", 'x', 'UTF-8')"),
              "undefined:undefined 0");
    EXPECT_EQ(Outcome(engine, "ReadFile(" + padded(dir / "d/f") + ", 'UTF-8')"), "string:\"x\" 0");
    EXPECT_EQ(Outcome(engine, "ReadDir(" + padded(dir / "d") + ")"), "string:\"[\\\"f\\\"]\" 0");
    EXPECT_EQ(Outcome(engine, "SetPosixPermissions(" + padded(dir / "d/f") + ", 420)"),
              "undefined:undefined 0");
    EXPECT_EQ(PermissionBits(dir / "d/f"), 0644u);
    // The file was only just written, so its time is not known in advance; the check is for the
    // kind of the result alone.
    EXPECT_EQ(
        engine.Text("tav.GetFileModificationTime(" + padded(dir / "d/f") + ") instanceof Date"),
        "true");
    EXPECT_EQ(Outcome(engine, "Rename(" + padded(dir / "d/f") + ", " + padded(dir / "d/g") + ")"),
              "undefined:undefined 0");
    // The test looks under the plain name. Had the blanks become part of the new name, the file
    // would not be found here.
    EXPECT_TRUE(Exists(dir / "d/g"));
    EXPECT_EQ(Outcome(engine, "DeleteFileOrDirectory(" + padded(dir / "d") + ")"),
              "undefined:undefined 0");
    EXPECT_FALSE(Exists(dir / "d"));
  });
}

// Wrong argument counts and types, blank paths and paths holding U+0000 answer 2 with the
// initial result, and nothing reaches the file system: "a.txt\0x" would be "a.txt" to it.
TEST(FileNativesTest, BadArgumentsAnswerTwoBeforeTheFileSystem) {
  RunWithPrivateHome([](const std::string&) {
    ScratchFolder dir;
    WriteBytes(dir / "a.txt", "kept");
    // The bits of a new file depend on the umask, so they are noted before any call and compared
    // with themselves at the end rather than with a fixed mode.
    const mode_t bits = PermissionBits(dir / "a.txt");
    EngineSession engine;
    const std::string file = Literal(dir / "a.txt");
    const std::string nul = Literal(dir / "a.txt") + " + '\\u0000x'";
    // Cut at the zero character, this would name the scratch folder itself. DeleteFileOrDirectory
    // gets it as the last case, where a cut path would take the whole folder away.
    const std::string folderNul = Literal(dir.path()) + " + '\\u0000'";
    // The expected text leaves out the status, because each case here must end in 2; the loop
    // appends it.
    const struct {
      std::string call;
      std::string initial;
    } cases[] = {
        {"ReadDir()", "string:\"\""},
        {"ReadDir(" + Literal(dir.path()) + ", 1)", "string:\"\""},
        {"ReadDir(7)", "string:\"\""},
        {"ReadDir('  \\t ')", "string:\"\""},
        {"ReadDir('')", "string:\"\""},
        {"ReadDir(" + folderNul + ")", "string:\"\""},
        {"MakeDir()", "undefined:undefined"},
        {"MakeDir(" + Literal(dir / "new") + ", " + Literal(dir / "new2") + ")",
         "undefined:undefined"},
        {"MakeDir(null)", "undefined:undefined"},
        {"MakeDir(' ')", "undefined:undefined"},
        {"MakeDir(" + Literal(dir / "new") + " + '\\u0000x')", "undefined:undefined"},
        {"Rename(" + file + ")", "undefined:undefined"},
        {"Rename(" + file + ", 3)", "undefined:undefined"},
        {"Rename(" + file + ", ' ')", "undefined:undefined"},
        {"Rename(' ', " + Literal(dir / "b.txt") + ")", "undefined:undefined"},
        {"Rename(" + nul + ", " + Literal(dir / "b.txt") + ")", "undefined:undefined"},
        {"Rename(" + file + ", " + Literal(dir / "b.txt") + " + '\\u0000')", "undefined:undefined"},
        {"IsDirectory()", "boolean:false"},
        {"IsDirectory({})", "boolean:false"},
        {"IsDirectory('\\n')", "boolean:false"},
        {"IsDirectory(" + folderNul + ")", "boolean:false"},
        {"ReadFile(" + file + ")", "string:\"\""},
        {"ReadFile(" + file + ", 'UTF-8', 1)", "string:\"\""},
        {"ReadFile(" + file + ", 8)", "string:\"\""},
        {"ReadFile(new String(" + file + "), 'UTF-8')", "string:\"\""},
        {"ReadFile('', 'UTF-8')", "string:\"\""},
        {"ReadFile(" + nul + ", 'UTF-8')", "string:\"\""},
        {"WriteFile(" + file + ", 'x')", "undefined:undefined"},
        {"WriteFile(" + file + ", 1, 'UTF-8')", "undefined:undefined"},
        {"WriteFile(" + file + ", 'x', 'UTF-8', 'y')", "undefined:undefined"},
        {"WriteFile(' ', 'x', 'UTF-8')", "undefined:undefined"},
        {"WriteFile(" + nul + ", 'x', 'UTF-8')", "undefined:undefined"},
        {"SetPosixPermissions(" + file + ", '420')", "undefined:undefined"},
        {"SetPosixPermissions(" + file + ", 420.5)", "undefined:undefined"},
        {"SetPosixPermissions(" + file + ")", "undefined:undefined"},
        {"SetPosixPermissions(420, " + file + ")", "undefined:undefined"},
        {"SetPosixPermissions(" + nul + ", 0)", "undefined:undefined"},
        {"GetFileModificationTime()", "undefined:undefined"},
        {"GetFileModificationTime(" + file + ", " + file + ")", "undefined:undefined"},
        {"GetFileModificationTime(' \\r')", "undefined:undefined"},
        {"GetFileModificationTime(" + nul + ")", "undefined:undefined"},
        {"DeleteFileOrDirectory()", "undefined:undefined"},
        {"DeleteFileOrDirectory(true)", "undefined:undefined"},
        {"DeleteFileOrDirectory('\\t')", "undefined:undefined"},
        {"DeleteFileOrDirectory(" + nul + ")", "undefined:undefined"},
        {"DeleteFileOrDirectory(" + folderNul + ")", "undefined:undefined"},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(Outcome(engine, c.call), c.initial + " 2") << c.call;
    }
    // Only checked after all the cases: one file with its old content and bits, and no "new",
    // "new2" or "b.txt" beside it, shows that none of the refused calls took effect.
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "kept");
    EXPECT_EQ(PermissionBits(dir / "a.txt"), bits);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
  });
}

// The statuses of failures that anyone meets: missing items, items of the wrong kind, a target
// that exists, encodings by a wrong name and bytes that are not UTF-8.
TEST(FileNativesTest, FailuresAnswerTheirStatus) {
  RunWithPrivateHome([](const std::string&) {
    ScratchFolder dir;
    WriteBytes(dir / "file", "content");
    WriteBytes(dir / "other", "other");
    // 0xFC and 0xDF do not form valid UTF-8, yet Base64 can carry them: 47 72 FC DF 65 becomes
    // "R3L832U=". The literal is split so that "e" is not read as part of the \xDF escape.
    WriteBytes(dir / "latin1",
               "Gr\xFC\xDF"
               "e");
    std::filesystem::create_directory(dir / "folder");
    EngineSession engine;
    const auto at = [&](const std::string& name) { return Literal(dir / name); };
    // Some rows fix which check wins. Renaming a missing item onto an existing one answers 10, not
    // 3, so the target counts first. A wrong encoding name on a missing file answers 5, not 3.
    // Reading a folder as a file answers 3, while listing a file as a folder answers 1.
    const struct {
      std::string call;
      std::string outcome;
    } cases[] = {
        // Nothing there.
        {"ReadDir(" + at("missing") + ")", "string:\"\" 3"},
        {"Rename(" + at("missing") + ", " + at("new") + ")", "undefined:undefined 3"},
        {"IsDirectory(" + at("missing") + ")", "boolean:false 3"},
        {"ReadFile(" + at("missing") + ", 'UTF-8')", "string:\"\" 3"},
        {"ReadFile(" + at("missing") + ", 'Base64')", "string:\"\" 3"},
        {"WriteFile(" + at("missing/new") + ", 'x', 'UTF-8')", "undefined:undefined 3"},
        {"SetPosixPermissions(" + at("missing") + ", 420)", "undefined:undefined 3"},
        {"GetFileModificationTime(" + at("missing") + ")", "undefined:undefined 3"},
        {"DeleteFileOrDirectory(" + at("missing") + ")", "undefined:undefined 3"},
        // The wrong kind of item.
        {"ReadDir(" + at("file") + ")", "string:\"\" 1"},
        {"MakeDir(" + at("file") + ")", "undefined:undefined 1"},
        {"MakeDir(" + at("file/sub") + ")", "undefined:undefined 1"},
        {"ReadFile(" + at("folder") + ", 'UTF-8')", "string:\"\" 3"},
        {"WriteFile(" + at("folder") + ", 'x', 'UTF-8')", "undefined:undefined 1"},
        {"GetFileModificationTime(" + at("file/sub") + ")", "undefined:undefined 1"},
        // Something at the new name already.
        {"Rename(" + at("file") + ", " + at("other") + ")", "undefined:undefined 10"},
        {"Rename(" + at("file") + ", " + at("folder") + ")", "undefined:undefined 10"},
        {"Rename(" + at("missing") + ", " + at("file") + ")", "undefined:undefined 10"},
        // Encodings by other names, before the file is looked at.
        {"ReadFile(" + at("file") + ", 'utf-8')", "string:\"\" 5"},
        {"ReadFile(" + at("missing") + ", 'base64')", "string:\"\" 5"},
        {"ReadFile(" + at("file") + ", 'UTF8')", "string:\"\" 5"},
        {"WriteFile(" + at("file") + ", 'x', 'utf-8')", "undefined:undefined 5"},
        {"WriteFile(" + at("created") + ", 'eA==', 'base64')", "undefined:undefined 5"},
        // Bytes that are not UTF-8 answer the bad-encoding status, not an empty success.
        {"ReadFile(" + at("latin1") + ", 'UTF-8')", "string:\"\" 5"},
        {"ReadFile(" + at("latin1") + ", 'Base64')", "string:\"R3L832U=\" 0"},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(Outcome(engine, c.call), c.outcome) << c.call;
    }
    // A refused rename or write must leave both its source and its target as they were, and a
    // wrong encoding name must not leave an empty file behind.
    EXPECT_EQ(ReadWholeFile(dir / "file"), "content");
    EXPECT_EQ(ReadWholeFile(dir / "other"), "other");
    EXPECT_FALSE(Exists(dir / "created"));
    EXPECT_FALSE(Exists(dir / "new"));
  });
}

// Permission bits hold for the engine when it does not run as root.
TEST(FileNativesTest, RefusedPermissionsAnswerTheReadingOrWritingStatus) {
  RunWithPrivateHome([](const std::string&) {
    RunUnprivileged({TAV_HELPER_PATH, TAV_PAGE_LIBRARY_PATH}, [](const std::string& home) {
      // Root passes over permission bits, so as root the calls below could succeed and the
      // expected statuses would not apply.
      ASSERT_NE(geteuid(), 0u);
      const std::string locked = home + "/locked";
      const std::string readOnly = home + "/read-only";
      // Both folders start out as 0700 because their files have to be written first. The bits are
      // taken away only afterwards, when this user can no longer create anything in them.
      ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
      WriteBytes(locked + "/inside", "secret");
      ASSERT_EQ(mkdir(readOnly.c_str(), 0700), 0);
      WriteBytes(readOnly + "/kept", "kept");
      WriteBytes(home + "/unreadable", "unreadable");
      ASSERT_EQ(chmod((home + "/unreadable").c_str(), 0), 0);
      ASSERT_EQ(chmod(locked.c_str(), 0), 0);
      // 0555 still lets the folder be listed and entered, but no entry can be added, renamed or
      // removed in it.
      ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);

      EngineSession engine;
      // A refused ReadFile answers 3, the same as for a missing file, whereas ReadDir and
      // GetFileModificationTime answer 4. Refused changes answer 6. Writing to "kept" is refused
      // although only its folder's bits were changed here. Decimal 511 is 0777, asked for on the
      // root folder, which an ordinary user does not own.
      const struct {
        std::string call;
        std::string outcome;
      } cases[] = {
          {"ReadDir(" + Literal(locked) + ")", "string:\"\" 4"},
          {"GetFileModificationTime(" + Literal(locked + "/inside") + ")", "undefined:undefined 4"},
          {"ReadFile(" + Literal(locked + "/inside") + ", 'UTF-8')", "string:\"\" 3"},
          {"ReadFile(" + Literal(home + "/unreadable") + ", 'Base64')", "string:\"\" 3"},
          {"IsDirectory(" + Literal(locked + "/inside") + ")", "boolean:false 3"},
          {"WriteFile(" + Literal(readOnly + "/new") + ", 'x', 'UTF-8')", "undefined:undefined 6"},
          {"WriteFile(" + Literal(readOnly + "/kept") + ", 'x', 'UTF-8')", "undefined:undefined 6"},
          {"MakeDir(" + Literal(readOnly + "/sub/deeper") + ")", "undefined:undefined 6"},
          {"Rename(" + Literal(readOnly + "/kept") + ", " + Literal(home + "/out") + ")",
           "undefined:undefined 6"},
          {"DeleteFileOrDirectory(" + Literal(readOnly + "/kept") + ")", "undefined:undefined 6"},
          {"DeleteFileOrDirectory(" + Literal(readOnly) + ")", "undefined:undefined 6"},
          {"SetPosixPermissions('/', 511)", "undefined:undefined 6"},
      };
      for (const auto& c : cases) {
        EXPECT_EQ(Outcome(engine, c.call), c.outcome) << c.call;
      }
      EXPECT_EQ(ReadWholeFile(readOnly + "/kept"), "kept");
      EXPECT_FALSE(Exists(readOnly + "/new"));
      EXPECT_FALSE(Exists(home + "/out"));
    });
  });
}

// A folder on a read-only mount refuses every change, to root too.
TEST(FileNativesTest, AReadOnlyMountAnswersTheWritingStatus) {
  RunWithPrivateHome([](const std::string&) {
    ScratchFolder dir;
    const std::string mounted = dir / "mounted";
    ASSERT_EQ(mkdir(mounted.c_str(), 0755), 0);
    // The file has to be in place before the mount turns read-only, as nothing can be written
    // there later.
    WriteBytes(mounted + "/kept", "kept");
    // Binding the folder onto itself makes it a mount of its own without needing another file
    // system. Linux ignores the read-only flag on the first bind, so a second call remounts it
    // with that flag. Both calls need mount privileges.
    ASSERT_EQ(mount(mounted.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
              0);
    {
      // The session lives in an inner block so that it is gone before umount, which fails as busy
      // while a process still has something open on the mount.
      EngineSession engine;
      const std::string kept = Literal(mounted + "/kept");
      // The last two rows show that reading still works, so the 6 of the other rows comes from the
      // change asked for and not from an unreachable folder.
      const struct {
        std::string call;
        std::string outcome;
      } cases[] = {
          {"WriteFile(" + Literal(mounted + "/new") + ", 'x', 'UTF-8')", "undefined:undefined 6"},
          {"WriteFile(" + kept + ", 'eA==', 'Base64')", "undefined:undefined 6"},
          {"MakeDir(" + Literal(mounted + "/sub") + ")", "undefined:undefined 6"},
          {"Rename(" + kept + ", " + Literal(mounted + "/renamed") + ")", "undefined:undefined 6"},
          {"SetPosixPermissions(" + kept + ", 420)", "undefined:undefined 6"},
          {"DeleteFileOrDirectory(" + kept + ")", "undefined:undefined 6"},
          {"ReadFile(" + kept + ", 'UTF-8')", "string:\"kept\" 0"},
          {"ReadDir(" + Literal(mounted) + ")", "string:\"[\\\"kept\\\"]\" 0"},
      };
      for (const auto& c : cases) {
        EXPECT_EQ(Outcome(engine, c.call), c.outcome) << c.call;
      }
    }
    // This has to happen while the scratch folder still exists: a mount point cannot be removed,
    // nor can the file in it while the mount is read-only.
    EXPECT_EQ(umount(mounted.c_str()), 0);
  });
}

// Binary files of the sizes where Base64's last group changes, and a large one: read as Base64
// and written back, the bytes are the same; the text has a line feed after every 72 characters
// and none added at its end.
TEST(FileNativesTest, Base64RoundTripsBinaryFiles) {
  RunWithPrivateHome([](const std::string&) {
    ScratchFolder dir;
    EngineSession engine;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(21);
    // Sizes 0 to 3 cover no group, two, one and no padding signs. 54 bytes fill exactly one line
    // of 72 characters, and the line feed follows even though no text comes after it; 55 bytes
    // start a second line.
    const struct {
      std::string bytes;
      std::string text;  // the whole text as JSON where it is short
    } cases[] = {
        {"", "\"\""},
        {std::string("\0", 1), "\"AA==\""},
        {std::string("\0\xFF", 2), "\"AP8=\""},
        {std::string("\0\xFF\x10", 3), "\"AP8Q\""},
        {std::string(54, '\0'), "\"" + std::string(72, 'A') + "\\n\""},
        {std::string(55, '\0'), "\"" + std::string(72, 'A') + "\\nAA==\""},
        {std::string(1 << 20, '\0'), ""},
    };
    for (const auto& c : cases) {
      std::string bytes = c.bytes;
      // Only the one-megabyte case has no expected text, so only its zeros are replaced by random
      // bytes.
      if (bytes.size() > 3 && c.text.empty()) {
        for (char& byte : bytes) byte = static_cast<char>(random());
      }
      // No two cases have the same size, so the size in the name keeps their files apart in the
      // one folder.
      const std::string size = std::to_string(bytes.size());
      const std::string from = dir / ("from-" + size);
      const std::string to = dir / ("to-" + size);
      WriteBytes(from, bytes);
      // The read status is saved before WriteFile replaces it. The last piece of the split may be
      // short and is left out of the check; a text without line feeds has no other piece, and
      // every() on an empty list is true. For 54 bytes the summary starts with "0 0 73 true".
      const std::string summary = engine.Text(
          "(function () {"
          "  var text = tav.ReadFile(" +
          Literal(from) +
          ", 'Base64');"
          "  var read = tav.GetLastError();"
          "  tav.WriteFile(" +
          Literal(to) +
          ", text, 'Base64');"
          "  var lines = text.split('\\n');"
          "  var full = lines.slice(0, -1).every(function (l) { return l.length === 72; });"
          "  return read + ' ' + tav.GetLastError() + ' ' + text.length + ' ' + full + ' ' +"
          "      (text.length > 80 ? '' : JSON.stringify(text));"
          "})()");
      // Four characters for every group of three bytes begun, and a line feed after every 18
      // whole groups.
      const size_t groups = (bytes.size() + 2) / 3;
      // For 55 bytes: 19 groups begun make 76 characters, and 18 whole groups add one line feed,
      // 77 in all. For 1048576 bytes it is 349526 groups and 19418 line feeds, 1417522 characters.
      const size_t length = groups * 4 + bytes.size() / 3 / 18;
      EXPECT_EQ(summary, "0 0 " + std::to_string(length) + " true " + (length > 80 ? "" : c.text))
          << size << " bytes";
      // Compared inside EXPECT_TRUE so that a failure does not print a megabyte of binary data.
      EXPECT_TRUE(ReadWholeFile(to) == bytes) << size << " bytes";
    }
  });
}

// Whatever bytes a name holds, the listing is JSON that JSON.parse reads back to the names.
TEST(FileNativesTest, ListingsOfAwkwardNamesParse) {
  RunWithPrivateHome([](const std::string&) {
    ScratchFolder dir;
    // The last name is six plain characters starting with a backslash: left unescaped in the
    // listing, JSON.parse would turn it into "A". The one before it looks like a listing itself,
    // and its quotes must not end the string early.
    const std::vector<std::string> names = {
        "quote\"d",
        "back\\slash",
        "tab\there",
        "line\nfeed",
        "\x01start",
        "unit\x1f",
        "bell\x07",
        "vertical\x0btab",
        "form\x0c",
        "return\r",
        "del\x7f",
        "Gr\xC3\xBC\xC3\x9F"
        "e",
        "\xF0\x9F\x98\x80",
        "a b",
        "[\"x\", \"y\"]",
        "\\u0041",
    };
    for (const std::string& name : names) WriteBytes(dir / name, name);
    EngineSession engine;
    // Each name as the page's JSON.parse read it, sorted bytewise by its percent-encoding.
    const std::string parsed = engine.Text(
        "(function () {"
        "  var names = JSON.parse(tav.ReadDir(" +
        Literal(dir.path()) +
        "));"
        "  return tav.GetLastError() + ' ' + names.length + ' ' +"
        "      names.map(encodeURIComponent).sort().join(' ');"
        "})()");
    // This rebuilds what encodeURIComponent gives: letters, digits and a few signs stay, and any
    // other UTF-8 byte becomes a percent sign and two capital hex digits, so "a b" becomes
    // "a%20b". The encoded names are pure ASCII without blanks, so they can be joined with blanks,
    // and both sides sort them alike.
    std::vector<std::string> encoded;
    for (const std::string& name : names) {
      std::string percent;
      for (const char c : name) {
        // std::isalnum is undefined for negative values other than EOF, which bytes from 0x80 up
        // can be as plain char.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string("-_.!~*'()").find(c) != std::string::npos) {
          percent += c;
        } else {
          char hex[4];
          std::snprintf(hex, sizeof hex, "%%%02X", byte);
          percent += hex;
        }
      }
      encoded.push_back(percent);
    }
    std::sort(encoded.begin(), encoded.end());
    // The script's answer starts with the status and the count, here "0 16", so a name that is
    // lost or split in two shows at once.
    std::string expectedParsed = "0 " + std::to_string(names.size());
    for (const std::string& e : encoded) expectedParsed += " " + e;
    EXPECT_EQ(parsed, expectedParsed);
  });
}

// The last error belongs to the render process: what one frame's call left, another reads.
TEST(FileNativesTest, TheLastErrorIsSharedByEveryFrame) {
  RunWithPrivateHome([](const std::string&) {
    ScratchFolder dir;
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    // Nothing has been called in this session yet, so this is the starting value.
    EXPECT_EQ(engine.Text("tav.GetLastError()", child), "0");
    EXPECT_EQ(Outcome(engine, "MakeDir()", child), "undefined:undefined 2");
    EXPECT_EQ(engine.Text("tav.GetLastError()"), "2");
    // Asked twice on purpose: reading the last error does not clear it.
    EXPECT_EQ(engine.Text("tav.GetLastError()"), "2");
    EXPECT_EQ(Outcome(engine, "IsDirectory(" + Literal(dir / "missing") + ")"), "boolean:false 3");
    EXPECT_EQ(engine.Text("tav.GetLastError()", child), "3");
    // The name is case-sensitive, and the lower-case spelling does not exist. When the first part
    // is true, the expression yields the number itself, so one answer checks both.
    EXPECT_EQ(engine.Text("tav.getLastError === undefined && tav.GetLastError()", child), "3");
    // A call that succeeds sets the status back to 0, and the main frame sees that as well.
    EXPECT_EQ(Outcome(engine, "ReadDir(" + Literal(dir.path()) + ")", child), "string:\"[]\" 0");
    EXPECT_EQ(engine.Text("tav.GetLastError()"), "0");
  });
}

}  // namespace
