#pragma once
// Journeys that print on an office printer: the private CUPS server's PDF queue, which the program
// finds among its installed printers as it finds a queue of the system's server. Each case's jobs go
// under titles of its own (pdfs), and the queue is gone when the case ends.

#include "journeys/PrintedJourney.h"

#include "platform/CupsPrinters.h"
#include "platform/Spooler.h"
#include "support/PrivateCups.h"

#include <memory>

namespace journeys {

class OfficeQueueJourney : public PrintedJourney {
protected:
  void SetUp() override {
    PrintedJourney::SetUp();
    if (const QString reason = cups.Start(); !reason.isEmpty())
      NOT_AVAILABLE(reason);
    REQUIRE_TOOL("pdftoppm");
    QString error;
    ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
    // The program asks the server libcups finds, now the private one; a source more tells the
    // installed-printer list to look again, as the program's watch would.
    Spooler::addSource(office);
    lookAgain();
  }
  void TearDown() override {
    Spooler::removeSource(office);
    PrintedJourney::TearDown();
  }

  // lpadmin's change of the case's queue ("-o", "media=A5"), which the program then sees; false with
  // lpadmin's words in error when it fails.
  bool changeQueue(const QStringList& options, QString* error) {
    if (!privatecups::Lpadmin(cups.socket(), QStringList{QStringLiteral("-p"), privatecups::kPrinter} + options, error))
      return false;
    lookAgain();
    return true;
  }

  // The program keeps the server's answers a moment (CupsPrinters::kAnswerLifetimeMs), those it got
  // in the last case about its queue of the same name too: after a change of the queues it asks every
  // source anew, as its watch of the printer list does, and the case waits until the server's answer
  // has come, so that the windows start from the queue as it is now.
  static void lookAgain() {
    Spooler::ListedNames();
    EXPECT_TRUE(QTest::qWaitFor(CupsThread::NoQuestionInProgress, 120'000)) << "a CUPS question never ended";
  }

  privatecups::Server cups;
  const privatecups::CasePdfs pdfs;
  const std::shared_ptr<CupsPrinters> office = std::make_shared<CupsPrinters>();
};

}  // namespace journeys
