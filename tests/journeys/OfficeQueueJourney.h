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
  }
  void TearDown() override {
    Spooler::removeSource(office);
    PrintedJourney::TearDown();
  }

  privatecups::Server cups;
  const privatecups::CasePdfs pdfs;
  const std::shared_ptr<CupsPrinters> office = std::make_shared<CupsPrinters>();
};

}  // namespace journeys
