/*
 * Holds the barcode settings being edited and keeps them consistent as choices change. Sizes are
 * stored in printer dots and converted to the label's unit, or left as dots, on the way in and
 * out. Changing the symbology reapplies its rules and default sizes and then settles the text
 * line. The font is chosen through a supplied function, which works on a record copied from the
 * settings.
 */
#include "outside/barcode/BarcodeDefinition.h"

#include "outside/barcode/TLabelBarServer.h"

#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

}  // namespace

BarcodeDefinition::BarcodeDefinition(const TBarcodeData& record, double dotsPerMmAlongLength,
                                     double dotsPerMmAlongBars, int unit, uint8_t preference, BarcodeFontFunction font)
    : Data(record),
      AlongLength(dotsPerMmAlongLength > 0 ? dotsPerMmAlongLength : 8.0),
      AlongBars(dotsPerMmAlongBars > 0 ? dotsPerMmAlongBars : 8.0),
      LabelUnit(unit),
      PreferenceByte(preference),
      FontFunction(std::move(font)) {
  // An unknown code is replaced by Code 128, because Symbology() dereferences the lookup without a
  // test.
  if (!Symbologies::Find(Data.Symbology))
    SetSymbology(Symbologies::kCode128);
}

std::vector<const SymbologyInfo*> BarcodeDefinition::Offered() {
  std::vector<const SymbologyInfo*> offered;
  for (const SymbologyInfo* info = Symbologies::begin(); info != Symbologies::end(); ++info)
    offered.push_back(info);
  return offered;
}

const SymbologyInfo& BarcodeDefinition::Symbology() const { return *Symbologies::Find(Data.Symbology); }

void BarcodeDefinition::SetSymbology(int code) {
  const SymbologyInfo* info = Symbologies::Find(code);
  if (!info)
    return;
  // Must be looked up before the code is overwritten; the text rule below needs to know whether
  // the previous symbology had a text line.
  const SymbologyInfo* before = Symbologies::Find(Data.Symbology);
  Data.Symbology = code;
  TLabelBarServer::ApplySymbology(*info, Data);
  TLabelBarServer::ApplyDefaultSizes(*info, AlongLength, AlongBars, Data);
  if (!info->humanReadable)
    Data.TextPosition = TBarcodeData::kNoText;
  else if (before && !before->humanReadable && Data.TextPosition == TBarcodeData::kNoText)
    // The line a symbology without one had to give up comes back under the bars.
    Data.TextPosition = TBarcodeData::kTextBelow;
}

void BarcodeDefinition::SetSizesInDots(bool dots) {
  PreferenceByte = dots ? PreferenceByte | kSizesInDots : PreferenceByte & ~kSizesInDots;
}

double BarcodeDefinition::mmPerUnit() const {
  switch (LabelUnit) {
  case Cm: return 10.0;
  case Inch: return kMmPerInch;
  default: return 1.0;
  }
}

QString BarcodeDefinition::UnitName() const {
  if (SizesInDots() || LabelUnit == Dot)
    return QStringLiteral("dots");
  switch (LabelUnit) {
  case Cm: return QStringLiteral("cm");
  case Inch: return QStringLiteral("in");
  default: return QStringLiteral("mm");
  }
}

double BarcodeDefinition::fromDots(int32_t dots, double dotsPerMm) const {
  if (SizesInDots() || LabelUnit == Dot)
    return dots;
  // At 8 dots per millimetre, 80 dots are 10 mm, shown as 1 in centimetres.
  return dots / dotsPerMm / mmPerUnit();
}

int32_t BarcodeDefinition::toDots(double size, double dotsPerMm) const {
  const double dots = SizesInDots() || LabelUnit == Dot ? size : size * mmPerUnit() * dotsPerMm;
  // 0.25 inch at 8 dots per millimetre is 50.8, stored as 51. The cap of a million keeps large
  // sizes within the integer range, and the result is at least 1 dot.
  return std::max<int32_t>(1, int32_t(std::lround(std::min(dots, 1e6))));
}

void BarcodeDefinition::SetTextPosition(int position) {
  if (!HasText())
    position = TBarcodeData::kNoText;
  // Other position values are ignored and the old one stays.
  if (position == TBarcodeData::kNoText || position == TBarcodeData::kTextBelow || position == TBarcodeData::kTextAbove)
    Data.TextPosition = position;
}

void BarcodeDefinition::SetCheckDigit(bool include, bool computed) {
  if (CheckDigitOptional())
    Data.bIncludeCD = include;
  Data.bAutoCDCalculation = computed;
  TLabelBarServer::ApplySymbology(Symbology(), Data);
}

int32_t BarcodeDefinition::FontSizeTenths() const {
  // A height of 40 dots at 8 per millimetre is 5 mm, about 14.2 points, so 142. The sign of
  // lfHeight is dropped.
  return int32_t(std::lround(std::abs(Data.TextFont.lfHeight) / AlongBars / kMmPerInch * kPointsPerInch * 10));
}

bool BarcodeDefinition::ChooseFont() {
  if (!FontFunction)
    return false;
  BarcodeFontRecord record;
  record.flags = kFontDialogFlags;
  record.sizeTenths = FontSizeTenths();
  record.color = Data.DataColor;
  record.font = Data.TextFont;
  // A result of 0 leaves the settings untouched, since the function worked on a copy.
  if (FontFunction(kFontRecordKind, &record) == 0)
    return false;
  Data.TextFont = record.font;
  // The record's size is the one the user chose; the font keeps its height in printer dots.
  if (record.sizeTenths > 0) {
    // Reverses FontSizeTenths: 142 tenths at 8 dots per millimetre give -40. A negative lfHeight
    // means character height rather than cell height.
    Data.TextFont.lfHeight = -std::max(1, int(std::lround(record.sizeTenths / 10.0 / kPointsPerInch * kMmPerInch * AlongBars)));
    Data.TextDotsPerMm = AlongBars;
  }
  return true;
}
