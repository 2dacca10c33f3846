// The program from start-up to shut-down; main only calls this.
#pragma once

int RunQuarvex();  // returns 0 on every path
