/*
 * Checks how a barcode gets its size from the barcode engine, what it does when the engine refuses
 * a value, and which variables, values and printers suit it. A typical test makes a barcode with
 * addBarcode, changes Contents, Rect or BarcodeData directly and then lays it out again. GetLimits
 * throws the refusal as a TXOwl with its code, while Update drops it; both leave the old
 * rectangle. A refused variable is answered with false, often with a reason queued in
 * ExtVoraError. The later tests follow the same barcode through a printer change, saving and
 * loading, a print run and a damaged record.
 */
#include "objects/TBarcode.h"

#include "core/TDeskTop.h"
#include "outside/barcode/BarcodeEncoder.h"
#include "outside/barcode/Symbologies.h"
#include "outside/common/TProfileIO.h"
#include "platform/TXOwl.h"
#include "printing/TProduction.h"
#include "support/BarcodeLabel.h"
#include "support/LabelLinks.h"
#include "support/LabelRecordStreams.h"
#include "support/NamedPrinters.h"
#include "variables/TFormat.h"

#include <QRegularExpression>

namespace {

// Keeps a preference or switch as the test found it.
template <class T>
class Keep {
public:
  // Saves the old value before writing the new one and holds a reference, so the variable must
  // outlive this object. The destructor puts the value back even when a failed ASSERT leaves the
  // test early or the test has changed the variable again meanwhile.
  Keep(T& value, T during) : value_(value), saved_(value) { value_ = during; }
  ~Keep() { value_ = saved_; }

private:
  T& value_;
  T saved_;
};

struct ErrorCase {
  const char* name;
  int engineResult;
  int error;
};

class BarcodeLayoutErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BarcodeLayoutErrors, EachEngineRefusalHasItsError) {
  EXPECT_EQ(TBarcode::LayoutError(GetParam().engineResult), GetParam().error);
}

