/*
 * Turns a barcode record and its contents into sizes in whole printer dots, a printer record or a
 * picture. Layout is the centre: it refreshes what follows from the symbology, encodes through the
 * cache, fills in sizes still at zero and writes its findings back into the record. Resize works
 * from those findings, so a record must be laid out before it is resized, while painting and the
 * standard check run Layout themselves. The printer set beforehand decides whether Layout also
 * leaves a block for the printer to draw from.
 */
#include "outside/barcode/TLabelBarServer.h"

#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/barcode/TBarServerBase.h"

#include <cmath>
#include <cstring>

namespace {

// Absorbs floating-point noise where millimetres become dots: a product a hair above 2 must not be
// rounded up to 3.
constexpr double kEpsilon = 1e-6;

// The module widths in whole dots that the symbology's standard allows at the resolution; at least one.
std::vector<int32_t> ModuleSteps(const SymbologyInfo& info, double dotsPerMm) {
  // Rounds inwards so that each step stays within the limits: 0.25 to 0.6 mm at 8 dots a
  // millimetre gives 2.0 and 4.8, hence the steps 2, 3 and 4.
  const int smallest = qMax(1, int(std::ceil(info.minModuleMm * dotsPerMm - kEpsilon)));
  const int largest = int(std::floor(info.maxModuleMm * dotsPerMm + kEpsilon));
  std::vector<int32_t> steps;
  for (int d = smallest; d <= largest; ++d)
    steps.push_back(d);
  // Limits of 0.30 to 0.35 mm at 8 dots a millimetre give 3 and 2, so the loop adds nothing; a
  // default of 0.33 mm then yields the single step 3. The list is therefore never empty, which
  // Nearest and StandardCheck rely on.
  if (steps.empty())  // a resolution too coarse for the standard: the nearest whole width
    steps.push_back(qMax(1, int(std::lround(info.defaultModuleMm * dotsPerMm))));
  return steps;
}

// The steps must not be empty. They ascend, and the <= lets a later one win a tie, so 2.5 between
// 2 and 3 becomes 3.
int Nearest(const std::vector<int32_t>& steps, double wanted) {
  int best = steps.front();
  for (int s : steps)
    if (std::abs(s - wanted) <= std::abs(best - wanted))
      best = s;
  return best;
}

// At least one dot, even for a height of 0 mm.
int MmToDots(double mm, double dotsPerMm) { return qMax(1, int(std::lround(mm * dotsPerMm))); }

EncodeOptions OptionsOf(const TBarcodeData& data, int codePage) {
  EncodeOptions options;
  options.includeCD = data.bIncludeCD;
  options.autoCDCalculation = data.bAutoCDCalculation;
  options.errorCorrection = data.ErrorCorrection;
  options.symbolSize = data.SymbolSize;
  options.codePage = codePage;
  return options;
}

// The room the text takes along the bars, 0 if none is shown. A LOGFONT height may be negative
// (character height) or positive (cell height); only its amount counts here.
int TextDots(const SymbologyInfo& info, const TBarcodeData& data, const BarcodeSymbol& symbol) {
  if (!info.humanReadable || data.TextPosition == TBarcodeData::kNoText || symbol.text.isEmpty())
    return 0;
  return std::abs(data.TextFont.lfHeight);
}

}  // namespace

void TLabelBarServer::ApplySymbology(const SymbologyInfo& info, TBarcodeData& data) {
  data.BarcodeType = info.name;
  data.bMultiLine = info.multiLine;
  data.bFixedLength = info.fixedLength > 0;
  // With a mandatory check digit that is not calculated, the contents must bring it along: a fixed
  // length of 12 becomes 13. Layout compares the contents' length with this value.
  data.MaxLength = info.fixedLength > 0
                       ? info.fixedLength + (info.check == CheckRule::Mandatory && !data.bAutoCDCalculation ? 1 : 0)
                       : info.maxLength;
  // A mandatory check digit cannot be left out, so the record's own choice is overridden at each
  // layout.
  if (info.check == CheckRule::Mandatory)
    data.bIncludeCD = true;
  data.DataFormatID = Symbologies::FormatID(info.characters);
  data.bMaskAllowed = info.humanReadable;
  // Equal module limits leave no width to choose from, so the barcode cannot be resized.
  const bool fixedSize = info.minModuleMm == info.maxModuleMm;
  data.DataResizeFlag = fixedSize ? 0 : 255;
  data.DataRotateFlag = 7;
}

