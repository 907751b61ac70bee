// The label's print job state: the slot names are held to the driver's length, the job records are
// made on first use.
#include "label/LabelPrintJobState.h"

#include "core/TProdInfo.h"

namespace {
constexpr int kPrintSlotLength = 260;
}  // namespace

LabelPrintJobState::LabelPrintJobState() = default;

LabelPrintJobState::~LabelPrintJobState() = default;

void LabelPrintJobState::SetPrintType(int type) {
  if (static_cast<unsigned>(type) >= 2)
    return;
  PrintType = CurrentPrintType = type;
}

void LabelPrintJobState::SetPrintSlot(const QByteArray& slot) { PrintSlot = slot.left(kPrintSlotLength); }

void LabelPrintJobState::SetCurrentPrintSlot(const QByteArray& slot) {
  CurrentPrintSlot = slot.left(kPrintSlotLength);
}

QByteArray LabelPrintJobState::GetCurrentPrintSlot() const {
  return CurrentPrintSlot.isEmpty() ? PrintSlot : CurrentPrintSlot;
}

TProdInfo& LabelPrintJobState::MakeLastJob() {
  if (!LastJob)
    LastJob = std::make_unique<TProdInfo>();
  return *LastJob;
}

TProdInfo& LabelPrintJobState::MakePreparedJob() {
  if (!PreparedJob)
    PreparedJob = std::make_unique<TProdInfo>();
  return *PreparedJob;
}
