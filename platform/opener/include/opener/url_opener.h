// The system's program that opens a URL in the user's default browser. It takes the URL as its
// one argument and reads an argument that begins with "-" as one of its options.
#pragma once

namespace tav::opener {

// An absolute path.
const char* DefaultBrowserOpenerPath();

}  // namespace tav::opener
