// The file and directory natives of "tav" and the routines they share with the panels: the
// status of a platform error, and JSON array texts of names or file URLs.
//
// Every native takes its paths as texts, trims them of white space and refuses (status 2) a path
// that is empty then or holds U+0000, before the file system sees it. Failures answer the status
// of the platform's error object, 1 when it has no usable code; no native raises a script
// exception.
#pragma once

#include <string>

#include "common/src/TAVEngine_extensions.h"

#ifdef __OBJC__
@class NSArray;
@class NSError;
#else
typedef struct objc_object NSArray;
typedef struct objc_object NSError;
#endif

namespace qorl::tavhtmlengine::util::fs {

// The input as the inside of a JSON string literal: quotation mark and backslash escaped, the
// control bytes below 0x20 as \b \f \n \r \t or \u00XX; every other byte (UTF-8 sequences
// included) as it is.
void EscapeJSONString(const std::string& input, std::string& output);

// "[" then each item as a quoted, escaped string, separated by ", ", then "]". The items are
// strings, or with urlItems file URLs whose paths are taken.
void NSArrayToJSONString(NSArray* items, std::string& output, bool urlItems);

// The status of a failed file call from its error object, by the error's domain: a POSIX error
// number or a Cocoa file error code, on the reading or the writing side. 1 for a missing object,
// a code of 0 and every code without a status of its own.
int ConvertNSErrorCode(NSError* error, bool reading);

// ReadDir(path): the JSON array text of the folder's entry names ("" on failure).
NativeStatus ExecuteReadDir(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                            CefString& exception);
// MakeDir(path): the folder and every missing parent.
NativeStatus ExecuteMakeDir(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                            CefString& exception);
// Rename(oldPath, newPath): 10 when something is at the new path already.
NativeStatus ExecuteRename(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                           CefString& exception);
// IsDirectory(path): whether the path names a folder (false, status 3 when it names nothing).
NativeStatus ExecuteIsDirectory(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                                CefString& exception);
// ReadFile(path, "UTF-8" or "Base64"): the whole file as text ("" on failure); 5 for another
// encoding name and for bytes that are not UTF-8; 3 for a file that cannot be read.
NativeStatus ExecuteReadFile(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                             CefString& exception);
// WriteFile(path, data, "UTF-8" or "Base64"): creates or replaces the file atomically with the
// text's UTF-8 bytes or the decoded bytes.
NativeStatus ExecuteWriteFile(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                              CefString& exception);
// SetPosixPermissions(path, mode): the permission bits, as given.
NativeStatus ExecuteSetPosixPermissions(const CefV8ValueList& arguments,
                                        scoped_refptr<CefV8Value>& retval, CefString& exception);
// GetFileModificationTime(path): a date (undefined on failure).
NativeStatus ExecuteGetFileModificationTime(const CefV8ValueList& arguments,
                                            scoped_refptr<CefV8Value>& retval,
                                            CefString& exception);
// DeleteFileOrDirectory(path): the item, a folder with everything in it.
NativeStatus ExecuteDeleteFileOrDirectory(const CefV8ValueList& arguments,
                                          scoped_refptr<CefV8Value>& retval, CefString& exception);

}  // namespace qorl::tavhtmlengine::util::fs
