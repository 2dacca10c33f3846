#include "app/random.h"
#include <cstdlib>

float randf() {
  // Rounding to float before scaling lets the largest rand() values reach 1.0.
  return static_cast<float>(rand()) * 4.656612873077393e-10f;
}

int randr(int n) {
  int r = static_cast<int>(randf() * static_cast<float>(n));
  return r == n ? r - 1 : r;
}