void TLabelBarServer::ApplyDefaultSizes(const SymbologyInfo& info, double dotsPerMmAlongLength,
                                        double dotsPerMmAlongBars, TBarcodeData& data) {
  data.ModuleDots = Nearest(ModuleSteps(info, dotsPerMmAlongLength), info.defaultModuleMm * dotsPerMmAlongLength);
  data.BarHeightDots = MmToDots(info.defaultHeightMm, dotsPerMmAlongBars);
}

// Takes effect at the next Layout; records laid out earlier keep their printer flags and block
// until then.
void TLabelBarServer::SetPrinterA(const BarcodePrinter& printer, bool useLabelDriver) {
  printer_ = printer;
  useLabelDriver_ = useLabelDriver;
}

void TLabelBarServer::KeepTextSize(TBarcodeData& data, double dotsPerMmAlongBars) {
  const double before = data.TextDotsPerMm;
  // The new resolution is noted even when the height stays as it is. An unknown earlier resolution
  // means that the height is taken to count in the new dots already, and a height of 0 is left for
  // Layout to choose.
  data.TextDotsPerMm = dotsPerMmAlongBars;
  if (data.TextFont.lfHeight == 0 || before <= 0 || dotsPerMmAlongBars <= 0 || std::abs(before - dotsPerMmAlongBars) < kEpsilon)
    return;
  // A height of -24 at 8 dots a millimetre becomes -36 at 12. The lower bound of 1 keeps a tiny
  // text from reaching 0, which would ask for the default height; the sign is put back because it
  // tells character height from cell height.
  const double dots = std::abs(double(data.TextFont.lfHeight)) * dotsPerMmAlongBars / before;
  const int32_t height = qBound(1, int(std::lround(dots)), int(TBarcodeData::kMaxDots));
  data.TextFont.lfHeight = data.TextFont.lfHeight < 0 ? -height : height;
}

void TLabelBarServer::ConvertDots(double fromAlongLength, double fromAlongBars, double toAlongLength,
                                  double toAlongBars, TBarcodeData& data) {
  if (fromAlongLength <= 0 || fromAlongBars <= 0 || toAlongLength <= 0 || toAlongBars <= 0)
    return;
  const auto scaled = [](int32_t dots, double factor) {
    return qBound(1, int(std::lround(dots * factor)), int(TBarcodeData::kMaxDots));
  };
  // Zero sizes mean the default and stay zero. A known symbology takes one of its allowed steps,
  // so 3 dots going from 8 to 12 dots a millimetre want 4.5 and get 5 if that is allowed; an
  // unknown one is merely scaled.
  if (data.ModuleDots > 0) {
    const SymbologyInfo* info = Symbologies::Find(data.Symbology);
    const double wanted = data.ModuleDots * toAlongLength / fromAlongLength;
    data.ModuleDots = info ? Nearest(ModuleSteps(*info, toAlongLength), wanted)
                           : scaled(data.ModuleDots, toAlongLength / fromAlongLength);
  }
  if (data.BarHeightDots > 0)
    data.BarHeightDots = scaled(data.BarHeightDots, toAlongBars / fromAlongBars);
  // KeepTextSize scales from the resolution noted in the record, so the given one has to be set
  // first, whatever the record said.
  data.TextDotsPerMm = fromAlongBars;
  KeepTextSize(data, toAlongBars);
}

void TLabelBarServer::SetDefaultsAt(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data) {
  // Clears everything, the blocks and the rotation included, so it must come before the other
  // assignments.
  data = TBarcodeData();
  data.TextDotsPerMm = dotsPerMmAlongBars;
  data.Symbology = defaultSymbology_;
  data.ErrorCorrection = defaultOption_;
  data.bQuietZone = base_ && base_->QuietZonesByDefault();
  // Find is dereferenced unchecked because SetDefaultBarcode accepts only codes that Find knows.
  const SymbologyInfo& info = *Symbologies::Find(data.Symbology);
  ApplySymbology(info, data);
  ApplyDefaultSizes(info, dotsPerMmAlongLength, dotsPerMmAlongBars, data);
}

void TLabelBarServer::SetDefaultBarcode(int symbology, long option) {
  if (!Symbologies::Find(symbology))
    return;
  defaultSymbology_ = symbology;
  // Ends up as ErrorCorrection in records that SetDefaultsAt fills from now on; existing records
  // are not touched.
  defaultOption_ = static_cast<int32_t>(option);
}

