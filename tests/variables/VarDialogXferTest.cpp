// The variable dialog's transfer record: filling it, taking it back, the change of a variable's
// class with its kind, and the property and detail texts.
#include "support/LabelLinks.h"
#include "support/ShippedLabelPrinters.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/NewPicture.h"
#include "variables/TMoneyPicture.h"
#include "variables/TVarDialogXfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace links;

namespace {

// The program's formats for the test: plain, date, time and two custom sequences.
class FormatsForTest {
public:
  // Swapping puts the program's list into saved and leaves GlobFormats with the new object's own
  // list, to which the five test formats are added. Code under test reads the global, so the
  // exchange has to last as long as the fixture.
  FormatsForTest() {
    saved.swap(GlobFormats);
    for (int id : {0, TFormat::kDateFormat, TFormat::kTimeFormat, 500, 501})
      AddFormat(GlobFormats, std::make_unique<TFormat>(id, TVoraContents(QByteArray("Format") + QByteArray::number(id))));
  }
  // The second swap brings the program's list back, and the test formats go away with saved.
  // Without it the next test would find these five in the global list.
  ~FormatsForTest() { saved.swap(GlobFormats); }

private:
  TFormats saved;
};

// Members are built in the order they are declared and destroyed in reverse. The label comes last,
// so its variables go while the test formats and the shipped printers still exist.
class VarDialog : public ::testing::Test {
protected:
  // Adds the variable to the fixture's one label, so a test that makes several must give each its
  // own ID. The format is set afterwards because AddVar takes none.
  TVar* variable(int id, int inputType, int formatID) {
    TVar* var = AddVar(label, id, inputType, "Item");
    var->Set_FormatID(formatID);
    return var;
  }
  // The numbers behind the entries, in list order. Comparing them checks which entries are offered
  // as well as their sequence, without depending on the displayed texts.
  static std::vector<int> entries(const TComboBoxData& list) { return list.ItemDatas; }

