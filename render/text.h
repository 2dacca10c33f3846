// Stroke text in 3D. A character cell is 1 unit wide in the caller's space,
// its strokes fill the first 0.8, and it spans y -0.5 to 0.5; where the text
// lands, how big and how turned is all the caller's current matrix.
#pragma once

enum TextPlacings {
  TextCentre = 0,  // centred on the origin
  TextLeft = 1,    // starts at the origin
  TextRight = 2    // ends at the origin
};

constexpr int MaxTextLength = 100;     // longer formatted texts are cut here
constexpr int GlyphCount = 59;         // ' ' (32) to 'Z' (90)
constexpr int GlyphFloats = 32;        // each glyph's polyline list, zero-padded

extern const float Alphabet[GlyphCount][GlyphFloats];

// printf-style text in the current colour at the current matrix; lower case
// uses the capitals, characters without a glyph just advance a cell.
void WriteText(int placing, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A 2D polyline list (count, points..., 0) in the plane z = 0.
void DrawObject2d(const float* list);
