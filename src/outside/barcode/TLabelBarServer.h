#pragma once
// One label's barcode server: lays barcodes out for the label's printer, fits them to sizes, checks
// them against their symbology's standard and draws them. Sizes along the barcode are whole printer
// dots per module; the label's geometry types (the transform, axis data and sizes) are taken as
// template arguments, so that this layer needs nothing of the system above it: a transform offers
// dDotsPerMmX, dDotsPerMmY and DPtoLP/LPtoDP (value, horizontal); an axis nMin, nMax, margins and
// SetFactors/Reset; a size cx and cy.

#include "outside/barcode/BarcodeDefinition.h"
#include "outside/barcode/BarcodeRenderer.h"
#include "outside/barcode/SymbolCache.h"
#include "outside/barcode/Symbologies.h"
#include "outside/barcode/TBarcodeData.h"
#include "platform/Geometry.h"
#include "platform/WindowHandle.h"

#include <QList>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TBarServerBase;
class TIO;
class TVoraBasePrinter;

// What the label's printer offers the engine.
struct BarcodePrinter {
  QString name;
  QList<int> printerSymbologies;  // symbologies the printer draws itself
  bool incrementsBarcodes = false;
};

// Filled by the standard check: the smallest and largest sizes the standard allows, in label units.
struct TBarcodeStandard {
  struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
  };
  uint8_t reserved[5] = {};
  Size MinSize;
  Size MaxSize;
};

// A layout in printer dots, as the label objects' axes want it.
struct BarcodeLayout {
  BarcodeSymbol symbol;
  BarcodeGeometry geometry;
  int lengthDots = 0;  // unturned
  int heightDots = 0;
  // Along the length: lengthModules x one of the module steps.
  int lengthModules = 0;
  std::vector<int32_t> moduleSteps;
  // Along the bars: linear symbols range from barMin to barMax plus the text; others step like the length.
  bool barsStepWithModules = false;
  int barModules = 0;
  int barMinDots = 0, barMaxDots = 0, textDots = 0;
};

class TLabelBarServer {
public:
  // The engine's answer to GetSpecificData.
  static constexpr int kAnswered = 1000;
  // GetSpecificData item: bit value 8 of the value says that the printer draws the symbology itself.
  static constexpr int kItemPrinterDraws = 8;
  static constexpr unsigned long kPrinterDrawsBit = 8;

  explicit TLabelBarServer(TBarServerBase* base) : base_(base) {}

  void SetPrinterA(const BarcodePrinter& printer, bool useLabelDriver);
  // Binds the server to a printer: a label printer of the maker's that the engine knows tells which
  // symbologies it draws itself and whether it counts barcodes; other printers draw none. A null
  // printer draws none either.
  void SetPrinterA(const TVoraBasePrinter* printer, bool useLabelDriver);
  // The symbologies of a driver's list of barcode names ("Code128", "EAN13", ...): names compare
  // without case, blanks and dashes; unknown names are left out.
  static QList<int> SymbologiesNamed(const QStringList& names);

  // The engine's part of a barcode object's record, after TBarcodeData's own.
  void SaveBarcode(TIO& io, const TBarcodeData& data) const { data.SaveEngineSettings(io); }
  void LoadBarcode(TIO& io, TBarcodeData& data) const { data.LoadEngineSettings(io); }
  // A record read from a label's file or the clipboard counts its dots in the printer dots of xy,
  // the resolution the label was saved with.
  template <class XY>
  void TakeResolution(const XY& xy, TBarcodeData& data) const {
    data.TextDotsPerMm = DotsPerMmAlongBars(xy, data);
  }

  // A record whose sizes count in the dots of another printer (from) takes the same sizes in the
  // dots of this label's printer (to): the module nearest its width, bars and text as high.
  template <class XY>
  void TakeDotsOf(const XY& from, const XY& to, TBarcodeData& data) const {
    const bool across = data.DataRotation % 2 == 1;
    ConvertDots(across ? from.dDotsPerMmY : from.dDotsPerMmX, across ? from.dDotsPerMmX : from.dDotsPerMmY,
                across ? to.dDotsPerMmY : to.dDotsPerMmX, across ? to.dDotsPerMmX : to.dDotsPerMmY, data);
  }
  static void ConvertDots(double fromAlongLength, double fromAlongBars, double toAlongLength, double toAlongBars,
                          TBarcodeData& data);

  // A complete default barcode for the printer: of the default symbology (Code 128 until the
  // barcode bar chose another) with its default option.
  template <class XY>
  void SetDefaults(const XY& xy, TBarcodeData& data) {
    SetDefaultsAt(DotsPerMmAlongLength(xy, TBarcodeData()), xy.dDotsPerMmY, data);
  }

