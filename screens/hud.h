// The heads-up display of the aiming and flight screens, in camera space: a
// green crosshair at depth 1 and the altitude, distance and missile readouts.
#pragma once

void AddHud();

// The scenery and the city seen from a camera (its camera-to-world matrix).
void DrawWorldFrom(const float* camera);
// Pushes the matrix stack into that camera's view: what follows is drawn in
// world coordinates until the matching alPopMatrix.
void PushWorldView(const float* camera);
