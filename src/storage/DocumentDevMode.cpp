// The label's DEVMODE shared with other programs by name. The block is readable and writable by
// this user only and is always made new (never one that exists already); what comes back from it
// is copied out and checked before it reaches the label's printer.
#include "storage/voraDocument.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/labelprinter/DriverRecords.h"
#include "platform/SharedMemory.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrinter.h"

#include <QUuid>
#include <optional>

namespace {

const DevMode* LabelDevMode(const TLabel& label) { return label.GetPrinter().GetSetup().GetDevMode(); }

// The shared block fits the label's DEVMODE: the same public and private sizes, and the same
// driver signature at the end of the private part.
bool FitsLabel(const DevMode& shared, const DevMode& own) {
  return shared.dmSize() == own.dmSize() && shared.dmDriverExtra() == own.dmDriverExtra() &&
         DriverTail::signatureOf(shared) == DriverTail::signatureOf(own);
}

}  // namespace

QString voraDocument::OpenDEVMODE() {
  const DevMode* mode = LabelDevMode(*GetLabel());
  if (!mode) {
    ErrorHandler(kNoDevMode);
    return {};
  }
  DevModeShareName = QStringLiteral("DEVMODE_%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
  if (!SharedMemory::Create(DevModeShareName, mode->bytes().left(mode->end()))) {
    ErrorHandler(kSharedBlockFailed);
    return {};
  }
  return DevModeShareName;
}

int voraDocument::GetDEVMODESize() const {
  const DevMode* mode = LabelDevMode(*GetLabel());
  if (!mode) {
    ErrorHandler(kNoDevMode);
    return 0;
  }
  return mode->end();
}

bool voraDocument::UpdateDEVMODE() {
  if (DevModeShareName.isEmpty()) {
    ErrorHandler(kNothingShared);
    return false;
  }
  const int size = GetDEVMODESize();
  const std::optional<QByteArray> bytes = size > 0 ? SharedMemory::Read(DevModeShareName, size) : std::nullopt;
  std::optional<DevMode> shared = bytes && bytes->size() == size ? DevMode::fromBytes(*bytes) : std::nullopt;
  if (!shared || !FitsLabel(*shared, *LabelDevMode(*GetLabel()))) {
    ErrorHandler(kSharedBlockFailed);
    return false;
  }
  TLabel& label = *GetLabel();
  const DevMode own = *label.GetPrinter().GetSetup().GetDevMode();
  shared->setPaperSize(own.paperSize());
  shared->setPaperLength(own.paperLength());
  shared->setPaperWidth(own.paperWidth());
  try {
    label.GetPrinter().MergeDevMode(*shared, DeskTop.bDevModeVersionMerge);
  } catch (const TXOwl& error) {
    ErrorHandler(error.Code(), 0, nullptr, error.what());
    return false;
  }
  // A turned page asks the next printer binding for a new zoom.
  if (shared->orientation() != own.orientation())
    label.SetFirstSetup();
  label.ChangePrinter(true, false, true);
  return true;
}

bool voraDocument::CloseDEVMODE() {
  if (DevModeShareName.isEmpty() || !SharedMemory::Unlink(DevModeShareName))
    return false;
  DevModeShareName.clear();
  return true;
}
