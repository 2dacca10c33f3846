// A picture against its golden frame, tests/golden/<name>.png. With
// QUARVEX_UPDATE_GOLDEN set the file is rewritten instead and false returned,
// for the caller to skip with a word that the picture wants looking at.
#pragma once
#include <string>

#include "tests/png_image.h"

std::string GoldenPath(const char* name);
bool CheckGolden(const char* name, const IndexedImage& actual);