  ShippedLabelPrinters printers;
  FormatsForTest formats;
  TLabel label;
};

// The texts that tell a variable's settings apart.
std::vector<std::string> Fingerprint(TVar& var) {
  std::vector<std::string> texts;
  // Each text starts with the property's name, so a failed comparison of two fingerprints shows
  // which setting differs and not just its value.
  for (const char* name : {"Name", "InputType", "Length", "MultiLine", "LineCount", "LineLength", "FormatID",
                           "Justification", "PadChar", "Prefix", "Suffix", "MinValue", "HasMinValue",
                           "InputPicture", "OutputPicture", "PictureType", "Prompt", "PromptType", "DefType"})
    texts.push_back(name + ("=" + var.GetProperty(name)));
  // These settings are read straight from the fields and joined with slashes. A rollover type of 7
  // with a week rollover type of 3 gives "Rollover=7/3".
  texts.push_back("Rollover=" + std::to_string(var.DateRolloverType) + "/" + std::to_string(var.WeekRoloverType));
  texts.push_back("Increment=" + std::to_string(var.IncrementType) + "/" + std::to_string(var.Count) + "/" +
                  std::to_string(var.IncStep.StepKind) + "/" + std::to_string(var.Lifetime));
  return texts;
}

// For each kind the fingerprint taken before filling must equal the one after taking back. A
// setting that is lost or altered in either direction therefore shows as a difference.
TEST_F(VarDialog, FillingAndTakingBackUnchangedKeepsEachKind) {
  struct Case {
    int inputType;
    int formatID;
    std::vector<int> offered;
  };
  // The offered numbers are the kinds themselves: 1 prompted, 2 computer clock, 3 printer clock.
  // These three may change into one another or into a value list, while 4, 5, 7 and 8 offer
  // nothing but themselves.
  const std::vector<Case> cases = {
      {InputPrompted, 0, {1, 2, 3, kValueListEntry}},
      {InputComputerClock, TFormat::kDateFormat, {1, 2, 3, kValueListEntry}},
      {InputPrinterClock, TFormat::kTimeFormat, {1, 2, 3, kValueListEntry}},
      {InputHeldValue, 0, {4}},
      {InputFunctionOutput, 0, {5}},
      {InputDatabaseField, 0, {7}},
      {InputRichText, 0, {8}},
  };
  // A printer with a clock, so that a printer clock is offered and stays one.
  printers.bind(label.GetSupervisor(), QStringLiteral("Tandrel Thermal 300"));
  int id = 1;
  for (const Case& c : cases) {
    TVar* var = variable(id++, c.inputType, c.formatID);
    // The clock cases carry a date or time format, so picture type and step unit are set to agree
    // with it. The increment type and count give the transfer a counter to bring back as well.
    if (c.formatID != 0) {
      const bool date = c.formatID == TFormat::kDateFormat;
      var->Set_PictureType(date ? PictureDate : PictureTime);
      var->IncStep.StepKind = date ? TIncStep::DateStep : TIncStep::TimeStep;
      var->IncrementType = 1;
      var->Count = 2;
      // The output picture has to be one the bound printer offers. Another one would be replaced
      // by the first of the printer's formats when the record is filled and taken back, and the
      // fingerprints would differ.
      if (c.inputType == InputPrinterClock)  // one of the printer clock's own time formats
        var->OutputPicture->Picture = QStringLiteral("hh:mm{AM,PM}");
    }
    // A single-line variable's line length is its length.
    var->nLineLength = var->Length;
    // From here on the settings get recognisable values, so that a field the record forgets and
    // fills with something else does not pass unnoticed.
    var->Prefix = "No. ";
    var->HasMinValue = true;
    var->MinValue = "5";
    var->Justification = 2;
    var->PadCharacter = '0';
    var->DateRolloverType = 7;
    var->WeekRoloverType = 3;
    // Taken before FillXfer, not after it, so that a change made by the filling itself is caught
    // too.
    const std::vector<std::string> before = Fingerprint(*var);
    TVarDialogXfer xfer;
    var->FillXfer(xfer);
    EXPECT_EQ(entries(xfer.InputTypes), c.offered) << "kind " << c.inputType;
    EXPECT_EQ(xfer.InputTypes.GetSelItemData(), c.inputType);
    // The mark is not the same as having one entry in the list: a held value also offers a single
    // kind, 4, yet its mark must be off.
    EXPECT_EQ(xfer.SingleKindMark, c.inputType == InputFunctionOutput || c.inputType == InputDatabaseField ||
                                       c.inputType == InputRichText);
    EXPECT_EQ(xfer.FilledMark, -1);
    // ApplyXfer returns the variable that now stands in the label, which is a different object
    // when the kind needs another class. Here the kind stays, so the same pointer must come back.
    TVar* after = TVar::ApplyXfer(var, xfer);
    EXPECT_EQ(after, var) << "the class fits the kind";
    EXPECT_EQ(Fingerprint(*after), before) << "kind " << c.inputType;
  }
}

// Confirming the dialog unchanged changes nothing, whatever the kind and the picture.
TEST_F(VarDialog, FillingAndTakingBackUnchangedKeepsEveryPicture) {
  // One picture type with its text and the format that belongs to it. Format 0 marks the pictures
  // that are neither dates nor times.
  struct PictureCase {
    int type;
    const char* text;
    int formatID;
  };
  const PictureCase pictures[] = {
      {PicturePlain, "", 0},
      {PictureFloat, "###,###.###", 0},
      {PictureMoney, "#,###.##", 0},
      {PictureList, "red,green,\"blue, dark\"", 0},
      {PictureBinary, "", 0},
      {PictureDate, "DD.MM.YYYY", TFormat::kDateFormat},
      {PictureTime, "HH:mm", TFormat::kTimeFormat},
  };
  printers.bind(label.GetSupervisor(), QStringLiteral("Tandrel Thermal 300"));
  int id = 1;
  // Six kinds meet seven pictures, but the two clocks take just the date and the time picture.
  // That makes 4 x 7 + 2 x 2 = 32 variables in the one label, numbered 1 to 32.
  for (const int kind : {int(InputPrompted), int(InputComputerClock), int(InputPrinterClock), int(InputHeldValue),
                         int(InputFunctionOutput), int(InputDatabaseField)}) {
    for (const PictureCase& p : pictures) {
      const bool clock = kind == InputComputerClock || kind == InputPrinterClock;
      if (clock && p.formatID == 0)
        continue;  // clocks give dates and times
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", picture " << p.type);
      TVar* var = variable(id++, kind, p.formatID);
      var->nLineLength = var->Length;
      var->Set_PictureType(p.type);
      if (p.formatID != 0)  // dates and times step by their own units
        var->IncStep.StepKind = p.type == PictureDate ? TIncStep::DateStep : TIncStep::TimeStep;
      // The two pointers are fetched after Set_PictureType, so they belong to the pictures the
      // variable has now. The cast then picks out the money pictures, which carry a symbol and its
      // placement besides the text.
      for (TPicture* picture : {var->InputPicture.get(), var->OutputPicture.get()}) {
        picture->Picture = QString::fromLatin1(p.text);
        if (auto* money = dynamic_cast<TMoneyPicture*>(picture)) {
          money->CurrencySymbol = QStringLiteral("EUR");
          money->Placement = TMoneyPicture::SymbolAfterSpaced;
        }
      }
      // Replaces the text from the table in the output picture alone; the input picture keeps it.
      // With the table's text the printer clock might not keep its picture, as it gives way when
      // the printer does not offer it.
      if (kind == InputPrinterClock)  // one of the printer clock's own formats
        var->OutputPicture->Picture = p.type == PictureDate ? QStringLiteral("JJJ") : QStringLiteral("HH:mm:ss");
      // Fingerprint does not read the currency symbol or its placement, so they are added here for
      // money pictures. For another picture type the cast gives null and the fingerprint stays as
      // it is.
      auto fingerprint = [](TVar& v) {
        std::vector<std::string> texts = Fingerprint(v);
        if (const auto* money = dynamic_cast<const TMoneyPicture*>(v.InputPicture.get()))
          texts.push_back(money->CurrencySymbol.toStdString() + "/" + std::to_string(money->Placement));
        return texts;
      };
      const std::vector<std::string> before = fingerprint(*var);
      TVarDialogXfer xfer;
      var->FillXfer(xfer);
      TVar* after = TVar::ApplyXfer(var, xfer);
      EXPECT_EQ(after, var);
      EXPECT_EQ(fingerprint(*after), before);
    }
  }
}

