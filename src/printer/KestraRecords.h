#pragma once
// The records and entry points of the media-layout library of Kestra's label printers
// ("K_BKRSET32.so" in the printer driver's folder, docs/printers.md). All records are packed and
// begin with a version (always 1) and their size in bytes, which the caller fills in. Lengths are
// in 0.1 mm. The address fields are pointer-sized; everything else keeps the library's widths.

#include <cstdint>

// A media layout: two leading 32-bit values (version, size), then ten signed and two unsigned 16-bit
// values. Labels store the twelve 16-bit values as they are.
struct tag_KRDM_MediaLayoutInf {
  enum Value { MediaWidth, MediaLength, LabelWidth, LabelLength, Copied16, Kind6Length, Copied20, Copied22 };
  int32_t Head[2] = {};
  int16_t Layout[10] = {};
  uint16_t Flags[2] = {};  // media kind code, layout id
  bool operator==(const tag_KRDM_MediaLayoutInf&) const = default;

  // The media width and length are kept 40 larger than the media.
  int16_t& MediaWidthPlus40() { return Layout[MediaWidth]; }
  int16_t& MediaLengthPlus40() { return Layout[MediaLength]; }
  uint16_t& MediaKind() { return Flags[0]; }
  uint16_t& LayoutID() { return Flags[1]; }
  void Stamp() {
    Head[0] = 1;
    Head[1] = sizeof(tag_KRDM_MediaLayoutInf);
  }
};
static_assert(sizeof(tag_KRDM_MediaLayoutInf) == 32);

// The minimum and maximum sizes of one media kind.
struct KRDM_MediaKindInf {
  int32_t Version = 1;
  int32_t Size = sizeof(KRDM_MediaKindInf);
  uint16_t MaxWidth = 0;     // offset 8
  uint16_t MaxLength[5] = {};  // offsets 10, 14, 18 are the three alternatives (0, 2, 4)
  uint16_t Unused20[4] = {};
  uint16_t MinWidth = 0;     // offset 28
  uint16_t MinLength[5] = {};  // offsets 30, 34, 38 (0, 2, 4)
  uint16_t Unused40[4] = {};
  uint16_t KindCode = 0;     // offset 48
  uint16_t Unused50 = 0;
};
static_assert(sizeof(KRDM_MediaKindInf) == 52);

// Data id 502: how many layouts and media kinds there are, and (with arrays) which.
struct KRDM_RangeQuery {
  int32_t Version = 1;
  int32_t Size = sizeof(KRDM_RangeQuery);
  uint16_t LayoutCount = 0;
  uint16_t KindCount = 0;
  uint16_t* LayoutIDs = nullptr;
  KRDM_MediaKindInf* Kinds = nullptr;
  void* Unused = nullptr;
};

// Data id 213: the name of a layout; without a buffer the library tells the size it needs.
struct KRDM_NameQuery {
  int32_t Version = 1;
  int32_t Size = sizeof(KRDM_NameQuery);
  int32_t Needed = 0;
  int32_t Sixteen = 16;
  int32_t LayoutID = 0;
  char* Buffer = nullptr;
};

// KRDM_AddData with data id 502: adds a layout of that name, or replaces the one of that name.
struct KRDM_AddLayout {
  int32_t Version = 1;
  int32_t Size = sizeof(KRDM_AddLayout);
  char Name[256] = {};
  int32_t One = 1;
  tag_KRDM_MediaLayoutInf Layout;
};
static_assert(sizeof(KRDM_AddLayout) == 300);

// The device context the library makes for a connection: the page of the connection's current
// layout, which the printer's driver prints on.
struct KRDM_DeviceContext {
  int32_t Version = 1;
  int32_t Size = sizeof(KRDM_DeviceContext);
  int32_t PaperWidth = 0;
  int32_t PaperLength = 0;
  int32_t LayoutID = 0;
};

namespace KestraData {
constexpr int32_t kLayouts = 502;
constexpr int32_t kLayoutName = 213;
}  // namespace KestraData

// The entry points; every one answers a 32-bit value, 0 for success where it tells one.
extern "C" {
using KRDM_OpenFn = int32_t (*)(const char* printer, const char* port, int32_t mode, const void* devMode, uint32_t* handle);
using KRDM_CloseFn = int32_t (*)(uint32_t handle);
using KRDM_CreateDCFn = KRDM_DeviceContext* (*)(uint32_t handle);
using KRDM_ResetDCFn = KRDM_DeviceContext* (*)(uint32_t handle, KRDM_DeviceContext* dc, const void* devMode);
using KRDM_DeleteDCFn = int32_t (*)(uint32_t handle, KRDM_DeviceContext* dc);
using KRDM_GetRangeFn = int32_t (*)(uint32_t handle, int32_t dataId, KRDM_RangeQuery* range);
using KRDM_GetDataFn = int32_t (*)(uint32_t handle, int32_t dataId, void* record);
using KRDM_AddDataFn = int32_t (*)(uint32_t handle, int32_t dataId, void* record);
using KRDM_SetDataFn = int32_t (*)(uint32_t handle, int32_t dataId, int32_t value);
}
