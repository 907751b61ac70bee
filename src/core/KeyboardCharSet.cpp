/*
 * Maps a locale to a one-byte Windows character set in two steps: the language picks a code-page
 * bit, then the bit picks the set.
 */
#include "core/KeyboardCharSet.h"

#include "core/DeskTopSettings.h"

namespace {

// The code-page bit of the locale's default ANSI code page in the first byte of its font signature.
int CodePageBit(const QLocale& locale) {
  switch (locale.language()) {
  case QLocale::Polish: case QLocale::Czech: case QLocale::Slovak: case QLocale::Hungarian:
  case QLocale::Slovenian: case QLocale::Croatian: case QLocale::Romanian: case QLocale::Albanian:
    return 2;
  case QLocale::Russian: case QLocale::Ukrainian: case QLocale::Bulgarian: case QLocale::Belarusian:
  case QLocale::Macedonian: case QLocale::Serbian: case QLocale::Kazakh:
    // Some of these languages are written in two scripts, so the script decides: sr_Latn gives 2
    // and ends as 238, sr_Cyrl gives 4 and ends as 204.
    return locale.script() == QLocale::LatinScript ? 2 : 4;
  case QLocale::Greek: return 8;
  case QLocale::Turkish: case QLocale::Azerbaijani: return 16;
  case QLocale::Hebrew: return 32;
  case QLocale::Arabic: case QLocale::Persian: case QLocale::Urdu: return 64;
  case QLocale::Lithuanian: case QLocale::Latvian: case QLocale::Estonian: return 128;
  // No bit stands for these, so 0 falls to the default of CharSetOfLocale and gives 1. A language
  // not listed at all gives bit 1 and ends as 0.
  case QLocale::Thai: case QLocale::Japanese: case QLocale::Chinese: case QLocale::Korean:
  case QLocale::Vietnamese:
    return 0;
  default: return 1;
  }
}

}  // namespace

uint8_t CharSetOfLocale(const QLocale& locale) {
  switch (CodePageBit(locale)) {
  case 1: return 0;
  case 2: return 238;
  case 4: return 204;
  case 8: return 161;
  case 16: return 162;
  case 32: return 177;
  case 64: return 178;
  case 128: return 186;
  default: return 1;
  }
}

uint8_t KeyboardCharSet() {
  const QString locale = DeskTopSettings::ReadText(DeskTopSettings::Kept::KeyboardLocale);
  return CharSetOfLocale(locale.isEmpty() ? QLocale() : QLocale(locale));
}
