// What Cocoa's Foundation has for files and GNUstep's lacks, filled in by tav_cocoa.
//
// Besides declaring what is missing, tav_cocoa makes GNUstep's file calls report failures as
// Cocoa does, for -[NSFileManager contentsOfDirectoryAtPath:error:],
// createDirectoryAtPath:withIntermediateDirectories:attributes:error:,
// moveItemAtPath:toPath:error:, removeItemAtPath:error:, attributesOfItemAtPath:error:,
// setAttributes:ofItemAtPath:error: and
// -[NSData writeToFile:options:error:]: a failed call answers NO (or nil) and an error of
// NSCocoaErrorDomain whose code follows the system's error number (NSFileReadNoSuchFileError,
// NSFileNoSuchFileError, NSFileWriteNoPermissionError, ...), with the path under
// NSFilePathErrorKey and the system's error under NSUnderlyingErrorKey (NSPOSIXErrorDomain).
// GNUstep itself fills no error object for some of them, gives POSIX or code-0 errors for others,
// and answers success for an unreadable folder's listing or a folder "created" over a file.
#pragma once

#import <Foundation/Foundation.h>

// Cocoa's code for a write refused by a read-only volume.
enum { NSFileWriteVolumeReadOnlyError = 642 };

@interface NSFileManager (TAVCocoaAttributes)
// Sets the item's attributes: NSFilePosixPermissions as chmod sets them, every other key as
// GNUstep's changeFileAttributes:atPath: does.
- (BOOL)setAttributes:(NSDictionary*)attributes ofItemAtPath:(NSString*)path error:(NSError**)error;
@end
