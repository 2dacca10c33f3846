/*
 * Lets Allegro treat a MemoryBuffer as a PACKFILE, through a table of callbacks that receive the
 * buffer as their user pointer. Reading moves At, while writing appends to Bytes and leaves At
 * alone.
 */
#include "platform/memory_file.h"

#include <allegro.h>

#include <cstring>

namespace {

MemoryBuffer& Of(void* user) { return *static_cast<MemoryBuffer*>(user); }
int Close(void*) { return 0; }
int Getc(void* user) {
  MemoryBuffer& b = Of(user);
  return b.At < b.Bytes.size() ? b.Bytes[b.At++] : EOF;
}
// Steps back without storing c, so the next read returns the byte already in the buffer.
int Ungetc(int c, void* user) {
  MemoryBuffer& b = Of(user);
  if (b.At == 0) return EOF;
  b.At--;
  return c;
}
long Read(void* p, long n, void* user) {
  MemoryBuffer& b = Of(user);
  size_t count = n < 0 ? 0 : static_cast<size_t>(n);
  // A short read near the end: with 10 bytes and At 7, asking for 5 gives 3.
  if (count > b.Bytes.size() - b.At) count = b.Bytes.size() - b.At;
  if (count > 0) memcpy(p, b.Bytes.data() + b.At, count);
  b.At += count;
  return static_cast<long>(count);
}
int Putc(int c, void* user) {
  Of(user).Bytes.push_back(static_cast<unsigned char>(c));
  return c;
}
long Write(const void* p, long n, void* user) {
  if (n <= 0) return 0;
  const unsigned char* bytes = static_cast<const unsigned char*>(p);
  Of(user).Bytes.insert(Of(user).Bytes.end(), bytes, bytes + n);
  return n;
}
int Seek(void* user, int offset) {
  MemoryBuffer& b = Of(user);
  // Moves forward from At only, and at most to the end.
  if (offset < 0 || static_cast<size_t>(offset) > b.Bytes.size() - b.At) return -1;
  b.At += static_cast<size_t>(offset);
  return 0;
}
int Eof(void* user) { return Of(user).At >= Of(user).Bytes.size(); }
int Error(void*) { return 0; }

const PACKFILE_VTABLE MemoryVtable = {Close, Getc, Ungetc, Read, Putc, Write, Seek, Eof, Error};

}  // namespace

PACKFILE* OpenMemoryFile(MemoryBuffer& buffer) { return pack_fopen_vtable(&MemoryVtable, &buffer); }
