#pragma once
// A format of the ten digits that counts, as a label printer's numeric format does: the format of
// a test's counter that prints without the printer's own formats.

#include "variables/TFormat.h"

inline TFormat DigitsFormat(int id = 1) {
  TFormat format(id, TVoraContents("digits"));
  format.bCanIncrement = true;
  format.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    format.CharSet.Add(c);
  return format;
}