// The record is both input and output. If encoding fails, only the members set by ApplySymbology
// have changed: sizes, findings and printer block are still those from before.
int TLabelBarServer::Layout(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data,
                            const QString& contents, BarcodeLayout& layout, QString* why) {
  const SymbologyInfo* info = Symbologies::Find(data.Symbology);
  if (!info) {
    if (why)
      *why = QString("The symbology %1 is not known.").arg(data.Symbology);
    return kEngineUnknownSymbology;
  }
  ApplySymbology(*info, data);
  const EncodeOptions options = OptionsOf(data, base_ ? base_->CodePageOf(data.Symbology) : 1252);
  // Held as a pointer because the sample value below may replace the result. The reason for a
  // failure is stored before that attempt, so it can be filled in although the layout then
  // succeeds.
  const SymbolCache::Encoded* encoded = &Encode(*info, options, contents);
  if (encoded->result != kEngineOk && why)
    *why = encoded->why;
  // Changing contents are laid out for a value of their length that the symbology takes; a
  // symbology of a fixed length still needs a value of that length.
  const bool lengthFits = !data.bFixedLength || contents.size() == data.MaxLength;
  // With a fixed length of 12, five characters get no sample and the error stands.
  if (encoded->result != kEngineOk && data.bVariableContents && lengthFits)
    encoded = &Encode(*info, options, BarcodeEncoder::SampleValue(*info, options, int(contents.size())));
  if (encoded->result != kEngineOk)
    return encoded->result;
  // Copied out of the cache, so the layout does not depend on the cache's entry afterwards.
  layout.symbol = encoded->symbol;
  const BarcodeSymbol& symbol = layout.symbol;

  layout.moduleSteps = ModuleSteps(*info, dotsPerMmAlongLength);
  // Only missing sizes are filled in; a width already set is kept even if it is not among the
  // steps. The text height comes last because it builds on the module width: 3 dots give -24. All
  // three stay in the record for later layouts.
  if (data.ModuleDots <= 0)
    data.ModuleDots = Nearest(layout.moduleSteps, info->defaultModuleMm * dotsPerMmAlongLength);
  if (symbol.IsLinear() && data.BarHeightDots <= 0)
    data.BarHeightDots = MmToDots(info->defaultHeightMm, dotsPerMmAlongBars);
  if (data.TextFont.lfHeight == 0)
    data.TextFont.lfHeight = -8 * data.ModuleDots;  // about the standard's text for EAN/UPC

  BarcodeGeometry& g = layout.geometry;
  g.moduleDots = data.ModuleDots;
  g.barHeightDots = data.BarHeightDots;
  g.quietModules = data.bQuietZone ? info->quietModules : 0;
  g.textHeightDots = TextDots(*info, data, symbol);
  g.textAbove = data.TextPosition == TBarcodeData::kTextAbove;
  layout.lengthDots = g.LengthDots(symbol);
  layout.heightDots = g.HeightDots(symbol);
  // Quiet zones count on both sides: 95 columns with 10 quiet modules make 115. A symbol drawn as
  // a shape has its width in shapeWidth instead of columns.
  layout.lengthModules = symbol.shape.isEmpty() ? symbol.columns + 2 * g.quietModules
                                                : int(std::lround(symbol.shapeWidth)) + 2 * g.quietModules;
  layout.textDots = symbol.text.isEmpty() ? 0 : g.textHeightDots;
  layout.barsStepWithModules = !symbol.IsLinear();
  layout.barModules = layout.barsStepWithModules ? int(std::lround(symbol.HeightInModules())) : 0;
  // For symbols that step with the module, the minimum holds a number of modules rather than dots,
  // and the maximum stays 0.
  layout.barMinDots = layout.barsStepWithModules ? layout.barModules : MmToDots(info->minHeightMm, dotsPerMmAlongBars);
  layout.barMaxDots = layout.barsStepWithModules ? 0 : MmToDots(info->maxHeightMm, dotsPerMmAlongBars);

  // Resize divides the wanted length by LayoutModules, and a LayoutRowModules above 0 tells it
  // that the height follows from the module width.
  data.LayoutModules = layout.lengthModules;
  data.LayoutRowModules = layout.barModules;
  data.QuietZone = TSize(g.quietModules * g.moduleDots, 0);
  // Says that the printer is able to draw the symbology; it stays true when the barcode is printed
  // as graphics, and only the block below is then left out.
  data.bPrinterBarcode = useLabelDriver_ && printer_.printerSymbologies.contains(data.Symbology);
  data.bPrinterIncrement = data.bPrinterBarcode && printer_.incrementsBarcodes && !info->twoDimensional;
  data.bSeparateText = data.bPrinterBarcode && g.textAbove && g.textHeightDots > 0;
  // Dropped first so that no block of an earlier layout outlives a change of printer or settings.
  // Other copies of the record keep their share of the old block.
  data.hPrinterData.reset();
  if (data.bPrinterBarcode && !data.bPrintAsGraphics) {
    PrinterBarcodeRecord record;
    record.symbology = data.Symbology;
    record.moduleDots = g.moduleDots;
    record.barHeightDots = g.barHeightDots;
    record.rotation = data.DataRotation;
    // Text kept separate must not be asked of the printer as well.
    record.textPosition = data.bSeparateText || !info->humanReadable ? TBarcodeData::kNoText : data.TextPosition;
    record.textHeightDots = g.textHeightDots;
    record.quietModules = g.quietModules;
    record.flags = (data.bIncludeCD ? PrinterBarcodeRecord::kIncludeCD : 0) |
                   (data.bAutoCDCalculation ? PrinterBarcodeRecord::kAutoCD : 0) |
                   (data.PrintFlags & TBarcodeData::kPrinterSuppliesValue ? PrinterBarcodeRecord::kPrinterSuppliesValue : 0);
    record.errorCorrection = data.ErrorCorrection;
    record.symbolSize = data.SymbolSize;
    // The real contents, even where the layout was made with a sample value.
    record.contents = contents;
    data.hPrinterData = MemoryBlock::fromBytes(record.Encode());
  }
  return kEngineOk;
}

