// A CUPS server that accepts and never answers (SilentCupsServer holds every request): a caller that
// waits a bounded time goes on with what it knows, a later question does not wait again for the
// one left behind, and neither the printer source nor the spooler's job watch waits for the server
// when it goes.
#include "platform/CupsPrinters.h"
#include "platform/SpoolerJobWatch.h"
#include "support/SilentCupsServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Waits until the server holds a request, within a minute.
bool HoldsARequest(const SilentCupsServer& server) {
  return QTest::qWaitFor([&server] { return server.Held() > 0; }, 60000);
}

TEST(SilentCupsServer, ACallerGoesOnWithWhatItKnowsAndTheSourceGoesWithoutWaiting) {
  SilentCupsServer server;
  ASSERT_TRUE(server.Start());
  const CupsPrinters::BoundedWait bounded;
  auto printers = std::make_unique<CupsPrinters>();
  // Nothing known yet: no printers, none by that name, no names.
  EXPECT_TRUE(printers->printers().isEmpty());
  ASSERT_TRUE(HoldsARequest(server));
  EXPECT_FALSE(printers->printer(QStringLiteral("Office")).has_value());
  EXPECT_TRUE(printers->names().isEmpty());
  EXPECT_EQ(printers->maxCopies(QStringLiteral("Office")), -1);
  // The question left behind still waits; nothing else was asked meanwhile.
  EXPECT_EQ(server.Held(), 1);
  printers.reset();
  EXPECT_EQ(server.GivenUp(), 0) << "the source waited for the server when it went";
}

TEST(SilentCupsServer, TheJobWatchGoesWithoutWaiting) {
  SilentCupsServer server;
  ASSERT_TRUE(server.Start());
  auto watch = std::make_unique<SpoolerJobWatch>([](const SpoolerJobWatch::Report&) {});
  watch->follow(QStringLiteral("Office"), 7, 0);
  ASSERT_TRUE(HoldsARequest(server));
  watch.reset();
  EXPECT_EQ(server.GivenUp(), 0) << "the watch waited for the server when it went";
}

}  // namespace
