// The stack's actions, Escape's unwinding and the order of Exit, deletion and
// Enter, with contents that write what happens to them into one log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/input.h"
#include "program/main_loop.h"
#include "screens/content_stack.h"
#include "tests/test_support.h"

namespace {

// Checks the content stack by the order of calls its contents receive. Each Probe writes its
// updates, draws, Enter, Exit and deletion into this shared log. Stack puts probes straight into
// the slots, Step runs one update through the main loop's own functions, and the test then
// compares the log and ContentPointer. The log is emptied before each step, so an expected list
// begins with the update that caused the rest.
std::vector<std::string> Log;

// A content that does what the test tells it: Update hands over the contents in ToPush and returns
// Action. Its name marks its entries in the log.
class Probe : public CContentBase {
 public:
  std::string Name;
  int Action = ContentStay;
  // Order counts: with ContentReplaceWithTwo the first one goes into the lower slot. Once handed
  // over, they are the stack's to delete.
  std::vector<Probe*> ToPush;  // handed over in the next Update
  explicit Probe(std::string name) : Name(std::move(name)) {}
  // Logging here makes the moment of deletion visible, so a test can tell it apart from Exit.
  ~Probe() override { Log.push_back("delete " + Name); }
  int Update() override {
    Log.push_back("update " + Name);
    for (Probe* p : ToPush) PushContent(p);
    // Without this a second Update would hand over the same pointers again.
    ToPush.clear();
    return Action;
  }
  void Draw() override { Log.push_back("draw " + Name); }
  void Enter() override { Log.push_back("enter " + Name); }
  void Exit() override { Log.push_back("exit " + Name); }
};

class ContentStackTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    ClearKeys();
    // Forgets earlier key samples, so a key held in one test does not count as still held in the
    // next.
    ResetKeySamples();
    // Pacing must not really wait while a test runs the loop.
    Pacing.Sleep = [](unsigned int) {};
    for (auto& slot : ContentStack) slot = nullptr;
    ContentPointer = -1;
    Log.clear();
  }
  void TearDown() override {
    // Deletes the probes a test has left on the stack; this has to come before the base class
    // takes its own set-up down.
    ClearContentStack();
    ClearKeys();
    PageTest::TearDown();
  }
  // Builds a stack of probes named by the given names, bottom first.
  std::vector<Probe*> Stack(std::initializer_list<const char*> names) {
    std::vector<Probe*> probes;
    for (const char* n : names) {
      probes.push_back(new Probe(n));
      // Written directly into the slot, so no Enter is called and the test starts from a settled
      // stack.
      ContentStack[probes.size() - 1] = probes.back();
    }
    // The pointer is the index of the top content, so two probes give 1 and an empty stack is -1.
    ContentPointer = static_cast<int>(probes.size()) - 1;
    Log.clear();
    return probes;
  }
  // One Update of the active content through the main loop's step, with the
  // given contents handed over and the given result.
  void Step(Probe* active, int action, std::vector<Probe*> pushed = {}) {
    active->Action = action;
    active->ToPush = std::move(pushed);
    Log.clear();
    // Keys set by the test only take effect once they are sampled, so this has to come before the
    // update.
    ReadInput();
    UpdateStep();
  }
};

using Lines = std::vector<std::string>;

TEST_F(ContentStackTest, StayAndOutOfRangeActionsChangeNothing) {
  // 6, -1 and 1000 are no known actions and must behave like ContentStay.
  for (int action : std::initializer_list<int>{ContentStay, 6, -1, 1000}) {
    auto s = Stack({"title", "game"});
    Step(s[1], action);
    EXPECT_EQ(Log, Lines({"update game"})) << action;
    EXPECT_EQ(ContentPointer, 1) << action;
    // Each round builds a new stack in the same slots, so the old probes have to be deleted first.
    ClearContentStack();
  }
}

TEST_F(ContentStackTest, PopExitsDeletesAndEntersTheOneBelow) {
  auto s = Stack({"title", "controls"});
  Step(s[1], ContentPop);
  EXPECT_EQ(Log, Lines({"update controls", "exit controls", "delete controls", "enter title"}));
  EXPECT_EQ(ContentPointer, 0);
}

TEST_F(ContentStackTest, PopOfTheLastContentEmptiesTheStack) {
  auto s = Stack({"title"});
  Step(s[0], ContentPop);
  EXPECT_EQ(Log, Lines({"update title", "exit title", "delete title"}));
  EXPECT_EQ(ContentPointer, -1);
}

TEST_F(ContentStackTest, PushExitsButKeepsTheCoveredContent) {
  auto s = Stack({"title"});
  Step(s[0], ContentPush, {new Probe("game")});
  // The title gets Exit but no deletion, as it stays underneath and is entered again later.
  EXPECT_EQ(Log, Lines({"update title", "exit title", "enter game"}));
  EXPECT_EQ(ContentPointer, 1);
  EXPECT_EQ(ContentStack[0], s[0]);
}

TEST_F(ContentStackTest, ReplaceTakesTheSlot) {
  auto s = Stack({"title", "game", "intro"});
  Probe* launch = new Probe("launch");
  Step(s[2], ContentReplace, {launch});
  EXPECT_EQ(Log, Lines({"update intro", "exit intro", "delete intro", "enter launch"}));
  // The new content takes over index 2, so the depth is unchanged.
  EXPECT_EQ(ContentPointer, 2);
  EXPECT_EQ(ContentStack[2], launch);
}

