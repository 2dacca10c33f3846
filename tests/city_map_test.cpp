// The generated city: its shape for a seed, the order of its random draws
// (checked against a plain re-statement of the rules that only consumes
// randr and randf), start positions per band, hit testing on a hand-built city, and
// the guard that ends a target search which cannot succeed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "core/random.h"
#include "render/matrix_stack.h"
#include "tests/test_support.h"
#include "world/buildings.h"
#include "world/city_map.h"

namespace {

// Checks city generation, target choice and hit testing on a quadtree whose root covers -128 to
// 128 in x and z. CollectPlots flattens a real tree into a list of leaves, while Predict replays
// the same rules on a small tree of its own. Both walk the quadrants from 3 down to 0, so entry i
// means the same plot in both lists. Reseeding between Predict and Map.Setup lets a test compare
// the results and the generator's final state. The later tests use a small fixed city, where a
// step's path decides which plots it meets.
struct Plot {
  float x1, z1, x2, z2;
  int depth;
  Object3d* building;
  bool target;
};

void CollectPlots(CMap::Node* node, int depth, float x1, float z1, float x2, float z2,
                  std::vector<Plot>& out) {
  // A node without children is a plot; inner nodes add nothing to the list.
  if (!node->Children) {
    out.push_back({x1, z1, x2, z2, depth, node->Building, node->IsTarget != 0});
    return;
  }
  // This must stay the order in which Predict grows its tree, or the index-by-index comparison
  // would pair different plots.
  for (int q = 3; q >= 0; q--)
    CollectPlots(&node->Children[q], depth + 1, GetX1(q, x1, x2), GetY1(q, z1, z2), GetX2(q, x1, x2),
                 GetY2(q, z1, z2), out);
}

std::vector<Plot> Plots(CMap& map) {
  std::vector<Plot> out;
  // The root counts as depth 1, so a plot at depth 4 has been halved three times: 256 / 8 = 32
  // units wide.
  CollectPlots(map.Root, 1, -128, -128, 128, 128, out);
  return out;
}

// The rules restated with nothing but randr/randf: the plots in walk order
// (building index or -1), then the target's square, angle and distance.
struct Expected {
  // Entry i here and entry i of squares describe one plot; -1 stands for a plot without a
  // building.
  std::vector<int> buildings;
  std::vector<std::array<float, 4>> squares;
  std::array<float, 4> target;
  float angle, distance;
};

Expected Predict(int n) {
  Expected e;
  // Cities 1 to 3 stop at depth 4; from city 4 on, (4 >> 2) + 4 = 5 is the limit.
  int deepest = std::min((n >> 2) + 4, 5);
  struct Tree {
    std::vector<Tree> children;
    int building = -1;
  };
  std::function<void(Tree&, int, std::array<float, 4>)> grow = [&](Tree& t, int d, std::array<float, 4> sq) {
    // The order of the conditions fixes the draws: none at depths 1 to 3, but one at depth 4 and
    // below even where the depth limit alone would end the branch. Swapping the two sides of the
    // || would skip draws and shift everything after them.
    bool leaf = d > 3 && (randr(n) <= 2 || deepest <= d);
    if (leaf) {
      // An empty plot costs one draw and a built one two, because the kind is drawn only after the
      // first draw is not 0.
      t.building = randr(5) == 0 ? -1 : randr(3);
      e.buildings.push_back(t.building);
      e.squares.push_back(sq);
      return;
    }
    t.children.resize(4);
    for (int q = 3; q >= 0; q--)
      grow(t.children[q], d + 1, {GetX1(q, sq[0], sq[2]), GetY1(q, sq[1], sq[3]), GetX2(q, sq[0], sq[2]), GetY2(q, sq[1], sq[3])});
  };
  Tree root;
  grow(root, 1, {-128, -128, 128, 128});
  std::function<bool(Tree&, int, std::array<float, 4>)> search = [&](Tree& t, int d, std::array<float, 4> sq) {
    if (t.children.empty()) {
      if (t.building < 0) return false;
      e.target = sq;
      return true;
    }
    int order[4] = {0, 1, 2, 3};
    // The root is not shuffled and takes no draws here. Its order stays 0, 1, 2, 3.
    if (d > 1)
      for (int s = 0; s < 3; s++) {
        // i is drawn before j, and equal values still use up both draws though the swap changes
        // nothing.
        int i = randr(4), j = randr(4);
        std::swap(order[i], order[j]);
      }
    // Starting at 2 leaves out whatever stands in order[3]. At the root that is quadrant 3, where
    // x and z are both positive; deeper down the shuffle decides which child is passed over.
    for (int k = 2; k >= 0; k--) {
      int q = order[k];
      if (search(t.children[q], d + 1, {GetX1(q, sq[0], sq[2]), GetY1(q, sq[1], sq[3]), GetX2(q, sq[0], sq[2]), GetY2(q, sq[1], sq[3])}))
        return true;
    }
    return false;
  };
  // A failed pass has already used draws, so the next one searches in fresh orders.
  while (!search(root, 1, {-128, -128, 128, 128})) {
  }
  int k = n / 5;
  // One draw whichever band applies. City 7 gives k = 1 and an angle from 0 to 179, city 36 gives
  // k = 7 and 270 to 359.
  int a = k == 0 ? randr(90) + 90 : k <= 2 ? randr(180) : k <= 4 ? randr(360) : k <= 6 ? randr(180) + 180 : randr(90) + 270;
  e.angle = static_cast<float>(a);
  float f = randf();
  // City 1 starts at 13 * 25 = 325 plus up to 25; city 20 at 800 plus up to 500.
  e.distance = (static_cast<float>(n) + 12.0f) * 25.0f + static_cast<float>(n) * 25.0f * f;
  return e;
}

class City : public testing::Test {
 protected:
  CMap Map;
  void SetUp() override {
    SetupMatrixStack();
    SetupBuildings();
  }
  void TearDown() override { ShutdownBuildings(); }
};

TEST_F(City, BeforeSetupNothingIsDrawnOrHit) {
  float p[3] = {0, 1, -200}, q[3] = {0, 1, 200};
  EXPECT_EQ(Map.GetHit(p, q), HitNothing);
  Map.Draw();  // must not touch the missing tree
}

TEST_F(City, FirstCityHasSixtyFourPlotsOfDepthFour) {
  for (unsigned seed : {1u, 2u, 99u, 12345u}) {
    SeedRandom(seed);
    Map.Setup(1);
    std::vector<Plot> plots = Plots(Map);
    // Three levels of four children give 4 * 4 * 4 plots, since city 1 can neither stop earlier
    // nor go deeper.
    ASSERT_EQ(plots.size(), 64u) << seed;
    int targets = 0;
    for (const Plot& p : plots) {
      EXPECT_EQ(p.depth, 4);
      EXPECT_EQ(p.x2 - p.x1, 32.0f);
      EXPECT_NE(p.building, GetBuilding(BuildingRubble));
      targets += p.target;
    }
    EXPECT_EQ(targets, 1) << seed;
  }
}

TEST_F(City, DrawsFollowTheRulesInOrder) {
  // 3 and 4 lie either side of the change in depth limit, and the rest reach each of the five
  // angle bands.
  for (int n : {1, 3, 4, 5, 9, 15, 25, 35, 48}) {
    for (unsigned seed : {7u, 2026u, 31337u}) {
      SeedRandom(seed);
      Expected e = Predict(n);
      // Kept before reseeding, so that the real set-up can be held against the state the
      // prediction ended in.
      const RandomState after = Randomness;
      SeedRandom(seed);
      Map.Setup(n);
      // Equal states show up a missing or extra draw even where the finished city happens to look
      // right.
      EXPECT_TRUE(SameRandom(Randomness, after)) << "the city consumed exactly the predicted draws, n=" << n;
      std::vector<Plot> plots = Plots(Map);
      ASSERT_EQ(plots.size(), e.buildings.size()) << n;
      for (size_t i = 0; i < plots.size(); i++) {
        Object3d* want = e.buildings[i] < 0 ? nullptr : GetBuilding(e.buildings[i]);
        ASSERT_EQ(plots[i].building, want) << "plot " << i << " n=" << n;
        EXPECT_EQ(plots[i].x1, e.squares[i][0]);
        EXPECT_EQ(plots[i].z2, e.squares[i][3]);
        EXPECT_LE(plots[i].depth, n >= 4 ? 5 : 4);
      }
      // Half the sum is the plot's middle, and the world is spread by 1.4, hence 0.7. A plot from
      // -128 to 0 is centred on -89.6.
      EXPECT_EQ(Map.TargetX, (e.target[0] + e.target[2]) * 0.7f) << n;
      EXPECT_EQ(Map.TargetZ, (e.target[1] + e.target[3]) * 0.7f) << n;
      EXPECT_EQ(Map.TargetScale, (e.target[2] - e.target[0]) / 3.0f) << n;
      EXPECT_EQ(Map.StartAngle, e.angle) << n;
      EXPECT_EQ(Map.StartDistance, e.distance) << n;
    }
  }
}

TEST_F(City, SameSeedSameCity) {
  SeedRandom(4242);
  Map.Setup(20);
  std::vector<Plot> first = Plots(Map);
  float x = Map.TargetX, z = Map.TargetZ, a = Map.StartAngle, d = Map.StartDistance;
  // The second set-up runs on a map that already holds a city, so nothing of the first may show
  // through.
  SeedRandom(4242);
  Map.Setup(20);
  std::vector<Plot> second = Plots(Map);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); i++) EXPECT_EQ(first[i].building, second[i].building);
  EXPECT_EQ(x, Map.TargetX);
  EXPECT_EQ(z, Map.TargetZ);
  EXPECT_EQ(a, Map.StartAngle);
  EXPECT_EQ(d, Map.StartDistance);
}

