// --export: a replay, or one city of it, drawn with no window into an
// animated GIF, frame for frame as the window showed it at 50 frames a
// second (render/gif_frames.h).
#pragma once
#include <string>

// city 0 is the whole game. 0 when the GIF is written; 1, with a message,
// when the replay cannot be read, never reaches the city, departs from its
// recording, or the file cannot be written.
int RunExport(const std::string& replayPath, const std::string& gifPath, int city, int width, int height);

// The most an export writes: about half an hour of play at 640 x 480. A
// GIF that would grow past it is not written at all, with a message; one
// whose replay is long enough that it might is said before it starts.
constexpr long long MaxExportBytes = 1024LL * 1024 * 1024;
// What is said before an export of frames at width x height starts: that it
// may pass that limit, or nothing ("") for one that surely stays under it.
std::string ExportSizeNotice(size_t frames, int width, int height);
