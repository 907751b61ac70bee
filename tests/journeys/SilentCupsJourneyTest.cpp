// The CUPS server accepts and never answers (SilentCupsServer holds every request): the program
// starts with its main window, and the user makes a label on the virtual label printer and prints
// it through the print dialog while the printer list is watched all the while. The window answers
// every step, the page reads back what the user made, and closing the program and starting it
// again wait for the server neither: every question the program asked is still held, none given up.
#include "journeys/PrintedJourney.h"

#include "support/SilentCupsServer.h"

namespace journeys {
namespace {

class SilentCups : public PrintedJourney {
public:
  static void SetUpTestSuite() {
    server = std::make_unique<SilentCupsServer>();
    ASSERT_TRUE(server->Start());
    AssembledProgram::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    AssembledProgram::TearDownTestSuite();
    server.reset();
  }

  static inline std::unique_ptr<SilentCupsServer> server;
};

TEST_F(SilentCups, TheWindowAnswersItsUserAndNeverWaitsForTheServer) {
  // The start asked the server about its printers, and went on.
  ASSERT_TRUE(QTest::qWaitFor([] { return server->Held() > 0; }, 60000)) << "the program asked the server nothing";
  // The printer list is compared as often as it may be, each time asking the server.
  app().WatchPrinterList(1);
  UserSteps user;
  newLabelOn(user, kPrinter);
  fixedBarcode(user, TLPoint(1000, 1000), "Code 128", QStringLiteral("NO-SPOOLER-1"));
  printOne(user);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(printedSymbols(), QStringLiteral("NO-SPOOLER-1"));

  restartProgram();
  EXPECT_EQ(server->GivenUp(), 0) << "the program waited for the server until libcups gave up";
}

}  // namespace
}  // namespace journeys
