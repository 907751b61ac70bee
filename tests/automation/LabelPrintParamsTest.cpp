// The print parameters a client reads and sets through ILabel, on a virtual label printer whose
// driver describes a speed list, a fifth darkness, colours and nine export variants, and on an
// office printer, which has none of them.
#include "core/ResourceModule.h"
#include "printer/InstalledPrinters.h"
#include "support/AutomationCalls.h"
#include "support/LabelPrinter.h"
#include "support/NamedPrinters.h"
#include "support/ObjectFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace automationcalls;

// Drives the print-parameter members of a label's automation object and compares each answer with
// what a driver profile describes. The profile map built here goes into a LabelPrinter, and SetUp
// selects that printer for the label before it takes the automation object the tests call. A
// second printer source supplies a printer without such a profile. Answers are mostly compared as
// text, and the queries the virtual printer logs show whether a call reached the driver at all.
QMap<QString, QString> DescribedDriver() {
  QMap<QString, QString> profile = {
      {QStringLiteral("Parameters/Param8"), QStringLiteral("309|1|4|4|ips|2|2 ips|4|4 ips|6|6 ips")},
      {QStringLiteral("Parameters/Param9"), QStringLiteral("383|1|7|4||5|light|7|dark")},
      {QStringLiteral("Colors/Front"), QStringLiteral("255 65280")},
      {QStringLiteral("Colors/Back"), QStringLiteral("16711680")},
  };
  // Nine entries go in, one more than the eight the download-location test expects back, so that
  // test really meets the upper bound.
  for (int i = 1; i <= 9; ++i)
    profile.insert(QStringLiteral("Export/Variant%1").arg(i), QStringLiteral("Slot%1|1").arg(i));
  return profile;
}

class LabelPrintParams : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    // Clearing comes before both printers are set up; done later, it would also drop the source
    // added for the office printer.
    Spooler::clearSources();
    printer = std::make_unique<LabelPrinter>(DescribedDriver());
    Spooler::addSource(std::make_shared<NamedPrinters>(QStringList{QStringLiteral("Office Laser")}));
    label.GetPrinter().GetDefaultPrinter();
    // A fatal failure here keeps the test body from running, so no test calls through a null
    // automation object. TearDown still runs and copes with the null pointer.
    ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
    automation = label.GetUnknown();
  }
  void TearDown() override {
    // The automation object goes before the printer and both before the base's tear-down, the
    // reverse of the order in SetUp.
    automation.reset();
    printer.reset();
    ObjectFixture::TearDown();
  }

  // The answer is flattened to text, so a numeric answer is compared as its digits. The arguments
  // are a copy, which leaves a case table's own arguments intact.
  QString call(const char* member, AutoArgs args) { return Call(automation, member, std::move(args)).ToString(); }
  QStringList parameterQueries() const {
    const QString output = LabelPrinterOutput();
    // Nothing here clears the log, so the list covers earlier calls too. To show that a call asked
    // nothing, compare the size before and after it.
    return EscapeLogLines(output).filter(QRegularExpression(QStringLiteral("^6127 parameter")));
  }
  static QString notAvailable() { return QStringLiteral("\"%1\"").arg(ResourceText(7891)); }

  std::unique_ptr<LabelPrinter> printer;
  AutoObjectPtr automation;
};

TEST_F(LabelPrintParams, ReadTheDriversListsValuesAndUnit) {
  struct Case {
    const char* member;
    AutoArgs args;
    const char* answer;
  };
  // For Param8 the lists hold 2, 4 and 6 with their texts, and the current value is 4. The last
  // argument of GetPrintParamList picks the form: 0 gives values, 1 texts, 2 each value followed
  // by its quoted text. Names are matched in any letter case, and the two front colours give the
  // count 2.
  const Case cases[] = {
      {"GetPrinterSpeedList", {Text("")}, R"("2 ips","4 ips","6 ips")"},
      {"GetPrinterSpeedListValues", {Text("Tandrel Thermal 203")}, "2,4,6"},
      {"GetPrintParamList", {Text(""), Text("printSpeed"), Long(2)}, R"(2,"2 ips",4,"4 ips",6,"6 ips")"},
      {"GetPrinterSpeedUnit", {Text("")}, "ips"},
      {"GetPrintParam", {Text("printspeed")}, "4"},
      {"GetPrintParamEx", {Text(""), Text("PRINTDARKNESS5")}, "7"},
      {"GetPrintParamList", {Text(""), Text("PRINTDARKNESS5"), Long(1)}, "light,dark"},
      {"GetPrintParam", {Text("NUMBER_OF_FRONT_PAGE_COLORS")}, "2"},
      {"GetPrintParamEx", {Text(""), Text("number_of_back_page_colors")}, "1"},
      {"GetPrintParamList", {Text(""), Text("FRONT_PAGE_COLOR_LIST"), Long(0)}, "255,65280"},
      {"GetPrintParamList", {Text(""), Text("BACK_PAGE_COLOR_LIST"), Long(0)}, "16711680"},
  };
  // The failure message reads args[0], so a row added to the table needs at least one argument.
  for (const Case& c : cases)
    EXPECT_EQ(call(c.member, c.args).toStdString(), c.answer) << c.member << " " << c.args[0].ToString().toStdString();
  // The shipped profile has no darkness: its lists are the not-available text.
  EXPECT_EQ(call("GetPrinterDarknessList", {Text("")}), notAvailable());
  EXPECT_EQ(call("GetPrinterDarknessListValues", {Text("")}), notAvailable());
  // The fifth darkness is parameter 383.
  EXPECT_FALSE(parameterQueries().filter(QStringLiteral("6127 parameter 383,")).isEmpty());
  // Placed after all the calls, so it covers the two darkness lists as well: none of them led to a
  // query for 374. The comma in the filter keeps a longer number from matching.
  EXPECT_TRUE(parameterQueries().filter(QStringLiteral("6127 parameter 374,")).isEmpty());
}

