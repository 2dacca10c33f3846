// The program from start-up to shut-down; main only calls this.
#pragma once

int RunQuarvex();  // 0, or 1 when the game could not start or lost its display mode