  // Lays the barcode out: size in label units (out), both axes in printer dots. 0 or an engine error.
  template <class XY, class Axis, class Size>
  int ProcessBarcode(const XY& xy, TBarcodeData& data, const char16_t* contents, int length, Axis& alongLength,
                     Axis& alongBars, Size& size) {
    BarcodeLayout layout;
    KeepTextSize(data, DotsPerMmAlongBars(xy, data));
    const int r = Layout(DotsPerMmAlongLength(xy, data), DotsPerMmAlongBars(xy, data), data,
                         Contents(contents, length), layout);
    if (r != 0)
      return r;
    FillAxis(alongLength, layout.lengthModules, 0, layout.moduleSteps, 0);
    if (layout.barsStepWithModules)
      FillAxis(alongBars, layout.barModules, 0, layout.moduleSteps, layout.textDots);
    else
      FillAxis(alongBars, layout.barMinDots, layout.barMaxDots, {}, layout.textDots);
    ToLabelUnits(xy, data, layout.lengthDots, layout.heightDots, size);
    return 0;
  }

  // The symbology dialog on the record (BarcodeDefinition), sized for the transform's printer and
  // shown in the label's measuring unit; preference is the dialog's byte, which the caller keeps.
  // 0 when the user accepted: the record and the byte are edited. kDefineCancelled otherwise, and
  // always without an installed dialog: the record and the byte stay as they were.
  template <class XY>
  int DefineBarcode(const XY& xy, TBarcodeData& data, HWND parent, int unit, uint8_t& preference) {
    return Define(DotsPerMmAlongLength(xy, data), DotsPerMmAlongBars(xy, data), data, parent, unit, preference);
  }
  int Define(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data, HWND parent, int unit,
             uint8_t& preference);
  static constexpr int kDefineCancelled = 1;
  // The window of the symbology dialog: it shows the definition over parent and answers true when
  // the user accepted it. The user-interface library installs it; an empty one removes it.
  using DefineDialog = std::function<bool(HWND parent, BarcodeDefinition& definition)>;
  static void SetDefineDialog(DefineDialog dialog);
  // The function the symbology dialog chooses the text's font with (BarcodeDefinition).
  void SetFontDialogFunction(BarcodeFontFunction function) { fontFunction_ = std::move(function); }
  // The display name of a symbology code into name; false, and name empty, for an unknown code.
  static bool GetBarcodeName(int symbology, QString& name);

  // The members of the record that follow from the symbology alone: its name, character set,
  // lengths and check-digit rule.
  static void ApplySymbology(const SymbologyInfo& info, TBarcodeData& data);
  // The symbology's default module width and bar height at the resolution.
  static void ApplyDefaultSizes(const SymbologyInfo& info, double dotsPerMmAlongLength, double dotsPerMmAlongBars,
                                TBarcodeData& data);

  // 0 when the barcode meets its symbology's standard, 1 below its smallest size, 2 above its largest.
  template <class XY>
  int BarcodeStandard(const XY& xy, TBarcodeData& data, const char16_t* contents, int length,
                      TBarcodeStandard& standard, TBarServerBase*) {
    BarcodeLayout smallest, largest;
    const int r = StandardCheck(DotsPerMmAlongLength(xy, data), DotsPerMmAlongBars(xy, data), data,
                                Contents(contents, length), smallest, largest);
    ToLabelUnits(xy, data, smallest.lengthDots, smallest.heightDots, standard.MinSize);
    ToLabelUnits(xy, data, largest.lengthDots, largest.heightDots, standard.MaxSize);
    return r;
  }

  // Adapts the module width and bar height so that the barcode comes nearest the wanted size, its
  // bars no lower and no higher than its symbology's standard allows.
  template <class XY, class Size>
  void ResizeBarcode(const XY& xy, TBarcodeData& data, const Size& size) {
    resizeTo(xy, data, size, BarHeight::WithinStandard);
  }
  // The same for a barcode that meets a printer of another resolution: it keeps the size it had
  // within the rounding to the new printer's dots, also bars lower or higher than the standard
  // (which a printer change does not check), so that a change and its way back give it its size.
  template <class XY, class Size>
  void KeepBarcodeSize(const XY& xy, TBarcodeData& data, const Size& size) {
    resizeTo(xy, data, size, BarHeight::AsAsked);
  }

  // Draws the barcode in DataColor into a device context: the rectangle in label units goes through
  // the current transform, less the scroll offset in device units. The context offers
  // RenderInto(TRect, function(QPainter&, QRectF)).
  template <class XY, class DC, class LRect, class DeviceSize>
  void PaintBarcode(const XY& xy, DC& dc, const LRect& rect, const DeviceSize& scroll, TBarcodeData& data,
                    const char16_t* contents, int length) {
    const TRect device(xy.LPtoDP(rect.left, true) - scroll.cx, xy.LPtoDP(rect.top, false) - scroll.cy,
                       xy.LPtoDP(rect.right, true) - scroll.cx, xy.LPtoDP(rect.bottom, false) - scroll.cy);
    dc.RenderInto(device, [&](QPainter& painter, const QRectF& target) {
      PaintBarcode(painter, target, data, contents, length);
    });
  }