// Zero and 19 both count as a layout and give no error. Among the refusals, 25 has no number of
// its own and shares 1097 with the length error, while an unknown symbology, 220, gets 1600.
INSTANTIATE_TEST_SUITE_P(
    Results, BarcodeLayoutErrors,
    ::testing::Values(ErrorCase{"Length", 20, 1097}, ErrorCase{"Character", 21, 1098}, ErrorCase{"CheckDigit", 22, 1099},
                      ErrorCase{"OddLength", 23, 1100}, ErrorCase{"DoesNotFit", 24, 1110},
                      ErrorCase{"OtherRefusal", 25, 1097}, ErrorCase{"UnknownSymbology", 220, 1600},
                      ErrorCase{"NineteenIsALayout", 19, 0}, ErrorCase{"LaidOut", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct GrowthCase {
  const char* name;
  int32_t before;
  int32_t after;
  int32_t rounding;  // of the modules to whole dots of the new printer
  bool stepsDown;
};

class BarcodePrinterChangeGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(BarcodePrinterChangeGrowth, MoreThanThreePercentLongerTakesTheStepBelow) {
  const GrowthCase& c = GetParam();
  EXPECT_EQ(TBarcode::OutgrewPrinterChange(c.before, c.after, c.rounding), c.stepsDown);
}

// The allowed growth is the larger of three percent and the rounding, not their sum. From 3217 to
// 3566 is 349 units: a rounding of 400 covers it, 300 does not, and three percent would be just
// 96. Adding the two would allow 396 and wrongly keep the last case. The lengths match the module
// change, as 3/203 over 4/300 is about 1.108. An old length of 0 is taken as 1, which also avoids
// a ratio to nothing.
INSTANTIATE_TEST_SUITE_P(Lengths, BarcodePrinterChangeGrowth,
                         ::testing::Values(GrowthCase{"ExactlyThreePercentKeeps", 1000, 1030, 0, false},
                                           GrowthCase{"OneUnitMoreSteps", 1000, 1031, 0, true},
                                           GrowthCase{"ShorterKeeps", 1000, 900, 0, false},
                                           GrowthCase{"NoOldLengthCountsAsOne", 0, 2, 0, true},
                                           // 3 dots of 203 dpi a module where 4 dots of 300 dpi were.
                                           GrowthCase{"TheModulesRoundingKeeps", 3217, 3566, 400, false},
                                           GrowthCase{"BeyondTheRoundingSteps", 3217, 3566, 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class BarcodeLaidOut : public BarcodeLabel {};

TEST_F(BarcodeLaidOut, AnEmptyBarcodeKeepsItsRectangle) {
  // Made by hand instead of with addBarcode, since that gives the barcode a value. Without
  // contents there is nothing to lay out, so Update must leave the rectangle exactly as set.
  auto* barcode = new TBarcode(&label, label.IncObjectCount(), 100, 200);
  label.AttachObject(barcode);
  barcode->Rect = TLRect(100, 200, 700, 900);
  barcode->Update();
  EXPECT_EQ(barcode->Rect, TLRect(100, 200, 700, 900));
}

TEST_F(BarcodeLaidOut, TheEngineSetsTheSizeAndItsSteps) {
  TBarcode* barcode = addBarcode(Symbologies::kQrCode, QStringLiteral("QR from the label"));
  EXPECT_GT(barcode->W(), 0);
  EXPECT_EQ(barcode->W(), barcode->H()) << "square modules";
  // LastRect records the rectangle of the last layout. A later GetLimits can tell from it whether
  // the size has changed since.
  EXPECT_EQ(barcode->LastRect, barcode->Rect);
  EXPECT_EQ(barcode->ResizeData.nAxisUnit, 2);
  ASSERT_TRUE(barcode->ResizeData.StepsX.HasSizes());
  // A length beyond the largest step takes the last one on both axes.
  barcode->Rect.right = barcode->Rect.left + 1000000;
  barcode->Rect.bottom = barcode->Rect.top + 1000000;
  barcode->SetupSizes();
  EXPECT_EQ(barcode->ResizeData.StepsX.nCurrent, barcode->ResizeData.StepsX.nSizes() - 1);
  EXPECT_EQ(barcode->ResizeData.StepsY.nCurrent, barcode->ResizeData.StepsY.nSizes() - 1);
}

TEST_F(BarcodeLaidOut, ARefusedLayoutThrowsItsErrorAndKeepsTheRectangle) {
  TBarcode* barcode = addBarcode(7, QStringLiteral("400638133393"));
  const TLRect before = barcode->Rect;
  // Assigned directly, so nothing is laid out yet and the refusal comes from GetLimits. The length
  // is still twelve; the letter X is at fault, which gives the character error 1098 and not a
  // length error.
  barcode->Contents = TVoraContents("40063813339X");
  try {
    barcode->GetLimits();
    // Reached when GetLimits returns without throwing. FAIL records the failure and leaves the
    // test, so the checks after the handler do not run on a barcode that was laid out after all.
    FAIL() << "laid out";
  } catch (const TXOwl& refused) {
    EXPECT_EQ(refused.Code(), 1098);
  }
  EXPECT_EQ(barcode->Rect, before);
  barcode->Update();  // drops the refusal
  EXPECT_EQ(barcode->Rect, before);
}

TEST_F(BarcodeLaidOut, FixedContentsRefusedInTheDesignViewAreLaidOutAsTheVariables) {
  TBarcode* barcode = addBarcode(7, QStringLiteral("400638133393"));
  barcode->LinkVariable(links::AddFixedPrompt(label, 1));
  // Letters in a symbology that takes digits would throw without the variable, as in the test
  // before. Linked to a fixed prompt, the barcode falls back to a layout for variable contents,
  // sets bVariableContents and queues no error, so the design view can still show it.
  barcode->Contents = TVoraContents("ABCDEFGHIJKL");
  EXPECT_NO_THROW(barcode->GetLimits());
  EXPECT_TRUE(barcode->BarcodeData.bVariableContents);
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
}

TEST_F(BarcodeLaidOut, TheDataViewPadsAShortValueAndDrawsItRed) {
  Keep<int> dataView(DeskTop.nVariableViewMode, 1);
  TBarcode* barcode = addBarcode(8, QStringLiteral("9638507"));
  // With the automatic check digit off, the value has to bring the last digit itself: 9638507
  // becomes 96385074. That makes the largest length 8, which is the length "123" is padded to
  // below.
  barcode->BarcodeData.bAutoCDCalculation = false;  // the value carries its check digit: 8 characters
  barcode->Contents = TVoraContents("96385074");
  barcode->Update();
  ASSERT_EQ(barcode->BarcodeData.MaxLength, 8);
  TVar* var = links::AddVar(label, 1, InputPrompted);
  var->Length = 8;
  var->CurrentValue = TVoraContents("123");
  barcode->LinkVariable(var);
  barcode->Contents = TVoraContents("123");
  EXPECT_NO_THROW(barcode->GetLimits());
  EXPECT_TRUE(barcode->bPadded);
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("123")) << "the padding is only laid out and shown";
  EXPECT_EQ(barcode->GetColor(), TColor(255, 0, 0));
  // Only the view mode changes here, not the layout: bPadded is still set, and GetColor must
  // combine the two. Writing to the global is harmless to later tests because dataView restores
  // the value it saved at the start.
  DeskTop.nVariableViewMode = 0;
  EXPECT_NE(barcode->GetColor(), TColor(255, 0, 0)) << "outside the data view";
  DeskTop.nVariableViewMode = 1;
  barcode->Contents = TVoraContents("96385074");
  barcode->GetLimits();
  EXPECT_FALSE(barcode->bPadded) << "cleared by the next successful layout";
}

class BarcodeStandard : public BarcodeLaidOut {
protected:
  // A Code 128 at one dot a module: below what its standard allows at 203 dpi.
  TBarcode* tooThin() {
    TBarcode* barcode = addBarcode(24, QStringLiteral("THIN"));
    // Set after addBarcode has laid the barcode out, so the thin module takes effect at the next
    // layout, which the calling test starts.
    barcode->BarcodeData.ModuleDots = 1;
    return barcode;
  }
};

TEST_F(BarcodeStandard, ALoadedBarcodeLaysOutOnceWithoutTheCheck) {
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  Keep<bool> checking(DeskTop.bStandardChecking, true);
  TBarcode* barcode = tooThin();
  // Puts the barcode in the state of one just loaded, with no earlier layout to compare with. The
  // first GetLimits therefore reports nothing, even though the rectangle was widened, and it
  // records a rectangle; from then on a resize is checked.
  barcode->LastRect = TBarcode::NoLayoutYet();
  barcode->Rect.right += 500;
  barcode->GetLimits();
  EXPECT_TRUE(reports.empty());
  barcode->Rect.right += 500;  // a resize that changes the size
  barcode->GetLimits();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TBarcode::kErrorStandard);
  // The details are lines joined by a carriage return and line feed, in a fixed order, with two
  // decimals for the values. The pattern leaves the numbers and the unit open.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("MinXValue=\\d+\\.\\d\\d\\r\\nUnit=.+\\r\\nMinYValue=\\d+\\.\\d\\d"))
                  .match(reports[0].details)
                  .hasMatch())
      << reports[0].details.toStdString();
}

TEST_F(BarcodeStandard, AnUnchangedSizeIsNotChecked) {
  Keep<bool> checking(DeskTop.bStandardChecking, true);
  // Nothing touches Rect before either call, unlike the test above, which widens it by 500 units
  // each time. The thin module alone must not bring up a report.
  TBarcode* barcode = tooThin();
  barcode->GetLimits();
  barcode->GetLimits();
  EXPECT_TRUE(reports.empty());
}

TEST_F(BarcodeLaidOut, APrinterClockThePrinterCannotPutInABarcodeBecomesAComputerClock) {
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));  // its clock feeds no barcode
  TBarcode* barcode = addBarcode(24, QStringLiteral("10:00"));
  TVar* clock = links::AddVar(label, 1, InputPrinterClock, "Clock");
  barcode->LinkVariable(clock);
  barcode->GetLimits();
  // The change is made to the variable itself, not to the barcode's link, so anything else linked
  // to this clock gets the computer's time as well.
  EXPECT_EQ(clock->InputType, InputComputerClock);
}

TEST_F(BarcodeLaidOut, PlaceholderValuesForTheRun) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("12345"));
  barcode->SetDefaultValue(4);
  // SetDefaultValue(4) fills with exactly the number of characters asked for, whatever the
  // five-character value was before.
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("9999"));
  barcode->Contents = TVoraContents("12345");
  // Replaces each character by a question mark, so the five of "12345" stay five, and remembers
  // the real value. RestoreVarData must follow, or the placeholder stays as the barcode's
  // contents.
  barcode->SaveVarData();
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("?????"));
  EXPECT_FALSE(barcode->BarcodeData.bVariableContents);
  barcode->RestoreVarData();
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("12345"));
}

