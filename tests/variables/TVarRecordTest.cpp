// The variable record: values, defaults of missing sub-streams and the version gates.
#include "label/TLabel.h"
#include "support/RecordForms.h"
#include "variables/TFormat.h"
#include "variables/TMoneyPicture.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

using recordforms::Form;
using recordforms::RoundTrip;

// Runs each test once for the binary, text and XML forms, so an expectation in them has to hold
// for all three.
class EveryForm : public ::testing::TestWithParam<Form> {};

std::string formName(const ::testing::TestParamInfo<Form>& info) { return recordforms::FormName(info.param); }

// Loading comes before adding, so the label's list receives a variable that already carries the ID
// and name from its record.
TVar* readInto(TLabel& label, TVar* var, TIO& io) {
  var->Load(io);
  label.GetVariables().Add(var);
  return var;
}

// The day and month places hold one byte each, so a larger step is split: 300 is 1 * 256 + 44,
// with 44 in the day place and 1 in the sixth. The first round trip reads the places one by one,
// and the second lets Load put them together again.
TEST_P(EveryForm, DateStepsKeepTheirHighBytes) {
  TIncStep step(TIncStep::DateStep);
  step.StepDay = 300;
  step.StepMon = 2;
  step.StepYear = 1;
  TIncStep back;
  RoundTrip(GetParam(), [&](TIO& io) { step.Save(io); },
            [&](TIO& io) {
              int kind = 0;
              int stepInt = 0;
              unsigned char day = 0, month = 0, sixth = 0, seventh = 0, eighth = 0;
              // The year has a full int of its own and needs no high byte elsewhere.
              int year = 0;
              io.Read(kind);
              io.Read(stepInt);
              io.Read(day);
              io.Read(month);
              io.Read(year);
              io.Read(sixth);
              io.Read(seventh);
              io.Read(eighth);
              EXPECT_EQ(day, 44);
              EXPECT_EQ(month, 2);
              EXPECT_EQ(sixth, 1);
              // High byte of the month step, 0 because 2 fits in one byte.
              EXPECT_EQ(seventh, 0);
              // The marker 255 says that the two places before it hold high bytes rather than time
              // values.
              EXPECT_EQ(eighth, 255);
            });
  RoundTrip(GetParam(), [&](TIO& io) { step.Save(io); }, [&](TIO& io) { back.Load(io); });
  EXPECT_EQ(back.StepDay, 300);
  EXPECT_EQ(back.StepMon, 2);
  EXPECT_EQ(back.StepYear, 1);
  EXPECT_EQ(back.StepHour, 1);
}

TEST_P(EveryForm, DateStepsWithoutMarkerReadTheTimePlaces) {
  // A date step written by a program that kept time values in the last places.
  TIncStep back;
  // The last place holds 7 and not 255, so Load must take 5, 6 and 7 as hour, minute and second.
  // Read as a high byte, the 5 would turn the day step into 5 * 256 + 3 = 1283.
  RoundTrip(GetParam(),
            [&](TIO& io) {
              io.Write(int(TIncStep::DateStep), "StepKind");
              io.Write(1, "StepInt");
              io.Write(static_cast<unsigned char>(3), "StepDay");
              io.Write(static_cast<unsigned char>(4), "StepMon");
              io.Write(0, "StepYear");
              io.Write(static_cast<unsigned char>(5), "StepHour");
              io.Write(static_cast<unsigned char>(6), "StepMin");
              io.Write(static_cast<unsigned char>(7), "StepSec");
            },
            [&](TIO& io) { back.Load(io); });
  EXPECT_EQ(back.StepDay, 3);
  EXPECT_EQ(back.StepMon, 4);
  EXPECT_EQ(back.StepHour, 5);
  EXPECT_EQ(back.StepMin, 6);
  EXPECT_EQ(back.StepSec, 7);
}

