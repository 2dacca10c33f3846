#include "screens/name_entry_screen.h"

#include <allegro.h>

#include <cstring>

#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "saves/hall.h"
#include "screens/content_stack.h"

namespace {

// Typed keys and the character each gives.
struct TypedKey {
  int Key;
  char Character;
};

std::vector<TypedKey> TypedKeys() {
  std::vector<TypedKey> keys;
  for (int i = 0; i < 26; i++) keys.push_back({KEY_A + i, static_cast<char>('A' + i)});
  for (int i = 0; i < 10; i++) keys.push_back({KEY_0 + i, static_cast<char>('0' + i)});
  for (int i = 0; i < 10; i++) keys.push_back({KEY_0_PAD + i, static_cast<char>('0' + i)});
  keys.push_back({KEY_STOP, '.'});
  keys.push_back({KEY_DEL_PAD, '.'});
  keys.push_back({KEY_MINUS, '-'});
  keys.push_back({KEY_MINUS_PAD, '-'});
  return keys;
}

// Up steps forward through the characters, Down back; an empty slot steps
// to the first or the last.
char Stepped(char c, int step) {
  const int count = static_cast<int>(strlen(HallNameCharacters));
  const char* at = c == ' ' ? nullptr : strchr(HallNameCharacters, c);
  int i = at ? static_cast<int>(at - HallNameCharacters) : (step > 0 ? -1 : count);
  i = (i + step + count) % count;
  return HallNameCharacters[i];
}

}  // namespace

CNameEntryScreen::CNameEntryScreen()
    : Name(HallNameLength, ' '), Cursor(0), Repeats(), Offered(true), Named(false), SpaceDown(false) {
  const std::string offered = Hall.LastName.empty() ? DefaultHallName : Hall.LastName;
  Name.replace(0, offered.size(), offered);
  Cursor = static_cast<int>(offered.size()) < HallNameLength ? static_cast<int>(offered.size()) : HallNameLength - 1;
  SeeKeys(Edges);  // a key held from the game is no press here
}

std::string CNameEntryScreen::Chosen() const {
  std::string name;
  for (char c : Name)
    if (c != ' ') name += c;
  return name;
}

int CNameEntryScreen::Update() {
  int action = ContentStay;
  static const std::vector<TypedKey> typed = TypedKeys();
  for (const TypedKey& t : typed)
    if (KeyPressed(Edges, t.Key)) {
      if (Offered) {  // typing replaces the name offered
        Name.assign(HallNameLength, ' ');
        Cursor = 0;
        Offered = false;
      }
      Name[Cursor] = t.Character;
      if (Cursor < HallNameLength - 1) Cursor++;
    }
  const bool back = KeyTyped(Repeats, Edges, KEY_BACKSPACE), up = KeyTyped(Repeats, Edges, KEY_UP);
  const bool down = KeyTyped(Repeats, Edges, KEY_DOWN), left = KeyTyped(Repeats, Edges, KEY_LEFT);
  const bool right = KeyTyped(Repeats, Edges, KEY_RIGHT);
  if (back || up || down || left || right) Offered = false;  // editing the name offered keeps it
  if (back) {
    if (Name[Cursor] == ' ' && Cursor > 0) Cursor--;
    Name[Cursor] = ' ';
  }
  if (up) Name[Cursor] = Stepped(Name[Cursor], 1);
  if (down) Name[Cursor] = Stepped(Name[Cursor], -1);
  if (left && Cursor > 0) Cursor--;
  if (right && Cursor < HallNameLength - 1) Cursor++;
  // Confirmed when Space is let go, as "Game Over" goes: a Space still down
  // on the title would start a game.
  if (KeyPressed(Edges, KEY_SPACE)) SpaceDown = true;
  if (SpaceDown && !KeyDown(KEY_SPACE) && !Chosen().empty()) {
    NameHallEntry(Chosen());
    Named = true;
    action = ContentPop;
  }
  if (!KeyDown(KEY_SPACE)) SpaceDown = false;
  SeeKeys(Edges);
  return action;
}

void CNameEntryScreen::Exit() {
  if (!Named) NameHallEntry(Chosen());  // an empty name becomes the default
  Named = true;
}

void CNameEntryScreen::Draw() {
  alPushMatrix();
  SetColour(ColourGreen);
  alTranslatef(0, 8, 14);
  WriteText(TextCentre, "Hall of fame");
  SetColour(ColourWhite);
  alTranslatef(0, -3, 0);
  WriteText(TextCentre, "City %d", Hall.Entry.City);
  // The name, one cell a character over a line, the cursor's line red.
  static const float Underline[] = {2, -0.4f, -0.8f, 0.4f, -0.8f, 0};
  alTranslatef(-HallNameLength * 0.75f + 0.75f, -4, 0);
  for (int i = 0; i < HallNameLength; i++) {
    SetColour(ColourWhite);
    WriteText(TextCentre, "%c", Name[i]);
    // The name offered is selected whole: every slot's line red.
    SetColour(i == Cursor || (Offered && Name[i] != ' ') ? ColourRed : ColourBlue);
    DrawObject2d(Underline);
    alTranslatef(1.5f, 0, 0);
  }
  alPopMatrix();
  alPushMatrix();
  SetColour(ColourBlue);
  alTranslatef(0, -6, 20);
  WriteText(TextCentre, "Type your name, or Up and Down");
  alTranslatef(0, -1.5f, 0);
  WriteText(TextCentre, "change a letter, Left and Right move");
  SetColour(ColourRed);
  alTranslatef(0, -3, 0);
  WriteText(TextCentre, "Press %s to confirm", SpaceKeyName("space"));  // on a pad, its own button's name
  alPopMatrix();
}