TEST_F(BarcodeLaidOut, AValueInCodePage1252ReachesTheEngineAsUtf16) {
  TBarcode* barcode = addBarcode(71, QStringLiteral("DM"));
  // The literal is split because a hex escape takes in every hex digit that follows it: in one
  // piece, \xBC would swallow the 0109 as well. The length 17 is the one byte plus sixteen digits.
  const QByteArray gs1("\xBC" "0109501101530003", 17);
  // The last two arguments are the stamp and the page position. With -1 for both, the value
  // belongs to no page position and simply becomes the contents.
  ASSERT_TRUE(barcode->SetCurrentValue(TVoraContents(gs1), -1, -1));
  EXPECT_TRUE(barcode->Contents.IsWide());
  EXPECT_EQ(barcode->Contents.GetWide(), QString(QChar(0xBC)) + QStringLiteral("0109501101530003"));
}

struct PlaceholderCase {
  const char* name;
  const char* value;
  const char* contents;  // null: refused, the contents unchanged
};

class BarcodeExportPlaceholder : public BarcodeLabel, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(BarcodeExportPlaceholder, TheValueBecomesThePrintersPlaceholder) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("before"));
  barcode->LinkVariable(links::AddVar(label, 1, InputPrompted));
  TBarcodeData& d = barcode->BarcodeData;
  // These fields are set without a new layout, since the test needs just their values: they are
  // written into the placeholder's tail.
  d.Symbology = 7;
  d.DataFormatID = 2;
  d.bFixedLength = true;
  d.MaxLength = 13;
  d.bIncludeCD = true;
  d.bAutoCDCalculation = false;
  Keep<std::uint8_t> exporting(DeskTop.bExportingToPrinter, 1);
  const PlaceholderCase& c = GetParam();
  EXPECT_EQ(barcode->SetCurrentValue(TVoraContents(c.value), -1, -1), c.contents != nullptr);
  EXPECT_EQ(barcode->Contents.GetNarrow(), QByteArray(c.contents ? c.contents : "before"));
}

