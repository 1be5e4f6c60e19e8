// Operations on the text of '/'-separated paths; nothing here touches the file system except
// AbsolutePath.
#pragma once

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace io {

// Answers are autoreleased; a null argument raises KTNullPtr. The extension operations work on
// the UTF-8 bytes, at most 1023 of them ("path too long: '%@'" otherwise).
class IKTPath {
 public:
  // The last component, trailing '/' ignored: "b" for "/a/b/", "" for "/".
  static data::IKTString* Filename(data::IKTString* path);
  // Joined with one '/'; a second path that begins with '/' (or an empty first one) answers the
  // second.
  static data::IKTString* Concat(data::IKTString* first, data::IKTString* second);
  // Everything before the last component: "/a" for "/a/b/", "/" for "/a", "" for "a".
  static data::IKTString* Directory(data::IKTString* path);
  // The text after the last '.' of the last component, null when it has none.
  static data::IKTString* Extension(data::IKTString* path);
  // The path without trailing '/', then "." and the extension.
  static data::IKTString* AppendExtension(data::IKTString* path, data::IKTString* extension);
  // The path without trailing '/', cut at the last '.' of its last component.
  static data::IKTString* DeleteExtension(data::IKTString* path);
  // The resolved path; a path that does not exist is joined to the current folder (an absolute
  // one thus comes back as it is). Never looked up on a search path.
  static data::IKTString* AbsolutePath(data::IKTString* path);
};

}  // namespace io
}  // namespace ktfoundation
