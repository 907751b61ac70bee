#include "text/TextFontLists.h"

#include "core/TDeskTop.h"
#include "printer/TSVisor.h"

#include <algorithm>

namespace {

constexpr int kMacCharSet = 77;

// Copies the font and its type in find mode; true when the enumeration is to stop.
bool FindFirst(const LOGFONT& font, int fontType, TTextFontEnumStruct& list) {
  if (!list.bFind)
    return false;
  list.Found = font;
  list.FoundType = fontType;
  list.bFound = true;
  return true;
}

// Asks the maker's driver about a device face: -1 when the printer does not hold it, else the font
// type with the raster bit as the driver answered.
int AskedFontType(const LOGFONT& font, int fontType, TTextFontEnumStruct& list) {
  if (!(fontType & Gdi::DEVICE_FONTTYPE) || !list.Visor || !list.PrintDC || !list.Visor->IsVoraPrinter())
    return fontType;
  const TSVisor::ListedFont answer = list.Visor->QueryListedFont(*list.PrintDC, font.FaceName());
  if (!answer.held)
    return -1;
  if (answer.raster == 0)
    return fontType & ~Gdi::RASTER_FONTTYPE;
  if (answer.raster == 1) {
    list.FontType = 1;
    return fontType | Gdi::RASTER_FONTTYPE;
  }
  return fontType;
}

void Append(TTextFontEnumStruct& list, const QString& name, uint32_t value, const LOGFONT& font) {
  list.Names.append(name);
  list.Values.push_back(value);
  list.PitchAndFamily.push_back(font.lfPitchAndFamily);
}

uint32_t TypeBits(int fontType) { return static_cast<uint32_t>(fontType) << 16; }

uint32_t ScriptValue(int fontType, const QString& face, int charSet) {
  return TypeBits(fontType) | (static_cast<uint32_t>(face.size() & 0xFF) << 8) | static_cast<uint8_t>(charSet);
}

QString WithScript(const QString& face, int charSet) {
  return face + QStringLiteral(" (") + ScriptName(charSet) + QLatin1Char(')');
}

}  // namespace

QString ScriptName(int charSet) {
  switch (charSet) {
  case 0: return QStringLiteral("Western");
  case 2: return QStringLiteral("Symbol");
  case 128: return QStringLiteral("Japanese");
  case 129: return QStringLiteral("Hangul");
  case 134: return QStringLiteral("CHINESE_GB2312");
  case 136: return QStringLiteral("CHINESE_BIG5");
  case 161: return QStringLiteral("Greek");
  case 162: return QStringLiteral("Turkish");
  case 163: return QStringLiteral("Vietnamese");
  case 177: return QStringLiteral("Hebrew");
  case 178: return QStringLiteral("Arabic");
  case 186: return QStringLiteral("Baltic");
  case 204: return QStringLiteral("Cyrillic");
  case 222: return QStringLiteral("Thai");
  case 238: return QStringLiteral("Central European");
  case 255: return QStringLiteral("OEM/DOS");
  default: return QString::number(charSet);
  }
}

namespace {

enum class Verdict { Skip, Stop, List };

// Vertical faces (and Macintosh fonts when asked) and faces the printer does not hold are left out;
// find mode takes the first other font. fontType becomes the type to list the face with.
Verdict Screen(const LOGFONT& font, int& fontType, TTextFontEnumStruct& list, bool skipMac) {
  if (font.FaceName().startsWith(QLatin1Char('@')) || (skipMac && font.lfCharSet == kMacCharSet))
    return Verdict::Skip;
  fontType = AskedFontType(font, fontType, list);
  if (fontType < 0)
    return Verdict::Skip;
  return FindFirst(font, fontType, list) ? Verdict::Stop : Verdict::List;
}

}  // namespace

bool TextFontEnumer(const LOGFONT& font, const TEXTMETRIC& /*tm*/, int fontType, TTextFontEnumStruct& list) {
  const Verdict verdict = Screen(font, fontType, list, false);
  if (verdict != Verdict::List)
    return verdict == Verdict::Skip;
  const QString face = font.FaceName();
  if (!list.Names.contains(face))
    Append(list, face, TypeBits(fontType) | font.lfCharSet, font);
  return true;
}

bool TextFontScriptEnumer(const LOGFONT& font, const TEXTMETRIC& /*tm*/, int fontType, TTextFontEnumStruct& list) {
  const Verdict verdict = Screen(font, fontType, list, true);
  if (verdict != Verdict::List)
    return verdict == Verdict::Skip;
  const QString face = font.FaceName();
  const auto first = std::find_if(list.Names.begin(), list.Names.end(), [&](const QString& name) {
    return name == face || name.startsWith(face + QStringLiteral(" ("));
  });
  const bool known = first != list.Names.end();
  if (!DeskTop.bShowCodepages) {
    // A device font keeps its character set: the printer's own sets are not interchangeable.
    const bool deviceSet = font.lfCharSet != 0 && (fontType & Gdi::DEVICE_FONTTYPE);
    if (!known)
      Append(list, face, TypeBits(fontType) | (deviceSet ? font.lfCharSet : 0), font);
    return true;
  }
  if (!known) {
    Append(list, face, TypeBits(fontType) | font.lfCharSet, font);
    return true;
  }
  const auto index = static_cast<size_t>(first - list.Names.begin());
  const int firstSet = static_cast<uint8_t>(list.Values[index]);
  if (firstSet == font.lfCharSet || list.Names.contains(WithScript(face, font.lfCharSet)))
    return true;
  if (*first == face) {
    // The face's first set is named too, now that it has a second; it keeps its own font type.
    *first = WithScript(face, firstSet);
    list.Values[index] = ScriptValue(static_cast<int>(list.Values[index] >> 16), face, firstSet);
  }
  Append(list, WithScript(face, font.lfCharSet), ScriptValue(fontType, face, font.lfCharSet), font);
  return true;
}
