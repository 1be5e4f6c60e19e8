// GNUstep's file calls as Cocoa makes them behave: what they do, and the error objects of their
// failures (Cocoa's domain and code, the system's error beneath, the path).
#import <Foundation/Foundation.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "cocoa/FileManagerAdditions.h"
#include "common/private_home.h"
#include "common/read_whole_file.h"
#include "common/scratch_folder.h"
#include "common/unprivileged_child.h"

namespace {

using tav::testing::Exists;
using tav::testing::PermissionBits;
using tav::testing::ReadWholeFile;
using tav::testing::RunUnprivileged;
using tav::testing::RunWithPrivateHome;
using tav::testing::ScratchFolder;
using tav::testing::WriteBytes;

NSString* At(const std::string& path) { return [NSString stringWithUTF8String:path.c_str()]; }

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The failure as Cocoa reports it: its file code, the system's error number beneath it and the
// path it names.
void ExpectCocoaError(NSError* error, NSInteger code, int number, const std::string& path) {
  ASSERT_NE(error, nil) << "no error object for " << path;
  EXPECT_STREQ([[error domain] UTF8String], [NSCocoaErrorDomain UTF8String]) << path;
  EXPECT_EQ([error code], code) << path;
  NSError* underlying = [[error userInfo] objectForKey:NSUnderlyingErrorKey];
  ASSERT_NE(underlying, nil) << path;
  EXPECT_STREQ([[underlying domain] UTF8String], [NSPOSIXErrorDomain UTF8String]) << path;
  EXPECT_EQ([underlying code], number) << path;
  EXPECT_STREQ([[[error userInfo] objectForKey:NSFilePathErrorKey] UTF8String], path.c_str());
}

class FileManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { [pool_ release]; }
  std::string operator/(const std::string& name) const { return scratch_ / name; }

  NSAutoreleasePool* pool_ = [NSAutoreleasePool new];
  NSFileManager* files_ = [NSFileManager defaultManager];
  NSError* error_ = nil;
  ScratchFolder scratch_;
  const std::string dir_ = scratch_.path();
};

TEST_F(FileManagerTest, ListsAFolderOrSaysWhyNot) {
  WriteBytes(*this / "file", "x");
  WriteBytes(*this / ".hidden", "x");
  std::filesystem::create_directory(*this / "sub");
  NSArray* names = [files_ contentsOfDirectoryAtPath:At(dir_) error:&error_];
  ASSERT_NE(names, nil);
  EXPECT_EQ(error_, nil);
  std::vector<std::string> listed;
  for (NSUInteger i = 0; i < [names count]; ++i) {
    listed.push_back([[names objectAtIndex:i] UTF8String]);
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{".hidden", "file", "sub"}));
  EXPECT_EQ([[files_ contentsOfDirectoryAtPath:At(*this / "sub") error:&error_] count], 0u);

  EXPECT_EQ([files_ contentsOfDirectoryAtPath:At(*this / "missing") error:&error_], nil);
  ExpectCocoaError(error_, NSFileReadNoSuchFileError, ENOENT, *this / "missing");
  EXPECT_EQ([files_ contentsOfDirectoryAtPath:At(*this / "file") error:&error_], nil);
  ExpectCocoaError(error_, NSFileReadUnknownError, ENOTDIR, *this / "file");
  EXPECT_EQ([files_ contentsOfDirectoryAtPath:At(*this / "missing") error:NULL], nil);
}

