// The definitions of functions sent to a printer that computes them itself: the exact command
// texts, the export definition's permission, and the definitions that cannot be sent.
#include "FunctionTestLabel.h"

#include "core/TDeskTop.h"
#include "functions/TAlgoOperator.h"
#include "functions/TConcOperator.h"
#include "functions/TDateAddOperator.h"
#include "functions/TEuroOperator.h"
#include "functions/TLinFuncOperator.h"
#include "functions/TSubsetOperator.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The expected definitions below begin with these two ESC bytes, so their literals start at the
// number sign.
const QByteArray kEscapes(2, '\x1b');

// The constructor points the global DeskTop at a temporary system folder. The destructor body
// restores the saved path before the members are destroyed, so DeskTop no longer names the folder
// when QTemporaryDir deletes it.
class FunctionExport : public FunctionTestLabel {
protected:
  // A system folder whose Export.def lets the printer compute every function for export type 0.
  FunctionExport() : savedFolder(DeskTop.sSystemDir) {
    QFile file(folder.filePath("Export.def"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Export0]\r\nLimitation=None\r\n");
    // Closing writes out what QFile still buffers, so Export.def is complete before a function is
    // asked about it.
    file.close();
    DeskTop.sSystemDir = folder.path();
  }
  ~FunctionExport() override {
    DeskTop.sSystemDir = savedFolder;
    // Tests set these flags and leave them set. DeskTop outlives the fixture, so without the reset
    // the next test would get another form of the command.
    DeskTop.bExportingToTerminal = 0;
    DeskTop.bExportingToPocket = 0;
  }
  // A variable with the ID.
  TVar* withID(TVar* var, int id) {
    // The expected texts spell out the IDs as digits, so the tests fix them instead of relying on
    // those the label hands out.
    var->ID = id;
    return var;
  }
  static QByteArray definition(TOperator& op) {
    TVoraContents out;
    op.GetVCForExport(out);
    return out.GetNarrow();
  }

  QTemporaryDir folder;
  QString savedFolder;
};

TEST_F(FunctionExport, SubsetDefinitionCountsItsCharacters) {
  auto* op = link(new TSubsetOperator(&label, 1, label.GetVariables(), false), {withID(addValue("In", "x"), 4)},
                  {withID(addOutput("Out"), 7)});
  op->Level = 2;
  op->Offset = 3;
  op->Length = 5;
  // The three digits after the number sign count what follows them, here 25 characters. Of these,
  // 002 is the level, 007 the output's ID, 003 the offset, 005 the length and 004 the input's ID.
  EXPECT_EQ(definition(*op), kEscapes + "#025996002NSBO007OF003005I004");
  EXPECT_TRUE(op->CanBeExported(0));
  EXPECT_FALSE(op->CanBeExported(1)) << "Export.def has no entry for export type 1";
  op->Delimited = true;
  op->FieldNumber = 2;
  // With a delimiter, the field number 002 replaces offset and length, so the count drops by one
  // to 24.
  EXPECT_EQ(definition(*op), kEscapes + "#024996002NSBO007OV\",002I004");
  DeskTop.bExportingToTerminal = 1;
  // The short form holds just the output's ID: three characters, 007.
  EXPECT_EQ(definition(*op), kEscapes + "#003007") << "the short form";
}

TEST_F(FunctionExport, ConcatenateListsItsInputs) {
  auto* op = link(new TConcOperator(&label, 1, label.GetVariables(), false), {}, {withID(addOutput("Out"), 9)});
  // The inputs go in through AppendVar instead of link, and their order here is the order of the
  // IDs in the command.
  for (int id : {4, 5, 6})
    op->AppendVar(withID(addValue("In", "v"), id));
  op->Level = 1;
  op->Separator = "-";
  EXPECT_EQ(definition(*op), kEscapes + "#028996001CONO009OS-S004,005,006");
  DeskTop.bExportingToTerminal = 1;
  EXPECT_EQ(definition(*op), kEscapes + "#028996001CONO009OS-S004,005,006") << "the terminal gets the full form";
  // The terminal flag is still set; adding the pocket flag is what switches this function to its
  // short form, unlike the subset, which shortens for the terminal alone.
  DeskTop.bExportingToPocket = 1;
  EXPECT_EQ(definition(*op), kEscapes + "#003009");
}

TEST_F(FunctionExport, LinearAndDateDefinitions) {
  TVar* x = withID(addValue("X", "1"), 3);
  auto* linear = link(new TLinFuncOperator(&label, 1, label.GetVariables(), false), {x}, {withID(addOutput("Y"), 8)});
  linear->InVar.Var = x;
  linear->Level = 1;
  linear->AConst = "2.5";
  linear->BConst = "1";
  EXPECT_EQ(definition(*linear), kEscapes + "#028996001LFNO008O0I0003MF2.5AF1");
  TVar* date = withID(addValue("Date", "01.01.2024"), 5);
  date->InputPicture->Picture = QStringLiteral("DD.MM.YY");
  TVar* days = withID(addValue("Days", "2"), 6);
  auto* dates = link(new TDateAddOperator(&label, 2, label.GetVariables(), false), {date, days},
                     {withID(addOutput("Due"), 10)});
  dates->InVar.Var = date;
  dates->Level = 2;
  // The days come from a variable, so the command names its ID as D006, while the constant month
  // is written by value as MF1 and the unset year as YF0.
  dates->Days = {0, true, {days, {}}};
  dates->Months.Constant = 1;
  EXPECT_EQ(definition(*dates), kEscapes + "#037996002DADO010OI005D006MF1YF0PDD.MM.YY");
  EXPECT_TRUE(dates->CanBeExported(0));
  date->InputType = InputPrinterClock;
  EXPECT_FALSE(dates->CanBeExported(0)) << "a date from the printer's clock";
}

TEST_F(FunctionExport, CurrencyDefinitionForOneTarget) {
  EuroCurrencies = {TEuroCurrency{"EUR", "E", 1.0}, TEuroCurrency{"DEM", "DM", 2.0}};
  TVar* amount = withID(addValue("Amount", "1"), 8);
  TVar* out = withID(addOutput("DM"), 9);
  auto* op = link(new TEuroOperator(&label, 1), {amount}, {out});
  op->Level = 1;
  op->InCurrency = "EUR";
  TEuroVar target;
  target.CurrencyName = "DEM";
  target.Var = out;
  op->Targets.push_back(target);
  EXPECT_EQ(definition(*op), kEscapes + "#018996001CURO009OI008");
  TVoraContents advanced;
  op->AdvancedGetVCForExport(out, advanced);
  // The advanced form appends 16 characters to the plain definition, so the count rises from 18 to
  // 34.
  EXPECT_EQ(advanced.GetNarrow(), kEscapes + "#034996001CURO009OI008 EUR0.012.000PPM");
  // EuroCurrencies is shared by the whole program, so the table is emptied for the tests that
  // follow.
  EuroCurrencies.clear();
}

TEST_F(FunctionExport, CheckDigitWritesNoDefinition) {
  TAlgoOperator op(&label, 1, label.GetVariables(), true);
  // Starting with a text shows that the call leaves the contents alone instead of clearing them.
  TVoraContents out("untouched");
  op.GetVCForExport(out);
  EXPECT_EQ(out.GetNarrow(), "untouched");
  EXPECT_TRUE(op.CanBeExported(0));
}

// A field that cannot hold its number, or label data holding the printer's command character,
// would corrupt the printer's command: such a function is not exported.
TEST_F(FunctionExport, DefinitionsThatDoNotFitAreNotExported) {
  auto* subset = link(new TSubsetOperator(&label, 1, label.GetVariables(), false), {withID(addValue("In", "x"), 4)},
                      {withID(addOutput("Out"), 1000)});
  // IDs are written with three digits, so the output's 1000 has no room.
  EXPECT_FALSE(subset->CanBeExported(0));
  TVar* x = withID(addValue("X", "1"), 3);
  auto* linear = link(new TLinFuncOperator(&label, 2, label.GetVariables(), false), {x}, {withID(addOutput("Y"), 8)});
  linear->InVar.Var = x;
  linear->AConst = "1";
  // This setting passes, so the refusals that follow come from the changed AConst alone.
  EXPECT_TRUE(linear->CanBeExported(0));
  linear->AConst = "1\x1b";
  EXPECT_FALSE(linear->CanBeExported(0));
  // The count has three digits and ends at 999, which the constant alone exceeds.
  linear->AConst = QByteArray(1000, '9');
  EXPECT_FALSE(linear->CanBeExported(0)) << "longer than the length field counts";
  auto* conc = link(new TConcOperator(&label, 3, label.GetVariables(), false), {}, {withID(addOutput("C"), 20)});
  conc->AppendVar(x);
  EXPECT_TRUE(conc->CanBeExported(0));
  conc->Separator = "#1B";
  EXPECT_FALSE(conc->CanBeExported(0)) << "an ESC written in the stored form";
}

}  // namespace
