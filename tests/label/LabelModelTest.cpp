// A new label or stock: its first values, the label defaults of VORA.INI, the default printer, and
// turning a label into an empty stock.
#include "database/TVoraDatabase.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "platform/AutoVariant.h"
#include "platform/Folders.h"
#include "platform/TDocument.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// VORA.INI in the Windows folder, removed again after the test.
class LabelDefaults : public ::testing::Test {
protected:
  // Runs after a failed test too, so no section is left over for the test of the built-in
  // defaults, which needs the file to be absent.
  void TearDown() override { QFile::remove(path()); }
  static QString path() { return Folders::windowsFolder() + QStringLiteral("/VORA.INI"); }
  // Must be called before the label is made, because the constructor reads the section. The file
  // closes when this function returns, so its content is written out by then. A failed ASSERT
  // leaves only this helper, not the calling test.
  static void write(const QByteArray& section) {
    QDir().mkpath(Folders::windowsFolder());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[LABEL DEFAULTS]\r\n" + section);
  }
};

TEST_F(LabelDefaults, NewLabelStartsEmptyWithTheBuiltInDefaults) {
  TLabel label;
  const TLabelSettings& s = label.GetSettings();
  EXPECT_EQ(s.LabelSizeX, 10000);
  EXPECT_EQ(s.LabelSizeY, 6000);
  EXPECT_EQ(s.LabelOffsetX, 0);
  EXPECT_EQ(s.GapY, 0);
  EXPECT_EQ(s.WebX, 1);
  EXPECT_EQ(s.WebY, 1);
  EXPECT_EQ(s.OwnerLabel, &label);
  // A counter for numbering new objects, not the length of the list: it starts at 1 while the list
  // is still empty.
  EXPECT_EQ(label.GetObjectCount(), 1);
  EXPECT_EQ(label.GetVersion(), 29);
  EXPECT_EQ(label.GetOrientation(), 0);
  EXPECT_TRUE(label.IsNewLabel());
  EXPECT_FALSE(label.IsStock());
  EXPECT_FALSE(label.CanUndo());
  EXPECT_FALSE(label.CanRedo());
  EXPECT_FALSE(label.Undo());
  EXPECT_FALSE(label.Redo());
  EXPECT_TRUE(label.GetObjects().empty());
  EXPECT_TRUE(label.IsScreenTransformCurrent());
  EXPECT_EQ(label.GetPrintType(), 0);
  EXPECT_EQ(label.GetCurrentPrintType(), 0);
  EXPECT_EQ(label.GetPrintMode(), 0);
  EXPECT_EQ(label.GetStoreVariant(), -1);
  EXPECT_EQ(label.GetCurrentStoreVariant(), -1);
  EXPECT_EQ(label.GetDocument(), nullptr);
  // No printer is installed: the label is made all the same, without a bound printer.
  EXPECT_EQ(label.GetPrinter().GetSetup().GetDevMode(), nullptr);
}

TEST_F(LabelDefaults, ValuesOfTheSectionAreTaken) {
  write("Width=8000\r\nHeight=4500 mm\r\nX Offset=120\r\nY Offset=-30\r\nX Gap=200\r\nY Gap=300\r\nX Web=2\r\nY Web=4\r\n");
  TLabel label;
  const TLabelSettings& s = label.GetSettings();
  EXPECT_EQ(s.LabelSizeX, 8000);
  EXPECT_EQ(s.LabelSizeY, 4500);  // leading digits, as atol reads them
  EXPECT_EQ(s.LabelOffsetX, 120);
  EXPECT_EQ(s.LabelOffsetY, -30);  // taken as it is
  EXPECT_EQ(s.GapX, 200);
  EXPECT_EQ(s.GapY, 300);
  EXPECT_EQ(s.WebX, 2);
  EXPECT_EQ(s.WebY, 4);
}

TEST_F(LabelDefaults, ZeroOrNoNumberGivesTheDefaultSize) {
  write("Width=0\r\nHeight=tall\r\nY Web=3\r\n");
  TLabel label;
  // "tall" has no leading digits and reads as 0, so it takes the same way to the default as the
  // written 0 of the width.
  EXPECT_EQ(label.GetSettings().LabelSizeX, 10000);
  EXPECT_EQ(label.GetSettings().LabelSizeY, 6000);
  EXPECT_EQ(label.GetSettings().WebX, 1);  // missing
  EXPECT_EQ(label.GetSettings().WebY, 3);
}

// The first label is gone before the second is made, so the values can only have come through the
// saved section.
TEST_F(LabelDefaults, SavedDefaultsAreThoseOfTheNextLabel) {
  {
    TLabel label;
    TLabelSettings& s = label.GetSettings();
    s.LabelSizeX = 5000, s.LabelSizeY = 2500, s.LabelOffsetX = 10, s.LabelOffsetY = 20, s.GapX = 30, s.GapY = 40;
    s.WebX = 2, s.WebY = 6;
    label.SaveDefaults();
  }
  TLabel next;
  const TLabelSettings& s = next.GetSettings();
  EXPECT_EQ(s.LabelSizeX, 5000);
  EXPECT_EQ(s.LabelSizeY, 2500);
  EXPECT_EQ(s.LabelOffsetY, 20);
  EXPECT_EQ(s.GapY, 40);
  EXPECT_EQ(s.WebX, 2);
  EXPECT_EQ(s.WebY, 6);
}