const SymbolCache::Encoded& TLabelBarServer::Encode(const SymbologyInfo& info, const EncodeOptions& options,
                                                    const QString& value) {
  bool fresh = false;
  const SymbolCache::Encoded& encoded = symbols_.Encode(info, options, value, &fresh);
  // Logged only for a fresh encoding, so that repeated layouts of a cached value do not repeat the
  // warning.
  if (fresh && base_ && !encoded.symbol.warning.isEmpty())
    base_->Log(QString("%1: %2").arg(QString::fromLatin1(info.name), encoded.symbol.warning));
  return encoded;
}

int TLabelBarServer::StandardCheck(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data,
                                   const QString& contents, BarcodeLayout& smallest, BarcodeLayout& largest) {
  const SymbologyInfo* info = Symbologies::Find(data.Symbology);
  if (!info)
    return 0;
  // The limits are laid out on a copy, so the caller's record keeps its sizes and printer block. A
  // layout that fails leaves its result at zero size.
  TBarcodeData limit = data;
  const std::vector<int32_t> steps = ModuleSteps(*info, dotsPerMmAlongLength);
  limit.ModuleDots = steps.front();
  limit.BarHeightDots = MmToDots(info->minHeightMm, dotsPerMmAlongBars);
  Layout(dotsPerMmAlongLength, dotsPerMmAlongBars, limit, contents, smallest);
  limit.ModuleDots = steps.back();
  limit.BarHeightDots = MmToDots(info->maxHeightMm, dotsPerMmAlongBars);
  Layout(dotsPerMmAlongLength, dotsPerMmAlongBars, limit, contents, largest);

  const double moduleMm = data.ModuleDots / dotsPerMmAlongLength;
  // A minimum height above 0 marks the symbologies whose bars have limits of their own. Too small
  // is tested first, so a barcode too narrow and too high answers 1.
  const bool linear = info->minHeightMm > 0;
  const double heightMm = data.BarHeightDots / dotsPerMmAlongBars;
  if (moduleMm < info->minModuleMm - kEpsilon || (linear && heightMm < info->minHeightMm - kEpsilon))
    return 1;
  if (moduleMm > info->maxModuleMm + kEpsilon || (linear && heightMm > info->maxHeightMm + kEpsilon))
    return 2;
  return 0;
}

void TLabelBarServer::Resize(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data,
                             int lengthDots, int barDots, BarHeight bounds) {
  const SymbologyInfo* info = Symbologies::Find(data.Symbology);
  if (!info || data.LayoutModules <= 0)
    return;
  // 345 dots over 115 modules give a width of 3, or the nearest step to it.
  data.ModuleDots = Nearest(ModuleSteps(*info, dotsPerMmAlongLength), double(lengthDots) / data.LayoutModules);
  if (data.LayoutRowModules > 0)
    return;  // rows of modules grow with the module width
  // The wanted height includes the text, so 100 dots with a text of 24 leave 76 for the bars. The
  // font height must already count in this printer's dots, which resizeTo sees to by calling
  // KeepTextSize first.
  const int text = data.TextPosition == TBarcodeData::kNoText || !info->humanReadable ? 0 : std::abs(data.TextFont.lfHeight);
  if (bounds == BarHeight::AsAsked)
    data.BarHeightDots = qBound(1, barDots - text, int(TBarcodeData::kMaxDots));
  else
    data.BarHeightDots = qBound(MmToDots(info->minHeightMm, dotsPerMmAlongBars), barDots - text,
                                MmToDots(info->maxHeightMm, dotsPerMmAlongBars));
}

