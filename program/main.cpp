// The executable: everything else lives in the library so tests link it too.
#include <allegro.h>

#include <cstdio>

#include "program/command_line.h"
#include "program/export_gif.h"
#include "program/headless.h"
#include "program/startup.h"
#include "saves/hall.h"

// Hands the parsed mode to its runner and returns the result as the exit status. A usage error
// goes to standard error with status 2, distinct from the 1 of a failed export or time demo; help
// and version go to standard output with 0.
int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  switch (options.Mode) {
    case UsageError:
      fprintf(stderr, "quarvex: %s\n%s\n", options.Problem.c_str(), Usage);
      return 2;
    case TimeDemo:
      return RunTimeDemo(options.File, options.Width, options.Height);
    case HallListing:
      return PrintHall("hall.txt");
    case DailyListing:
      return PrintDaily(options.Day);
    case ShowHelp:
      printf("%s\n", Usage);
      return 0;
    case ShowVersion:
      printf("quarvex %s\n", QUARVEX_VERSION);
      return 0;
    case ExportGif:
      return RunExport(options.File, options.Out, options.City, options.Width, options.Height);
    case ReplayInWindow:
      return RunQuarvex(options.File.c_str());
    default:
      return RunQuarvex();
  }
}
// Allegro needs this after main on platforms where it supplies the entry point.
END_OF_MAIN()