TEST(LabelModel, NewLabelIsOnTheDefaultPrinter) {
  // Set up before the label, which binds itself to the default printer while it is being
  // constructed.
  LabelPrinter printer;
  TLabel label;
  EXPECT_EQ(label.GetPrinter().GetSetup().GetDeviceName(), QStringLiteral("Tandrel Thermal 203"));
  ASSERT_NE(label.GetPrinter().GetSetup().GetDevMode(), nullptr);
  EXPECT_EQ(label.GetPrinter().GetError(), 0);
}

TEST(LabelModel, UnknownPrinterIsRefusedWithItsMessage) {
  TVoraPrinter printer;
  try {
    printer.SetVoraPrinter(QStringLiteral("No such printer"));
    FAIL() << "an unknown printer was selected";
  } catch (const TXOwl& refusal) {
    EXPECT_EQ(refusal.Code(), TVoraPrinter::kUnknownPrinter);
  }
  // The refused selection must leave nothing behind: the printer still has no DEVMODE of its own.
  EXPECT_FALSE(printer.GetLocalDevMode().has_value());
}

TEST(LabelModel, NewStockFitsAsManyLabelsAsThePageHolds) {
  LabelPrinter printer;
  TLabel stock(true);
  EXPECT_TRUE(stock.IsStock());
  EXPECT_EQ(stock.GetOrientation(), 1);  // the printer object had no DEVMODE yet
  // A stock starts with -1 in both directions, where a plain label has 1; -1 leaves the number to
  // what fits on the page.
  EXPECT_EQ(stock.GetSettings().WebX, -1);
  EXPECT_EQ(stock.GetSettings().WebY, -1);
}

TEST(LabelModel, SetStockEmptiesTheListsAndKeepsTheProgramsFormats) {
  TLabel label;
  auto* var = new TVar(&label, 1);
  label.GetVariables().Add(var);
  label.GetOperators().Add(new TOperator(&label, 1));
  label.GetDatabases().push_back(std::make_unique<TVoraDatabase>(&label));
  auto* object = new TObject(&label, label.IncObjectCount());
  // The link gives the variable a user, so SetStock() has to clear objects and variables that
  // refer to each other.
  object->LinkVariable(var);
  object->SelState = TObject::Selected;
  label.AttachObject(object);
  // Differs from the default width of 10000, so the check at the end can tell a kept setting from
  // one that was reset.
  label.GetSettings().LabelSizeX = 4321;
  // The formats are shared by the whole program, so their number is compared with the one before
  // the call and not with a fixed value.
  const size_t formats = GlobFormats.size();
  label.SetStock();
  EXPECT_TRUE(label.IsStock());
  EXPECT_TRUE(label.GetObjects().empty());
  EXPECT_TRUE(label.GetSelectedObjects().empty());
  EXPECT_TRUE(label.GetZOrder().empty());
  EXPECT_EQ(label.GetVariables().GetItemsInContainer(), 0);
  EXPECT_TRUE(label.GetOperators().IsEmpty());
  EXPECT_TRUE(label.GetDatabases().empty());
  EXPECT_EQ(GlobFormats.size(), formats);
  EXPECT_EQ(label.GetSettings().LabelSizeX, 4321);
}

TEST(LabelModel, PathAndChangedMarkAreThoseOfItsDocument) {
  TLabel label;
  label.SetDirty();  // nothing to mark yet
  EXPECT_FALSE(label.IsDirty());
  EXPECT_TRUE(label.GetDocPath().isEmpty());

  TDocument document(QStringLiteral("/labels/shelf.lbl"));
  label.SetDocument(&document);
  EXPECT_EQ(label.GetDocPath(), QStringLiteral("/labels/shelf.lbl"));
  label.SetDirty();
  EXPECT_TRUE(document.IsDirty());
  // The label keeps no copy of the path: after the document is renamed, it answers with the new
  // one without being told.
  document.SetDocPath(QStringLiteral("/labels/renamed.lbl"));
  EXPECT_EQ(label.GetDocPath(), QStringLiteral("/labels/renamed.lbl"));
  label.SetDirty(false);
  EXPECT_FALSE(document.IsDirty());
}

TEST(LabelModel, PrintTypeTakesOnlyNormalOrStoreAndSetsTheCurrentOne) {
  TLabel label;
  label.SetPrintType(1);
  EXPECT_EQ(label.GetPrintType(), 1);
  EXPECT_EQ(label.GetCurrentPrintType(), 1);
  // Neither 2 nor -1 is a print type. Both calls are ignored without an error, and the 1 set
  // before stays in both values.
  label.SetPrintType(2);
  label.SetPrintType(-1);
  EXPECT_EQ(label.GetPrintType(), 1);
  EXPECT_EQ(label.GetCurrentPrintType(), 1);

  // The run's variant reads as the chosen one until it has its own.
  label.SetStoreVariant(3);
  EXPECT_EQ(label.GetCurrentStoreVariant(), 3);
  // Variant 0 is a real choice, and only -1 means that the run has none yet. A fallback that
  // tested for zero would wrongly give 3 here.
  label.SetCurrentStoreVariant(0);
  EXPECT_EQ(label.GetCurrentStoreVariant(), 0);
}

TEST(LabelModel, EveryAutomationRequestGetsANewObject) {
  TLabel label;
  const AutoObjectPtr first = label.GetUnknown();
  ASSERT_NE(first, nullptr);
  // The first object is still held at this point, so a different pointer means a second object and
  // not a reused address.
  EXPECT_NE(label.GetUnknown(), first);
}

}  // namespace