// The tail is BAR, then 007 for the symbology, 002 for the data format, 1 for the fixed length,
// 013 for the largest length, 1 for the included check digit and 0 for the automatic one. The
// number after VAR moves on by 15, from 012 to 027; 999 becomes 1014, of which three digits, 101,
// stay. A value needs at least six characters with digits in the last three of them, or it is
// refused and the old contents remain.
INSTANTIATE_TEST_SUITE_P(Values, BarcodeExportPlaceholder,
                         ::testing::Values(PlaceholderCase{"NumberMovesOn", "VAR012", "VAR027BAR007002101310"},
                                           PlaceholderCase{"LongerValue", "VAR999XYZ", "VAR101XYZBAR007002101310"},
                                           PlaceholderCase{"TooShort", "VA", nullptr},
                                           PlaceholderCase{"FiveCharacters", "VAR01", nullptr},
                                           PlaceholderCase{"NoDigits", "VARx12", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CompatibilityCase {
  const char* name;
  int symbology;
  bool autoCD;
  int length;
  bool strict;
  bool compatible;
  int error;           // queued, 0 for none
  const char* detail;  // of the error
};

class BarcodeCompatibility : public BarcodeLabel, public ::testing::WithParamInterface<CompatibilityCase> {};

TEST_P(BarcodeCompatibility, TheVariableMustSuitTheSymbology) {
  const CompatibilityCase& c = GetParam();
  TBarcode* barcode = addBarcode(24, QStringLiteral("X"));
  barcode->BarcodeData.Symbology = c.symbology;
  barcode->BarcodeData.bAutoCDCalculation = c.autoCD;
  // Changing the symbology leaves "X" behind as a value that may not suit it. A sample value of
  // the new symbology lets Update succeed, so the lengths that IsCompatibleWith compares come from
  // a real layout.
  barcode->Contents = TVoraContents(BarcodeEncoder::SampleValue(*Symbologies::Find(c.symbology), EncodeOptions(), 8));
  barcode->Update();
  TVar* var = links::AddVar(label, 1, InputPrompted);
  var->Length = c.length;
  var->bStrictChecking = c.strict;
  var->FixedLength = true;
  EXPECT_EQ(barcode->IsCompatibleWith(var, false), c.compatible);
  // An error of 0 means that the queue must stay empty, which is not the same as being compatible:
  // a case may be refused without any reason queued.
  if (c.error == 0) {
    EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
    return;
  }
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  int id = 0;
  TVoraContents detail;
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, c.error);
  EXPECT_EQ(detail.GetNarrow(), QByteArray(c.detail));
}

// Strict checking decides what too long means: 81 characters are refused with it, silently, and
// accepted without it. A variable shorter than a fixed length is refused even without it, and the
// detail names both lengths, 13 and 12. Where digits are encoded in pairs, 7 is refused and 8
// passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarcodeCompatibility,
    ::testing::Values(
        CompatibilityCase{"ShorterThanTheFixedLength", 7, false, 12, false, false, 15015, "Length=13\r\nFullLength=12"},
        CompatibilityCase{"TheFixedLength", 7, false, 13, true, true, 0, ""},
        CompatibilityCase{"OddLengthForPairs", 9, true, 7, false, false, 15020, ""},
        CompatibilityCase{"EvenLengthForPairs", 9, true, 8, false, true, 0, ""},
        CompatibilityCase{"NoGs1FunctionOutput", 26, true, 10, false, false, 15024, ""},
        CompatibilityCase{"LongerThanTheLargestLength", 24, true, 81, true, false, 0, ""},
        CompatibilityCase{"LongerWithoutStrictChecking", 24, true, 81, false, true, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarcodeLaidOut, NoLargestLengthTakesAnyLength) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("X"));
  // Zero stands for no limit, not for a limit of nothing. Strict checking, which refused 81
  // characters in the table above, must then accept 5000.
  barcode->BarcodeData.MaxLength = 0;
  TVar* var = links::AddVar(label, 1, InputPrompted);
  var->Length = 5000;
  var->bStrictChecking = true;
  EXPECT_TRUE(barcode->IsCompatibleWith(var, false));
}

TEST_F(BarcodeLaidOut, ADatePictureSuitsAFormatOfItsCharactersAndLength) {
  TFormat digits(42, TVoraContents("Dates"));
  digits.CharSet = CharacterSet::None();
  for (char c : QByteArrayLiteral("0123456789."))
    if (c)
      digits.CharSet.Add(c);
  // The label holds a bare pointer to a local object, so it has to be taken out again before the
  // test ends. The checks in between are EXPECT for that reason: an ASSERT could return with the
  // pointer still in the list.
  label.GetFormats().push_back(&digits);
  TBarcode* barcode = addBarcode(24, QStringLiteral("X"));
  // The picture DD.MM.YYYY gives ten characters: a length of 10 fits, 8 does not, and 0 means that
  // the length is not compared. The characters still count when it is 0, as the refused '/' shows.
  EXPECT_TRUE(barcode->IsDateTimeFormatCompatible(QStringLiteral("DD.MM.YYYY"), true, 42, 10));
  EXPECT_TRUE(barcode->IsDateTimeFormatCompatible(QStringLiteral("DD.MM.YYYY"), true, 42, 0));
  EXPECT_FALSE(barcode->IsDateTimeFormatCompatible(QStringLiteral("DD.MM.YYYY"), true, 42, 8));
  EXPECT_FALSE(barcode->IsDateTimeFormatCompatible(QStringLiteral("DD/MM/YYYY"), true, 42, 0)) << "'/' is not allowed";
  std::erase(label.GetFormats(), &digits);
}

}  // namespace