// Gives nearly every field a value of its own, so that a field skipped or read out of order shows
// up as a wrong value in the checks. A new field in the record belongs both in the settings and in
// the checks.
TEST_P(EveryForm, AFullRecordReadsBack) {
  TLabel label;
  TVar var(&label, 12);
  var.LongName = "Batch";
  var.Name = "Batch";
  var.Description = "lot number";
  // A Cyrillic letter lies outside Latin-1, so the prefix survives only if the wide text is stored
  // too.
  var.Prefix = TVoraContents(QStringLiteral("\u041b:"));
  var.Suffix = TVoraContents("kg");
  var.InputType = InputFunctionOutput;
  var.Justification = 3;
  // The length agrees with the line settings below: 3 lines of 8 characters make 24.
  var.Length = 24;
  var.bMultiLine = true;
  var.bWordWrap = true;
  var.bBreakLines = false;
  var.nLineLength = 8;
  var.nLines = 3;
  var.HasMinValue = true;
  var.MinValue = TVoraContents("A");
  var.HasMaxValue = true;
  var.MaxValue = TVoraContents(QStringLiteral("\u00dc"));
  var.PadCharacter = '*';
  var.Lifetime = 5;
  var.IncrementType = 2;
  var.IncStep.StepInt = 7;
  var.Count = 3;
  var.bTraceOn = false;
  // The picture texts are set after this call because it decides which kind of picture the
  // variable holds.
  var.Set_PictureType(PictureList);
  var.InputPicture->Picture = "a,b";
  var.InputPicture->bAutoFill = true;
  var.OutputPicture->Picture = "a,b,c";
  var.bRollOver = true;
  var.DataChange = true;
  var.VariableChange = true;
  var.SelectedVarName = "Other";
  var.OldSelectedVarName = TVoraContents("old");
  var.sCustomSequence = "XYZ";
  var.DBFunctionName = "Lookup";
  var.bDisabled = true;
  var.DateRolloverType = 4;
  // The top bit is set, so the value exceeds a signed int and all 32 bits must come back.
  var.SpecialVar = 0x80000001u;
  var.VarScript = TVoraContents("script");
  var.ZeroFill = true;
  var.WeekRoloverType = 2;
  var.RolloverTimeOfDay = QTime(6, 30, 15);

  TVar* back = nullptr;
  RoundTrip(GetParam(), [&](TIO& io) { var.Save(io); },
            [&](TIO& io) {
              // In XML, Save puts the record inside a tag that Load leaves to its caller, so the
              // reader has to enter it first. The tests that write with DoSave do without this
              // step.
              if (GetParam() == Form::Xml)
                static_cast<TXmlIO&>(io).Createtag("Variable");
              back = readInto(label, new TVar(&label), io);
            });
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ID, 12);
  // The variable sets no order of its own; 1012 is 1000 plus the ID 12.
  EXPECT_EQ(back->PromptOrder, 1012);
  EXPECT_EQ(back->Name, "Batch");
  EXPECT_EQ(back->LongName, "Batch");
  EXPECT_EQ(back->Description, "lot number");
  EXPECT_EQ(back->Prefix.GetWide(), QStringLiteral("\u041b:"));
  EXPECT_EQ(back->Suffix.GetWide(), "kg");
  EXPECT_EQ(back->InputType, InputFunctionOutput);
  EXPECT_EQ(back->Justification, 3);
  EXPECT_EQ(back->Length, 24);
  EXPECT_TRUE(back->bMultiLine);
  EXPECT_TRUE(back->bWordWrap);
  EXPECT_FALSE(back->bBreakLines);
  EXPECT_EQ(back->nLineLength, 8);
  EXPECT_EQ(back->nLines, 3);
  EXPECT_EQ(back->MinValue.GetWide(), "A");
  EXPECT_EQ(back->MaxValue.GetWide(), QStringLiteral("\u00dc"));
  EXPECT_EQ(back->PadCharacter, '*');
  EXPECT_EQ(back->Lifetime, 5);
  EXPECT_EQ(back->IncrementType, 2);
  EXPECT_EQ(back->IncStep.StepInt, 7);
  EXPECT_EQ(back->Count, 3);
  EXPECT_FALSE(back->bTraceOn);
  EXPECT_EQ(back->InputPicture->Type, PictureList);
  EXPECT_EQ(back->InputPicture->Picture, "a,b");
  EXPECT_TRUE(back->InputPicture->bAutoFill);
  EXPECT_EQ(back->OutputPicture->Picture, "a,b,c");
  EXPECT_TRUE(back->bRollOver);
  // Rolling over needs both limits to keep MinMax, and this record has a minimum and a maximum.
  EXPECT_TRUE(back->MinMax);
  EXPECT_TRUE(back->DataChange);
  EXPECT_TRUE(back->VariableChange);
  EXPECT_EQ(back->SelectedVarName, "Other");
  EXPECT_EQ(back->OldSelectedVarName.GetNarrow(), "old");
  EXPECT_EQ(back->sCustomSequence, "XYZ");
  EXPECT_EQ(back->DBFunctionName, "Lookup");
  EXPECT_TRUE(back->bDisabled);
  EXPECT_EQ(back->DateRolloverType, 4);
  EXPECT_EQ(back->SpecialVar, 0x80000001u);
  EXPECT_EQ(back->VarScript.GetNarrow(), "script");
  EXPECT_TRUE(back->ZeroFill);
  EXPECT_EQ(back->WeekRoloverType, 2);
  EXPECT_EQ(back->RolloverTimeOfDay, QTime(6, 30, 15));
}

