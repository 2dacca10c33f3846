// The options, pushed above the title by O (or the pad's West button): Up
// and Down choose a row, Left and Right change it, and each change is saved
// at once (the record's reset asks for a second press); Escape (the pad's
// Back) leaves, as from anywhere. It also lists
// the keys that do the rest, so that none of them is a secret.
#pragma once
#include "core/keys.h"
#include "screens/content.h"

enum OptionRows { RowVolume, RowPitch, RowAssists, RowWidescreen, RowDisplay, RowRumble, RowRecord, OptionRowCount };

class COptionsScreen : public CContentBase {
 public:
  int Row;          // the row Left and Right change
  bool ResetAsked;  // the record's row pressed once: a second press resets it
  COptionsScreen();
  int Update() override;
  void Draw() override;

 private:
  KeyEdges Edges;
  void Change(int step);
};
