#include "core/keys.h"

#include <cstring>

KeyView Keys;

void SeeKeys(KeyEdges& edges) { std::memcpy(edges.Was, Keys.Down, sizeof edges.Was); }
