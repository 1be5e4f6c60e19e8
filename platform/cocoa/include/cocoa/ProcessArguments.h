// The process arguments as GNUstep can hold them.
//
// GNUstep reads the process's arguments as UTF-8 as it loads, and an argument that is not (a
// path switch can carry any bytes) leaves it without an argument array: its first Distributed
// Objects call raises and later reads abort. Cocoa takes such arguments. So before any library
// loads, each byte of an ill-formed sequence in the process's own argument strings is replaced
// with '?', keeping their lengths, once a copy of them as they came is kept.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The arguments as the process received them, for whoever reads them itself: the copy kept
// before they were mended, or |argv| itself when nothing needed mending.
char** TAVArgumentsAsReceived(int argc, char** argv);

#ifdef __cplusplus
}
#endif
