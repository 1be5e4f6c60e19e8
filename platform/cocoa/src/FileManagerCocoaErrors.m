// Cocoa's failure reports for GNUstep's file calls (see cocoa/FileManagerAdditions.h). Each call
// below does its work with the system calls directly, so that the error number of the step that
// failed is at hand, and turns that number into the error object Cocoa gives for it. The moves
// across volumes and the attributes other than the permission bits are left to GNUstep.
#import <Foundation/Foundation.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fts.h>
#include <objc/runtime.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "cocoa/FileManagerAdditions.h"

// Method implementations and the IMP type meet only through a plain function pointer.
#define AS_IMP(function) ((IMP)(void (*)(void))(function))
#define FROM_IMP(type, imp) ((type)(void (*)(void))(imp))

// Referenced from the link line of every user of tav_cocoa, so that this file is always linked in
// and its +load runs.
const int TAVFileManagerCocoaErrorsLinked = 1;

// Cocoa's code for a failed file call, by the system's error number and the side of the call.
static NSInteger CocoaFileErrorCode(int number, BOOL reading) {
  if (reading) {
    switch (number) {
      case ENOENT:
        return NSFileReadNoSuchFileError;
      case EPERM:
      case EACCES:
        return NSFileReadNoPermissionError;
      case ENAMETOOLONG:
        return NSFileReadInvalidFileNameError;
      case EFBIG:
        return NSFileReadTooLargeError;
      default:
        return NSFileReadUnknownError;
    }
  }
  switch (number) {
    case ENOENT:
      return NSFileNoSuchFileError;
    case EPERM:
    case EACCES:
      return NSFileWriteNoPermissionError;
    case EEXIST:
      return NSFileWriteFileExistsError;
    case ENAMETOOLONG:
      return NSFileWriteInvalidFileNameError;
    case ENOSPC:
    case EDQUOT:
      return NSFileWriteOutOfSpaceError;
    case EROFS:
      return NSFileWriteVolumeReadOnlyError;
    default:
      return NSFileWriteUnknownError;
  }
}

// Answers NO, with the error object Cocoa gives for the error number, where one is asked for.
static BOOL Fail(int number, NSString* path, BOOL reading, NSError** error) {
  if (error != NULL) {
    NSError* underlying = [NSError errorWithDomain:NSPOSIXErrorDomain code:number userInfo:nil];
    NSMutableDictionary* info = [NSMutableDictionary dictionaryWithObject:underlying
                                                                   forKey:NSUnderlyingErrorKey];
    if (path != nil) [info setObject:path forKey:NSFilePathErrorKey];
    [info setObject:[NSString stringWithFormat:@"'%@': %s", path, strerror(number)]
             forKey:NSLocalizedDescriptionKey];
    *error = [NSError errorWithDomain:NSCocoaErrorDomain
                                 code:CocoaFileErrorCode(number, reading)
                             userInfo:info];
  }
  return NO;
}

// The path as the system takes it; "" (which names nothing) for a missing or empty one.
static const char* SystemPath(NSString* path) {
  return [path length] == 0 ? "" : [path fileSystemRepresentation];
}

static IMP originalMove;
static IMP originalAttributes;

static NSArray* ContentsOfDirectory(NSFileManager* self, SEL _cmd, NSString* path,
                                    NSError** error) {
  (void)_cmd;
  DIR* dir = opendir(SystemPath(path));
  if (dir == NULL) {
    Fail(errno, path, YES, error);
    return nil;
  }
  NSMutableArray* names = [NSMutableArray array];
  int failure = 0;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(dir);
    if (entry == NULL) {
      failure = errno;
      break;
    }
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    NSString* name = [self stringWithFileSystemRepresentation:entry->d_name
                                                       length:strlen(entry->d_name)];
    if (name != nil) [names addObject:name];
  }
  closedir(dir);
  if (failure != 0) {
    Fail(failure, path, YES, error);
    return nil;
  }
  return names;
}

