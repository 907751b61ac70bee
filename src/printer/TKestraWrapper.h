#pragma once
// The media layouts of one printer maker's label printers. None of those printers is served here:
// no printer counts as one of them, so the extents and the custom layout test never answer. The
// layout record stored with a label is kept per printer, so that it is saved with the label again.

#include "platform/Geometry.h"

#include <QString>

#include <cstdint>
#include <map>

class DevMode;

// A printer's custom media layout as a label stores it: two leading 32-bit values, then ten signed
// and two unsigned 16-bit layout values.
struct tag_KRDM_MediaLayoutInf {
  int32_t Head[2] = {};
  int16_t Layout[10] = {};
  uint16_t Flags[2] = {};
  bool operator==(const tag_KRDM_MediaLayoutInf&) const = default;
};
static_assert(sizeof(tag_KRDM_MediaLayoutInf) == 32);

class TKestraWrapper {
public:
  // The layout record kept for the printer, or null.
  const tag_KRDM_MediaLayoutInf* GetCorvaneMediaLayoutInf(const QString& printer) const;
  // The smallest and largest media size (0.1 mm) of a media-layout printer; false for any other.
  bool GetMinExtent(const QString& printer, const DevMode* devMode, TPoint& extent) const;
  bool GetMaxExtent(const QString& printer, const DevMode* devMode, TPoint& extent) const;
  // Whether the paper code is the program's own custom media layout on that printer.
  bool IsCustomCorvaneLayout(int paperCode, const QString& printer, const DevMode* devMode) const;
  // Keeps the layout record a label brought for the printer, replacing an older one.
  void LoadCorvaneMediaLayout(const QString& printer, const tag_KRDM_MediaLayoutInf& record);

private:
  std::map<QString, tag_KRDM_MediaLayoutInf> Layouts;
};