TEST_P(EveryForm, PromptedRecordsAddTheirPrompt) {
  TLabel label;
  TPromptVar var(&label, 3);
  var.InputType = InputPrompted;
  var.Prompt = "Lot?";
  var.PromptType = 2;
  // The euro sign is another character outside Latin-1, so the default value must be kept as wide
  // text.
  var.DefaultValue = TVoraContents(QStringLiteral("\u20ac5"));
  var.DefaultType = 1;
  var.bDynamicValue = true;
  var.bValueRequired = false;
  var.Lifetime = 8;
  // readInto sees only a TVar pointer, so the object must be a TPromptVar from the start for its
  // prompt fields to be read.
  auto* back = new TPromptVar(&label);
  RoundTrip(GetParam(), [&](TIO& io) { var.Save(io); },
            [&](TIO& io) {
              if (GetParam() == Form::Xml)
                static_cast<TXmlIO&>(io).Createtag("Variable");
              readInto(label, back, io);
            });
  EXPECT_EQ(back->Prompt, "Lot?");
  EXPECT_EQ(back->PromptType, 2);
  EXPECT_EQ(back->DefaultValue.GetWide(), QStringLiteral("\u20ac5"));
  EXPECT_EQ(back->DefaultType, 1);
  EXPECT_TRUE(back->bDynamicValue);
  EXPECT_FALSE(back->bValueRequired);
  // The 8 written above does not come back for this prompted variable, while the record in
  // AFullRecordReadsBack, with another input type, keeps its lifetime of 5.
  EXPECT_EQ(back->Lifetime, -1);
}