// The printer clock is offered when the label's printer has a clock, to any variable of a kind
// that may change; a printer clock keeps its own kind on a printer without one.
TEST_F(VarDialog, PrinterClockIsOfferedWhenThePrinterHasOne) {
  struct Case {
    const char* printer;
    int inputType;
    std::vector<int> offered;
    int selected;
  };
  // With no printer named, 3 is missing for the computer clock but stays for the variable that is
  // a printer clock already. The held value shows that a printer with a clock adds nothing to a
  // kind that may not change.
  const Case cases[] = {
      {"Tandrel Thermal 300", InputPrompted, {1, 2, 3, kValueListEntry}, InputPrompted},
      {"Tandrel Thermal 203", InputComputerClock, {1, 2, 3, kValueListEntry}, InputComputerClock},
      {"Tandrel Thermal 203", InputPrinterClock, {1, 2, 3, kValueListEntry}, InputPrinterClock},
      {"", InputComputerClock, {1, 2, kValueListEntry}, InputComputerClock},
      {"", InputPrinterClock, {1, 2, 3, kValueListEntry}, InputPrinterClock},
      {"Tandrel Thermal 300", InputHeldValue, {4}, InputHeldValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.printer << " kind " << c.inputType);
    // A new label for each case, so that the printer bound for one does not carry over to the next
    // and ID 1 can be used again.
    TLabel own;
    // An empty name leaves the supervisor unbound, which the cases count as a printer without a
    // clock.
    if (*c.printer)
      printers.bind(own.GetSupervisor(), QString::fromLatin1(c.printer));
    TVar* var = AddVar(own, 1, c.inputType, "Item");
    TVarDialogXfer xfer;
    var->FillXfer(xfer);
    EXPECT_EQ(entries(xfer.InputTypes), c.offered);
    EXPECT_EQ(xfer.InputTypes.GetSelItemData(), c.selected);
    // The count is 1 when the printer clock is among the expected entries and 0 when it is not,
    // which are the two values the mark may have.
    EXPECT_EQ(xfer.PrinterClockMark, std::count(c.offered.begin(), c.offered.end(), InputPrinterClock));
  }
}

// A printer clock offers the formats of the printer's clock; a picture the printer cannot print
// gives way to the first of them. A computer clock offers the default pictures and keeps its own.
TEST_F(VarDialog, APrinterClockOffersThePrintersFormats) {
  printers.bind(label.GetSupervisor(), QStringLiteral("Tandrel Thermal 300"));
  // The kind also serves as the variable's ID, which keeps the two variables apart in the shared
  // label.
  for (const int kind : {int(InputPrinterClock), int(InputComputerClock)}) {
    SCOPED_TRACE(kind);
    TVar* var = variable(kind, kind, TFormat::kTimeFormat);
    var->Set_PictureType(PictureTime);
    // This picture, with a dot, is not among the printer's three time formats. The printer clock
    // must therefore end with "HH:mm:ss", the first of them, while the computer clock must end
    // with "HH.mm" unchanged.
    var->OutputPicture->Picture = QStringLiteral("HH.mm");
    TVarDialogXfer xfer;
    var->FillXfer(xfer);
    const bool printer = kind == InputPrinterClock;
    if (printer)
      EXPECT_EQ(xfer.OutputPictures.Strings, (std::vector<QString>{"HH:mm:ss", "HH:mm", "hh:mm{AM,PM}"}));
    else
      EXPECT_EQ(std::count(xfer.OutputPictures.Strings.begin(), xfer.OutputPictures.Strings.end(), "hh:mm{AM,PM}"), 0);
    // The returned pointer can be ignored because the kind stays the same and the variable is
    // kept.
    TVar::ApplyXfer(var, xfer);
    EXPECT_EQ(var->OutputPicture->Picture, printer ? "HH:mm:ss" : "HH.mm");
  }
}

