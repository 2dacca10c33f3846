// The content stack: five slots, the active content at ContentPointer. Slots
// above the active one are scratch space for contents being handed over; they
// are not cleared when their content moves on. The stack owns every content
// from the moment PushContent stores it.
#pragma once
#include "screens/content.h"

constexpr int ContentStackSize = 5;

extern CContentBase* ContentStack[ContentStackSize];
extern int ContentPointer;  // index of the active content; -1 = empty, the program ends
extern int PushPointer;     // slot the next PushContent fills

void PushContent(CContentBase* content);  // only from inside an Update; no bound check
CContentBase* ActiveContent();            // ContentStack[ContentPointer], or null when empty

// Rearranges the stack for one Update's result; values outside 0..5 change nothing.
void ApplyContentAction(int action);

// Escape: exits and deletes everything above slot 1, and deletes the contents an
// Update pushed for an action that Escape now overrides. The caller then pops.
void UnwindContentStack();

// Deletes every content still on the stack, top down, without Exit (shut-down).
void ClearContentStack();