// mkdir of the path and, with `intermediate`, of every missing parent; the folders made are added
// to `made`, parents first. Answers 0 or the error number.
static int MakeDirectories(NSString* path, BOOL intermediate, NSMutableArray* made) {
  const char* system = SystemPath(path);
  if (mkdir(system, 0777) == 0) {
    [made addObject:path];
    return 0;
  }
  int number = errno;
  if (number == ENOENT && intermediate) {
    NSString* parent = [path stringByDeletingLastPathComponent];
    if ([parent length] == 0 || [parent isEqualToString:path]) return ENOENT;
    number = MakeDirectories(parent, YES, made);
    if (number != 0) return number;
    if (mkdir(system, 0777) == 0) {
      [made addObject:path];
      return 0;
    }
    number = errno;
  }
  if (number == EEXIST && intermediate) {
    // An existing folder is what was asked for; anything else in its place is not.
    struct stat status;
    if (stat(system, &status) == 0 && S_ISDIR(status.st_mode)) return 0;
  }
  return number;
}

static BOOL CreateDirectory(NSFileManager* self, SEL _cmd, NSString* path, BOOL intermediate,
                            NSDictionary* attributes, NSError** error) {
  (void)_cmd;
  NSMutableArray* made = [NSMutableArray array];
  const int number = MakeDirectories(path, intermediate, made);
  if (number != 0) return Fail(number, path, NO, error);
  if ([attributes count] == 0) return YES;
  NSUInteger i;
  for (i = 0; i < [made count]; ++i) {
    if (![self setAttributes:attributes ofItemAtPath:[made objectAtIndex:i] error:error]) {
      return NO;
    }
  }
  return YES;
}

static BOOL MoveItem(NSFileManager* self, SEL _cmd, NSString* from, NSString* to, NSError** error) {
  struct stat status;
  if (lstat(SystemPath(from), &status) != 0) return Fail(errno, from, NO, error);
  // Cocoa never moves over an existing item, whatever it is.
  if (lstat(SystemPath(to), &status) == 0) return Fail(EEXIST, to, NO, error);
  if (rename(SystemPath(from), SystemPath(to)) == 0) return YES;
  if (errno != EXDEV) return Fail(errno, from, NO, error);
  // Across volumes the item is copied and the original removed, which GNUstep does.
  NSError* copyError = nil;
  typedef BOOL (*Move)(id, SEL, NSString*, NSString*, NSError**);
  if (FROM_IMP(Move, originalMove)(self, _cmd, from, to, &copyError)) {
    return YES;
  }
  return Fail(EXDEV, from, NO, error);
}

static BOOL RemoveItem(NSFileManager* self, SEL _cmd, NSString* path, NSError** error) {
  (void)self;
  (void)_cmd;
  struct stat status;
  const char* top = SystemPath(path);
  if (lstat(top, &status) != 0) return Fail(errno, path, NO, error);
  char* roots[] = {(char*)top, NULL};
  // Without following links and without changing the working folder; folders are removed on the
  // way back up, after everything in them. The first failure ends the walk.
  FTS* walk = fts_open(roots, FTS_PHYSICAL | FTS_NOCHDIR, NULL);
  if (walk == NULL) return Fail(errno, path, NO, error);
  int failure = 0;
  while (failure == 0) {
    errno = 0;
    FTSENT* entry = fts_read(walk);
    if (entry == NULL) {
      failure = errno;
      break;
    }
    switch (entry->fts_info) {
      case FTS_D:
        break;
      case FTS_DP:
        if (rmdir(entry->fts_accpath) != 0) failure = errno;
        break;
      case FTS_DNR:
        // A folder that cannot be read can still be removed when it is empty.
        if (rmdir(entry->fts_accpath) != 0) failure = entry->fts_errno;
        break;
      case FTS_ERR:
      case FTS_NS:
        failure = entry->fts_errno;
        break;
      default:
        if (unlink(entry->fts_accpath) != 0) failure = errno;
        break;
    }
  }
  fts_close(walk);
  return failure == 0 ? YES : Fail(failure, path, NO, error);
}

static NSDictionary* AttributesOfItem(NSFileManager* self, SEL _cmd, NSString* path,
                                      NSError** error) {
  struct stat status;
  if (lstat(SystemPath(path), &status) != 0) {
    Fail(errno, path, YES, error);
    return nil;
  }
  typedef NSDictionary* (*Attributes)(id, SEL, NSString*, NSError**);
  NSDictionary* attributes = FROM_IMP(Attributes, originalAttributes)(self, _cmd, path, NULL);
  if (attributes == nil) Fail(errno != 0 ? errno : EIO, path, YES, error);
  return attributes;
}