// Another kind or format chosen in the dialog offers the pictures a new variable of that kind and
// format takes, and the variable confirmed takes them: a date or a time picture for the date and
// time formats (a clock reading in its own input picture, a printer clock showing the first of its
// printer's formats), a plain one for any other; a value list keeps the values typed.
struct NewPicturesCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  int fromKind;
  int fromFormat;
  int toKind;  // an entry of the input-type list
  int toFormat;
  int pictureType;
  const char* input;   // empty: the picture's own default
  const char* output;  // empty: the picture's own default
};

// The environment comes from VarDialog, which is already a test class. WithParamInterface adds
// nothing but GetParam, which is why TestWithParam, a second test base, is not used.
class KindOrFormatChanged : public VarDialog, public ::testing::WithParamInterface<NewPicturesCase> {};

TEST_P(KindOrFormatChanged, TakesThePicturesOfANewVariable) {
  const NewPicturesCase& c = GetParam();
  printers.bind(label.GetSupervisor(), QStringLiteral("Tandrel Thermal 300"));
  TVar* var = variable(1, c.fromKind, c.fromFormat);
  // A variable that starts with the date format gets an output picture of its own. No case expects
  // that text at the end, so a picture left over from the old kind or format would be noticed.
  if (c.fromFormat == TFormat::kDateFormat) {
    var->Set_PictureType(PictureDate);
    var->OutputPicture->Picture = QStringLiteral("YYYY-MM-DD");
  }
  TVarDialogXfer xfer;
  var->FillXfer(xfer);
  // The selections must succeed before the rest means anything: with the old kind or format still
  // selected, OfferNewPictures would have no change to work on.
  ASSERT_TRUE(xfer.InputTypes.SelectItemData(c.toKind));
  ASSERT_TRUE(xfer.Formats.SelectItemData(c.toFormat));
  // Typed before the new pictures are offered, because the offer must leave these values alone.
  // The value-list case finds them again in both pictures at the end.
  xfer.ListPictureText = QStringLiteral("red,green");
  OfferNewPictures(xfer, &label);
  EXPECT_EQ(xfer.PictureTypes.GetSelItemData(), c.pictureType);
  // Supplies the default texts for the cases that leave input or output empty. A prompted variable
  // turned into a date clock, for example, expects the clock's own input picture but the default
  // output picture of a new date.
  const std::unique_ptr<TPicture> fresh = NewPicture(c.pictureType);
  const QString input = *c.input ? QLatin1String(c.input) : fresh->Picture;
  const QString output = *c.output ? QLatin1String(c.output) : fresh->Picture;
  // A value list takes its values from ListPictureText and not from the picture lists, so their
  // selection is left unchecked for it.
  if (c.pictureType != PictureList) {
    EXPECT_EQ(xfer.InputPictures.GetSelString(), input);
    EXPECT_EQ(xfer.OutputPictures.GetSelString(), output);
  }
  // Going from prompted to a clock changes the class, so the pictures are read from the returned
  // variable and not through var.
  TVar* taken = TVar::ApplyXfer(var, xfer);
  EXPECT_EQ(taken->InputPicture->Type, c.pictureType);
  EXPECT_EQ(taken->OutputPicture->Type, c.pictureType);
  EXPECT_EQ(taken->InputPicture->Picture, c.pictureType == PictureList ? QStringLiteral("red,green") : input);
  EXPECT_EQ(taken->OutputPicture->Picture, c.pictureType == PictureList ? QStringLiteral("red,green") : output);
}

