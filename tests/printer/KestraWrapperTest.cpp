// The media layouts of Kestra's printers, through the media-layout library beside virtual label
// printers whose driver is "KESTRA KR-403": loading the library, the printer-list flag, the
// connection, the custom layout's kind table and its selection in a DEVMODE, the extents, the
// add errors, and the device context the library gives.
#include "platform/DeviceCaps.h"
#include "platform/PrinterDriver.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"
#include "printer/TKestraWrapper.h"
#include "printer/TVoraPrintDC.h"
#include "support/ErrorServerSandbox.h"
#include "support/KestraPrinters.h"

#include <gtest/gtest.h>

namespace {

using Printer = KestraPrinters::Printer;

// Two media kinds (0: labels, 3: continuous media) and three layouts, the first current.
const QString kLayouts = QStringLiteral("Kind1=0|250|0|300|0|1080|9990|0|0\n"
                                        "Kind2=3|250|300|0|0|1080|5000|0|0\n"
                                        "Layout1=2050|Standard|0|1120|0|1000|1500|0\n"
                                        "Layout2=2051|Continuous|3|1120|1540|1000|0|0\n"
                                        "Layout3=2052|corvane custom layout|0|540|0|500|300|0\n");

// The driver's refusals are reported: the reports are recorded.
class KestraWrapper : public ::testing::Test, protected ErrorServerSandbox {};

QString Message(const std::function<void()>& call) {
  try {
    call();
  } catch (const TXOwl& error) {
    return error.Text();
  }
  return QStringLiteral("(nothing thrown)");
}

TEST_F(KestraWrapper, ThePrintersOfOtherDriversAreOrdinary) {
  const Printer listed{QStringLiteral("Kestra"), kLayouts};
  Printer unlisted{QStringLiteral("Kestra unlisted"), kLayouts, QStringLiteral("KESTRA KR-999")};
  KestraPrinters printers({listed, unlisted});
  ASSERT_TRUE(GetCXPrinterInfo(printers.name(0)) && GetCXPrinterInfo(printers.name(1)));
  EXPECT_TRUE(GetCXPrinterInfo(printers.name(0))->bMediaLayout);
  EXPECT_FALSE(GetCXPrinterInfo(printers.name(1))->bMediaLayout);
  for (const QString& other : {printers.name(1), QStringLiteral("Tandrel Thermal 203")}) {
    TKestraWrapper wrapper;
    TPoint extent(7, 7);
    EXPECT_FALSE(wrapper.GetMinExtent(other, nullptr, extent));
    EXPECT_FALSE(wrapper.GetMaxExtent(other, nullptr, extent));
    EXPECT_EQ(extent, TPoint(7, 7));
    EXPECT_FALSE(wrapper.IsCustomCorvaneLayout(3000, other, nullptr));
    EXPECT_EQ(wrapper.GetCorvaneMediaLayoutInf(other), nullptr);
    DevMode devMode(other, 16);
    devMode.setPaperSize(9);
    const DevMode before = devMode;
    wrapper.SetCorvaneMediaLayoutID(other, devMode);
    wrapper.UpdateDevModeDimensions(other, devMode);
    wrapper.UpdateCorvaneMediaLayout(other, 1000, 600);
    EXPECT_EQ(devMode, before);
  }
  const TVoraPrintDC ordinary(QStringLiteral("winspool"), printers.name(1), QString(), nullptr);
  EXPECT_FALSE(ordinary.IsFromLibrary());
}

TEST_F(KestraWrapper, TheListFlagsAPrinterAndGivesItTheCustomLayout) {
  KestraPrinters printers({{QStringLiteral("Kestra"), kLayouts}});
  const QString name = printers.name(0);
  ASSERT_TRUE(GetCXPrinterInfo(name)->bMediaLayout);
  const TKestraWrapper wrapper;
  const std::unique_ptr<tag_KRDM_MediaLayoutInf> custom = wrapper.GetCorvaneMediaLayoutInf(name);
  ASSERT_TRUE(custom);
  // A copy of the current layout "Standard", under an id of its own: not the layout whose name
  // differs only in letter case.
  EXPECT_EQ(custom->LayoutID(), 3000);
  EXPECT_EQ(custom->MediaWidthPlus40(), 1120);
  EXPECT_EQ(custom->Layout[tag_KRDM_MediaLayoutInf::LabelLength], 1500);
  EXPECT_EQ(wrapper.GetCorvaneMediaLayoutID(), 3000);
  EXPECT_TRUE(wrapper.IsCustomCorvaneLayout(3000, name, nullptr));
  EXPECT_FALSE(wrapper.IsCustomCorvaneLayout(2052, name, nullptr));
  EXPECT_EQ(wrapper.GetCurrentMediaLayoutInf().LayoutID(), 3000) << "reading the custom layout selects it";
}

TEST_F(KestraWrapper, OneConnectionPerPrinter) {
  KestraPrinters printers({{QStringLiteral("Kestra"), kLayouts}, {QStringLiteral("Kestra"), kLayouts}});
  {
    TKestraWrapper wrapper;
    wrapper.Initialize(printers.name(0), nullptr);
    wrapper.Initialize(printers.name(0), nullptr);
    EXPECT_EQ(printers.connections(0), 1);
    wrapper.Initialize(printers.name(1), nullptr);
    EXPECT_EQ(printers.connections(0), 0);
    EXPECT_EQ(printers.connections(1), 1);
    TKestraWrapper other;
    other.Initialize(printers.name(1), nullptr);
    EXPECT_EQ(printers.connections(1), 2) << "the connections of different owners are their own";
  }
  EXPECT_EQ(printers.connections(1), 0);
  TKestraWrapper wrapper;
  EXPECT_EQ(Message([&] { wrapper.Initialize(QStringLiteral("No such printer"), nullptr); }), "Open printer failed.");
}

// Each media kind's custom layout rewritten to 1000 x 600: the fields the kind keeps its size in,
// and the DEVMODE that selects the layout afterwards.
TEST_F(KestraWrapper, TheCustomLayoutIsRewrittenByItsMediaKind) {
  struct Case {
    int kind;
    int mediaLength;  // plus 40
    int labelWidth;
    int labelLength;
    int kind6Length;
  };
  const std::vector<Case> cases = {{0, 0, 1000, 600, 0},   {1, 0, 1000, 600, 0},   {2, 0, 1000, 600, 0},
                                   {7, 0, 1000, 600, 0},   {3, 640, 1000, 0, 0},   {8, 640, 1000, 0, 0},
                                   {6, 0, 800, 0, 600},    {4, 640, 800, 0, 0},    {5, 640, 800, 0, 0},
                                   {99, 640, 800, 0, 0}};
  std::vector<Printer> list;
  for (const Case& c : cases)
    list.push_back({QStringLiteral("Kestra kind %1").arg(c.kind),
                    QStringLiteral("Layout1=2050|Standard|%1|840|0|800|0|0\n").arg(c.kind)});
  KestraPrinters printers(list);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].kind);
    const QString name = printers.name(static_cast<int>(i));
    const TKestraWrapper wrapper;
    wrapper.UpdateCorvaneMediaLayout(name, 1000, 600);
    const std::unique_ptr<tag_KRDM_MediaLayoutInf> custom = wrapper.GetCorvaneMediaLayoutInf(name);
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->MediaWidthPlus40(), 1040);
    EXPECT_EQ(custom->MediaLengthPlus40(), cases[i].mediaLength);
    EXPECT_EQ(custom->Layout[tag_KRDM_MediaLayoutInf::LabelWidth], cases[i].labelWidth);
    EXPECT_EQ(custom->Layout[tag_KRDM_MediaLayoutInf::LabelLength], cases[i].labelLength);
    EXPECT_EQ(custom->Layout[tag_KRDM_MediaLayoutInf::Kind6Length], cases[i].kind6Length);
    DevMode devMode = printers.devMode(static_cast<int>(i));
    wrapper.SetCorvaneMediaLayoutID(name, devMode);
    EXPECT_EQ(devMode.paperSize(), custom->LayoutID());
    EXPECT_EQ(devMode.paperWidth(), 1000);
    EXPECT_EQ(devMode.paperLength(), 600);
  }
}

