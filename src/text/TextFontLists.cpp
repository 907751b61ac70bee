#include "text/TextFontLists.h"

#include "core/TDeskTop.h"
#include "printer/TSVisor.h"

#include <algorithm>

namespace {

constexpr int kMacCharSet = 77;

// Copies the font in find mode; true when the enumeration is to stop.
bool FindFirst(const LOGFONT& font, TTextFontEnumStruct& list) {
  if (!list.bFind)
    return false;
  list.Found = font;
  list.bFound = true;
  return true;
}

// A device face of the maker's driver that the driver keeps out of font lists.
bool Hidden(const LOGFONT& font, int fontType, TTextFontEnumStruct& list) {
  if (!(fontType & Gdi::DEVICE_FONTTYPE) || !list.Visor || !list.PrintDC || !list.Visor->IsVoraPrinter())
    return false;
  return list.Visor->HidesFont(*list.PrintDC, font.FaceName());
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

bool TextFontEnumer(const LOGFONT& font, const TEXTMETRIC& /*tm*/, int fontType, TTextFontEnumStruct& list) {
  if (FindFirst(font, list))
    return false;
  const QString face = font.FaceName();
  if (list.Names.contains(face) || Hidden(font, fontType, list))
    return true;
  list.Names.append(face);
  list.Values.push_back(TypeBits(fontType) | font.lfCharSet);
  return true;
}

bool TextFontScriptEnumer(const LOGFONT& font, const TEXTMETRIC& /*tm*/, int fontType, TTextFontEnumStruct& list) {
  if (FindFirst(font, list))
    return false;
  if (font.lfCharSet == kMacCharSet || Hidden(font, fontType, list))
    return true;
  const QString face = font.FaceName();
  const auto first = std::find_if(list.Names.begin(), list.Names.end(), [&](const QString& name) {
    return name == face || name.startsWith(face + QStringLiteral(" ("));
  });
  const bool known = first != list.Names.end();
  if (!DeskTop.bShowCodepages) {
    if (!known) {
      list.Names.append(face);
      list.Values.push_back(TypeBits(fontType));
    }
    return true;
  }
  if (!known) {
    list.Names.append(face);
    list.Values.push_back(TypeBits(fontType) | font.lfCharSet);
    return true;
  }
  const auto index = static_cast<size_t>(first - list.Names.begin());
  const int firstSet = static_cast<uint8_t>(list.Values[index]);
  if (firstSet == font.lfCharSet || list.Names.contains(WithScript(face, font.lfCharSet)))
    return true;
  if (*first == face) {
    // The face's first set is named too, now that it has a second.
    *first = WithScript(face, firstSet);
    list.Values[index] = ScriptValue(static_cast<int>(list.Values[index] >> 16), face, firstSet);
  }
  list.Names.append(WithScript(face, font.lfCharSet));
  list.Values.push_back(ScriptValue(fontType, face, font.lfCharSet));
  return true;
}