TEST_F(City, StartPositionBandsAndTheForbiddenQuadrant) {
  const struct {
    int first, last;
    float lowAngle, highAngle;
  } bands[] = {{1, 4, 90, 179}, {5, 14, 0, 179}, {15, 24, 0, 359}, {25, 34, 180, 359}, {35, 60, 270, 359}};
  // Seeded once for the whole sweep, so the twenty set-ups of each city number carry on through
  // the random sequence.
  SeedRandom(5);
  for (const auto& band : bands)
    for (int n = band.first; n <= band.last; n++)
      for (int i = 0; i < 20; i++) {
        Map.Setup(n);
        float angle, distance;
        Map.GetStartPos(angle, distance);
        EXPECT_GE(angle, band.lowAngle) << n;
        EXPECT_LE(angle, band.highAngle) << n;
        // Angles are whole degrees, as they come from an integer draw.
        EXPECT_EQ(angle, static_cast<float>(static_cast<int>(angle)));
        EXPECT_GE(distance, (n + 12) * 25.0f) << n;
        EXPECT_LE(distance, (n + 12) * 25.0f + n * 25.0f) << n;
        EXPECT_FALSE(Map.TargetX > 0 && Map.TargetZ > 0) << "never in the root's quadrant 3";
        EXPECT_NE(Map.Target->Building, nullptr);
      }
}

