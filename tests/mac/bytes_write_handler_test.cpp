// The in-memory write handler: write, seek and tell sequences, how its buffer grows, the writes
// and seeks it refuses, and calls from several threads at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "include/cef_stream.h"
#include "mac/src/bytes_write_handler.h"

namespace {

// Seek's answer for a position it does not accept; an accepted one gives 0. A refused Write
// answers 0 items instead.
constexpr int64 kRefused = -1;

// One call on the handler and what it must answer. The buffer's size shows through Seek: a
// position up to it is accepted from the start, one past it is refused.
struct Step {
  // The kind decides which of the fields below Perform reads; the others keep placeholder values.
  enum Kind { kWrite, kSeek, kTell, kCapacity, kBytes } kind;
  std::string text;  // kWrite: the bytes (size 1 unless given); kBytes: all bytes written
  size_t size = 1, n = 0;
  int64 offset = 0;
  int whence = SEEK_SET;
  // Items written for kWrite, 0 or kRefused for kSeek, the position for kTell and the buffer's
  // size for kCapacity. kBytes compares text instead.
  int64 expected = 0;
};

// With items of one byte, the answer in items equals the number of bytes. The helpers fill Step by
// position, so a change in the order of its fields has to be repeated in each of them.
Step Write(const std::string& text) {
  return {Step::kWrite, text, 1, text.size(), 0, 0, int64(text.size())};
}
// The answer counts whole items, not bytes: "abcdef" as 2 items of 3 bytes answers 2. For calls
// that must be refused, size and n claim far more than text holds, so the handler has to refuse
// before it reads the data.
Step WriteItems(const std::string& text, size_t size, size_t n, int64 answer) {
  return {Step::kWrite, text, size, n, 0, 0, answer};
}
Step Seek(int64 offset, int whence, int64 answer) {
  return {Step::kSeek, "", 0, 0, offset, whence, answer};
}
Step Tell(int64 position) { return {Step::kTell, "", 0, 0, 0, 0, position}; }
Step Capacity(int64 size) { return {Step::kCapacity, "", 0, 0, 0, 0, size}; }
Step Bytes(const std::string& bytes) { return {Step::kBytes, bytes}; }

void Perform(BytesWriteHandler& handler, const Step& step) {
  switch (step.kind) {
    case Step::kWrite:
      EXPECT_EQ(int64(handler.Write(step.text.data(), step.size, step.n)), step.expected)
          << "Write(\"" << step.text << "\", " << step.size << ", " << step.n << ")";
      break;
    case Step::kSeek:
      EXPECT_EQ(handler.Seek(step.offset, step.whence), step.expected)
          << "Seek(" << step.offset << ", " << step.whence << ")";
      break;
    case Step::kTell:
      EXPECT_EQ(handler.Tell(), step.expected);
      break;
    // Finds the size from outside: for 16, Seek(16) must be accepted and Seek(17) refused. The
    // probe moves the position, so it is saved first and put back at the end; otherwise the next
    // Write or Tell of the sequence would start from the wrong place.
    case Step::kCapacity: {
      const int64 position = handler.Tell();
      EXPECT_EQ(handler.Seek(step.expected, SEEK_SET), 0) << "capacity " << step.expected;
      EXPECT_EQ(handler.Seek(step.expected + 1, SEEK_SET), kRefused)
          << "capacity " << step.expected;
      ASSERT_EQ(handler.Seek(position, SEEK_SET), 0);
      break;
    }
    case Step::kBytes:
      // Compares everything written, wherever the position is now. Both sides are strings with a
      // length, so zero bytes in a filled gap count too.
      EXPECT_EQ(handler.GetDataString(), step.text);
      break;
  }
}

TEST(BytesWriteHandlerTest, Sequences) {
  const struct {
    const char* what;
    // Both the size of the first block and the least that a growth adds. A write grows the buffer
    // once position plus bytes reaches its end, not only when it passes it. With 16, a 16-byte
    // write gives 16 + 16 = 32; then 40 bytes at position 16 would reach 56, so the size becomes
    // 32 + 40 = 72.
    size_t grow;
    // Run in order on one handler, so position, bytes and size carry over from step to step. In
    // the overflow case, SIZE_MAX / 2 + 1 times 2 is 2^64, which wraps to 0. It must not pass for
    // an empty write, which would answer n.
    std::vector<Step> steps;
  } cases[] = {
      {"small writes stay in the first block",
       16,
       {Capacity(16), Write("abc"), Write("defg"), Tell(7), Capacity(16), Bytes("abcdefg")}},
      {"a write that would reach the end grows first, by no less than the grow size",
       16,
       {Write(std::string(16, 'a')), Capacity(32), Tell(16), Write(std::string(40, 'b')),
        Capacity(72), Tell(56), Write("c"), Capacity(72),
        Bytes(std::string(16, 'a') + std::string(40, 'b') + "c")}},
      {"items of several bytes",
       4,
       {WriteItems("abcdef", 3, 2, 2), Tell(6), Capacity(10), Bytes("abcdef")}},
      {"nothing to write answers n; at the end the buffer still grows",
       4,
       {WriteItems("", 0, 5, 5), WriteItems("x", 1, 0, 0), Tell(0), Capacity(4), Write("abcd"),
        Capacity(8), Seek(8, SEEK_SET, 0), WriteItems("", 7, 0, 0), Capacity(12), Tell(8),
        Bytes("abcd")}},
      {"a handler without a first block grows on its first write",
       0,
       {Capacity(0), Seek(1, SEEK_SET, kRefused), Seek(0, SEEK_SET, 0), WriteItems("", 0, 3, 3),
        WriteItems("", 1, 0, 0), Capacity(0), Bytes(""), Write("ab"), Capacity(2), Write("c"),
        Capacity(3), Bytes("abc")}},
      {"overwriting from the start keeps the bytes after it",
       8,
       {Write("hello"), Seek(0, SEEK_SET, 0), Write("J"), Tell(1), Bytes("Jello")}},
      {"the end is the end of the bytes written, not of the buffer",
       16,
       {Write("hello"), Seek(0, SEEK_END, 0), Tell(5), Seek(-2, SEEK_END, 0), Tell(3), Write("p!"),
        Bytes("help!"), Seek(-5, SEEK_END, 0), Tell(0), Seek(-6, SEEK_END, kRefused), Tell(0),
        Seek(11, SEEK_END, 0), Tell(16), Seek(12, SEEK_END, kRefused), Tell(16)}},
      {"a write past the bytes written fills the gap with zeros",
       16,
       {Write("ab"), Seek(3, SEEK_END, 0), Write("c"), Tell(6), Bytes(std::string("ab\0\0\0c", 6)),
        Seek(1, SEEK_SET, 0), Write("X"), Bytes(std::string("aX\0\0\0c", 6))}},
      {"positions from the current one",
       16,
       {Write("abcdef"), Seek(-2, SEEK_CUR, 0), Tell(4), Seek(-4, SEEK_CUR, 0), Tell(0),
        Seek(-1, SEEK_CUR, kRefused), Seek(16, SEEK_CUR, 0), Tell(16), Seek(1, SEEK_CUR, kRefused),
        Tell(16)}},
      {"positions before the start, past the buffer or with no whence",
       16,
       {Write("abc"), Seek(-1, SEEK_SET, kRefused), Seek(17, SEEK_SET, kRefused),
        Seek(INT64_MIN, SEEK_SET, kRefused), Seek(INT64_MAX, SEEK_SET, kRefused),
        Seek(INT64_MIN, SEEK_END, kRefused), Seek(INT64_MAX, SEEK_END, kRefused),
        Seek(INT64_MIN, SEEK_CUR, kRefused), Seek(INT64_MAX, SEEK_CUR, kRefused),
        Seek(0, 3, kRefused), Seek(0, -1, kRefused), Tell(3), Bytes("abc")}},
      {"a size that overflows with the count writes nothing",
       16,
       {Write("abc"), WriteItems("x", SIZE_MAX / 2 + 1, 2, 0), WriteItems("x", 2, SIZE_MAX, 0),
        WriteItems("x", 1, SIZE_MAX, 0), Tell(3), Capacity(16), Bytes("abc")}},
      {"a buffer that would outgrow a signed 64-bit size writes nothing",
       16,
       {Write("abc"), WriteItems("x", 1, size_t(INT64_MAX) - 3, 0),
        WriteItems("x", 1, size_t(INT64_MAX) - 2, 0), Tell(3), Capacity(16), Bytes("abc")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new handler for each case, so no case sees another's bytes or position.
    CefRefPtr<BytesWriteHandler> handler(new BytesWriteHandler(c.grow));
    for (const Step& step : c.steps) Perform(*handler, step);
  }
}

TEST(BytesWriteHandlerTest, AWriteThatFindsNoMemoryChangesNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators end the process instead of answering null";
#else
  CefRefPtr<BytesWriteHandler> handler(new BytesWriteHandler(16));
  // Both sizes pass the 64-bit limit, so only the allocation can fail: 16 + (INT64_MAX - 16) is
  // exactly INT64_MAX, and 16 + 2^62 is well below it. The last write then lands at position 3,
  // which shows that the old buffer and position are still in use.
  for (const Step& step :
       {Write("abc"), WriteItems("x", 1, size_t(INT64_MAX) - 16, 0),
        WriteItems("x", 1, size_t(1) << 62, 0), Tell(3), Capacity(16), Write("d"), Bytes("abcd")}) {
    Perform(*handler, step);
  }
#endif
}

TEST(BytesWriteHandlerTest, NeverFlushesOrBlocksAndCountsItsReferences) {
  CefRefPtr<BytesWriteHandler> handler(new BytesWriteHandler(8));
  EXPECT_EQ(handler->Flush(), 0);
  EXPECT_FALSE(handler->MayBlock());
  EXPECT_TRUE(handler->HasOneRef());
  {
    // Held through the base class, so the count has to be shared between both pointer types.
    CefRefPtr<CefWriteHandler> second(handler.get());
    EXPECT_FALSE(handler->HasOneRef());
  }
  EXPECT_TRUE(handler->HasOneRef());
  handler->AddRef();
  // False means that a reference is left, here the one in handler; true would mean that the object
  // was deleted.
  EXPECT_FALSE(handler->Release());
}

TEST(BytesWriteHandlerTest, WritesFromSeveralThreadsNeverMix) {
  constexpr int kThreads = 4;
  constexpr int kRecords = 2000;
  constexpr size_t kRecordSize = 8;
  // With a grow size of 1, every 8-byte write reaches the end and grows the buffer, from 1 to 9 to
  // 17 and so on. The threads therefore meet while the buffer is being replaced, not only while
  // bytes are copied.
  CefRefPtr<BytesWriteHandler> handler(new BytesWriteHandler(1));
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&handler, t] {
      // One letter per thread, so a record with bytes from two threads shows two letters.
      const std::string record(kRecordSize, static_cast<char>('a' + t));
      for (int i = 0; i < kRecords; ++i) {
        ASSERT_EQ(handler->Write(record.data(), kRecordSize, 1), 1u);
        // The answer depends on the other threads and is not checked; the call is here to run
        // against their writes.
        handler->Tell();
      }
    });
  }
  // Joining comes before the checks, and also keeps handler alive for the threads, which hold it
  // by reference.
  for (std::thread& writer : writers) writer.join();
  const std::string bytes = handler->GetDataString();
  // 4 * 2000 * 8 = 64000 bytes; a lost or overwritten record would make it fewer.
  ASSERT_EQ(bytes.size(), size_t(kThreads * kRecords) * kRecordSize);
  EXPECT_EQ(handler->Tell(), int64(bytes.size()));
  for (size_t at = 0; at < bytes.size(); at += kRecordSize) {
    // Each 8-byte slice must repeat its first letter. The order of the threads' records is left
    // open.
    ASSERT_EQ(bytes.substr(at, kRecordSize), std::string(kRecordSize, bytes[at])) << at;
  }
}

}  // namespace