// The last argument turns a case into a readable test name, such as
// Changes/KindOrFormatChanged.TakesThePicturesOfANewVariable/DateClockToTime. That case keeps the
// kind and changes just the format, while the date clock moved to the printer changes just the
// kind.
INSTANTIATE_TEST_SUITE_P(
    Changes, KindOrFormatChanged,
    ::testing::Values(
        NewPicturesCase{"PromptedToADateClock", InputPrompted, 0, InputComputerClock, TFormat::kDateFormat, PictureDate,
                        TClockVar::kDateInput, ""},
        NewPicturesCase{"DateClockToTime", InputComputerClock, TFormat::kDateFormat, InputComputerClock,
                        TFormat::kTimeFormat, PictureTime, TClockVar::kTimeInput, ""},
        NewPicturesCase{"ComputerToPrinterClock", InputComputerClock, TFormat::kDateFormat, InputPrinterClock,
                        TFormat::kDateFormat, PictureDate, TClockVar::kDateInput, "DD.MM.YY"},
        NewPicturesCase{"PromptedDateToAnyFormat", InputPrompted, TFormat::kDateFormat, InputPrompted, 0, PicturePlain,
                        "", ""},
        NewPicturesCase{"PromptedToAValueList", InputPrompted, 0, kValueListEntry, 0, PictureList, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The global list holds 0, 6, 7, 500 and 501. The first three are offered, 501 because the
// variable uses it, and 500 is left out as a custom sequence that is not the variable's own.
TEST_F(VarDialog, FormatListShowsOnlyTheVariablesOwnCustomSequence) {
  TVar* var = variable(1, InputPrompted, 501);
  TVarDialogXfer xfer;
  var->FillXfer(xfer);
  EXPECT_EQ(entries(xfer.Formats), (std::vector<int>{0, 6, 7, 501}));
  EXPECT_EQ(xfer.Formats.GetSelItemData(), 501);
}

TEST_F(VarDialog, ChangesTakenBack) {
  // A case edits the filled record the way a user would and then checks the variable that comes
  // back. The record is filled first, so fields that a case does not touch hold the variable's own
  // settings.
  struct Case {
    const char* what;
    int inputType;
    int formatID;
    std::function<void(TVarDialogXfer&)> change;
    std::function<void(const TVar&)> check;
  };
  // The trigger must be in the label before a record is filled, or the counter case could not
  // select it. The twelve cases number their variables 1 to 12, so ID 50 stays free for it.
  TVar* trigger = variable(50, InputPrompted, 0);
  trigger->LongName = "Batch";
  const std::vector<Case> cases = {
      {"three lines of twenty", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         // Three lines of twenty make 60, and the expected length is 64. The 4 more match two
         // characters for each of the two breaks between the lines.
         x.MultiLineBox = 1;
         x.Width = 20;
         x.LineCount = 3;
       },
       [](const TVar& v) {
         EXPECT_EQ(v.Length, 64);
         EXPECT_EQ(v.nLineLength, 20);
         EXPECT_EQ(v.nLines, 3);
       }},
      {"a multi-line box without lines keeps one", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         // A line count of 0 is taken as 1. One line has no break to add, so the length is exactly
         // the width, 20.
         x.MultiLineBox = 1;
         x.Width = 20;
         x.LineCount = 0;
       },
       [](const TVar& v) { EXPECT_EQ(v.Length, 20); }},
      {"a counter stepping down by three every two labels on another variable's change", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         // The choices are separate fields and not one number, so the old choice is cleared when
         // the new one is set. The trigger is selected by its ID, 50, but the variable keeps its
         // name, "Batch".
         x.CounterNone = 0;
         x.CounterDown = 1;
         x.CounterCount = 2;
         x.CounterStep = 3;
         x.RolloverBox = 1;
         x.VariableChangeBox = 1;
         x.TriggerVariables.SelectItemData(50);
       },
       [](const TVar& v) {
         EXPECT_EQ(v.IncrementType, 2);
         EXPECT_EQ(v.Count, 2);
         EXPECT_EQ(v.IncStep.StepInt, 3);
         EXPECT_TRUE(v.bRollOver);
         EXPECT_TRUE(v.VariableChange);
         EXPECT_EQ(v.SelectedVarName, "Batch");
       }},
      {"a time keeps its rollover off", InputComputerClock, TFormat::kTimeFormat,
       [](TVarDialogXfer& x) {
         // The rollover box is ticked on purpose: for a time step it must have no effect. TimeNone
         // is cleared without setting another choice, which has to end as increment type 3.
         x.RolloverBox = 1;
         x.TimeNone = 0;
         x.HourStep = 2;
         x.TimeCount = 1;
       },
       [](const TVar& v) {
         EXPECT_FALSE(v.bRollOver);
         EXPECT_EQ(v.IncrementType, 3) << "no choice set: offset";
         EXPECT_EQ(v.IncStep.StepKind, TIncStep::TimeStep);
         EXPECT_EQ(v.IncStep.StepHour, 2);
         EXPECT_TRUE(v.SelectedVarName.isEmpty());
       }},
      {"the value-list entry", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         // The value-list entry exists in the dialog's list alone. Taken back, it becomes an
         // ordinary prompted variable whose pictures are lists.
         x.InputTypes.SelectItemData(kValueListEntry);
         x.InputPictureType = PictureList;
         x.ListPictureText = "red,green,blue";
       },
       [](const TVar& v) {
         EXPECT_EQ(v.InputType, InputPrompted);
         // The text checks what it prints against the output picture: both hold the list.
         for (const TPicture* picture : {v.InputPicture.get(), v.OutputPicture.get()}) {
           EXPECT_EQ(picture->Type, PictureList);
           EXPECT_EQ(picture->Picture, "red,green,blue");
         }
       }},
      {"a money picture with its symbol after the amount", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         x.PictureTypes.SelectItemData(PictureMoney);
         std::strcpy(x.CurrencySymbol, "EUR");
         x.CurrencyPositions.Selection = 3;
       },
       [](const TVar& v) {
         const auto* money = dynamic_cast<const TMoneyPicture*>(v.OutputPicture.get());
         ASSERT_NE(money, nullptr);
         EXPECT_EQ(money->CurrencySymbol, "EUR");
         EXPECT_EQ(money->Placement, 3);
       }},
      {"asked every five labels", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         // The two other choices are cleared so that exactly one is set. The 5 labels between
         // prompts then become the variable's lifetime.
         x.FixedValueChoice = 0;
         x.AskOnceChoice = 0;
         x.AskEveryNChoice = 1;
         x.LabelsBetweenPrompts = 5;
       },
       [](const TVar& v) {
         EXPECT_EQ(v.GetProperty("PromptType"), "1");
         EXPECT_EQ(v.Lifetime, 5);
       }},
      {"asked for every quantity", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         // Asking for every quantity has no number of labels, so the lifetime comes back as -1 and
         // BasedOnQuantity carries the choice.
         x.FixedValueChoice = 0;
         x.AskOnceChoice = 0;
         x.AskPerQuantityChoice = 1;
       },
       [](const TVar& v) {
         EXPECT_TRUE(v.BasedOnQuantity);
         EXPECT_EQ(v.Lifetime, -1);
       }},
      {"a dynamic value without a default stays a default", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         x.FixedValueChoice = 0;
         x.AskOnceChoice = 1;
         x.DynamicValueBox = 1;
       },
       [](const TVar& v) { EXPECT_EQ(v.Get_DefType(), 1); }},
      {"a fixed value", InputPrompted, 0,
       [](TVarDialogXfer& x) {
         // The fixed text goes to the default value. The current value must stay empty, which
         // tells this case apart from a value typed for a held variable or a clock.
         x.FixedValueChoice = 1;
         x.DefaultValue = "ACME";
       },
       [](const TVar& v) {
         EXPECT_EQ(v.Get_DefType(), TPromptVar::kFixedDefault);
         EXPECT_EQ(v.GetProperty("DefValue"), "ACME");
         EXPECT_TRUE(v.CurrentValue.IsEmpty());
       }},
      {"the value typed for a held value", InputHeldValue, 0,
       [](TVarDialogXfer& x) { x.ValueText = "ACME<HT>1"; },
       [](const TVar& v) { EXPECT_EQ(v.CurrentValue.GetNarrow(), "ACME\t1"); }},
      {"the value typed for a clock", InputComputerClock, TFormat::kDateFormat,
       [](TVarDialogXfer& x) { x.ValueText = "2026-12-13"; },
       [](const TVar& v) { EXPECT_EQ(v.CurrentValue.GetNarrow(), "2026-12-13"); }},
  };
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVar* var = variable(id++, c.inputType, c.formatID);
    TVarDialogXfer xfer;
    var->FillXfer(xfer);
    c.change(xfer);
    // The check receives what ApplyXfer returns, so a case stays correct if its change makes the
    // variable another object.
    c.check(*TVar::ApplyXfer(var, xfer));
  }
}