TEST_P(EveryForm, MoneyPicturesKeepTheirSymbolAndPlacement) {
  TLabel label;
  TVar var(&label, 1);
  // This makes both pictures TMoneyPicture objects, so the references below are taken afterwards;
  // an earlier one would refer to a replaced picture.
  var.Set_PictureType(PictureMoney);
  auto& input = dynamic_cast<TMoneyPicture&>(*var.InputPicture);
  input.Picture = QStringLiteral("###.##");
  input.CurrencySymbol = QStringLiteral("CHF");
  input.Placement = TMoneyPicture::SymbolAfterSpaced;
  auto& output = dynamic_cast<TMoneyPicture&>(*var.OutputPicture);
  // The output picture gets a different symbol and placement, so a mix-up of the two pictures
  // would be noticed.
  output.CurrencySymbol = QStringLiteral("$");
  output.Placement = TMoneyPicture::SymbolBeforeSpaced;
  TVar* back = nullptr;
  RoundTrip(GetParam(), [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { back = readInto(label, new TVar(&label), io); });
  // The pointer casts give null for a picture of another kind, which the assertions catch before
  // the fields are read.
  auto* inputBack = dynamic_cast<TMoneyPicture*>(back->InputPicture.get());
  auto* outputBack = dynamic_cast<TMoneyPicture*>(back->OutputPicture.get());
  ASSERT_NE(inputBack, nullptr);
  ASSERT_NE(outputBack, nullptr);
  EXPECT_EQ(inputBack->Picture, QStringLiteral("###.##"));
  EXPECT_EQ(inputBack->CurrencySymbol, QStringLiteral("CHF"));
  EXPECT_EQ(inputBack->Placement, TMoneyPicture::SymbolAfterSpaced);
  EXPECT_EQ(outputBack->CurrencySymbol, QStringLiteral("$"));
  EXPECT_EQ(outputBack->Placement, TMoneyPicture::SymbolBeforeSpaced);
}

// A lifetime as stored, with the lifetime and the quantity flag expected after reading.
struct LifetimeCase {
  int written;
  int lifetime;
  bool basedOnQuantity;
};

TEST_P(EveryForm, LifetimesOfQuantityAndBadValues) {
  // -10 is the one negative value kept, and it sets BasedOnQuantity. The values 0 and -5 are not
  // usable and become -1, which itself stays as it is, and 7 is kept as an ordinary lifetime.
  for (const LifetimeCase& c : {LifetimeCase{-10, -10, true}, LifetimeCase{0, -1, false},
                                LifetimeCase{-5, -1, false}, LifetimeCase{-1, -1, false}, LifetimeCase{7, 7, false}}) {
    // A new label for each case keeps the variable read in one case out of the list used by the
    // next.
    TLabel label;
    TVar var(&label, 1);
    var.Lifetime = c.written;
    TVar* back = nullptr;
    RoundTrip(GetParam(), [&](TIO& io) { var.DoSave(io); },
              [&](TIO& io) { back = readInto(label, new TVar(&label), io); });
    EXPECT_EQ(back->Lifetime, c.lifetime) << c.written;
    EXPECT_EQ(back->BasedOnQuantity, c.basedOnQuantity) << c.written;
  }
}

INSTANTIATE_TEST_SUITE_P(TVarRecord, EveryForm, ::testing::Values(Form::Binary, Form::Text, Form::Xml), formName);

// Fields whose part of the record is absent must get defined values instead of those set on the
// written variable. The last argument of RoundTrip shortens the record, and each of the three
// numbers leaves out a different group of fields.
TEST(TVarRecord, MissingSubStreamsTakeTheirDefaults) {
  TLabel label;
  TVar var(&label, 1);
  var.Name = "Short";
  var.LongName = "A much longer name";
  var.bDisabled = true;
  var.Prefix = TVoraContents(QStringLiteral("p\u0416"));
  TVar* withoutRules = nullptr;
  RoundTrip(Form::Binary, [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { withoutRules = readInto(label, new TVar(&label), io); }, 17);
  // Without a stored long name the short name takes its place.
  EXPECT_EQ(withoutRules->LongName, "Short");
  EXPECT_FALSE(withoutRules->bDisabled);
  // With no limits and no rolling over, MinMax is on by default; compare
  // RollingWithoutLimitsDropsMinMax.
  EXPECT_TRUE(withoutRules->MinMax);

  TVar* narrowOnly = nullptr;
  RoundTrip(Form::Binary, [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { narrowOnly = readInto(label, new TVar(&label), io); }, 19);
  // Only the narrow prefix is left, and it holds a question mark for the Cyrillic letter.
  EXPECT_EQ(narrowOnly->Prefix.GetWide(), QStringLiteral("p?"));

  var.bWordWrap = true;
  TVar* noBreakLines = nullptr;
  RoundTrip(Form::Binary, [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { noBreakLines = readInto(label, new TVar(&label), io); }, 1);
  // The word wrap set above does not switch on line breaking when that value is absent.
  EXPECT_FALSE(noBreakLines->bBreakLines);
}

TEST(TVarRecord, OldLabelsCountTheirLinesAndStepKinds) {
  TLabel label;
  // Set before the round trip because writing and reading both go through this label.
  label.SetVersion(10);
  TVar var(&label, 1);
  var.Length = 61;
  var.nLineLength = 30;
  // This count must be ignored: for the old version it is worked out from the length, and 61
  // characters in lines of 30 need 30 + 30 + 1, so 3 lines.
  var.nLines = 9;
  var.FormatID = 6;
  TVar* back = nullptr;
  RoundTrip(Form::Binary, [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { back = readInto(label, new TVar(&label), io); });
  EXPECT_EQ(back->nLines, 3);
  // The test sets no step kind; reading derives the date step from FormatID 6.
  EXPECT_EQ(back->IncStep.StepKind, TIncStep::DateStep);
}

// A length no value can have (2,000,000,000 took the program to 6 GB padding the next value) comes
// back as the longest a value has, and the value is padded to no more than that.
TEST(TVarRecord, AHugeLengthIsBoundedOnReading) {
  TLabel label;
  TVar var(&label, 1);
  var.Length = 2'000'000'000;
  var.Justification = 2;
  TVar* back = nullptr;
  RoundTrip(Form::Binary, [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { back = readInto(label, new TVar(&label), io); });
  EXPECT_EQ(back->Length, TVar::kLongestValue);
  // The value has two characters, so the output length checked below can come only from padding to
  // the bounded Length.
  back->CurrentValue = TVoraContents("42");
  TVoraContents out;
  ASSERT_EQ(back->GetCurrentValue(out, nullptr, false), 0);
  EXPECT_EQ(out.Length(), TVar::kLongestValue);
}

TEST(TVarRecord, ListItemsOfOldWritersAreQuoted) {
  TLabel label;
  TVar var(&label, 1);
  var.Set_PictureType(PictureList);
  // Holds an empty item and an item with a blank. Reading drops the empty one and puts quotes
  // around "b c", which leaves three items.
  var.InputPicture->Picture = "a,,b c,d";
  // The generation belongs to the label, not to the variable's record, so it has to be set before
  // the variable is read.
  label.SetWriterGeneration(9);
  TVar* back = nullptr;
  RoundTrip(Form::Text, [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { back = readInto(label, new TVar(&label), io); });
  EXPECT_EQ(back->InputPicture->Picture, "a,\"b c\",d");
}

TEST(TVarRecord, RollingWithoutLimitsDropsMinMax) {
  TLabel label;
  TVar var(&label, 1);
  // Only a maximum is given, so there is no minimum to roll over to and MinMax comes back false.
  var.bRollOver = true;
  var.HasMaxValue = true;
  var.MaxValue = TVoraContents("9");
  TVar* back = nullptr;
  RoundTrip(Form::Binary, [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { back = readInto(label, new TVar(&label), io); });
  EXPECT_FALSE(back->MinMax);
}

}  // namespace

namespace {

TEST(TVarRecord, AStoredCustomFormatIsMadeAgain) {
  TLabel label;
  TVar var(&label, 1);
  // Only the number and the sequence are set here, with no format object behind them; reading has
  // to build the format from these two.
  var.FormatID = 731;
  var.sCustomSequence = "QRS";
  TVar* back = nullptr;
  RoundTrip(Form::Binary, [&](TIO& io) { var.DoSave(io); },
            [&](TIO& io) { back = readInto(label, new TVar(&label), io); });
  ASSERT_NE(back->Format, nullptr);
  EXPECT_EQ(back->Format->ID, 731);
  EXPECT_TRUE(back->Format->bCanIncrement);
  EXPECT_EQ(back->Format->Sequence, "QRS");
  // The same pointer comes from the global list, so the variable refers to the registered format
  // and not to a copy of its own.
  EXPECT_EQ(FindFormat(GlobFormats, 731), back->Format);
}

}  // namespace
