// The CUPS server accepts and never answers (SilentCupsServer holds every request): the program
// starts with its main window, and the user makes a label on the virtual label printer and prints
// it through the print dialog while the printer list is watched all the while. The window answers
// every step, the page reads back what the user made, and closing the program and starting it
// again wait for the server neither: the questions the ended program left end with it.
#include "journeys/PrintedJourney.h"

#include "platform/CupsConnection.h"
#include "support/SilentCupsServer.h"

#include <QElapsedTimer>

namespace journeys {
namespace {

class SilentCups : public PrintedJourney {
public:
  static void SetUpTestSuite() {
    server = std::make_unique<SilentCupsServer>();
    ASSERT_TRUE(server->Start());
    AssembledProgram::SetUpTestSuite();
  }
  // The server closes its connections before the environment is restored: the questions it held end.
  static void TearDownTestSuite() {
    endProgram();
    server.reset();
    restoreEnvironment();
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

  const int heldByTheFirst = server->Held();
  QElapsedTimer restart;
  restart.start();
  restartProgram();
  EXPECT_LT(restart.elapsed(), CupsConnection::kQuestionBound.count()) << "the program waited for the server";
  EXPECT_TRUE(QTest::qWaitFor([&] { return server->GivenUp() >= heldByTheFirst; }, 60000))
      << "the ended program left " << heldByTheFirst - server->GivenUp() << " questions behind";
}

}  // namespace
}  // namespace journeys
