/*
 * Keeps measured character widths in a fixed ring. A lookup scans the used slots; a new entry is
 * written at next_, which runs round the slots.
 */
#include "text/TFontCache.h"

TFontCache FontCache;

TFCInfo::TFCInfo(const QString& deviceName) : DeviceName(deviceName) {
  for (int c = 32; c < 256; ++c)
    CharWidths[c] = ABC{0, kUnmeasured, 0};
}

TFCInfo::TFCInfo(const TFontKey& key) : TFCInfo(key.DeviceName) {
  Resolution = key.Resolution;
  FaceName = key.FaceName;
  Size = key.Size;
  CharSet = key.CharSet;
  bBold = key.bBold;
  bItalic = key.bItalic;
}

TFCInfo* TFontCache::Get(const TFontKey& key) const {
  for (int i = 0; i < used_; ++i) {
    const TFCInfo& e = *slots_[i];
    if (e.DeviceName == key.DeviceName && e.Resolution == key.Resolution && e.FaceName == key.FaceName &&
        e.Size == key.Size && e.CharSet == key.CharSet && e.bBold == key.bBold && e.bItalic == key.bItalic)
      return slots_[i].get();
  }
  return nullptr;
}

TFCInfo* TFontCache::Add(std::unique_ptr<TFCInfo> entry) {
  if (used_ < kSlots)
    ++used_;
  // The assignment destroys the entry that stood in the slot, so a pointer handed out for it
  // earlier dangles from here on.
  slots_[next_] = std::move(entry);
  TFCInfo* added = slots_[next_].get();
  next_ = (next_ + 1) % kSlots;
  return added;
}

void TFontCache::Clear() {
  for (int i = 0; i < used_; ++i)
    slots_[(next_ - 1 - i + kSlots) % kSlots].reset();
  used_ = 0;
  next_ = 0;
}