// The opposite direction of the held-value case above: a tab in the value is shown as the typed
// text <HT>, and that text is turned back into a tab when the record is taken back.
TEST_F(VarDialog, HeldValueShowsItsValueForEditing) {
  TVar* var = variable(1, InputHeldValue, 0);
  var->CurrentValue = TVoraContents(QByteArray("A\tB"));
  TVarDialogXfer xfer;
  var->FillXfer(xfer);
  EXPECT_EQ(xfer.ValueText.GetNarrow(), "A<HT>B");
  EXPECT_EQ(xfer.HeldValueMark, 1);
}

// Choosing a kind of another class replaces the variable in its label and moves every link over.
TEST_F(VarDialog, KindOfAnotherClassReplacesTheVariable) {
  struct Case {
    int from;
    int to;
    bool prompted;
    bool clock;
  };
  const std::vector<Case> cases = {
      {InputNotSet, InputPrompted, true, false},
      {InputPrompted, InputComputerClock, false, true},
      {InputComputerClock, kValueListEntry, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    TLabel own;
    // The variable to be replaced stands between two others, so a replacement added at the end of
    // the list instead of in its place would be found at the wrong index.
    TVar* before = AddVar(own, 1, InputPrompted, "First");
    TVar* var = AddVar(own, 2, c.from, "Moved");
    TVar* after = AddVar(own, 3, InputFunctionOutput, "Last");
    // One object shows the variable and another carries it as its second variable. The function
    // reads it and computes "Last", so links of these three sorts have to move to the replacement.
    TObject* shows = AddObject(own, var);
    TObject* carries = AddObject(own, before);
    carries->SetSecondVariable(var);
    TOperator* op = AddFunction(own, OperatorConcatenate, {before, var}, {after});
    TVarDialogXfer xfer;
    var->FillXfer(xfer);
    ASSERT_TRUE(xfer.InputTypes.SelectItemData(c.to));
    // The prompt is typed in each case, but a clock has none: after a change to the computer clock
    // Get_Prompt must answer an empty text.
    std::strcpy(xfer.PromptText, "How many?");
    TVar* replaced = TVar::ApplyXfer(var, xfer);
    EXPECT_EQ(dynamic_cast<TPromptVar*>(replaced) != nullptr, c.prompted);
    EXPECT_EQ(dynamic_cast<TClockVar*>(replaced) != nullptr, c.clock);
    EXPECT_EQ(replaced->LongName, "Moved");
    EXPECT_EQ(replaced->ID, 2);
    EXPECT_EQ(replaced->InputType, c.to == kValueListEntry ? InputPrompted : c.to);
    EXPECT_EQ(replaced->Get_Prompt(), c.prompted ? "How many?" : "");
    const TVars& vars = own.GetVariables();
    ASSERT_EQ(vars.GetItemsInContainer(), 3);
    EXPECT_EQ(vars[1], replaced) << "in its place in the list";
    EXPECT_EQ(shows->GetVariable(), replaced);
    EXPECT_EQ(carries->GetSecondVariable(), replaced);
    // One and not two, because an object that carries the variable as its second one does not
    // count as a use.
    EXPECT_EQ(replaced->UseCount, 1);
    // The link between function and variable is held at both ends. The function must list the
    // replacement at the old position, and the replacement must list the function among its
    // dependants.
    EXPECT_EQ(op->InputVars[1], replaced);
    EXPECT_TRUE(replaced->DependantOperators.Contains(op));
    EXPECT_TRUE(after->DependsOn(*replaced));
  }
}

TEST_F(VarDialog, PropertyTexts) {
  TVar* var = variable(7, InputPrompted, TFormat::kDateFormat);
  // The cast needs the variable to be a TPromptVar, which is the class that goes with the prompted
  // kind. The prompt and the required flag are fields of that class.
  auto* prompted = static_cast<TPromptVar*>(var);
  var->LongName = "Best before";
  var->bVarQuantity = true;
  var->PadCharacter = '*';
  var->Set_PictureType(PictureDate);
  var->InputPicture->Picture = "DD.MM.YYYY";
  prompted->Prompt = "Date?";
  prompted->bValueRequired = false;
  // The last entry asks for a name that is not a property and must get an empty text, not an
  // error.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Name", "Best before"}, {"ID", "7"},        {"InputType", "1"},   {"VarQuantity", "TRUE"},
      {"FormatID", "6"},       {"PadChar", "*"},   {"PictureType", "1"}, {"InputPicture", "DD.MM.YYYY"},
      {"Prompt", "Date?"},     {"IsRequired", "FALSE"}, {"DefType", "0"}, {"LineCount", "1"},
      {"Colour", ""},
  };
  for (const auto& [name, text] : expected)
    EXPECT_EQ(var->GetProperty(name), text) << name;
  // Names compare without regard to case, as the program's names do.
  EXPECT_EQ(var->GetProperty("name"), "Best before");
  EXPECT_EQ(var->GetProperty("PADCHAR"), "*");
  EXPECT_EQ(var->GetProperty("prompt"), "Date?");
  EXPECT_EQ(var->GetProperty("isrequired"), "FALSE");
  // While a variable is overloaded its real kind waits in SavedInputType, and that is what the
  // property has to give.
  var->InputType = InputOverloaded;
  var->SavedInputType = InputPrompted;
  EXPECT_EQ(var->GetProperty("InputType"), "1") << "an overloaded variable answers its real kind";
}