TEST_F(FileManagerTest, CreatesFoldersOrSaysWhyNot) {
  const std::string deep = *this / "a/b/c";
  EXPECT_TRUE([files_ createDirectoryAtPath:At(deep)
                withIntermediateDirectories:YES
                                 attributes:nil
                                      error:&error_]);
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE([files_ createDirectoryAtPath:At(deep)
                withIntermediateDirectories:YES
                                 attributes:nil
                                      error:&error_]);
  EXPECT_EQ(error_, nil);

  EXPECT_FALSE([files_ createDirectoryAtPath:At(deep)
                 withIntermediateDirectories:NO
                                  attributes:nil
                                       error:&error_]);
  ExpectCocoaError(error_, NSFileWriteFileExistsError, EEXIST, deep);
  EXPECT_FALSE([files_ createDirectoryAtPath:At(*this / "x/y")
                 withIntermediateDirectories:NO
                                  attributes:nil
                                       error:&error_]);
  ExpectCocoaError(error_, NSFileNoSuchFileError, ENOENT, *this / "x/y");

  WriteBytes(*this / "file", "x");
  EXPECT_FALSE([files_ createDirectoryAtPath:At(*this / "file")
                 withIntermediateDirectories:YES
                                  attributes:nil
                                       error:&error_]);
  ExpectCocoaError(error_, NSFileWriteFileExistsError, EEXIST, *this / "file");
  EXPECT_FALSE([files_ createDirectoryAtPath:At(*this / "file/sub")
                 withIntermediateDirectories:YES
                                  attributes:nil
                                       error:&error_]);
  ExpectCocoaError(error_, NSFileWriteUnknownError, ENOTDIR, *this / "file/sub");

  // The attributes go to every folder made, not to the ones that were there.
  NSDictionary* attributes = [NSDictionary dictionaryWithObject:[NSNumber numberWithInt:0700]
                                                         forKey:NSFilePosixPermissions];
  const mode_t before = PermissionBits(*this / "a");
  EXPECT_TRUE([files_ createDirectoryAtPath:At(*this / "a/p/q")
                withIntermediateDirectories:YES
                                 attributes:attributes
                                      error:&error_]);
  EXPECT_EQ(PermissionBits(*this / "a/p"), 0700u);
  EXPECT_EQ(PermissionBits(*this / "a/p/q"), 0700u);
  EXPECT_EQ(PermissionBits(*this / "a"), before);
}

TEST_F(FileManagerTest, MovesItemsButNeverOverAnother) {
  WriteBytes(*this / "from", "from");
  WriteBytes(*this / "there", "there");
  ASSERT_EQ(symlink("/nowhere", (*this / "dangling").c_str()), 0);
  EXPECT_TRUE([files_ moveItemAtPath:At(*this / "from") toPath:At(*this / "to") error:&error_]);
  EXPECT_EQ(ReadWholeFile(*this / "to"), "from");
  EXPECT_FALSE(Exists(*this / "from"));

  for (const char* occupied : {"there", "dangling"}) {
    EXPECT_FALSE([files_ moveItemAtPath:At(*this / "to")
                                 toPath:At(*this / occupied)
                                  error:&error_]);
    ExpectCocoaError(error_, NSFileWriteFileExistsError, EEXIST, *this / occupied);
  }
  EXPECT_EQ(ReadWholeFile(*this / "to"), "from");
  EXPECT_EQ(ReadWholeFile(*this / "there"), "there");

  EXPECT_FALSE([files_ moveItemAtPath:At(*this / "missing")
                               toPath:At(*this / "new")
                                error:&error_]);
  ExpectCocoaError(error_, NSFileNoSuchFileError, ENOENT, *this / "missing");
  EXPECT_FALSE([files_ moveItemAtPath:At(*this / "to") toPath:At(*this / "no/new") error:&error_]);
  ExpectCocoaError(error_, NSFileNoSuchFileError, ENOENT, *this / "to");
}

// Between volumes a move is a copy and a removal.
TEST_F(FileManagerTest, MovesItemsAcrossVolumes) {
  struct stat here;
  struct stat shared;
  ASSERT_EQ(stat(dir_.c_str(), &here), 0);
  if (stat("/dev/shm", &shared) != 0 || shared.st_dev == here.st_dev) {
    GTEST_SKIP() << "no second volume at /dev/shm";
  }
  const std::string from = "/dev/shm/tav-cocoa-move-" + std::to_string(getpid());
  std::filesystem::create_directories(from + "/sub");
  WriteBytes(from + "/sub/file", "moved");
  EXPECT_TRUE([files_ moveItemAtPath:At(from) toPath:At(*this / "moved") error:&error_]);
  EXPECT_FALSE(Exists(from));
  EXPECT_EQ(ReadWholeFile(*this / "moved/sub/file"), "moved");
  std::error_code ignored;
  std::filesystem::remove_all(from, ignored);
}

TEST_F(FileManagerTest, RemovesWholeTreesWithoutFollowingLinks) {
  const std::string outside = *this / "outside";
  WriteBytes(outside, "kept");
  std::filesystem::create_directories(*this / "tree/a/b");
  WriteBytes(*this / "tree/a/b/file", "x");
  WriteBytes(*this / "tree/top", "x");
  ASSERT_EQ(symlink(outside.c_str(), (*this / "tree/a/link").c_str()), 0);
  ASSERT_EQ(symlink(dir_.c_str(), (*this / "tree/up").c_str()), 0);
  EXPECT_TRUE([files_ removeItemAtPath:At(*this / "tree") error:&error_]);
  EXPECT_EQ(error_, nil);
  EXPECT_FALSE(Exists(*this / "tree"));
  EXPECT_EQ(ReadWholeFile(outside), "kept");

  ASSERT_EQ(symlink(outside.c_str(), (*this / "link").c_str()), 0);
  EXPECT_TRUE([files_ removeItemAtPath:At(*this / "link") error:&error_]);
  EXPECT_FALSE(Exists(*this / "link"));
  EXPECT_TRUE([files_ removeItemAtPath:At(outside) error:&error_]);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{});

  EXPECT_FALSE([files_ removeItemAtPath:At(*this / "missing") error:&error_]);
  ExpectCocoaError(error_, NSFileNoSuchFileError, ENOENT, *this / "missing");
}