  // Draws the barcode, in DataColor, to fill the device rectangle of the painter. Sizes in dots are
  // those of the last layout for the label's printer.
  void PaintBarcode(QPainter& painter, const QRectF& deviceRect, TBarcodeData& data, const char16_t* contents,
                    int length);

  std::string GetBarcodeProperty(const TBarcodeData& data, const char* name) const;
  // Writes a zero-terminated explanation of why the value cannot be laid out, or an empty text.
  void GetAdvancedError(TBarcodeData data, const char16_t* contents, int length, char* buffer, int size, int);
  int GetSpecificData(const TBarcodeData* data, int symbology, int item, char*, unsigned long& value, char*, int);

  // The human-readable text keeps its height when the record meets a printer of another
  // resolution (a label moved to another printer): its dots are counted again for this one.
  static void KeepTextSize(TBarcodeData& data, double dotsPerMmAlongBars);
  // The layout in printer dots; 0 or an engine error.
  int Layout(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data, const QString& contents,
             BarcodeLayout& layout, QString* why = nullptr);
  int StandardCheck(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data,
                    const QString& contents, BarcodeLayout& smallest, BarcodeLayout& largest);
  // How a resize bounds the bars' height.
  enum class BarHeight { WithinStandard, AsAsked };
  void Resize(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data, int lengthDots,
              int barDots, BarHeight bounds = BarHeight::WithinStandard);
  void SetDefaultsAt(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data);
  // New barcodes start as the symbology with the option (the error correction of the symbologies
  // that have one). A symbology the engine does not know leaves the default as it was.
  void SetDefaultBarcode(int symbology, long option);
  int GetDefaultSymbology() const { return defaultSymbology_; }

  // How many values the server has encoded.
  int Encodings() const { return symbols_.Encodings(); }

private:
  template <class XY, class Size>
  void resizeTo(const XY& xy, TBarcodeData& data, const Size& size, BarHeight bounds) {
    const bool across = data.DataRotation % 2 == 1;
    const int lengthDots = xy.LPtoDP(across ? size.cy : size.cx, across ? false : true);
    const int barDots = xy.LPtoDP(across ? size.cx : size.cy, across ? true : false);
    KeepTextSize(data, DotsPerMmAlongBars(xy, data));
    Resize(DotsPerMmAlongLength(xy, data), DotsPerMmAlongBars(xy, data), data, lengthDots, barDots, bounds);
  }
  const SymbolCache::Encoded& Encode(const SymbologyInfo& info, const EncodeOptions& options, const QString& value);

  static QString Contents(const char16_t* contents, int length) {
    return contents && length > 0 ? QString::fromUtf16(contents, length) : QString();
  }
  // The printer's resolution along the barcode's length and along its bars; remembered for drawing.
  template <class XY>
  double DotsPerMmAlongLength(const XY& xy, const TBarcodeData& data) {
    printerDotsPerMmX_ = xy.dDotsPerMmX;
    printerDotsPerMmY_ = xy.dDotsPerMmY;
    return data.DataRotation % 2 ? xy.dDotsPerMmY : xy.dDotsPerMmX;
  }
  template <class XY>
  static double DotsPerMmAlongBars(const XY& xy, const TBarcodeData& data) {
    return data.DataRotation % 2 ? xy.dDotsPerMmX : xy.dDotsPerMmY;
  }
  template <class Axis>
  static void FillAxis(Axis& axis, int nMin, int nMax, const std::vector<int32_t>& factors, int margin) {
    axis.nMin = nMin;
    axis.nMax = nMax;
    axis.margins.cx = margin;
    axis.margins.cy = 0;
    if (factors.empty())
      axis.Reset();
    else
      axis.SetFactors(factors.data(), int32_t(factors.size()));
  }
  template <class XY, class Size>
  static void ToLabelUnits(const XY& xy, const TBarcodeData& data, int lengthDots, int heightDots, Size& size) {
    const bool across = data.DataRotation % 2 == 1;
    size.cx = xy.DPtoLP(across ? heightDots : lengthDots, true);
    size.cy = xy.DPtoLP(across ? lengthDots : heightDots, false);
  }

  TBarServerBase* base_;
  BarcodeFontFunction fontFunction_;
  SymbolCache symbols_;
  BarcodePrinter printer_;
  bool useLabelDriver_ = false;
  int defaultSymbology_ = Symbologies::kCode128;
  int32_t defaultOption_ = 0;
  double printerDotsPerMmX_ = 8.0;
  double printerDotsPerMmY_ = 8.0;
};
