#include "core/random.h"

#include <cstdlib>

float randf() { return RandToUnit(rand()); }
int randr(int n) { return UnitToRange(randf(), n); }
