// An animated GIF written frame by frame (giflib), into a private file
// beside its name that takes the name only once it is whole: a full disk or
// a failed write leaves no half GIF, and what was there before stays. A
// character device at the name (/dev/null, a terminal) is written through
// as a stream and never replaced; anything else that is not a regular file
// (a FIFO, a socket, a block device, a folder) is refused. The
// picture starts black (colour 0), each frame is a rectangle of it that is
// black again once its time is up, and the animation loops.
#pragma once
#include <string>
#include <vector>

struct GifFileType;

class CGifFile {
 public:
  CGifFile() = default;
  CGifFile(const CGifFile&) = delete;
  CGifFile& operator=(const CGifFile&) = delete;
  ~CGifFile();  // an unfinished file is removed

  // palette: 256 colours of red, green and blue, 0 to 255.
  bool Open(const std::string& path, int width, int height, const unsigned char (*palette)[3], std::string* why);
  // rows[y][x] is the colour of the picture at (x, y); the rectangle from
  // (left, top), width by height, shows for delay hundredths of a second.
  bool AddFrame(const unsigned char* const* rows, int left, int top, int width, int height, int delay,
                std::string* why);
  bool Finish(std::string* why);  // the end written, the file moved into place
  int Frames() const { return FrameCount; }
  // Bytes beyond which the file may not grow: a write that would pass it
  // fails, saying so, and leaves no file (0: no limit).
  long long Limit = 0;
  long long Bytes() const { return Written; }

 private:
  bool Failed(const char* what, std::string* why);
  friend int WriteGifBytes(GifFileType* gif, const unsigned char* bytes, int count);
  GifFileType* Gif = nullptr;
  int Fd = -1;
  int WriteError = 0;  // errno of the first write that failed
  int FrameCount = 0;
  long long Written = 0;
  bool Streaming = false;  // into a character device: no private file, nothing renamed
  std::string Path, Temp;
  std::vector<unsigned char> Line;
};
