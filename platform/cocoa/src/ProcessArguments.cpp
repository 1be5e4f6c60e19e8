#include "cocoa/ProcessArguments.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/util/UTF8.h"

namespace {

using ktfoundation::util::UTF8;

// Made before anything else runs and kept for the process's life; null when nothing was mended.
int g_count = 0;
char** g_received = nullptr;

bool IsWellFormed(const char* text) {
  return UTF8::IsWellFormed(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

// Runs from the executable's pre-initialisation array, before any library (GNUstep among them)
// initialises, with plain C memory: nothing else is ready yet.
void MendArguments(int argc, char** argv, char** /*envp*/) {
  bool wellFormed = true;
  for (int i = 0; i < argc && wellFormed; ++i) wellFormed = IsWellFormed(argv[i]);
  if (wellFormed) return;
  g_received = static_cast<char**>(std::calloc(static_cast<size_t>(argc) + 1, sizeof(char*)));
  if (g_received == nullptr) return;
  for (int i = 0; i < argc; ++i) g_received[i] = strdup(argv[i]);
  g_count = argc;
  for (int i = 0; i < argc; ++i) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(argv[i]);
    const size_t length = std::strlen(argv[i]);
    for (size_t at = 0; at < length;) {
      uint32_t point = 0;
      const int sequence = UTF8::Sequence(bytes + at, length - at, point);
      // A sequence the string ends in before it is complete is ill-formed, all of it.
      const size_t size = sequence > 0    ? static_cast<size_t>(sequence)
                          : sequence == 0 ? length - at
                                          : static_cast<size_t>(-sequence);
      // In place and of the same length: GNUstep reads these very strings.
      if (sequence <= 0) std::memset(bytes + at, '?', size);
      at += size;
    }
  }
}

__attribute__((section(".preinit_array"),
               used)) void (*const kMendArguments)(int, char**, char**) = MendArguments;

}  // namespace

char** TAVArgumentsAsReceived(int argc, char** argv) {
  return g_received != nullptr && argc == g_count ? g_received : argv;
}
