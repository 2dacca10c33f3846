// Draws the game's icon from its own geometry: the ribbon-tied emblem cube of
// the title page, turned to show three faces, projected by the game's own
// pipeline (matrix stack, clipping, projection, back-face culling) and
// written as an SVG of glowing strokes. tools/make_icons.sh turns it into the
// PNG sizes.
//   build/make_icon > data/icons/quarvex.svg
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "program/display.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/rasteriser.h"
#include "render/target.h"
#include "screens/attract_screen.h"
#include "world/object3d.h"

namespace {

struct Stroke {
  double x0, y0, x1, y1;
  int colour;
};
std::vector<Stroke> Strokes;

void Note(const int* a, const int* b) {
  Strokes.push_back({a[0] / 65536.0, a[1] / 65536.0, b[0] / 65536.0, b[1] / 65536.0, CurrentColour});
}

const char* Rgb(int colour) {
  switch (colour) {
    case ColourRed: return "#fc0000";
    case ColourGreen: return "#00fc00";
    case ColourBlue: return "#3c3cfc";  // the game's blue, lifted a little to read on black
    default: return "#fcfcfc";
  }
}

}  // namespace

int main() {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
  set_color_depth(8);
  BITMAP* page = create_bitmap_ex(8, 1024, 768);
  clear_bitmap(page);
  SetRenderTarget(page);
  SetupMatrixStack();
  SetupPrimitives();

  CAttractScreen title;  // builds the emblem exactly as the title page has it
  LineProbe.Observer = Note;
  alTranslatef(0, 0.1f, 9);  // far enough for a gentle perspective
  alRotatef(24, 1, 0, 0);
  alRotatef(-38, 0, 1, 0);
  DrawObject3d(title.Emblem);
  LineProbe.Observer = nullptr;

  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (const Stroke& s : Strokes) {
    left = std::min(left, std::min(s.x0, s.x1));
    right = std::max(right, std::max(s.x0, s.x1));
    top = std::min(top, std::min(s.y0, s.y1));
    bottom = std::max(bottom, std::max(s.y0, s.y1));
  }
  const double size = 256, margin = 26;
  double scale = (size - 2 * margin) / std::max(right - left, bottom - top);
  double dx = (size - (right - left) * scale) / 2 - left * scale;
  double dy = (size - (bottom - top) * scale) / 2 - top * scale;

  printf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  printf("<!-- Drawn by tools/make_icon.cpp from the title page's emblem. -->\n");
  printf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n");
  printf("  <rect width=\"256\" height=\"256\" rx=\"36\" fill=\"#000000\"/>\n");
  // A wide faint stroke under each line gives the glow; the line itself on top.
  const struct {
    double width, opacity;
  } passes[] = {{16, 0.22}, {9, 0.35}, {4.5, 1.0}};
  for (const auto& pass : passes) {
    printf("  <g fill=\"none\" stroke-linecap=\"round\" stroke-width=\"%.1f\" stroke-opacity=\"%.2f\">\n", pass.width,
           pass.opacity);
    for (const Stroke& s : Strokes)
      printf("    <line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n", s.x0 * scale + dx,
             s.y0 * scale + dy, s.x1 * scale + dx, s.y1 * scale + dy, Rgb(s.colour));
    printf("  </g>\n");
  }
  printf("</svg>\n");
  fprintf(stderr, "make_icon: %zu strokes\n", Strokes.size());
  destroy_bitmap(page);
  return 0;
}
END_OF_MAIN()