// The DEVMODE's paper size loses the layout's margins by the media kind.
TEST_F(KestraWrapper, TheDevModeLosesTheMarginsOfItsKind) {
  const std::vector<std::tuple<int, int, int>> cases = {{0, 1000, 600}, {3, 1000, 560}, {8, 1000, 560},
                                                        {5, 960, 560},  {6, 960, 600}};
  std::vector<Printer> list;
  for (const auto& [kind, width, length] : cases)
    list.push_back({QStringLiteral("Kestra margins"), QStringLiteral("Layout1=2050|Standard|%1|840|0|800|0|0\n").arg(kind)});
  KestraPrinters printers(list);
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& [kind, width, length] = cases[i];
    DevMode devMode = printers.devMode(static_cast<int>(i));
    devMode.setPaperWidth(1000);
    devMode.setPaperLength(600);
    TKestraWrapper().UpdateDevModeDimensions(printers.name(static_cast<int>(i)), devMode);
    EXPECT_EQ(devMode.paperWidth(), width) << kind;
    EXPECT_EQ(devMode.paperLength(), length) << kind;
  }
}

TEST_F(KestraWrapper, ExtentsComeFromTheCurrentMediaKind) {
  KestraPrinters printers({{QStringLiteral("Kestra"), kLayouts}, {QStringLiteral("Kestra"), QStringLiteral("AddAnswer=-2\n")}});
  const TKestraWrapper wrapper;
  TPoint min, max;
  ASSERT_TRUE(wrapper.GetMinExtent(printers.name(0), nullptr, min));
  ASSERT_TRUE(wrapper.GetMaxExtent(printers.name(0), nullptr, max));
  EXPECT_EQ(min, TPoint(250, 300)) << "the first length that is not 0";
  EXPECT_EQ(max, TPoint(1080, 9990));
  // A printer without layouts (whose driver took no custom layout either) has no custom layout
  // and no extents.
  ASSERT_TRUE(GetCXPrinterInfo(printers.name(1))->bMediaLayout);
  wrapper.Initialize(printers.name(1), nullptr);
  EXPECT_EQ(wrapper.GetCorvaneMediaLayoutID(), 0);
  EXPECT_EQ(wrapper.GetMediaTypeInfo(0).MaxWidth, 0);
  EXPECT_FALSE(wrapper.GetMinExtent(printers.name(1), nullptr, min));
  EXPECT_FALSE(wrapper.GetMaxExtent(printers.name(1), nullptr, max));
  EXPECT_EQ(reportedIds(), std::vector<qint32>{1665});
  // Without a custom layout there is nothing to select: the DEVMODE keeps its paper.
  DevMode devMode = printers.devMode(1);
  const DevMode before = devMode;
  wrapper.SetCorvaneMediaLayoutID(printers.name(1), devMode);
  EXPECT_EQ(devMode, before);
}

