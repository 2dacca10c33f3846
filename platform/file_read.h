// Reading a small file that somebody else may have put in place: opened
// without blocking and checked through the same descriptor, so a FIFO, a
// device or a folder under its name can neither hang the game nor be read.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

enum ReadFileStatus { FileRead, FileMissing, FileUnreadable, FileNotRegular, FileTooLarge };

// Reads the regular file at path into bytes: all of it, or with prefixOnly
// only its first limit bytes. Without prefixOnly, a file longer than limit
// (also one that grew past it while being read) is FileTooLarge. On
// FileUnreadable, error holds errno.
ReadFileStatus ReadRegularFile(const char* path, size_t limit, bool prefixOnly, std::vector<unsigned char>& bytes,
                               int& error);

// Why a read gave no usable file, for a message: "<path> is not a regular
// file", "... is too large", "... cannot be read: <reason>"; empty for
// FileRead and FileMissing, which are not failures.
std::string ReadFailure(const char* path, ReadFileStatus status, int error);

// ReadRegularFile for a caller that wants the reason as text: on any status
// but FileRead and FileMissing, why (when given) gets ReadFailure's text.
ReadFileStatus ReadRegularFileOrSay(const char* path, size_t limit, bool prefixOnly, std::vector<unsigned char>& bytes,
                                    std::string* why);

// Where a caller may want to know why: the text, when it asked.
inline void Say(std::string* why, const std::string& text) {
  if (why) *why = text;
}
