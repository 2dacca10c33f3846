// The city: a quad tree over the map square -128..128 whose leaves (depth 4 or
// 5) are plots holding a building or nothing, generated from the C library's
// random sequence so that the generator's state fully determines a city. In
// the world a plot is spread by 1.4 about the origin while its building is
// not, so the city covers -179.2..179.2 with open ground between buildings.
#pragma once
#include <cstdint>

#include "world/object3d.h"

enum HitBits {
  HitNothing = 0,
  HitBuilding = 1,  // a building other than the target was entered
  HitTarget = 2     // the target was entered; results of plots are ORed
};

// Quadrant bounds from (q, low, high): bit 0 of q picks the upper half in x,
// bit 1 the upper half in z.
float GetX1(int q, float low, float high);
float GetX2(int q, float low, float high);
float GetY1(int q, float low, float high);
float GetY2(int q, float low, float high);

class CMap {
 public:
  struct Node {
    Object3d* Building;  // shared from BuildingList, never freed here; null when empty or inner
    Node* Children;      // four quadrants in one owned array; null for a leaf
    int IsTarget;

    Node();
    ~Node();
    void Setup(int depth, int city, float x1, float z1, float x2, float z2);
    int SetTarget(CMap* map, int depth, int city, float x1, float z1, float x2, float z2);
    void Draw(float x1, float z1, float x2, float z2);
    int GetHit(const float* p, const float* q, float x1, float z1, float x2, float z2);
    void Fingerprint(uint32_t& hash) const;
  };

  Node* Root;           // owned; null until the first Setup
  Node* Target;         // the target leaf, inside the tree
  float TargetX;        // world centre of the target building
  float TargetZ;
  float TargetScale;
  float StartAngle;     // launcher bearing about the target, whole degrees
  float StartDistance;  // launcher's horizontal distance from the target

  CMap();
  ~CMap();
  void Setup(int city);       // a new tree, its target and the launcher's start
  void Draw();                // buildings white, the target flashing red/green
  int GetHit(const float* p, const float* q);  // hit bits; struck buildings become rubble
  void GetStartPos(float& angle, float& distance);
  void CentreOnTarget();      // alTranslatef(-TargetX, 0, -TargetZ)
  float GetDistanceFromTarget(const float* p);  // horizontal; y ignored
  // FNV-1a of the whole city: every plot's building (or none) and which is
  // the target, depth first, then the launcher's start. Two cities with the
  // same fingerprint are, as far as anyone can tell, the same city.
  uint32_t Fingerprint() const;

  // Target attempts before giving up on the random search (which can only
  // fail when every plot it reaches is empty).
  static constexpr int MaxTargetAttempts = 64;
  // The random search on the current tree, then, if it keeps failing, the
  // first plot with a building anywhere; false when the city has none.
  bool ChooseTarget(int city);
  bool ChooseTargetAnywhere();  // the first plot with a building, depth first
};

// The map of the city being played; which city that is, counted from 1,
// is Round (game/game_state.h).
extern CMap City;