TEST_F(VarDialog, GeneratedValueIsTheDefaultOrASampleOfTheVariablesSize) {
  TVar* var = variable(1, InputPrompted, 0);
  var->DefaultValue = "ACME";
  TVoraContents out;
  var->GetGeneratedValue(out, false);
  EXPECT_EQ(out.GetNarrow(), "ACME");
  // Without a default the variable makes up a sample, which the rest of the test measures.
  var->DefaultValue = TVoraContents();
  struct Case {
    bool multiLine;
    int lines;
    int width;
  };
  for (const Case& c : {Case{false, 1, 7}, Case{true, 3, 5}}) {
    var->bMultiLine = c.multiLine;
    var->nLines = c.lines;
    var->nLineLength = c.width;
    // For several lines the length is set to 99 on purpose. The sample must still have 3 rows of 5
    // characters, which shows that line count and line length decide its size.
    var->Length = c.multiLine ? 99 : c.width;
    for (bool noSample : {false, true}) {
      var->GetGeneratedValue(out, noSample);
      // The split is at the line feed, so a carriage return may be left at the end of a row.
      // trimmed() removes such white space before the width is compared.
      const QList<QByteArray> rows = out.GetNarrow().split('\n');
      ASSERT_EQ(rows.size(), c.lines) << out.GetNarrow().constData();
      for (const QByteArray& row : rows)
        EXPECT_EQ(row.trimmed().size(), c.width) << row.constData();
    }
  }
}

