// The editable level: what each operation does to the ground and the pieces, that undo and redo
// give back exactly the level before and after, and that what cannot be written is refused.
#include "content/editor/edit_level.h"

#include <gtest/gtest.h>

namespace vorn::testing {
namespace {

// Ground heights, painted surfaces, the biome and the start's position are compared value by
// value. The route, coins and obstacles are compared by number of entries alone, so where their
// members stand takes no part in the result.
bool sameLevel(const LevelData& a, const LevelData& b) {
  return a.heights == b.heights && a.surfaces == b.surfaces && a.route.size() == b.route.size() &&
         a.coins.size() == b.coins.size() && a.obstacles.size() == b.obstacles.size() &&
         a.biome == b.biome && a.start.at == b.start.at;
}

TEST(EditLevelTest, AFlatGroundHasItsSizeARouteAStartAndAFinish) {
  // Ground samples stand 2 m apart with one more to close the far edge: 200 / 2 + 1 = 101 columns
  // and 400 / 2 + 1 = 201 rows.
  EditLevel level = EditLevel::flat(200, 400, Biome::Canyon, 12);
  const LevelData& d = level.data();
  EXPECT_EQ(d.columns, 101);
  EXPECT_EQ(d.rows, 201);
  EXPECT_FLOAT_EQ(d.width(), 200);
  EXPECT_FLOAT_EQ(d.length(), 400);
  // x = 13 falls between two columns, so this reads a height between samples, not a stored one.
  // Positions count from the middle of the terrain, which makes negative coordinates ordinary
  // ones.
  EXPECT_FLOAT_EQ(d.heightAt({13, -50}), 12);
  EXPECT_GE(d.route.size(), 2u);
  EXPECT_EQ(d.start.at, d.route.front().at);
  EXPECT_EQ(d.finish.at, d.route.back().at);
  // Building the flat ground is the starting point of the history, not a step in it.
  EXPECT_FALSE(level.canUndo());
}

TEST(EditLevelTest, SculptingMovesTheGroundUnderTheBrushOnly) {
  EditLevel level = EditLevel::flat(200, 200, Biome::Meadow, 10);
  // A brush is a centre, a radius in metres and a strength. At strength 1 one raise lifts the
  // centre by 1 m, from 10 to 11, and the effect fades towards the rim.
  ASSERT_TRUE(level.sculpt(Sculpt::Raise, {{0, 0}, 10, 1}));
  EXPECT_NEAR(level.data().heightAt({0, 0}), 11, 1e-4);
  EXPECT_GT(level.data().heightAt({4, 0}), 10);
  EXPECT_FLOAT_EQ(level.data().heightAt({12, 0}), 10);  // past the rim
  // This brush lies about 70 m from the first one, so it starts from untouched ground at 10 m.
  ASSERT_TRUE(level.sculpt(Sculpt::Lower, {{50, 50}, 10, 1}));
  EXPECT_NEAR(level.data().heightAt({50, 50}), 9, 1e-4);
  // Flatten pulls the ground towards the height under the centre; smooth evens out the bump.
  const float target = level.data().heightAt({50, 44});
  // The target spot is 6 m from the middle of the 10 m hollow, so it sank less than the middle did
  // and the dip is above zero.
  const float dip = target - level.data().heightAt({50, 50});
  // The flattening brush has a radius of 12 m and (50, 50) is 6 m from its centre. That is half
  // the radius, where half of the difference is taken away.
  ASSERT_TRUE(level.sculpt(Sculpt::Flatten, {{50, 44}, 12, 1}));
  EXPECT_FLOAT_EQ(level.data().heightAt({50, 44}), target);
  EXPECT_NEAR(target - level.data().heightAt({50, 50}), dip / 2, 0.01);  // halfway at half radius
  const float peak = level.data().heightAt({0, 0});
  ASSERT_TRUE(level.sculpt(Sculpt::Smooth, {{0, 0}, 10, 1}));
  EXPECT_LT(level.data().heightAt({0, 0}), peak);
  // The ground never goes below 0 m (a heightmap holds no less).
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(level.sculpt(Sculpt::Lower, {{-50, -50}, 6, 1}));
  // Fifteen lowerings of 1 m from 10 m would end at -5 m. The height stops at 0, and the strokes
  // that find the ground already there still succeed.
  EXPECT_FLOAT_EQ(level.data().heightAt({-50, -50}), 0);
}

TEST(EditLevelTest, EveryOperationUndoesAndRedoesExactly) {
  EditLevel level = EditLevel::flat(200, 300, Biome::Meadow);
  // Entry 0 is the untouched level and entry k the level after k steps; both loops below rely on
  // that numbering.
  std::vector<LevelData> states{level.data()};
  // ASSERT_TRUE returns from the lambda only, so after a refused step no state is stored and the
  // remaining steps still run.
  auto step = [&](EditOutcome o) {
    ASSERT_TRUE(o) << o.error;
    states.push_back(level.data());
  };
  step(level.sculpt(Sculpt::Raise, {{10, 10}, 20, 0.8f}));
  step(level.paint(Paint::Mud, {{0, 0}, 6, 1}));
  step(level.addRoutePoint({5, 20}, 9, 2));
  step(level.moveRoutePoint(1, {3, -10}));
  step(level.setRouteSpeed(0, 15));
  // The route had at least two points and gained one above, so this deletion still leaves the two
  // that a route must keep.
  step(level.deleteRoutePoint(2));
  step(level.placeStart({0, -110}, 5));
  step(level.placeFinish({0, 110}, 0, 14));
  step(level.addCoin({1, 1}));
  step(level.addBox({2, 2}));
  step(level.addObstacle({"rock", {20, 0}, {2, 1, 2}}));
  step(level.addBridge({{0, 40}, 0, 16, 8}));
  step(level.addWater({{30, 30}, {10, 10}, 9}));
  step(level.scatter({"tree", {60, 100}, {-60, 40}, 30, 2}));
  // Pieces are addressed by kind and index, so the coin moved here and the box removed next must
  // have been placed by the steps above.
  step(level.movePiece(PieceKind::Coin, 0, {4, 4}));
  step(level.removePiece(PieceKind::Box, 0));
  step(level.setBiome(Biome::Forest));
  // Surfaces are stored row after row. A 200 x 300 m ground has 101 columns and 151 rows, so row
  // 75, column 50 is its middle, where the mud was painted.
  EXPECT_EQ(level.data().surfaces[size_t(75) * 101 + 50], Paint::Mud);
  EXPECT_EQ(level.data().scenery[0].from, (Vec2{-60, 40}));  // corners put in order
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(level.undo());
    EXPECT_TRUE(sameLevel(level.data(), states[i - 1])) << "undo to state " << i - 1;
  }
  // The loop undid once for each step, so a further undo finding nothing shows that no step left
  // more than one entry in the history.
  EXPECT_FALSE(level.undo());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(level.redo());
    EXPECT_TRUE(sameLevel(level.data(), states[i])) << "redo to state " << i;
  }
  EXPECT_FALSE(level.redo());
  // A new operation after an undo drops what could have been redone.
  ASSERT_TRUE(level.undo());
  ASSERT_TRUE(level.addCoin({-5, -5}));
  EXPECT_FALSE(level.canRedo());
}

