// A PACKFILE over bytes in memory. The library's loaders and savers work on
// PACKFILEs; going through memory lets the game read a file with its own
// careful reader first and write one through its own safe writer after.
#pragma once
#include <cstddef>
#include <vector>

struct PACKFILE;

struct MemoryBuffer {
  std::vector<unsigned char> Bytes;
  size_t At;  // where the next read starts; writes always append
};

// Reads from buffer.Bytes at buffer.At and appends what is written; the
// buffer must outlive the PACKFILE (pack_fclose). Null when the library
// cannot make one.
PACKFILE* OpenMemoryFile(MemoryBuffer& buffer);
