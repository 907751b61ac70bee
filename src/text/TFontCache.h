#pragma once
// The width tables of the fonts texts were measured in on a printer. Measuring a text asks the
// printer for the widths of 224 characters; the cache keeps them per printer, resolution, face,
// size, character set, bold and italic, in a ring of 32 entries shared by the whole program. The
// oldest entry gives way to a new one; a lookup does not renew an entry.

#include "platform/GdiTypes.h"
#include "platform/Geometry.h"

#include <QString>

#include <array>
#include <memory>

// The key of one entry.
struct TFontKey {
  QString DeviceName;
  TSize Resolution;
  QString FaceName;
  TSize Size;
  int CharSet = 0;
  bool bBold = false;
  bool bItalic = false;
};

struct TFCInfo {
  // Width B of a character that was not measured yet.
  static constexpr int kUnmeasured = 9999;

  explicit TFCInfo(const QString& deviceName);
  // An entry for that key, not measured yet.
  explicit TFCInfo(const TFontKey& key);

  QString DeviceName;
  // Dots per inch of the printer the widths were measured on: one printer at two resolutions
  // measures in different dots.
  TSize Resolution;
  QString FaceName;
  TSize Size;  // PtSizeX, PtSizeY in tenths of a point
  int CharSet = 0;
  bool bBold = false;
  bool bItalic = false;
  // The printer reports text extents turned with text at 90 and 270 degrees.
  bool bExtentsSwapped = false;
  // 0, or the character whose width was given to '?'.
  char SubstituteChar = 0;
  // Printer dots; characters 32 to 255 start unmeasured.
  std::array<ABC, 256> CharWidths{};
};


class TFontCache {
public:
  static constexpr int kSlots = 32;

  // The entry of that key (names compared exactly), or null.
  TFCInfo* Get(const TFontKey& key) const;
  // Takes the entry; with all slots used it replaces the oldest one.
  TFCInfo* Add(std::unique_ptr<TFCInfo> entry);
  // Deletes every entry; the next Add writes slot 0.
  void Clear();
  int Count() const { return used_; }

private:
  std::array<std::unique_ptr<TFCInfo>, kSlots> slots_;
  int used_ = 0;
  int next_ = 0;
};

// The program's one cache; emptied by the command that clears the printer cache.
extern TFontCache FontCache;