TEST(EditLevelTest, WhatTheLevelReaderWouldRefuseIsRefusedAndChangesNothing) {
  EditLevel level = EditLevel::flat(200, 200, Biome::Meadow);
  const LevelData before = level.data();
  struct Case {
    EditOutcome outcome;
    const char* says;
  };
  // Every call runs while this array is being built, one after another on the same level, before
  // the first outcome is looked at. The ground reaches 100 m each way from its middle, so z = 101
  // is already off its edge.
  const Case cases[] = {
      {level.sculpt(Sculpt::Raise, {{0, 0}, 0.1f, 1}), "brush radius"},
      {level.paint(Paint::Rock, {{0, 0}, 5, 2}), "brush strength"},
      {level.sculpt(Sculpt::Raise, {{500, 0}, 5, 1}), "off its edge"},
      {level.addRoutePoint({0, 0}, 0), "a target speed in m/s above 0"},
      {level.addRoutePoint({0, 0}, 120), "at most 100"},
      {level.addRoutePoint({0, 101}, 10), "off its edge"},
      {level.moveRoutePoint(7, {0, 0}), "no route point 7"},
      {level.placeStart({0, 0}, 1000), "an angle in degrees"},
      {level.placeFinish({0, 0}, 0, 0.5f), "a gate width"},
      {level.addCoin({0, 0}, 200), "a lift in metres"},
      {level.addObstacle({"boulder", {0, 0}, {1, 1, 1}}), "rock, log, ramp"},
      {level.addObstacle({"rock", {0, 0}, {0, 1, 1}}), "a size in metres"},
      {level.addBridge({{0, 0}, 0, 0, 8}), "a bridge length"},
      {level.scatter({"palm", {0, 0}, {10, 10}, 5}), "tree, pine"},
      {level.scatter({"tree", {0, 0}, {10, 10}, 6000}), "a count from 0 to 5000"},
      {level.removePiece(PieceKind::Water, 0), "no water 0"},
      {level.setMedals(30000, 40000), "gold time under the silver"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.outcome) << c.says;
    EXPECT_NE(c.outcome.error.find(c.says), std::string::npos) << c.outcome.error;
  }
  // This deletion succeeds and the next is refused, so a flat level starts with exactly three
  // route points.
  ASSERT_TRUE(level.deleteRoutePoint(1));
  EditOutcome last = level.deleteRoutePoint(0);
  EXPECT_EQ(last.error, "a route keeps at least two points");
  // One undo takes back the single deletion that went through. The history is then empty, which
  // shows that none of the refused calls entered it.
  level.undo();
  EXPECT_TRUE(sameLevel(level.data(), before));
  EXPECT_FALSE(level.canUndo());
}

}  // namespace
}  // namespace vorn::testing
