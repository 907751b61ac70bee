#pragma once
// The printer command text of an exported function: ESC ESC "#", a three-digit count of the
// characters that follow the first six, then the definition. The count stands as "XXX" while the
// text is built. A text whose count or numbers do not fit their fields, or whose label data holds
// an ESC (which would end the command early), is not sound and must not go to the printer.

#include "outside/common/TVoraContents.h"

#include <QByteArray>

class ExportText {
public:
  static constexpr char kEscape = 27;

  ExportText();

  // A number in a field of width digits, zero-padded.
  ExportText& Number(int value, int width = 3);
  // A number without a field ("%d").
  ExportText& Plain(int value);
  // Fixed command characters.
  ExportText& Command(const QByteArray& text);
  // Label data (constants, separators, names): copied as it is, checked for ESC.
  ExportText& Data(const QByteArray& text);

  // The text with its count written in.
  QByteArray Finish() const;
  bool IsSound() const;

private:
  QByteArray Text;
  bool Overflow = false;
  bool HoldsEscape = false;
};

// Whether label data holds the printer's command character.
bool HoldsEscape(const TVoraContents& text);
