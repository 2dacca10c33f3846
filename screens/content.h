// Every screen of the game is a content: an object on the content stack whose
// Update advances one frame and returns a ContentAction telling the main loop
// how to rearrange the stack. Contents never touch the stack themselves; they
// hand successors over with PushContent and let the loop enter, exit and delete.
#pragma once

enum ContentAction {
  ContentStay = 0,            // keep the current content
  ContentPop = 1,             // remove it; the one below becomes active again
  ContentPush = 2,            // the pushed content goes on top of this one
  ContentReplace = 3,         // the pushed content takes this one's place
  ContentReplaceWithTwo = 4,  // two pushed contents take its place, second on top
  ContentReplaceTwo = 5       // the pushed content replaces this one and the one below
};

class CContentBase {
 public:
  virtual ~CContentBase() {}
  virtual int Update() = 0;  // one frame; returns a ContentAction
  virtual void Draw() = 0;   // draws into the current back page
  virtual void Enter() {}    // becomes the active content
  virtual void Exit() {}     // stops being the active content
  virtual void Resume() {}   // the game goes on after a pause; keys may have changed meanwhile
};