TEST_F(LabelPrintParams, NamesAndPrintersOutsideTheTableGetTheirAnswers) {
  EXPECT_EQ(call("GetPrintParam", {Text("PAPERBIN")}), ResourceText(1357));
  EXPECT_EQ(call("GetPrintParamList", {Text(""), Text("PAPERBIN"), Long(1)}), notAvailable());
  // An office printer is not asked: the empty text, or the not-available list.
  const int asked = static_cast<int>(parameterQueries().size());
  // The count was taken after the PAPERBIN calls, so only the five calls from here to the next
  // count are measured.
  EXPECT_EQ(call("GetPrintParamEx", {Text("Office Laser"), Text("PRINTSPEED")}), QString());
  EXPECT_EQ(call("GetPrinterSpeedList", {Text("Office Laser")}), notAvailable());
  EXPECT_EQ(call("GetPrinterSpeedUnit", {Text("Office Laser")}), QString());
  EXPECT_EQ(call("GetDownloadLocationsListForPrinter", {Text("Office Laser")}), QString());
  EXPECT_EQ(call("GetPrinterSpeedList", {Text("No Such Printer")}), notAvailable());
  EXPECT_EQ(parameterQueries().size(), asked);
  // The label's printer stays what it was.
  EXPECT_EQ(Get(automation, "PrinterName").ToString(), QStringLiteral("Tandrel Thermal 203"));
  // Now the office printer is the label's own, which brings in the members that take no printer
  // name.
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Office Laser")));
  EXPECT_EQ(call("GetPrintParam", {Text("PRINTSPEED")}), QString());
  EXPECT_EQ(call("GetDownloadLocationsList", {}), QString());
}

TEST_F(LabelPrintParams, SetsRotationAndListedValuesOnly) {
  // A copy of the settings, not the pointer, so the old content is still there to compare once a
  // put has changed them.
  const DevMode before = *label.GetPrinter().GetSetup().GetDevMode();
  EXPECT_EQ(Call(automation, "SetPrintParam", {Text("PRINTROTATION"), Text("2")}), Long(0));
  EXPECT_EQ(*label.GetPrinter().GetSetup().GetDevMode(), before);
  EXPECT_EQ(Call(automation, "SetPrintParam", {Text("printrotation"), Text("1")}), Long(1));
  EXPECT_NE(*label.GetPrinter().GetSetup().GetDevMode(), before);

  // The text is matched with the listed "6 ips" in any letter case, and what reads back is the
  // value 6, not the text.
  EXPECT_EQ(Call(automation, "SetPrintParam", {Text("PRINTSPEED"), Text("6 IPS")}), Long(1));
  EXPECT_EQ(call("GetPrintParam", {Text("PRINTSPEED")}), QStringLiteral("6"));
  EXPECT_EQ(Call(automation, "SetPrintParam", {Text("PRINTSPEED"), Text("9 ips")}), Long(0));
  // The whole list is compared: the speed outside the list adds the one report, and the refused
  // rotation above adds none.
  EXPECT_EQ(reportedIds(), std::vector<qint32>{TLabel::kValueNotAmongParameters});
}

// A driver without room for the rotation in its DEVMODE: nothing is written, and the member says so.
TEST_F(LabelPrintParams, RotationWithoutItsPlaceIsRefused) {
  // Without this reset the new printer would be constructed while the old one still exists, and
  // the old one's destructor would run last.
  printer.reset();
  printer = std::make_unique<LabelPrinter>(QMap<QString, QString>{
      {QStringLiteral("Parameters/Param5"), QStringLiteral("304|4|0|0||Normal|Rotated")}});
  // The label selects the printer again so that the settings copied next come from the new driver.
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
  const DevMode before = *label.GetPrinter().GetSetup().GetDevMode();
  EXPECT_EQ(Call(automation, "SetPrintParam", {Text("PRINTROTATION"), Text("1")}), Long(0));
  EXPECT_EQ(*label.GetPrinter().GetSetup().GetDevMode(), before);
}

TEST_F(LabelPrintParams, DownloadLocationsReadNoMoreThanTheRecordHolds) {
  // Each entry gives the part before its bar, in order; "Slot9|1" is the one left out.
  const QString eight = QStringLiteral("Slot1,Slot2,Slot3,Slot4,Slot5,Slot6,Slot7,Slot8");
  EXPECT_EQ(call("GetDownloadLocationsListForPrinter", {Text("")}), eight);
  EXPECT_EQ(call("GetDownloadLocationsList", {}), eight);
}

}  // namespace
