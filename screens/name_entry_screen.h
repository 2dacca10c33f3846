// The name for a game that made the hall of fame, asked above the title
// once the game is over. Typed on the keyboard (A-Z, 0-9, "." and "-";
// Backspace takes one back), or arcade-style with the cursor keys or the
// pad: Up and Down change the letter at the cursor, Left and Right move it.
// Space confirms when it is let go, because Enter keeps its display meaning. The last name
// used is offered first, selected whole as in any arcade table or name box:
// the first letter typed replaces it, while Backspace and the cursor keys
// edit it. Backspace and the cursor keys repeat while held. Escape, as everywhere, goes back to the title: the
// game is kept under the name as it stands.
#pragma once
#include <string>

#include "core/keys.h"
#include "game/hall_table.h"
#include "screens/content.h"

class CNameEntryScreen : public CContentBase {
 public:
  std::string Name;  // up to 8 characters; a space is a slot not yet chosen
  int Cursor;        // the slot Up and Down change
  CNameEntryScreen();
  int Update() override;
  void Draw() override;
  void Exit() override;  // the game kept under the name as it stands

 private:
  KeyEdges Edges;  // each press acts once
  KeyRepeats Repeats;  // Backspace and the cursor keys repeat while held
  bool Offered;  // the name shown is the one offered, as a whole: the first letter typed replaces it
  bool Named;
  bool SpaceDown;  // pressed here and not yet let go
  std::string Chosen() const;  // the name without its empty slots
};
