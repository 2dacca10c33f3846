// The game's heaviest moments as repeatable scenes for the frame benchmarks:
// the real contents' Update and Draw into a memory page, 1024 x 768 unless
// another size is asked for.
#pragma once

enum SceneId {
  SceneTitlePage,     // the title page with the emblem cube
  SceneCrawl,         // the instruction crawl at its fullest
  SceneFlyOverFirst,  // the fly-over's first frame over city 10
  SceneFlyOverLast,   // and its last, at the launcher's pose
  SceneAiming,        // aiming from the launcher
  SceneFlightLow,     // flying low over the middle of the city, across it
  SceneFlightAway,    // flying above the city looking away from it
  SceneFlightAwayEmpty,  // the same view over the city emptied of all but its target
  SceneCount
};

extern const char* const SceneNames[SceneCount];

// Once: page, tables, shapes, city, content. The page is 1024 x 768 unless
// another size is given; a page that is not 4:3 is drawn into its centred
// 4:3 area, as in the desktop full screen.
void SetupScene(int scene, int pageWidth = 1024, int pageHeight = 768);
void RunSceneFrame();        // one Update and one Draw of the scene, back at its pose
void ShutdownScene();
