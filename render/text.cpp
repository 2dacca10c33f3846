// WriteText lays characters out along +x with one matrix composition per
// advance; the formatted text lives in a local buffer, nothing is allocated.
#include "render/text.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "render/matrix_stack.h"
#include "render/projection.h"

void WriteText(int placing, const char* format, ...) {
  char text[MaxTextLength + 1];
  int n;
  if (!strchr(format, '%')) {
    // Most texts are plain (every ground dot is a "."): no formatting needed.
    n = 0;
    while (n < MaxTextLength && format[n]) {
      text[n] = format[n];
      n++;
    }
    text[n] = 0;
  } else {
    // The game's texts are its own and its font has no comma: numbers are
    // written the C way whatever locale the player's environment (or the
    // library, which adopts it) has set.
    static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));  // made once, never changed
    locale_t previous = uselocale(CLocale);
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);  // cut at 100 characters
    va_end(args);
    uselocale(previous);
    n = static_cast<int>(strlen(text));
  }

  alPushMatrix();
  float offset = 0.0f;
  if (placing == TextCentre)
    offset = static_cast<float>(n) * -0.5f;
  else if (placing == TextRight)
    offset = -static_cast<float>(n);
  alTranslatef(offset, -0.5f, 0.0f);
  alScalef(0.8f, 1.0f, 1.0f);
  for (int i = 0; i < n; i++) {
    int g = toupper(static_cast<unsigned char>(text[i])) - 32;
    if (g >= 0 && g < GlyphCount) DrawObject2d(Alphabet[g]);
    alTranslatef(1.25f, 0.0f, 0.0f);  // exactly one unit of the caller's space
  }
  alPopMatrix();
}

// Each segment is drawn exactly as Line2f would draw it; the point it shares
// with the previous segment is only transformed and projected once.
void DrawObject2d(const float* list) {
  CameraPoint points[2];
  for (;;) {
    int n = static_cast<int>(*list++);
    if (n == 0) return;
    const float* previous = list;
    int last = 0;
    TransformPoint(previous[0], previous[1], 0.0f, points[last]);
    list += 2;
    for (int i = 1; i < n; i++) {
      if (Line3fProbe.Observer) {
        const float a[3] = {previous[0], previous[1], 0.0f}, b[3] = {list[0], list[1], 0.0f};
        NoteLine(a, b);
      } else {
        Line3fProbe.Issued++;
      }
      TransformPoint(list[0], list[1], 0.0f, points[last ^ 1]);
      DrawCameraSegment(points[last], points[last ^ 1]);
      last ^= 1;
      previous = list;
      list += 2;
    }
  }
}