TEST_F(City, DistanceFromTargetIgnoresHeight) {
  SeedRandom(3);
  Map.Setup(2);
  // Offsets of 3 and 4 give a distance of exactly 5; the heights 0 and 500 must make no
  // difference.
  float low[3] = {Map.TargetX + 3, 0, Map.TargetZ + 4}, high[3] = {Map.TargetX + 3, 500, Map.TargetZ + 4};
  EXPECT_EQ(Map.GetDistanceFromTarget(low), 5.0f);
  EXPECT_EQ(Map.GetDistanceFromTarget(high), 5.0f);
}

// A city of four plots directly under the root, centred on ±89.6: quadrants 0 and 1 hold ordinary
// buildings, 2 holds the target and 3 is empty. The base SetUp must run first because the plots
// point at the building shapes. GetHit turns what it strikes into rubble, so the order of calls
// within a test matters.
class HandBuiltCity : public City {
 protected:
  void SetUp() override {
    City::SetUp();
    BuildTestCity(Map);
  }
  int Hit(float x0, float y0, float z0, float x1, float y1, float z1) {
    float p[3] = {x0, y0, z0}, q[3] = {x1, y1, z1};
    return Map.GetHit(p, q);
  }
  bool Rubble(int q) { return Map.Root->Children[q].Building == GetBuilding(BuildingRubble); }
};

