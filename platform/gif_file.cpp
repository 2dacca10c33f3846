/*
 * Streams giflib's output through a callback that checks and counts each write, so a GIF can be
 * produced one frame at a time. Open picks the target, a character device or a temporary file, and
 * writes the header, palette and loop block. AddFrame then appends one rectangle per call, and
 * Finish writes the end and renames the temporary file into place. Failures after the target is
 * chosen go through Failed, which words the message, releases what is held and returns false.
 */
#include "platform/gif_file.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_write.h"

// giflib's output: every byte through the checked writer, the first failure kept.
int WriteGifBytes(GifFileType* gif, const unsigned char* bytes, int count) {
  CGifFile* file = static_cast<CGifFile*>(gif->UserData);
  // Refusing everything after a failure keeps the first errno and makes giflib report an error in
  // turn.
  if (file->WriteError) return 0;
  // Checked before writing, so the limit itself may be reached: with Limit 100 and Written 90, 10
  // bytes pass and 11 are refused.
  if (file->Limit > 0 && file->Written + count > file->Limit) {
    file->WriteError = EFBIG;
    return 0;
  }
  file->Written += count;
  if (!WriteAll(file->Fd, bytes, static_cast<size_t>(count))) {
    file->WriteError = errno ? errno : EIO;
    return 0;
  }
  return count;
}

bool CGifFile::Failed(const char* what, std::string* why) {
  if (why) {
    *why = std::string("cannot write ") + Path + ": ";
    if (WriteError == EFBIG && Limit > 0)
      *why += "it would grow past " + std::to_string(Limit / (1024 * 1024)) + " MB, the most an export writes";
    else
      *why += WriteError ? strerror(WriteError) : (std::string(what) + " failed");
  }
  // Before the descriptor is closed, because closing the GIF can still call WriteGifBytes, which
  // uses Fd.
  if (Gif) {
    int error = 0;
    EGifCloseFile(Gif, &error);  // frees it; its last bytes go nowhere now
    Gif = nullptr;
  }
  if (Fd >= 0 && Streaming) close(Fd);
  if (Fd >= 0 && !Streaming) CloseTemp(Fd, false, false, Temp);
  Fd = -1;
  return false;
}

CGifFile::~CGifFile() {
  // After Finish or Failed, Fd is -1 and nothing is left to do.
  if (Fd >= 0) Failed("", nullptr);
}

bool CGifFile::Open(const std::string& path, int width, int height, const unsigned char (*palette)[3],
                    std::string* why) {
  Path = path;
  WriteError = 0;
  FrameCount = 0;
  Written = 0;
  struct stat st;
  // stat follows links, so a link to a device is streamed too; the lstat below looks at the name
  // itself.
  Streaming = stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  if (Streaming) {
    Fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } else if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    if (why) *why = path + " is not a regular file (a FIFO, a socket, a device or a folder): it is left as it is";
    return false;
  } else {
    Fd = OpenTempBeside(path, "gif", 0666, Temp);
  }
  if (Fd < 0) {
    WriteError = errno;
    return Failed("", why);
  }
  int error = 0;
  Gif = EGifOpen(this, WriteGifBytes, &error);
  if (!Gif) return Failed("starting the GIF", why);
  GifColorType colours[256];
  for (int i = 0; i < 256; i++) colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  ColorMapObject* map = GifMakeMapObject(256, colours);
  EGifSetGifVersion(Gif, true);  // GIF89a: frames with delays
  const bool ok = map && EGifPutScreenDesc(Gif, width, height, 8, 0, map) == GIF_OK;
  // The screen descriptor holds its own copy of the map, so this one is freed on success and
  // failure alike.
  GifFreeMapObject(map);
  if (!ok) return Failed("the GIF's header", why);
  // Loop for ever: the browsers' application block.
  const unsigned char loop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(Gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(Gif, 11, "NETSCAPE2.0") != GIF_OK || EGifPutExtensionBlock(Gif, 3, loop) != GIF_OK ||
      EGifPutExtensionTrailer(Gif) != GIF_OK)
    return Failed("the GIF's loop", why);
  return true;
}

bool CGifFile::AddFrame(const unsigned char* const* rows, int left, int top, int width, int height, int delay,
                        std::string* why) {
  if (!Gif) return Failed("a frame before the start", why);
  GraphicsControlBlock control = {};
  control.DisposalMode = DISPOSE_BACKGROUND;  // black again after it shows
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType block[4];
  EGifGCBToExtension(&control, block);
  // The control block applies to the image that follows, so it goes first.
  if (EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, block) != GIF_OK ||
      EGifPutImageDesc(Gif, left, top, width, height, false, nullptr) != GIF_OK)
    return Failed("a frame's header", why);
  // giflib masks the line it is given in place: it gets a copy, never the caller's rows.
  Line.resize(static_cast<size_t>(width));
  // Rows are indexed by picture position: top 5, height 2, left 10 and width 3 read bytes 10 to 12
  // of rows 5 and 6.
  for (int y = top; y < top + height; y++) {
    std::memcpy(Line.data(), rows[y] + left, Line.size());
    if (EGifPutLine(Gif, Line.data(), width) != GIF_OK) return Failed("a frame's pixels", why);
  }
  FrameCount++;
  return true;
}

bool CGifFile::Finish(std::string* why) {
  if (!Gif) return Failed("the end before the start", why);
  int error = 0;
  const int closed = EGifCloseFile(Gif, &error);  // writes the end, frees it
  Gif = nullptr;
  if (closed != GIF_OK || WriteError) return Failed("the GIF's end", why);
  const int fd = Fd;
  // Given up before closing, so that Failed cannot close the same descriptor twice.
  Fd = -1;
  if (Streaming) {
    if (close(fd) == 0) return true;
    WriteError = errno;
    return Failed("", why);
  }
  if (!CloseTemp(fd, true, false, Temp)) {
    WriteError = errno;
    return Failed("", why);
  }
  // The name replaced whole; a link there is replaced itself, never followed.
  if (rename(Temp.c_str(), Path.c_str()) != 0) {
    // Saved before unlink, which may change errno.
    WriteError = errno;
    unlink(Temp.c_str());
    return Failed("", why);
  }
  return true;
}