namespace {

TEST_F(BarcodeLaidOut, APrinterChangeKeepsTheLengthOrTakesTheStepBelow) {
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  TBarcode* barcode = addBarcode(24, QStringLiteral("PRINTER CHANGE 0042"));
  const int32_t before = barcode->W();
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  EXPECT_NEAR(label.GetPrinterXY().dDotsPerMmX, 300 / 25.4, 1e-3);
  // A rounding of 0 asks for the plain three percent rule: the new length may be at most 1.03
  // times the old. The check after it guards the other side, so that stepping down does not shrink
  // the barcode to half or less.
  EXPECT_FALSE(TBarcode::OutgrewPrinterChange(before, barcode->W(), 0))
      << before << " -> " << barcode->W() << " at step " << barcode->ResizeData.StepsX.nCurrent;
  EXPECT_GT(barcode->W(), before / 2);
  EXPECT_EQ(barcode->LastRect, barcode->Rect);
}

// The human-readable line's height in millimetres on the label's printer.
double TextMm(TLabel& label, const TBarcode& barcode) {
  // The sign is dropped because a LOGFONT height may be negative, which selects the character
  // height. The height is in dots, so 40 dots at 8 dots per mm would be 5 mm.
  return std::abs(barcode.BarcodeData.TextFont.lfHeight) / label.GetPrinterXY().dDotsPerMmY;
}

// A barcode made on the 203-dpi printer keeps the height of its human-readable line on another
// printer, near that of a barcode made there (whose module, and so its text, the printer's dots round
// otherwise); so does one of a label saved on the first printer and opened for the other.
struct OtherPrinter {
  const char* name;
  const char* printer;
};

class HumanReadableLine : public BarcodeLaidOut, public ::testing::WithParamInterface<OtherPrinter> {};

TEST_P(HumanReadableLine, KeepsItsHeightOnAnotherPrinter) {
  const QString other = QString::fromUtf8(GetParam().printer);
  Spooler::addSource(std::make_shared<NamedPrinters>(QStringList{QStringLiteral("Office Laser")}));
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  TBarcode* moved = addBarcode(24, QStringLiteral("HEIGHT 0042"));
  const double made203 = TextMm(label, *moved);
  ASSERT_GT(made203, 1.0);
  LabelRecordStreams saved;
  // Saved while the first printer is still bound and before the second barcode is added, so the
  // file holds one barcode with its 203-dpi sizes. The ASSERT inside the lambda leaves the lambda
  // only, not the test.
  saved.write([this](TIO& io) { ASSERT_TRUE(label.Save(io)); });
  bindPrinter(other);
  const TBarcode* madeThere = addBarcode(24, QStringLiteral("HEIGHT 0042"), "Made");
  // Two bounds with different strictness: the moved text must keep its own height to 0.1 mm, but
  // may differ by 15 percent from a barcode made on the new printer, whose module is rounded to
  // other dots.
  EXPECT_NEAR(TextMm(label, *moved), made203, 0.1);
  EXPECT_NEAR(TextMm(label, *moved), TextMm(label, *madeThere), 0.15 * TextMm(label, *madeThere));

  TLabel reopened;
  ASSERT_TRUE(saved.read<bool>([&](TIO& io) { return reopened.Load(io, other); }));
  // Loading alone is not the end: the printer change follows as a second step, and the height is
  // compared after it. The single object asserted next makes the cast to TBarcode below valid.
  reopened.ChangePrinter(true, false, true);
  ASSERT_EQ(reopened.GetObjects().size(), 1u);
  EXPECT_NEAR(TextMm(reopened, *static_cast<TBarcode*>(reopened.GetObjects().front())), made203, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Printers, HumanReadableLine,
                         ::testing::Values(OtherPrinter{"Thermal300", "Tandrel Thermal 300"},
                                           OtherPrinter{"Office", "Office Laser"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A printer clock in a barcode: the printer must draw the barcode, and a fixed length must fit.
TEST_F(BarcodeLaidOut, APrinterClockNeedsABarcodeThePrinterDrawsAtItsLength) {
  TVar* clock = links::AddVar(label, 1, InputPrinterClock, "Clock");
  TBarcode* code128 = addBarcode(24, QStringLiteral("12:00"));
  EXPECT_FALSE(code128->IsCompatibleWith(clock, false));
  int id = 0;
  TVoraContents detail;
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, 15039) << "no printer draws it";
  TBarcode* ean = addBarcode(7, QStringLiteral("400638133393"), "Ean");
  EXPECT_FALSE(ean->IsCompatibleWith(clock, false));
  // One error, not two: the 15039 read above is no longer in the queue when the second refusal is
  // counted.
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  ExtVoraError.GetError(id, detail, 0);
  // The length is reported here although this test binds no printer for either barcode, so for a
  // fixed length that error takes the place of 15039. The detail starts with the twelve characters
  // the clock would have to supply.
  EXPECT_EQ(id, 15004);
  EXPECT_TRUE(detail.GetNarrow().startsWith("Length=12\r\nContents=")) << detail.GetNarrow().toStdString();
}

}  // namespace

namespace {

// In a print run each page position remembers the value it showed and the stamp it came with.
TEST_F(BarcodeLaidOut, APagePositionShowsAValueOnceForItsStamp) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("START"));
  TProdInfo job;
  // Lives to the end of the test, so the values below are set while a production for two page
  // positions exists.
  TProduction production(label, PrintInteractive, job, 2);
  barcode->PageValues.assign(2, TVoraContents());
  // Both lists need one entry for each page position and must stay the same length. The stamp -1
  // marks a position that has shown nothing yet, so the first real stamp is taken as new.
  barcode->PageValueIndex.assign(2, -1);
  ASSERT_TRUE(barcode->SetCurrentValue(TVoraContents("AB-1"), 5, 0));
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("AB-1"));
  EXPECT_TRUE(barcode->bValueChanged);
  // Overwrites the contents behind the page's back. The next call repeats stamp 5 for position 0
  // and must still bring AB-1 back, so a matching stamp may not be taken as a reason to do
  // nothing.
  barcode->Contents = TVoraContents("changed elsewhere");
  ASSERT_TRUE(barcode->SetCurrentValue(TVoraContents("AB-1"), 5, 0));
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("AB-1")) << "the value is shown again";
  // A newer stamp alone is no change: the value is compared too, and AB-1 again leaves
  // bValueChanged false.
  ASSERT_TRUE(barcode->SetCurrentValue(TVoraContents("AB-1"), 6, 0));
  EXPECT_FALSE(barcode->bValueChanged) << "a new stamp with the same value";
  ASSERT_TRUE(barcode->SetCurrentValue(TVoraContents("AB-2"), 7, 1));
  EXPECT_TRUE(barcode->bValueChanged);
  EXPECT_EQ(barcode->PageValues[1].GetWide(), QStringLiteral("AB-2"));
  EXPECT_EQ(barcode->PageValueIndex[1], 7);
  // A page index outside the positions is no cache at all.
  ASSERT_TRUE(barcode->SetCurrentValue(TVoraContents("AB-3"), 8, 5));
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("AB-3"));
}

}  // namespace

// Found by fuzzing: the part of a damaged record read before its damage laid out a symbol larger than
// any label, which overflowed the object's edges.
TEST_F(BarcodeLaidOut, ASymbolLargerThanAnyLabelIsRefused) {
  TProfileIO io(QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/barcode/symbol-beyond-any-label.txt"));
  auto* barcode = new TBarcode(&label, label.IncObjectCount(), 100, 100);
  label.AttachObject(barcode);
  // The exception comes partway through the record, and the fields read up to then stay in the
  // barcode. It is attached to the label already, so the layout below works on that half-read
  // state.
  EXPECT_THROW(barcode->ReadRecord(io, false, true), TIOError);
  try {
    barcode->GetLimits();
    FAIL() << "laid out at " << barcode->W() << " x " << barcode->H();
  } catch (const TXOwl& refused) {
    // The same error as for a symbol that does not fit. The refusal has to come before the size is
    // added to the object's position, because edges computed from it would overflow.
    EXPECT_EQ(refused.Code(), 1110);
  }
}
