// The memory card of the maker's drivers: its capability record (command 6112) and the list of the
// graphics stored on it (command 6113), read when the printer is bound, and the look-ups the
// picture objects make in them.

#include "printer/TSVisor.h"

#include "core/TAxisData.h"
#include "platform/TPrintDC.h"

#include <algorithm>

namespace {
constexpr int kCapabilitiesCommand = 6112;
constexpr int kGraphicsListCommand = 6113;
constexpr int kFirstVersionWithMemoryCards = 3;
// The mask a driver sets when it reports none of its own: every quarter turn.
constexpr int kAllRotations = 31;
// The unit of the magnification factors handed to the objects' axes.
constexpr int kFactorUnit = 7;
// As many records as one packet carries (its length word holds 16 bits).
constexpr int kMaxGraphics = (0xFFFF - 10) / TMCGraphicInfo::kSize;

std::unique_ptr<int32_t[]> Factors(const TMCCapabilities& caps, bool widths, int& count) {
  count = widths ? caps.WidthCount() : caps.HeightCount();
  auto factors = std::make_unique<int32_t[]>(static_cast<size_t>(std::max(count, 1)));
  for (int i = 0; i < count; ++i)
    factors[i] = widths ? caps.WidthFactor(i) : caps.HeightFactor(i);
  return factors;
}
}  // namespace

void TSVisor::ReadMemoryCards(TPrintDC& dc) {
  mcCapabilities_ = TMCCapabilities();
  mcGraphics_.clear();
  if (!accepted_ || GetVersion() < kFirstVersionWithMemoryCards)
    return;
  QByteArray& record = mcCapabilities_.Bytes();
  if (SendEscape(dc, kCapabilitiesCommand, TMCCapabilities::kSize, record.data(), nullptr, false) < 0 ||
      !mcCapabilities_.Supported()) {
    mcCapabilities_.SetSupported(false);
    return;
  }
  if (!(mcCapabilities_.RotationMask() & TMCCapabilities::kRotationMaskTaken))
    mcCapabilities_.SetRotationMask(kAllRotations);
  int count = 0;
  if (SendEscape(dc, kGraphicsListCommand, 0, nullptr, &count, false) < 0)
    return;
  count = std::clamp(count, 0, kMaxGraphics);
  if (count == 0)
    return;
  QByteArray list(count * TMCGraphicInfo::kSize, '\0');
  for (int i = 0; i < count; ++i)
    ByteRecord(list.data() + i * TMCGraphicInfo::kSize, TMCGraphicInfo::kSize).setI16(0, TMCGraphicInfo::kSize);
  if (SendEscape(dc, kGraphicsListCommand, static_cast<int>(list.size()), list.data(), nullptr, false) < 0)
    return;
  for (int i = 0; i < count; ++i)
    mcGraphics_.push_back(TMCGraphicInfo::FromBytes(list.mid(i * TMCGraphicInfo::kSize, TMCGraphicInfo::kSize)));
}

TMCGraphicInfo TSVisor::GetMCGraphEnum(int index) const {
  return index >= 0 && index < GetMCGraphCount() ? mcGraphics_[static_cast<size_t>(index)] : TMCGraphicInfo();
}

int TSVisor::GetMCInfo(const QByteArray& name, TMCGraphicInfo& out) const {
  if (!mcCapabilities_.Supported())
    return 0;
  const QByteArray wanted = name.toUpper();
  for (const TMCGraphicInfo& graphic : mcGraphics_) {
    if (graphic.Name().toUpper() == wanted) {
      out = graphic;
      return 1;
    }
  }
  return 0;
}

void TSVisor::GetMCGraphicsDimensions(TAxisData& widths, TAxisData& heights, int& unit, bool& option1,
                                      bool& option2) const {
  if (!mcCapabilities_.Supported())
    return;
  int count = 0;
  auto factors = Factors(mcCapabilities_, true, count);
  widths.SetFactors(factors.get(), count);
  factors = Factors(mcCapabilities_, false, count);
  heights.SetFactors(factors.get(), count);
  unit = kFactorUnit;
  option1 = mcCapabilities_.Option1();
  option2 = mcCapabilities_.Option2();
}
