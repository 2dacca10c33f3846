// The executable: everything else lives in the library so tests link it too.
#include <allegro.h>

#include <cstdio>

#include "program/options.h"
#include "program/startup.h"

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  switch (options.Mode) {
    case UsageError:
      fprintf(stderr, "quarvex: %s\n%s\n", options.Problem.c_str(), Usage);
      return 2;
    case TimeDemo:
      return RunTimeDemo(options.File);
    case ReplayInWindow:
      return RunQuarvex(options.File.c_str());
    default:
      return RunQuarvex();
  }
}
END_OF_MAIN()
