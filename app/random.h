// The game's only randomness: the C library's rand(), seeded once at start-up.
// A city is fully determined by the generator's state when it is set up, so
// these two must convert exactly as stated: float first, then scale.
#pragma once

float randf();     // rand() rounded to float, times 2^-31; in [0, 1], exactly 1 at the top
int randr(int n);  // trunc(randf() * n) in float, n - 1 when that equals n
