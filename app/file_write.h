// Writing a whole file safely: the bytes go to a new file with a unique
// name beside the final one, created exclusively (so never through a link
// someone left there), flushed to disk when it must survive a crash, and
// only then moved into place.
#pragma once
#include <cstddef>
#include <string>

// The folder part of a path, "." when it has none.
std::string FolderOf(const std::string& path);

// Writes data to a fresh temporary file in the folder of finalPath and
// returns its name in tempPath. mode is the file's permission bits before
// the umask; durable asks for the bytes to be on disk before it returns
// (the record needs it; a screenshot does not, and would stall the frame).
// On failure nothing is left behind and false is returned.
bool WriteTempBeside(const std::string& finalPath, const void* data, size_t size, unsigned int mode,
                     bool durable, std::string& tempPath);

// Temporary files of ours that a killed copy left in folder: removed when
// older than maxAgeSeconds (a live write takes milliseconds). Only regular
// files of the exact naming and of this user are touched.
void RemoveStaleTemps(const std::string& folder, int maxAgeSeconds);
