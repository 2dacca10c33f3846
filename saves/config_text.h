// Text in the library's configuration format ("[section]", "key = value",
// "#" comments) as a player writes it: lines ending in LF or CRLF, perhaps
// a UTF-8 byte order mark first. Read as the library's parser wants it, and
// edited so that everything but the values set stays as the player left it.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Whether a line is one a configuration file has: blank, a comment, a
// section or a key with a value, in printable text. Anything else (binary
// bytes, stray words) means the file is not one to understand or rewrite.
bool ConfigurationLine(const std::string& line);
// text with each key set to its value in section: the first line of that
// key there is rewritten, a missing key goes after the section's last key,
// and a missing section is added at the end. Comments, other sections and
// keys, the line ends and the byte order mark are kept.
std::string SetConfigValues(const std::string& text, const char* section,
                            const std::vector<std::pair<std::string, std::string>>& values);
