/*
 * Reads a regular file into memory through one descriptor, so the type and size checked are those
 * of the very file that is read. The size decides how large the buffer is, and the loop then fills
 * it until the end of the file. ReadRegularFileOrSay wraps that read and has ReadFailure turn a
 * bad status into text.
 */
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

ReadFileStatus ReadRegularFile(const char* path, size_t limit, bool prefixOnly, std::vector<unsigned char>& bytes,
                               int& error) {
  bytes.clear();
  error = 0;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return error == ENOENT ? FileMissing : FileUnreadable;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FileNotRegular;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  if (!prefixOnly && size > limit) {
    close(fd);
    return FileTooLarge;
  }
  // A whole file gets one byte more than it had, which shows one that grew.
  bytes.resize(prefixOnly ? limit : size + 1);
  size_t done = 0;
  // read may return fewer bytes than asked, so it goes on until the buffer is full or the file
  // ends.
  while (done < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      close(fd);
      bytes.clear();
      return FileUnreadable;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  // A file that shrank since fstat ends early: the unread tail is cut off here.
  bytes.resize(done);
  // With a limit of 100, a file of 100 bytes gets a buffer of 101; if one more byte has arrived by
  // now, done is 101 and the read is refused.
  if (!prefixOnly && done > limit) {
    bytes.clear();
    return FileTooLarge;
  }
  return FileRead;
}

std::string ReadFailure(const char* path, ReadFileStatus status, int error) {
  switch (status) {
    case FileNotRegular:
      return std::string(path) + " is not a regular file";
    case FileTooLarge:
      return std::string(path) + " is too large";
    case FileUnreadable:
      return std::string(path) + " cannot be read: " + strerror(error);
    default:
      return "";
  }
}

ReadFileStatus ReadRegularFileOrSay(const char* path, size_t limit, bool prefixOnly, std::vector<unsigned char>& bytes,
                                    std::string* why) {
  int error = 0;
  ReadFileStatus status = ReadRegularFile(path, limit, prefixOnly, bytes, error);
  if (status != FileRead && status != FileMissing) Say(why, ReadFailure(path, status, error));
  return status;
}
