// The four shared building solids: a cube, an eight-sided prism, an
// eight-sided pyramid and the crack pattern that replaces a struck building.
// One frame for all: x and z across, y up, spanning -1..1 and standing on
// y = -1. Every line inherits the colour set before drawing.
#pragma once
#include "world/object3d.h"

enum BuildingIndices {
  BuildingBox = 0,
  BuildingTower = 1,
  BuildingSpire = 2,
  BuildingRubble = 3
};
constexpr int NumBuildings = 4;

extern Object3d* BuildingList[NumBuildings];  // owned here, shared by every plot

void SetupBuildings();
Object3d* GetBuilding(int index);  // null above 3
void ShutdownBuildings();
