#pragma once
// The check of a multi-line value against a variable's character set, line count and line length,
// without an edit control. Lines are separated by CR LF. A line longer than the line length
// (counted in the stored form, where the notation <FNC1> is one character) is broken: with wrap
// after its last blank before the limit (a blank at the line's start does not count), else at the
// limit; the moved part goes in front of the next line's text, which may overflow in its turn. The
// value is refused when a character is not allowed or the lines, before or after breaking, exceed
// the count (at most 100 lines in any case). The re-broken text is given back whole, however long
// the breaks make it. LastText keeps the last text accepted.
//
// An edit that keeps its caret in step hands in the caret (-1 with a selection): when a break
// moves the text behind it onto the next line, the caret's new place comes back, -1 otherwise.

#include "outside/common/TVoraContents.h"
#include "platform/WindowHandle.h"
#include "variables/CharacterSet.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TVarValidator {
public:
  // More lines than the line table holds are never valid.
  static constexpr int kMaxTableLines = 100;
  // The message that a value is refused.
  static constexpr int kErrorMessage = 32521;

  TVarValidator(int maxLines, int lineLength, bool wrap, const CharacterSet& allowed)
      : MaxLines(maxLines), LineLength(lineLength), bWrap(wrap), Allowed(allowed) {}

  // One line of a value: where it starts, its length as typed and in the stored form.
  struct LineParameters {
    int start = 0;
    int rawLength = 0;
    int encodedLength = 0;
  };
  static std::vector<LineParameters> GetTextParameters(const QByteArray& text);
  static std::vector<LineParameters> GetTextParameters(const QString& text);

  // True when the value may stand; the text is replaced by its re-broken form.
  bool IsValidInput(QByteArray& text) const;
  bool IsValidInput(QString& text) const;
  bool IsValidInput(QString& text, int caret, int& position) const;
  // Whether every character of the text is allowed (lines are not looked at).
  bool IsValid(const TVoraContents& text) const;
  // Reports that the value is refused.
  void Error(HWND owner) const;
  const QString& GetLastText() const { return LastText; }

private:
  template <class Text>
  bool validate(Text& text, int caret, int* position) const;

  int MaxLines;
  int LineLength;
  bool bWrap;
  CharacterSet Allowed;
  // A record of what was accepted, not part of the rule.
  mutable QString LastText;
};