TEST_F(VarDialog, DetailTextOfAPlainVariable) {
  TVar* var = variable(3, InputNotSet, 0);
  var->LongName = "Lot";
  var->CurrentValue = "A1";
  var->Length = 8;
  const QByteArray lines =
      "VarCurrentValue=A1\r\nVarDefValue=\r\nVarID=3\r\nVarName=Lot\r\nVarPrefix=\r\nVarSuffix=\r\nVarLength=8\r\n";
  // The expected text has 93 characters, so the buffer has 94 with the terminating zero. It is
  // filled with 'x' to show whether a refused call wrote into it.
  std::vector<char> buffer(static_cast<size_t>(lines.size()) + 1, 'x');
  // With room for 93 characters the zero does not fit. The call answers the length of the text,
  // without the zero, and leaves the buffer as it was; with 94 it writes the text and answers 0.
  EXPECT_EQ(var->PrepareParams(buffer.data(), static_cast<int>(buffer.size()) - 1, false), lines.size())
      << "no room for the terminating zero";
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(var->PrepareParams(buffer.data(), static_cast<int>(buffer.size()), false), 0);
  EXPECT_EQ(QByteArray(buffer.data()), lines);
  var->HasMaxValue = true;
  var->MaxValue = "Z9";
  // With true as the last argument the text is added behind what the buffer already holds. The
  // maximum value has its line here but not above, because it appears once HasMaxValue is set.
  char longer[256] = "FuncName=F\r\n";
  EXPECT_EQ(var->PrepareParams(longer, sizeof longer, true), 0);
  EXPECT_EQ(QByteArray(longer), "FuncName=F\r\n" + lines + "VarMaxValue=Z9\r\n");
}

// A prompted variable writes the same lines as a plain one and adds its prompt behind them. The
// length of 10 is what the variable has when it comes from AddVar.
TEST_F(VarDialog, DetailTextOfAPromptedVariableEndsWithItsPrompt) {
  auto* var = static_cast<TPromptVar*>(variable(4, InputPrompted, 0));
  var->Prompt = "Lot?";
  char buffer[512] = {};
  EXPECT_EQ(var->PrepareParams(buffer, sizeof buffer, false), 0);
  EXPECT_TRUE(QByteArray(buffer).endsWith("VarLength=10\r\nVarPrompt=Lot?\r\n"));
}

}  // namespace
