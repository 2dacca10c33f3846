// The scenery of the 3D views: a 20 x 20 grid of ground dots fixed in the
// world (100 units apart, jumping by 100 as the camera crosses multiples of
// 100) and a ring of mountain outlines of radius 10 that travels with the
// camera, so the mountains always sit on the horizon.
#pragma once

constexpr int MountainOutlineSize = 89;
extern const float MountainOutline[MountainOutlineSize];  // 2D polylines: bearing, tenths of height

extern float* BackgroundGeometry;  // owned: the ring as 3D polylines; null until set up
extern float BackgroundRotation;   // the ring's turn about the vertical, degrees

void SetupBackground();
void SetupBackgroundFrom(const float* outline);  // the same from another outline table (tests)
void ShutdownBackground();
void RandomiseBackground();  // a new bearing for each city
void AddBackground();        // under the caller's world-to-camera matrix; leaves ColourBlue current