TEST_F(FileManagerTest, DescribesAnItemOrSaysWhyNot) {
  WriteBytes(*this / "file", "12345");
  const struct timespec times[2] = {{1577934245, 500000000}, {1577934245, 500000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (*this / "file").c_str(), times, 0), 0);
  ASSERT_EQ(symlink("file", (*this / "link").c_str()), 0);
  NSDictionary* attributes = [files_ attributesOfItemAtPath:At(*this / "file") error:&error_];
  ASSERT_NE(attributes, nil);
  EXPECT_EQ([attributes fileSize], 5u);
  EXPECT_DOUBLE_EQ([[attributes fileModificationDate] timeIntervalSince1970], 1577934245.5);
  // A link is described itself, not what it points to.
  attributes = [files_ attributesOfItemAtPath:At(*this / "link") error:&error_];
  EXPECT_STREQ([[attributes fileType] UTF8String], [NSFileTypeSymbolicLink UTF8String]);

  EXPECT_EQ([files_ attributesOfItemAtPath:At(*this / "missing") error:&error_], nil);
  ExpectCocoaError(error_, NSFileReadNoSuchFileError, ENOENT, *this / "missing");
  EXPECT_EQ([files_ attributesOfItemAtPath:At(*this / "file/sub") error:&error_], nil);
  ExpectCocoaError(error_, NSFileReadUnknownError, ENOTDIR, *this / "file/sub");
}

