// The game's heaviest moments as repeatable scenes for the frame benchmarks:
// the real contents' Update and Draw into a 1024 x 768 memory page.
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

void SetupScene(int scene);  // once: page, tables, shapes, city, content
void RunSceneFrame();        // one Update and one Draw of the scene, back at its pose
void ShutdownScene();
