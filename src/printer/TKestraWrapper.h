#pragma once
// The media layouts of one printer maker's label printers. None of those printers is served here:
// the maker's library does not exist on this system, so loading it always fails, no device context
// is made through it, and the extents and the custom layout test never answer. The
// layout record stored with a label is kept per printer, so that it is saved with the label again.

#include "platform/Geometry.h"

#include <QString>

#include <stdexcept>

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

// The maker's media-layout library, loaded for one printer from its driver's folder.
class TKestraLibrary {
public:
  static TKestraLibrary& Instance();
  // Loads the library for the printer; throws std::runtime_error when it or an entry point is
  // missing, which here it always is.
  void InitializeModule(const QString& printer);
};

class TKestraWrapper {
public:
  // A device context through the maker's library: never made here (0).
  quintptr CreateDCA(const QString& printer, const DevMode* devMode);
  void DeleteDC(quintptr dc);
  // The program's custom media layout on the printer, made or rewritten with a paper size; false
  // for a printer without media layouts.
  bool InitializeCorvaneMediaLayout(const QString& printer);
  bool UpdateCorvaneMediaLayout(const QString& device, int width, int length);
  // Selects the custom media layout in the DEVMODE; false (the DEVMODE unchanged) without one.
  bool SetCorvaneMediaLayoutID(const QString& device, DevMode& devMode);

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
