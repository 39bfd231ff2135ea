#pragma once
// The editor's side of recovery files (system/recovery.h): which texts are written when the
// program must end at once, and the report when a file with a recovery file is opened.

#include <string>

namespace xot {

// From now on SIGHUP, SIGTERM and a vanished terminal write the modified texts of the
// desktop's editor windows to recovery files.
void enableRecoveryFiles();

// Tells the user about the recovery files of the file at path (the newest one's name and
// time), if there are any.
void reportRecoveryFiles(const std::string& path);
// The same for every editor window on the desktop (after it was read from a desktop file).
void reportRecoveryFilesOfDesktop();

}  // namespace xot