static BOOL SetAttributes(NSFileManager* self, SEL _cmd, NSDictionary* attributes, NSString* path,
                          NSError** error) {
  (void)_cmd;
  struct stat status;
  if (lstat(SystemPath(path), &status) != 0) return Fail(errno, path, NO, error);
  NSMutableDictionary* others = [NSMutableDictionary dictionaryWithDictionary:attributes];
  id permissions = [attributes objectForKey:NSFilePosixPermissions];
  if (permissions != nil) {
    if (chmod(SystemPath(path), (mode_t)[permissions unsignedLongValue]) != 0) {
      return Fail(errno, path, NO, error);
    }
    [others removeObjectForKey:NSFilePosixPermissions];
  }
  if ([others count] == 0) return YES;
  errno = 0;
  if ([self changeFileAttributes:others atPath:path]) return YES;
  return Fail(errno != 0 ? errno : EPERM, path, NO, error);
}

static int WriteAll(int fd, const char* bytes, NSUInteger length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    length -= (NSUInteger)written;
  }
  return 0;
}

// A new file beside the target, opened for writing with the permission bits 0666 before the
// umask; answers its descriptor and fills `temporary`, or answers -1 with errno set.
static int CreateTemporaryBeside(const char* target, char* temporary, size_t size) {
  static unsigned counter;
  int attempt;
  for (attempt = 0; attempt < 100; ++attempt) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned tag = (unsigned)now.tv_nsec ^ ((unsigned)getpid() << 16) ^
                         __atomic_add_fetch(&counter, 1, __ATOMIC_RELAXED);
    if ((size_t)snprintf(temporary, size, "%s.%08x.tmp", target, tag) >= size) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

static IMP originalWrite;

static BOOL WriteData(NSData* self, SEL _cmd, NSString* path, NSUInteger options, NSError** error) {
  if ((options & ~(NSUInteger)NSDataWritingAtomic) != 0) {
    typedef BOOL (*Write)(id, SEL, NSString*, NSUInteger, NSError**);
    return FROM_IMP(Write, originalWrite)(self, _cmd, path, options, error);
  }
  const char* target = SystemPath(path);
  const char* bytes = (const char*)[self bytes];
  const NSUInteger length = [self length];
  if ((options & NSDataWritingAtomic) == 0) {
    const int fd = open(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(errno, path, NO, error);
    int number = WriteAll(fd, bytes, length);
    if (close(fd) != 0 && number == 0) number = errno;
    return number == 0 ? YES : Fail(number, path, NO, error);
  }
  // Atomic: the bytes go to a new file beside the target, which then takes the target's place;
  // a file that is replaced keeps its permission bits.
  char temporary[PATH_MAX];
  const int fd = CreateTemporaryBeside(target, temporary, sizeof temporary);
  if (fd < 0) return Fail(errno, path, NO, error);
  int number = WriteAll(fd, bytes, length);
  struct stat existing;
  if (number == 0 && stat(target, &existing) == 0 && S_ISREG(existing.st_mode) &&
      fchmod(fd, existing.st_mode & 07777) != 0) {
    number = errno;
  }
  if (close(fd) != 0 && number == 0) number = errno;
  if (number == 0 && rename(temporary, target) != 0) number = errno;
  if (number != 0) {
    unlink(temporary);
    return Fail(number, path, NO, error);
  }
  return YES;
}

static IMP Replace(Class cls, SEL selector, IMP replacement) {
  Method method = class_getInstanceMethod(cls, selector);
  return method_setImplementation(method, replacement);
}

@implementation NSFileManager (TAVCocoaErrors)
+ (void)load {
  Replace(self, @selector(contentsOfDirectoryAtPath:error:), AS_IMP(ContentsOfDirectory));
  Replace(self, @selector(createDirectoryAtPath:withIntermediateDirectories:attributes:error:),
          AS_IMP(CreateDirectory));
  originalMove = Replace(self, @selector(moveItemAtPath:toPath:error:), AS_IMP(MoveItem));
  Replace(self, @selector(removeItemAtPath:error:), AS_IMP(RemoveItem));
  originalAttributes =
      Replace(self, @selector(attributesOfItemAtPath:error:), AS_IMP(AttributesOfItem));
  static char types[16];
  snprintf(types, sizeof types, "%s@:@@^@", @encode(BOOL));
  class_addMethod(self, @selector(setAttributes:ofItemAtPath:error:), AS_IMP(SetAttributes), types);
  // By name: no message to another class before every class has loaded.
  originalWrite =
      Replace(objc_getClass("NSData"), @selector(writeToFile:options:error:), AS_IMP(WriteData));
}
@end
