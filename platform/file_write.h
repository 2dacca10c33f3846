// Writing a whole file safely: the bytes go to a new file with a unique
// name beside the final one, created exclusively with the wanted mode (so
// never through a link someone left there, and with the umask applied by
// the kernel), flushed to disk when it must survive a crash, and only then
// moved into place.
#pragma once
#include <cstddef>
#include <string>

struct FileWriteState {
  unsigned int SuffixCalls;  // temporary names made so far: each differs from the last
};
extern FileWriteState FileWrites;

// The folder part of a path, "." when it has none.
std::string FolderOf(const std::string& path);

// The file a save replaces: path itself, or the target of the link that
// path is (the link is kept). Empty, with the reason in why, when path is a
// link to nothing.
std::string FileBehind(const char* path, std::string* why);

// Writes data to a fresh temporary file in the folder of finalPath, named
// ".quarvex-<kind>-<pid>-XXXXXX", and returns its name in tempPath. mode is
// the file's permission bits before the umask; durable asks for the bytes
// to be on disk before it returns (the record needs it; a screenshot does
// not, and would stall the frame). Every write and the close are checked:
// on failure nothing is left behind, errno says why and false is returned.
bool WriteTempBeside(const std::string& finalPath, const char* kind, const void* data, size_t size,
                     unsigned int mode, bool durable, std::string& tempPath);

// The same in steps, for a file too large to hold whole: the temporary file
// opened (-1 with errno on failure), every byte of each piece written
// (false with errno), then closed, flushed first when durable; when ok is
// false or the close fails it is removed, and false returned with errno.
int OpenTempBeside(const std::string& finalPath, const char* kind, unsigned int mode, std::string& tempPath);
bool WriteAll(int fd, const void* data, size_t size);
bool CloseTemp(int fd, bool ok, bool durable, const std::string& tempPath);

// Temporary files of ours that a killed copy left in folder: removed when
// they are known to be abandoned, because the process named in them has
// gone, or because they are a minute old (no save takes that long). Files
// of earlier versions, ".quarvex-<kind>-XXXXXX" and the bare
// ".quarvex-XXXXXX", name no process and go once a minute old. Only regular
// files of this user with the exact naming are touched.
void RemoveStaleTemps(const std::string& folder);