// The custom layout is selected while it is rewritten: the driver refuses that (-9), and the add
// is tried once more with layout 2050 selected, after which the custom layout is selected again.
TEST_F(KestraWrapper, TheSelectedLayoutIsReplacedWithAnotherSelected) {
  KestraPrinters printers({{QStringLiteral("Kestra"), kLayouts},
                           {QStringLiteral("Kestra without 2050"), QStringLiteral("Layout1=2060|Standard|0|1120|0|1000|1500|0\n")}});
  const TKestraWrapper wrapper;
  wrapper.UpdateCorvaneMediaLayout(printers.name(0), 700, 400);
  EXPECT_TRUE(reportedIds().empty());
  const std::unique_ptr<tag_KRDM_MediaLayoutInf> custom = wrapper.GetCorvaneMediaLayoutInf(printers.name(0));
  EXPECT_EQ(custom->Layout[tag_KRDM_MediaLayoutInf::LabelWidth], 700);
  wrapper.UpdateCorvaneMediaLayout(printers.name(0), 720, 400);
  EXPECT_EQ(wrapper.GetCurrentMediaLayoutInf().LayoutID(), custom->LayoutID());
  EXPECT_EQ(wrapper.GetCurrentMediaLayoutInf().Layout[tag_KRDM_MediaLayoutInf::LabelWidth], 720);
  // Without a layout 2050 the retry is refused too.
  wrapper.UpdateCorvaneMediaLayout(printers.name(1), 700, 400);
  EXPECT_EQ(reportedIds(), std::vector<qint32>{1664});
}