TEST_F(HandBuiltCity, OneBuildingThenItsRubble) {
  // The path runs along z at the centre of quadrant 0 and stops at -60, short of quadrant 2.
  EXPECT_EQ(Hit(-89.6f, 10, -200, -89.6f, 10, -60), HitBuilding);
  EXPECT_TRUE(Rubble(0));
  EXPECT_FALSE(Rubble(1));
  // The same path again finds only rubble, which does not count as a hit.
  EXPECT_EQ(Hit(-89.6f, 10, -200, -89.6f, 10, -60), HitNothing);
}

TEST_F(HandBuiltCity, TwoBuildingsInOneStep) {
  // Two buildings in one step still give the single HitBuilding flag, so the rubble shows that
  // both were struck.
  EXPECT_EQ(Hit(-200, 10, -89.6f, 200, 10, -89.6f), HitBuilding);
  EXPECT_TRUE(Rubble(0));
  EXPECT_TRUE(Rubble(1));
}

TEST_F(HandBuiltCity, TargetAndAnotherBuildingCombine) {
  EXPECT_EQ(Hit(-89.6f, 10, -200, -89.6f, 10, 200), HitBuilding | HitTarget);
  EXPECT_TRUE(Rubble(0));
  EXPECT_TRUE(Rubble(2));
  // Being hit does not move the target: the pointer stays on the plot although it now holds
  // rubble.
  EXPECT_EQ(Map.Target, &Map.Root->Children[2]);
  EXPECT_EQ(Hit(-89.6f, 10, 50, -89.6f, 10, 130), HitNothing) << "rubble is never hit again";
}

TEST_F(HandBuiltCity, TargetAlone) {
  EXPECT_EQ(Hit(-89.6f, 10, 200, -89.6f, 10, 60), HitTarget);
}

TEST_F(HandBuiltCity, MissesAndFootprints) {
  EXPECT_EQ(Hit(180, 1, -200, 300, 1, 200), HitNothing);          // beyond x = 179.2
  EXPECT_EQ(Hit(-89.6f, 200, -200, -89.6f, 200, 200), HitNothing);  // above every plot
  EXPECT_EQ(Hit(-89.6f, 90, -89.6f, -89.6f, 86, -89.6f), HitNothing);  // just above the box
  EXPECT_EQ(Hit(-89.6f, 86, -89.6f, -89.6f, 84, -89.6f), HitBuilding);  // into its top
  EXPECT_EQ(Hit(89.6f, 10, 200, 89.6f, 10, 20), HitNothing);       // the empty quadrant
}

TEST_F(HandBuiltCity, ExhaustedSearchEndsOnAnyBuilding) {
  // Only the quadrant that the search never tries holds a building.
  for (int q = 0; q < 4; q++) {
    // Clearing both fields leaves no building and no old target mark to be found by the search.
    Map.Root->Children[q].Building = nullptr;
    Map.Root->Children[q].IsTarget = 0;
  }
  Map.Root->Children[3].Building = GetBuilding(BuildingBox);
  Map.Target = nullptr;
  EXPECT_TRUE(Map.ChooseTarget(1));
  // The ordinary search skips quadrant 3 at the root, so this result can only come from the
  // fallback.
  EXPECT_EQ(Map.Target, &Map.Root->Children[3]);
  EXPECT_EQ(Map.TargetX, 89.6f);
  EXPECT_EQ(Map.TargetZ, 89.6f);
  EXPECT_EQ(Map.TargetScale, 128.0f / 3.0f);

  Map.Root->Children[3].Building = nullptr;
  Map.Root->Children[3].IsTarget = 0;
  EXPECT_FALSE(Map.ChooseTarget(1)) << "a city with no building at all must be rebuilt";
}

}  // namespace
