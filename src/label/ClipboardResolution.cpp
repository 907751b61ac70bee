/*
 * Stores the copying label's resolution as two longs, X before Y, and Read must take them back in
 * that order. AdaptToPrinter then uses the pair on pasted objects.
 */
#include "label/ClipboardResolution.h"

#include "core/TXY.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "outside/common/TIO.h"

namespace ClipboardResolution {

void Write(TIO& io, const TLabel& label) {
  io.ResetCurrentStream();
  io.Write(static_cast<long>(label.GetResX()), nullptr);
  io.Write(static_cast<long>(label.GetResY()), nullptr);
}

std::optional<TSize> Read(TIO& io) {
  io.ResetCurrentStream();
  long x = 0;
  long y = 0;
  try {
    io.Read(x);
    io.Read(y);
  } catch (const TIOError&) {
    // A failed read counts as no resolution, even if X was already read.
    return std::nullopt;
  }
  if (!TXY::IsSoundResolution(x) || !TXY::IsSoundResolution(y))
    return std::nullopt;
  return TSize(static_cast<int>(x), static_cast<int>(y));
}

void AdaptToPrinter(TObject& object, const TSize& source) {
  if (auto* barcode = dynamic_cast<TBarcode*>(&object)) {
    // The barcode gets the source resolution before ChangePrinter runs.
    TXY printer;
    printer.SetupRes(source.cx, source.cy);
    barcode->TakeResolution(printer);
  }
  object.ChangePrinter();
}

}  // namespace ClipboardResolution