TEST_F(FileManagerTest, SetsPermissionBitsAndOtherAttributes) {
  WriteBytes(*this / "file", "x");
  for (const int mode : {0600, 0755, 04711, 0}) {
    NSDictionary* attributes = [NSDictionary dictionaryWithObject:[NSNumber numberWithInt:mode]
                                                           forKey:NSFilePosixPermissions];
    EXPECT_TRUE([files_ setAttributes:attributes ofItemAtPath:At(*this / "file") error:&error_]);
    EXPECT_EQ(PermissionBits(*this / "file"), static_cast<mode_t>(mode));
  }
  // Other attributes are set as GNUstep sets them.
  NSDate* date = [NSDate dateWithTimeIntervalSince1970:1500000000];
  EXPECT_TRUE([files_ setAttributes:[NSDictionary dictionaryWithObject:date
                                                                forKey:NSFileModificationDate]
                       ofItemAtPath:At(*this / "file")
                              error:&error_]);
  struct stat status;
  ASSERT_EQ(stat((*this / "file").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, 1500000000);

  EXPECT_FALSE([files_
      setAttributes:[NSDictionary dictionaryWithObject:[NSNumber numberWithInt:0644]
                                                forKey:NSFilePosixPermissions]
       ofItemAtPath:At(*this / "missing")
              error:&error_]);
  ExpectCocoaError(error_, NSFileNoSuchFileError, ENOENT, *this / "missing");
}

TEST_F(FileManagerTest, WritesDataAtomicallyOrInPlace) {
  NSData* data = [NSData dataWithBytes:"a\0b" length:3];
  const mode_t mask = umask(022);
  for (const NSUInteger options : {NSUInteger{NSDataWritingAtomic}, NSUInteger{0}}) {
    const std::string path = *this / ("new-" + std::to_string(options));
    EXPECT_TRUE([data writeToFile:At(path) options:options error:&error_]);
    EXPECT_EQ(ReadWholeFile(path), std::string("a\0b", 3));
    EXPECT_EQ(PermissionBits(path), 0644u);
  }
  umask(mask);
  // A replaced file keeps its permission bits.
  WriteBytes(*this / "secret", "old");
  ASSERT_EQ(chmod((*this / "secret").c_str(), 0600), 0);
  EXPECT_TRUE([[NSData data] writeToFile:At(*this / "secret")
                                 options:NSDataWritingAtomic
                                   error:&error_]);
  EXPECT_EQ(ReadWholeFile(*this / "secret"), "");
  EXPECT_EQ(PermissionBits(*this / "secret"), 0600u);

  std::filesystem::create_directory(*this / "folder");
  EXPECT_FALSE([data writeToFile:At(*this / "folder") options:NSDataWritingAtomic error:&error_]);
  ExpectCocoaError(error_, NSFileWriteUnknownError, EISDIR, *this / "folder");
  EXPECT_FALSE([data writeToFile:At(*this / "no/file") options:NSDataWritingAtomic error:&error_]);
  ExpectCocoaError(error_, NSFileNoSuchFileError, ENOENT, *this / "no/file");
  EXPECT_FALSE([data writeToFile:At(*this / "no/file") options:0 error:&error_]);
  ExpectCocoaError(error_, NSFileNoSuchFileError, ENOENT, *this / "no/file");
  EXPECT_FALSE([data writeToFile:At(*this / "no/file") options:NSDataWritingAtomic error:NULL]);
  // A failed atomic write leaves nothing behind.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"folder", "new-0", "new-1", "secret"}));
}

// What permission bits refuse, as someone they apply to.
TEST(FileManagerPermissionTest, RefusalsAreNoPermissionErrors) {
  RunUnprivileged([](const std::string& home) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    NSFileManager* files = [NSFileManager defaultManager];
    NSError* error = nil;
    const std::string locked = home + "/locked";
    const std::string closed = home + "/closed";
    ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
    WriteBytes(locked + "/inside", "x");
    ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
    WriteBytes(closed + "/kept", "kept");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);

    EXPECT_EQ([files contentsOfDirectoryAtPath:At(locked) error:&error], nil);
    ExpectCocoaError(error, NSFileReadNoPermissionError, EACCES, locked);
    EXPECT_EQ([files attributesOfItemAtPath:At(locked + "/inside") error:&error], nil);
    ExpectCocoaError(error, NSFileReadNoPermissionError, EACCES, locked + "/inside");
    EXPECT_FALSE([files createDirectoryAtPath:At(closed + "/a/b")
                  withIntermediateDirectories:YES
                                   attributes:nil
                                        error:&error]);
    ExpectCocoaError(error, NSFileWriteNoPermissionError, EACCES, closed + "/a/b");
    EXPECT_FALSE([files moveItemAtPath:At(closed + "/kept") toPath:At(home + "/out") error:&error]);
    ExpectCocoaError(error, NSFileWriteNoPermissionError, EACCES, closed + "/kept");
    EXPECT_FALSE([files removeItemAtPath:At(closed) error:&error]);
    ExpectCocoaError(error, NSFileWriteNoPermissionError, EACCES, closed);
    EXPECT_EQ(ReadWholeFile(closed + "/kept"), "kept");
    EXPECT_FALSE([[NSData data] writeToFile:At(closed + "/new")
                                    options:NSDataWritingAtomic
                                      error:&error]);
    ExpectCocoaError(error, NSFileWriteNoPermissionError, EACCES, closed + "/new");
    EXPECT_FALSE([files
        setAttributes:[NSDictionary dictionaryWithObject:[NSNumber numberWithInt:0777]
                                                  forKey:NSFilePosixPermissions]
         ofItemAtPath:@"/"
                error:&error]);
    ExpectCocoaError(error, NSFileWriteNoPermissionError, EPERM, "/");
    [pool release];
  });
}

// What a read-only mount refuses, to root too.
TEST(FileManagerReadOnlyTest, RefusalsAreReadOnlyVolumeErrors) {
  RunWithPrivateHome([](const std::string&) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    ScratchFolder scratch;
    const std::string mounted = scratch.path();
    WriteBytes(mounted + "/kept", "kept");
    ASSERT_EQ(mount(mounted.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
              0);
    NSFileManager* files = [NSFileManager defaultManager];
    NSError* error = nil;
    EXPECT_FALSE([[NSData data] writeToFile:At(mounted + "/kept")
                                    options:NSDataWritingAtomic
                                      error:&error]);
    ExpectCocoaError(error, NSFileWriteVolumeReadOnlyError, EROFS, mounted + "/kept");
    EXPECT_FALSE([files createDirectoryAtPath:At(mounted + "/sub")
                  withIntermediateDirectories:YES
                                   attributes:nil
                                        error:&error]);
    ExpectCocoaError(error, NSFileWriteVolumeReadOnlyError, EROFS, mounted + "/sub");
    EXPECT_FALSE([files removeItemAtPath:At(mounted + "/kept") error:&error]);
    ExpectCocoaError(error, NSFileWriteVolumeReadOnlyError, EROFS, mounted + "/kept");
    EXPECT_EQ(umount(mounted.c_str()), 0);
    [pool release];
  });
}

}  // namespace
