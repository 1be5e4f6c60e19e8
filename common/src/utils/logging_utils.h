// The render process's log file: a fixed folder under the user's home folder, a name made of
// the host's switches, and the process's standard output and error appended to it.
#pragma once

#include <string>

#include "foundation/util/IKTLog.h"

// "Library/Logs/QORL" under the home folder; "" when it cannot be made out.
std::string GetLogFolderPath();
// The log folder joined with "TAVHtmlEngine8-<tdId>-<tdVersion>-<suffix>.log"; "" on failure.
std::string GetLogFilePath(const std::string& tdId, const std::string& tdVersion,
                           const std::string& suffix);
// Creates the folder when missing, empties the file and makes a file log on it (beginning with
// a UTF-8 byte-order mark) the default log, then appends standard error and standard output to
// it. When any step fails both streams go to the null device. Never throws.
void StartLogging(const std::string& path);
// The level of the process's default log.
void SetLogLevel(ktfoundation::util::IKTLog::Level level);
// "params_loglevel" 1 to 6 gives ERROR, WARN, INFO, DEBUG, TRACE or ALL; anything else OFF.
ktfoundation::util::IKTLog::Level ConvertToKTLogLevel(int level);
// The same scale as CEF's log severities: 1 error (4), 2 warning (3), 3 info (2), 4 to 6 verbose
// (1); anything else disabled (99).
int ConvertToCEFLogLevel(int level);
