// City generation, drawing and hit testing. The random draws happen in a fixed
// order (the tree depth first with children 3, 2, 1, 0; then the target
// search's shuffles; then the bearing; then the distance), which is what
// makes a seeded city reproducible.
#include "world/city_map.h"

#include <allegro.h>

#include <cmath>

#include "core/frame_counter.h"
#include "core/random.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "world/buildings.h"

CMap City;

static const float MapLow = -128.0f;
static const float MapHigh = 128.0f;

float GetX1(int q, float low, float high) { return (q & 1) ? (low + high) * 0.5f : low; }
float GetX2(int q, float low, float high) { return (q & 1) ? high : (high + low) * 0.5f; }
float GetY1(int q, float low, float high) { return (q & 2) ? (low + high) * 0.5f : low; }
float GetY2(int q, float low, float high) { return (q & 2) ? high : (high + low) * 0.5f; }

static inline int DeepestDepth(int city) {
  int deepest = (city >> 2) + 4;
  return deepest > 5 ? 5 : deepest;
}

CMap::Node::Node() : Building(nullptr), Children(nullptr), IsTarget(0) {}

CMap::Node::~Node() { delete[] Children; }

void CMap::Node::Setup(int depth, int city, float x1, float z1, float x2, float z2) {
  bool leaf = false;
  if (depth > 3) {
    int r = randr(city);
    leaf = r <= 2 || DeepestDepth(city) <= depth;
  }
  if (!leaf) {
    Children = new Node[4];
    for (int q = 3; q >= 0; q--)
      Children[q].Setup(depth + 1, city, GetX1(q, x1, x2), GetY1(q, z1, z2), GetX2(q, x1, x2),
                        GetY2(q, z1, z2));
    return;
  }
  if (randr(5) == 0) return;  // an empty plot
  Building = GetBuilding(randr(3));
}

int CMap::Node::SetTarget(CMap* map, int depth, int city, float x1, float z1, float x2, float z2) {
  if (Children) {
    int order[4] = {0, 1, 2, 3};
    if (depth > 1) {
      for (int swap = 0; swap < 3; swap++) {
        int i = randr(4);
        int j = randr(4);
        int t = order[i];
        order[i] = order[j];
        order[j] = t;
      }
    }
    // Three of the four quadrants are searched: order[3] never is.
    for (int k = 2; k >= 0; k--) {
      int q = order[k];
      if (Children[q].SetTarget(map, depth + 1, city, GetX1(q, x1, x2), GetY1(q, z1, z2),
                                GetX2(q, x1, x2), GetY2(q, z1, z2)))
        return 1;
    }
    return 0;
  }
  if (!Building) return 0;
  if ((city >> 2) + 4 < depth) return 0;
  IsTarget = 1;
  map->Target = this;
  map->TargetScale = (x2 - x1) / 3.0f;
  map->TargetZ = (z1 + z2) * 0.7f;
  map->TargetX = (x1 + x2) * 0.7f;
  return 1;
}

void CMap::Node::Draw(float x1, float z1, float x2, float z2) {
  if (Building) {
    if (IsTarget) return;  // drawn last, in its flashing colour
    SetColour(ColourWhite);
    alPushMatrix();
    alTranslatef((x1 + x2) * 0.7f, 0.0f, (z1 + z2) * 0.7f);
    float s = (x2 - x1) / 3.0f;
    alScalef(s, s, s);
    alTranslatef(0.0f, 1.0f, 0.0f);
    DrawObject3d(Building);
    alPopMatrix();
    return;
  }
  if (!Children) return;
  for (int q = 3; q >= 0; q--)
    Children[q].Draw(GetX1(q, x1, x2), GetY1(q, z1, z2), GetX2(q, x1, x2), GetY2(q, z1, z2));
}

int CMap::Node::GetHit(const float* p, const float* q, float x1, float z1, float x2, float z2) {
  // The plot's world footprint: both ends beyond the same bound rule it out.
  float wx1 = 1.4f * x1, wx2 = 1.4f * x2, wz1 = 1.4f * z1, wz2 = 1.4f * z2;
  float top = 2.0f * (z2 - z1) / 3.0f;
  if (p[0] < wx1 && q[0] < wx1) return HitNothing;
  if (p[0] > wx2 && q[0] > wx2) return HitNothing;
  if (p[2] < wz1 && q[2] < wz1) return HitNothing;
  if (p[2] > wz2 && q[2] > wz2) return HitNothing;
  if (p[1] > top && q[1] > top) return HitNothing;

  if (Children) {
    int bits = HitNothing;
    for (int k = 3; k >= 0; k--)
      bits |= Children[k].GetHit(p, q, GetX1(k, x1, x2), GetY1(k, z1, z2), GetX2(k, x1, x2),
                                 GetY2(k, z1, z2));
    return bits;
  }
  if (!Building || Building == GetBuilding(BuildingRubble)) return HitNothing;

  // Into the building's own frame, undoing the drawing transform.
  float cx = 0.7f * (x1 + x2), cz = 0.7f * (z1 + z2), s = (x2 - x1) / 3.0f;
  float lp[3] = {(p[0] - cx) / s, p[1] / s - 1.0f, (p[2] - cz) / s};
  float lq[3] = {(q[0] - cx) / s, q[1] / s - 1.0f, (q[2] - cz) / s};
  if (!QueryPenetration(Building, lp, lq)) return HitNothing;
  Building = GetBuilding(BuildingRubble);
  return IsTarget ? HitTarget : HitBuilding;
}