void TLabelBarServer::PaintBarcode(QPainter& painter, const QRectF& deviceRect, TBarcodeData& data,
                                   const char16_t* contents, int length) {
  // An odd rotation is a quarter turn, so the length runs along the printer's Y. The resolutions
  // are those remembered from the last transform, and the layout is made for them and not for the
  // painter's device.
  const bool across = data.DataRotation % 2 == 1;
  BarcodeLayout layout;
  if (Layout(across ? printerDotsPerMmY_ : printerDotsPerMmX_, across ? printerDotsPerMmX_ : printerDotsPerMmY_, data,
             Contents(contents, length), layout) != kEngineOk)
    return;
  QFont font(data.TextFont.FaceName());
  // LOGFONT weights and Qt's share the scale 100 to 900; 0 is the default weight.
  font.setWeight(QFont::Weight(data.TextFont.lfWeight > 0 ? qBound(100, int(data.TextFont.lfWeight), 900) : 400));
  font.setItalic(data.TextFont.lfItalic != 0);
  BarcodeRenderer::Paint(painter, deviceRect, data.DataRotation, layout.symbol, layout.geometry,
                         data.DataColor.ToQColor(), font);
}

std::string TLabelBarServer::GetBarcodeProperty(const TBarcodeData& data, const char* name) const {
  // Names compare without case; a null or unknown name gives an empty string. Sizes are in printer
  // dots, and the quiet zone is the one the last Layout stored.
  const QByteArray property = QByteArray(name ? name : "").toLower();
  if (property == "name")
    return data.BarcodeType;
  if (property == "modulewidth")
    return std::to_string(data.ModuleDots);
  if (property == "barheight")
    return std::to_string(data.BarHeightDots);
  if (property == "quietzone")
    return std::to_string(data.QuietZone.cx);
  if (property == "checkdigit")
    return data.bIncludeCD ? "true" : "false";
  return {};
}

void TLabelBarServer::GetAdvancedError(TBarcodeData data, const char16_t* contents, int length, char* buffer,
                                       int size, int) {
  if (!buffer || size <= 0)
    return;
  buffer[0] = 0;
  BarcodeLayout layout;
  QString why;
  // The record came by value, so this stays local. Without it a sample value could stand in for
  // the contents and hide the error to be explained.
  data.bVariableContents = false;
  if (Layout(printerDotsPerMmX_, printerDotsPerMmY_, data, Contents(contents, length), layout, &why) == kEngineOk)
    return;
  // Cut to leave room for the terminating zero; a buffer of one byte holds just the empty text.
  const QByteArray text = why.toUtf8().left(size - 1);
  std::memcpy(buffer, text.constData(), size_t(text.size()));
  buffer[text.size()] = 0;
}

int TLabelBarServer::GetSpecificData(const TBarcodeData*, int symbology, int item, char*, unsigned long& value,
                                     char*, int) {
  // Other items return 0 and leave value untouched. For this one the answer is kAnswered even if
  // the bit is clear, so callers must look at both.
  if (item != kItemPrinterDraws)
    return 0;
  value = useLabelDriver_ && printer_.printerSymbologies.contains(symbology) ? kPrinterDrawsBit : 0;
  return kAnswered;
}

namespace {

// One dialog shared by all servers. As a local static it is built on first use, so it can be
// installed at any point of the program's start.
TLabelBarServer::DefineDialog& installedDefineDialog() {
  static TLabelBarServer::DefineDialog dialog;
  return dialog;
}

}  // namespace

void TLabelBarServer::SetDefineDialog(DefineDialog dialog) { installedDefineDialog() = std::move(dialog); }

int TLabelBarServer::Define(double dotsPerMmAlongLength, double dotsPerMmAlongBars, TBarcodeData& data, HWND parent,
                            int unit, uint8_t& preference) {
  const DefineDialog& dialog = installedDefineDialog();
  if (!dialog)
    return kDefineCancelled;
  // The dialog edits the definition, and the caller's record and preference are written only after
  // acceptance, which is what leaves them unchanged on cancelling.
  BarcodeDefinition definition(data, dotsPerMmAlongLength, dotsPerMmAlongBars, unit, preference, fontFunction_);
  if (!dialog(parent, definition))
    return kDefineCancelled;
  data = definition.Record();
  preference = definition.Preference();
  return 0;
}

bool TLabelBarServer::GetBarcodeName(int symbology, QString& name) {
  const SymbologyInfo* info = Symbologies::Find(symbology);
  name = info ? QString::fromLatin1(info->name) : QString();
  return info != nullptr;
}
