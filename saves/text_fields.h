// What the game's text files share: lines that an editor may have given
// Windows line ends or a byte order mark, tab-separated fields, counts, and
// the names of replays they refer to.
#pragma once
#include <string>
#include <vector>

// The text's lines, without their "\r" and without a byte order mark in
// front; a last line without its "\n" is a line too.
std::vector<std::string> TextLines(const std::string& text);
std::vector<std::string> TabFields(const std::string& line);
// A count of up to six digits, no more than limit.
bool ParseCount(const std::string& text, int limit, int& value);
// A replay's own name, "2026-12-16-195000.qvr" and the like, or none: no
// folder, no dots in front, nothing a path could be made of.
bool ValidReplayFileName(const std::string& name);