TEST_F(ContentStackTest, ReplaceWithTwoEntersOnlyTheUpperUntilItPops) {
  auto s = Stack({"title", "game", "guide"});
  Probe* launch = new Probe("launch");
  Probe* penalty = new Probe("penalty");
  Step(s[2], ContentReplaceWithTwo, {launch, penalty});
  // Launch is already in its slot but has had no Enter; that follows when penalty pops and
  // uncovers it.
  EXPECT_EQ(Log, Lines({"update guide", "exit guide", "delete guide", "enter penalty"}));
  EXPECT_EQ(ContentPointer, 3);
  EXPECT_EQ(ContentStack[2], launch);
  EXPECT_EQ(ContentStack[3], penalty);

  Step(penalty, ContentPop);
  EXPECT_EQ(Log, Lines({"update penalty", "exit penalty", "delete penalty", "enter launch"}));
  EXPECT_EQ(ContentPointer, 2);
}

TEST_F(ContentStackTest, ReplaceTwoDeletesTheLowerWithoutExit) {
  auto s = Stack({"title", "game", "guide"});
  Probe* over = new Probe("gameover");
  Step(s[2], ContentReplaceTwo, {over});
  // Game is covered by guide, so only guide, the active one, gets an Exit. The new content lands
  // in game's slot, and the pointer drops from 2 to 1.
  EXPECT_EQ(Log, Lines({"update guide", "exit guide", "delete guide", "delete game", "enter gameover"}));
  EXPECT_EQ(ContentPointer, 1);
  EXPECT_EQ(ContentStack[1], over);
}

TEST_F(ContentStackTest, EscapeOnTheTitleEmptiesTheStack) {
  auto s = Stack({"title"});
  // The action is ContentStay, so whatever changes in the stack comes from Escape.
  key[KEY_ESC] = 1;
  Step(s[0], ContentStay);
  EXPECT_EQ(Log, Lines({"update title", "exit title", "delete title"}));
  EXPECT_EQ(ContentPointer, -1);
}

TEST_F(ContentStackTest, EscapeAtDepthOneReturnsToTheTitle) {
  auto s = Stack({"title", "controls"});
  key[KEY_ESC] = 1;
  Step(s[1], ContentStay);
  EXPECT_EQ(Log, Lines({"update controls", "exit controls", "delete controls", "enter title"}));
  EXPECT_EQ(ContentPointer, 0);
}

TEST_F(ContentStackTest, EscapeAtDepthThreeUnwindsTopDown) {
  auto s = Stack({"title", "game", "launch", "penalty"});
  key[KEY_ESC] = 1;
  Step(s[3], ContentStay);
  // Unlike ContentReplaceTwo, unwinding calls Exit on covered contents too, each just before its
  // deletion. The title is kept and entered once at the end.
  EXPECT_EQ(Log, Lines({"update penalty", "exit penalty", "delete penalty", "exit launch",
                        "delete launch", "exit game", "delete game", "enter title"}));
  EXPECT_EQ(ContentPointer, 0);
}

TEST_F(ContentStackTest, EscapeDeletesWhatTheUpdateHandedOver) {
  auto s = Stack({"title", "game", "guide"});
  key[KEY_ESC] = 1;
  Step(s[2], ContentReplaceWithTwo, {new Probe("launch"), new Probe("penalty")});
  // Escape overrides the returned action. The two new contents never reached the stack, so they
  // are deleted first and without Exit, and the unwinding then goes on as usual.
  EXPECT_EQ(Log, Lines({"update guide", "delete launch", "delete penalty", "exit guide",
                        "delete guide", "exit game", "delete game", "enter title"}));
  EXPECT_EQ(ContentPointer, 0);
}

TEST_F(ContentStackTest, HeldEscapeDoesNotRepeat) {
  auto s = Stack({"title", "game", "intro"});
  key[KEY_ESC] = 1;
  Step(s[2], ContentStay);
  ASSERT_EQ(ContentPointer, 0);
  // Only a fresh press counts; otherwise one long press would leave the game and then quit from
  // the title as well.
  Step(s[0], ContentStay);  // still held: the title stays
  EXPECT_EQ(Log, Lines({"update title"}));
  EXPECT_EQ(ContentPointer, 0);
  key[KEY_ESC] = 0;
  // The release needs a step of its own to be sampled, or the next press would look like the old
  // one still being held.
  Step(s[0], ContentStay);
  key[KEY_ESC] = 1;
  Step(s[0], ContentStay);  // a new press quits
  EXPECT_EQ(ContentPointer, -1);
}

TEST_F(ContentStackTest, EnteredContentIsDrawnBeforeItsFirstUpdate) {
  auto s = Stack({"title"});
  Probe* game = new Probe("game");
  // Set by hand instead of through Step, because this test runs a whole loop iteration with its
  // drawing.
  s[0]->ToPush = {game};
  s[0]->Action = ContentPush;
  Loop.DrawNextFrame = true;
  TimeVar = 0;
  ASSERT_TRUE(RunIteration());
  // The stack changes before the frame is drawn, so the frame already shows game, which has been
  // entered but not yet updated.
  EXPECT_EQ(Log, Lines({"update title", "exit title", "enter game", "draw game"}));
}

TEST_F(ContentStackTest, ShutDownDeletesWithoutExit) {
  Stack({"title", "game", "launch"});
  ClearContentStack();
  // Shutting down deletes from the top down and calls neither Exit nor Enter, unlike Escape.
  EXPECT_EQ(Log, Lines({"delete launch", "delete game", "delete title"}));
  EXPECT_EQ(ContentPointer, -1);
}

}  // namespace