TEST_F(KestraWrapper, ARefusedAddIsReportedByTheDriversAnswer) {
  const std::vector<std::pair<int, int>> cases = {{-16, 1666}, {-2, 1665}, {-5, 1664}};
  for (const auto& [answer, error] : cases) {
    reports.clear();
    KestraPrinters printers({{QStringLiteral("Kestra refusing"), kLayouts + QStringLiteral("AddAnswer=%1\n").arg(answer)}});
    EXPECT_EQ(reportedIds(), std::vector<qint32>{error}) << answer;
    EXPECT_EQ(TKestraWrapper().GetCorvaneMediaLayoutInf(printers.name(0)), nullptr) << "nothing was added";
  }
}

// The library is taken only from the printer driver's folder, and only whole.
TEST_F(KestraWrapper, TheLibraryLoadsTheDriverFolderWithEveryEntryPoint) {
  {
    KestraPrinters none({{QStringLiteral("Kestra bare"), kLayouts}}, QStringLiteral("kestra-none"), QString());
    TKestraLibrary library;
    EXPECT_EQ(Message([&] { library.InitializeModule(none.name(0)); }), "Loading of Kestra library failed.");
    EXPECT_FALSE(library.IsLoaded());
  }
  {
    KestraPrinters broken({{QStringLiteral("Kestra broken"), kLayouts}}, QStringLiteral("kestra-broken"),
                          QStringLiteral(TANDREL_KESTRA_BROKEN_LIBRARY_PATH));
    TKestraLibrary library;
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_EQ(Message([&] { library.InitializeModule(broken.name(0)); }), "KRDM_SetData function not found in Kestra library.");
      EXPECT_FALSE(library.IsLoaded());
      EXPECT_FALSE(library.KRDM_Open) << "nothing of a library without all its entry points is kept";
    }
  }
  KestraPrinters printers({{QStringLiteral("Kestra"), kLayouts}});
  TKestraLibrary library;
  library.InitializeModule(printers.name(0));
  EXPECT_TRUE(library.IsLoaded());
  EXPECT_TRUE(library.KRDM_SetData);
}

// The library gives a media-layout printer's device context, on the page of the layout the
// DEVMODE selects, and takes it back with the connection.
TEST_F(KestraWrapper, AContextPrintsOnThePageOfTheSelectedLayout) {
  KestraPrinters printers({{QStringLiteral("Kestra"), kLayouts}});
  const QString name = printers.name(0);
  const TKestraWrapper wrapper;
  wrapper.UpdateCorvaneMediaLayout(name, 800, 500);
  DevMode devMode = printers.devMode(0);
  wrapper.SetCorvaneMediaLayoutID(name, devMode);
  devMode.setPaperWidth(1000);  // the library's page counts, not the DEVMODE's
  {
    const TVoraPrintDC dc(QStringLiteral("winspool"), name, QString(), &devMode);
    EXPECT_TRUE(dc.IsFromLibrary());
    ASSERT_TRUE(dc.IsValid());
    int32_t page[2] = {};
    const_cast<TVoraPrintDC&>(dc).Escape(Escapes::GETPHYSPAGESIZE, 0, nullptr, page);
    EXPECT_EQ(page[0], 800 * 203 / 254);
    EXPECT_EQ(page[1], 500 * 203 / 254);
    EXPECT_EQ(printers.connections(0), 2);
  }
  EXPECT_EQ(printers.connections(0), 1) << "only the wrapper's own connection stays";
}

}  // namespace
