/*
 * Runs one print from start to finish: a printer source is registered, a page object lays out and
 * paints the symbol, and the PNG found in the printer's folder is decoded. The layout's result
 * code stays in the page object and is copied out after printing, so a refused layout can be told
 * from a symbol that did not read.
 */
#include "support/PrintedBarcode.h"

#include "outside/barcode/TBarServerBase.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/Spooler.h"
#include "platform/TPrintDC.h"
#include "platform/TPrintout.h"
#include "support/SymbolDecoder.h"

#include <QDir>

namespace {

// One page with the barcode near its top left corner, laid out for the printer's resolution.
class BarcodePage : public TPrintout {
public:
  BarcodePage(int symbology, const QString& value, double dotsPerMm)
      : TPrintout(QStringLiteral("barcode")), contents(value.toStdU16String()), dotsPerMm(dotsPerMm) {
    data.Symbology = symbology;
    data.TextPosition = TBarcodeData::kNoText;
    data.ModuleDots = kModuleDots;
    data.BarHeightDots = kBarHeightDots;
  }
  void PrintPage(int, QRect& rect, unsigned) override {
    if (rect.left() == -2 && rect.top() == -2)  // the set-up call before the page
      return;
    BarcodeLayout layout;
    // The result is kept before the check, so a refused layout leaves its code for the caller and
    // no barcode on the page.
    result = server.Layout(dotsPerMm, dotsPerMm, data, QString::fromStdU16String(contents), layout);
    if (result != kEngineOk)
      return;
    // A layout of 300 by 200 dots gives the corners 60, 60 and 360, 260.
    const TRect place(kMargin, kMargin, kMargin + layout.lengthDots, kMargin + layout.heightDots);
    GetPrintDC()->RenderInto(place, [this](QPainter& painter, const QRectF& target) {
      server.PaintBarcode(painter, target, data, contents.data(), int(contents.size()));
    });
  }

  // Stays -1 when no page gets as far as the layout.
  int result = -1;

private:
  static constexpr int kMargin = 60;  // dots of white around the symbol, as on a label
  // A narrow module, so that long data fits the width of a label.
  static constexpr int kModuleDots = 3;
  static constexpr int kBarHeightDots = 200;
  std::u16string contents;
  double dotsPerMm;
  // Must be declared before server, which is constructed with its address.
  TBarServerBase base{1, QString(), true, nullptr, false, 12};
  TLabelBarServer server{&base};
  TBarcodeData data;
};

}  // namespace

PrintedBarcode PrintBarcodePage(const QString& printerName, int symbology, const QString& value,
                                const QString& outputFolder) {
  auto printers = std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"),
                                                    outputFolder);
  Spooler::addSource(printers);
  PrintedBarcode printed;
  {
    // The block destroys the printer before the sources are cleared and the folder is read.
    TVoraBasePrinter printer;
    printer.SetPrinter(QStringLiteral("winspool"), printerName, QString());
    const auto profile = printers->profile(printerName);
    // Dots per inch to dots per millimetre: 203 gives about 7.99; without a profile 8.0 is used.
    BarcodePage page(symbology, value, profile ? profile->resolutionX / 25.4 : 8.0);
    printer.Print(nullptr, page, false);
    printed.engineResult = page.result;
  }
  Spooler::clearSources();
  const QDir folder(printers->outputFolder(printerName));
  const QStringList pages = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  printed.pages = int(pages.size());
  // With no page or several, decoded stays empty and pages tells why.
  if (pages.size() != 1)
    return printed;
  printed.decoded = symboldecoder::DecodeFile(folder.filePath(pages[0]), QStringLiteral("zbarimg"));
  return printed;
}
