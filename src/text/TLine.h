#pragma once
// One line of a text as the in-place editor sees it: the caret positions 0 to nLength (0 before
// the first character), the horizontal offset of each in label units from the line's start, and
// which positions start a character (the second byte of a double-byte character in narrow text
// does not, nor, in wide text, a position inside a character as the user sees it: the second half
// of a character beyond the Basic Multilingual Plane, or a mark that joins the one before). In a Hebrew or Arabic font the positions are mirrored: column 0 is at the right end.
// The line refers to the text's layout row it was built from; it is rebuilt after every change.

#include "text/TText.h"

#include <vector>

class TLine {
public:
  // The record of layout row `row` of the text, which shows `line` of its contents.
  TLine(const TText& text, int row, const TText::EditLine& line);

  int GetLength() const { return nLength; }
  // Where the line starts in the text's contents.
  int GetStart() const { return nStart; }
  // No line follows in the contents.
  bool IsLastLine() const { return bLastLine; }
  bool IsValidPos(int pos) const { return pos < 0 || pos > nLength || pCharStarts[static_cast<size_t>(pos)]; }
  // The caret position one character before / after pos, within 0 and the line's length.
  int PreviousPos(int pos) const;
  int NextPos(int pos) const;
  // The offset of caret position pos; a position beyond the line gives the line's end.
  int GetCurPosition(int pos) const;
  // The caret position nearest to offset x; ties go to the later position.
  int GetClosestCharPos(long x) const;

private:
  void placeByBytes(const std::vector<int>& advances);
  void placeByCharacters(const std::vector<int>& advances);

  int nStart = 0;
  int nLength = 0;
  std::vector<int> pPositions;
  std::vector<char> pCharStarts;
  bool bLastLine = false;
  bool bRightToLeft = false;
};
