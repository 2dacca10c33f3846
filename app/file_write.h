// Writing a whole file safely: the bytes go to a new file with a unique
// name beside the final one, created exclusively (so never through a link
// someone left there), flushed to disk, and only then moved into place.
#pragma once
#include <cstddef>
#include <string>

// The folder part of a path, "." when it has none.
std::string FolderOf(const std::string& path);

// Writes data to a fresh temporary file in the folder of finalPath and
// returns its name in tempPath. mode is the file's permission bits before
// the umask. On failure nothing is left behind and false is returned.
bool WriteTempBeside(const std::string& finalPath, const void* data, size_t size, unsigned int mode,
                     std::string& tempPath);
