#include "label/RollPaper.h"

#include "core/RunLog.h"
#include "label/TLabelPrivate.h"
#include "outside/vprint/DriverPapers.h"
#include "platform/PaperSizes.h"
#include "printer/InstalledPrinters.h"
#include "printer/TVoraPrinter.h"

#include <optional>

namespace {

// The printer's own size, which a set-up offers as the automatic page size: the user-defined paper
// named as a driver names its own.
std::optional<DriverPaper> OwnSize(const TVoraPrinter& printer) {
  const TPrintSetup& setup = printer.GetSetup();
  for (const DriverPaper& paper : DriverPapers(setup.GetDeviceName(), setup.GetDevMode()))
    if (paper.id == PaperSizes::DMPAPER_USER && TVoraPrinter::IsCustomName(QString::fromLatin1(paper.name)))
      return paper;
  return std::nullopt;
}

}  // namespace

// A roll printer feeds pages as large as the label: a label laid out as sheets on the paper the
// printer starts on, as a set-up without the printer's own size left every label, goes on that size
// with its page following the labels (no right or bottom margin). Another paper, or another page
// size on the first paper (a label stock's), was the user's choice and stays, as does a paper that
// the labels fill.
void PageFollowsLabelOnRoll(TLabel& label) {
  TLabelPrivate& d = TLabelPrivate::of(label);
  TLabelSettings& s = d.Settings;
  DevMode* current = d.Printer.GetSetup().GetDevMode();
  if (!current || !s.bSheetLayout || s.WebX < 1 || s.WebY < 1)
    return;
  const DevMode* first = GetCXDevMode(d.Printer.GetSetup().GetDeviceName());
  if (!first || current->paperSize() != first->paperSize() || d.isCustomPaper(current->paperSize()) ||
      current->paperWidth() != first->paperWidth() || current->paperLength() != first->paperLength())
    return;
  const std::optional<DriverPaper> own = OwnSize(d.Printer);
  if (!own)
    return;
  const int64_t width = s.LabelOffsetX + int64_t{s.WebX} * s.LabelSizeX + (int64_t{s.WebX} - 1) * s.GapX;
  const int64_t height = s.LabelOffsetY + int64_t{s.WebY} * s.LabelSizeY + (int64_t{s.WebY} - 1) * s.GapY;
  if (width >= s.PaperSizeX && height >= s.PaperSizeY)
    return;
  const bool landscape = current->orientation() == DevMode::DMORIENT_LANDSCAPE;
  current->setPaperSize(PaperSizes::DMPAPER_USER);
  current->setFormName(QString::fromLatin1(own->name));
  current->setPaperWidth(static_cast<int>((landscape ? height : width) / 10));
  current->setPaperLength(static_cast<int>((landscape ? width : height) / 10));
  s.bSheetLayout = false;
  s.PaperFormat = PaperSizes::DMPAPER_USER;
  s.PaperSizeX = static_cast<int32_t>(width);
  s.PaperSizeY = static_cast<int32_t>(height);
  s.SetUnits(&d.q());
  WriteLog("...the page follows the label on the roll printer's own size\r\n");
}