static void MixByte(uint32_t& hash, unsigned char byte) { hash = (hash ^ byte) * 16777619u; }

void CMap::Node::Fingerprint(uint32_t& hash) const {
  if (Children) {
    MixByte(hash, 'C');
    for (int q = 3; q >= 0; q--) Children[q].Fingerprint(hash);
    return;
  }
  int kind = NumBuildings;  // an empty plot
  for (int b = 0; b < NumBuildings; b++)
    if (Building && Building == BuildingList[b]) kind = b;
  MixByte(hash, static_cast<unsigned char>(kind | (IsTarget ? 0x10 : 0)));
}

uint32_t CMap::Fingerprint() const {
  uint32_t hash = 2166136261u;
  if (Root) Root->Fingerprint(hash);
  const float start[2] = {StartAngle, StartDistance};
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(start);
  for (size_t i = 0; i < sizeof start; i++) MixByte(hash, bytes[i]);
  return hash;
}

CMap::CMap() : Root(nullptr) {}

CMap::~CMap() { delete Root; }

// Depth-first, children 3 to 0: the first leaf holding a building.
static CMap::Node* FirstBuilt(CMap::Node* node, int depth, float x1, float z1, float x2, float z2,
                              float box[4]) {
  if (!node->Children) {
    if (!node->Building) return nullptr;
    box[0] = x1;
    box[1] = z1;
    box[2] = x2;
    box[3] = z2;
    return node;
  }
  for (int q = 3; q >= 0; q--) {
    CMap::Node* found = FirstBuilt(&node->Children[q], depth + 1, GetX1(q, x1, x2), GetY1(q, z1, z2),
                                   GetX2(q, x1, x2), GetY2(q, z1, z2), box);
    if (found) return found;
  }
  return nullptr;
}

bool CMap::ChooseTargetAnywhere() {
  float box[4];
  Node* leaf = FirstBuilt(Root, 1, MapLow, MapLow, MapHigh, MapHigh, box);
  if (!leaf) return false;
  leaf->IsTarget = 1;
  Target = leaf;
  TargetScale = (box[2] - box[0]) / 3.0f;
  TargetZ = (box[1] + box[3]) * 0.7f;
  TargetX = (box[0] + box[2]) * 0.7f;
  return true;
}

bool CMap::ChooseTarget(int city) {
  for (int attempt = 0; attempt < MaxTargetAttempts; attempt++)
    if (Root->SetTarget(this, 1, city, MapLow, MapLow, MapHigh, MapHigh)) return true;
  return ChooseTargetAnywhere();
}

void CMap::Setup(int city) {
  // The random search can only fail when every plot it reaches is empty (a
  // chance of about one in 5^48); rather than retrying for ever, fall back to
  // any built plot, and rebuild a city that has none at all. The fallback
  // draws no random numbers, so a search that succeeds leaves the sequence
  // exactly where the plain search leaves it.
  do {
    delete Root;
    Root = new Node();
    Root->Setup(1, city, MapLow, MapLow, MapHigh, MapHigh);
  } while (!ChooseTarget(city));

  int band = city / 5;
  int angle;
  if (band == 0)
    angle = randr(90) + 90;
  else if (band <= 2)
    angle = randr(180);
  else if (band <= 4)
    angle = randr(360);
  else if (band <= 6)
    angle = randr(180) + 180;
  else
    angle = randr(90) + 270;
  StartAngle = static_cast<float>(angle);

  float f = randf();
  float n = static_cast<float>(city);
  StartDistance = (n + 12.0f) * 25.0f + n * 25.0f * f;
}

void CMap::Draw() {
  if (!Root) return;
  Root->Draw(MapLow, MapLow, MapHigh, MapHigh);
  SetColour((GlobalTimer & 4) ? ColourRed : ColourGreen);
  alPushMatrix();
  alTranslatef(TargetX, 0.0f, TargetZ);
  alScalef(TargetScale, TargetScale, TargetScale);
  alTranslatef(0.0f, 1.0f, 0.0f);
  DrawObject3d(Target->Building);
  alPopMatrix();
}

int CMap::GetHit(const float* p, const float* q) {
  if (!Root) return HitNothing;
  return Root->GetHit(p, q, MapLow, MapLow, MapHigh, MapHigh);
}

void CMap::GetStartPos(float& angle, float& distance) {
  angle = StartAngle;
  distance = StartDistance;
}

void CMap::CentreOnTarget() { alTranslatef(-TargetX, 0.0f, -TargetZ); }

float CMap::GetDistanceFromTarget(const float* p) {
  float dx = p[0] - TargetX;
  float dz = p[2] - TargetZ;
  return sqrtf(dx * dx + dz * dz);
}
