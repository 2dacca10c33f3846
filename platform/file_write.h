// Writing a whole file safely: the bytes go to a new file with a unique
// name beside the final one, created exclusively (so never through a link
// someone left there), flushed to disk when it must survive a crash, and
// only then moved into place.
#pragma once
#include <cstddef>
#include <string>

// The folder part of a path, "." when it has none.
std::string FolderOf(const std::string& path);

// Writes data to a fresh temporary file in the folder of finalPath, named
// ".quarvex-<kind>-XXXXXX", and returns its name in tempPath. mode is the file's permission bits before
// the umask; durable asks for the bytes to be on disk before it returns
// (the record needs it; a screenshot does not, and would stall the frame).
// On failure nothing is left behind and false is returned.
bool WriteTempBeside(const std::string& finalPath, const char* kind, const void* data, size_t size,
                     unsigned int mode, bool durable, std::string& tempPath);

// Temporary files of ours that a killed copy left in folder, removed by a
// save that holds the record's lock: every "state" one (saves take turns
// under that lock, so none is being written now), and any other kind, or
// the bare ".quarvex-XXXXXX" of earlier versions, once a minute old (a
// screenshot being written takes milliseconds). Only regular files of this
// user with the exact naming are touched.
void RemoveStaleTemps(const std::string& folder);
