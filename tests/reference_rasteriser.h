// The line rasteriser in its plain, step-by-step form, written straight from
// the algorithm with a function call per pixel. The fast DoLine must match it
// pixel for pixel.
#pragma once

void DoLineReference(int* a, int* b);
