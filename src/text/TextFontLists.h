#pragma once
// The text module's two font-list callbacks for a device context's font enumeration
// (TDC::EnumFontFamilies). They fill a list of face names with a 32-bit value each; on one of the
// maker's drivers a device face that the driver hides (its font query says so) is left out.
//
// TextFontEnumer lists each face once with (font type << 16) | character set. TextFontScriptEnumer
// leaves out Macintosh fonts; with the preference "Show Codepages" a face offered in several
// character sets is listed once per set as "face (script)" with (font type << 16) | (face length
// << 8) | character set (face length 0 for an entry that shows the plain face), without it once with
// font type << 16 (and the character set too for a device font of a set other than 0). In find mode
// either callback copies the first font and its type and stops.
//
// On one of the maker's drivers each device face is asked of the driver: a face the printer does not
// hold is left out, and from interface version 5 on the driver says whether the face is a raster
// font, which the font type then carries (RASTER_FONTTYPE set or cleared); FontType becomes 1 once
// the printer named one of its fonts a raster font.

#include "platform/GdiTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TPrintDC;
class TSVisor;

struct TTextFontEnumStruct {
  bool bFind = false;
  bool bFound = false;
  LOGFONT Found;
  // Find mode: the type of the font found.
  int FoundType = 0;
  QStringList Names;
  std::vector<uint32_t> Values;
  // The LOGFONT pitch-and-family byte of each name.
  std::vector<int> PitchAndFamily;
  // 1 once the printer reported one of the listed fonts as a raster font.
  int FontType = 0;
  // The label's driver supervisor and printer context; without them no face is hidden.
  TSVisor* Visor = nullptr;
  TPrintDC* PrintDC = nullptr;
};

// Both return false to stop the enumeration.
bool TextFontEnumer(const LOGFONT& font, const TEXTMETRIC& tm, int fontType, TTextFontEnumStruct& list);
bool TextFontScriptEnumer(const LOGFONT& font, const TEXTMETRIC& tm, int fontType, TTextFontEnumStruct& list);

// The script name of a character set as font lists show it.
QString ScriptName(int charSet);
