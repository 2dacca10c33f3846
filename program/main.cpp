// The executable: everything else lives in the library so tests link it too.
#include <allegro.h>

#include "program/startup.h"

int main(int argc, char** argv) { return RunQuarvex(); }
END_OF_MAIN()
