// Stack operations of the main loop. The order of Exit, deletion and Enter in
// each action matters to the contents (CGameScreen raises the record in its
// Exit; the title screen restarts its cycle in its Enter).
#include "screens/content_stack.h"

CContentBase* ContentStack[ContentStackSize];
int ContentPointer = -1;
int PushPointer = 0;

void PushContent(CContentBase* content) { ContentStack[PushPointer++] = content; }

CContentBase* ActiveContent() {
  return ContentPointer >= 0 ? ContentStack[ContentPointer] : nullptr;
}

static void DeleteSlot(int slot) {
  delete ContentStack[slot];  // a null slot is skipped by delete itself
}

void ApplyContentAction(int action) {
  CContentBase** s = ContentStack;
  int p = ContentPointer;
  switch (action) {
    case ContentPop:
      s[p]->Exit();
      DeleteSlot(p);
      ContentPointer = p - 1;
      if (p - 1 >= 0) s[p - 1]->Enter();
      break;
    case ContentPush:
      s[p]->Exit();
      ContentPointer = p + 1;
      s[p + 1]->Enter();
      break;
    case ContentReplace:
      s[p]->Exit();
      DeleteSlot(p);
      s[p] = s[p + 1];
      s[p]->Enter();
      break;
    case ContentReplaceWithTwo:
      // The lower of the two is not entered now: it gets its Enter when the
      // upper one pops.
      s[p]->Exit();
      DeleteSlot(p);
      s[p] = s[p + 1];
      s[p + 1] = s[p + 2];
      ContentPointer = p + 1;
      s[p + 1]->Enter();
      break;
    case ContentReplaceTwo:
      // The lower content was exited when it was covered, so it gets no second Exit.
      s[p]->Exit();
      DeleteSlot(p);
      DeleteSlot(p - 1);
      s[p - 1] = s[p + 1];
      ContentPointer = p - 1;
      s[p - 1]->Enter();
      break;
    default:
      break;  // ContentStay and anything out of range
  }
}

void UnwindContentStack() {
  // Whatever this iteration's Update handed over will never be entered now.
  for (int slot = ContentPointer + 1; slot < PushPointer && slot < ContentStackSize; slot++) {
    DeleteSlot(slot);
    ContentStack[slot] = nullptr;
  }
  PushPointer = ContentPointer + 1;
  while (ContentPointer > 1) {
    ContentStack[ContentPointer]->Exit();
    DeleteSlot(ContentPointer);
    ContentStack[ContentPointer] = nullptr;
    ContentPointer--;
  }
}

void ClearContentStack() {
  for (; ContentPointer >= 0; ContentPointer--) {
    DeleteSlot(ContentPointer);
    ContentStack[ContentPointer] = nullptr;
  }
}
