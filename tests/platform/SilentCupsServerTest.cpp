// A CUPS server that accepts and never answers (SilentCupsServer holds every request): a caller that
// waits a bounded time goes on with what it knows, a later question does not wait again for the
// one left behind, and neither the printer source nor the spooler's job watch waits for the server
// when it goes: the question it left ends then, and its thread with it.
#include "platform/CupsConnection.h"
#include "platform/CupsPrinters.h"
#include "platform/CupsThread.h"
#include "platform/SpoolerJobWatch.h"
#include "support/SilentCupsServer.h"

#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The threads of this process that ask CUPS. Counted by their names: other threads of the process
// (an idle pool's, the sanitizers') come and go on their own times.
int Threads() {
  int threads = 0;
  for (QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot); tasks.hasNext();) {
    QFile name(tasks.next() + QStringLiteral("/comm"));
    if (!name.open(QIODevice::ReadOnly))
      continue;
    const QByteArray named = name.readAll().trimmed();
    threads += named == CupsThread::kThreadName || named == SpoolerJobWatch::kThreadName ? 1 : 0;
  }
  return threads;
}

// Runs `end` (the owner going), which ends the question the server holds: false when it waited for
// the question's own bound instead, or left a thread behind.
template <class End>
::testing::AssertionResult EndsItsQuestionAndThread(const SilentCupsServer& server, int threadsBefore, End end) {
  if (Threads() != threadsBefore + 1)
    return ::testing::AssertionFailure() << Threads() - threadsBefore << " threads asking before the owner went";
  QElapsedTimer waited;
  waited.start();
  end();
  if (waited.elapsed() >= CupsConnection::kQuestionBound.count())
    return ::testing::AssertionFailure() << "the owner waited for the server until the question's bound";
  if (!QTest::qWaitFor([&server] { return server.GivenUp() == server.Held(); }, 60000))
    return ::testing::AssertionFailure() << server.GivenUp() << " of " << server.Held() << " questions ended";
  if (Threads() != threadsBefore)
    return ::testing::AssertionFailure() << Threads() - threadsBefore << " threads left";
  return ::testing::AssertionSuccess();
}

// Waits until the server holds a request, within a minute.
bool HoldsARequest(const SilentCupsServer& server) {
  return QTest::qWaitFor([&server] { return server.Held() > 0; }, 60000);
}

TEST(SilentCupsServer, ACallerGoesOnWithWhatItKnowsAndTheSourceGoesWithoutWaiting) {
  SilentCupsServer server;
  ASSERT_TRUE(server.Start());
  const int threads = Threads();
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
  EXPECT_EQ(server.GivenUp(), 0);
  EXPECT_TRUE(EndsItsQuestionAndThread(server, threads, [&] { printers.reset(); }));
}

TEST(SilentCupsServer, TheJobWatchGoesWithoutWaiting) {
  SilentCupsServer server;
  ASSERT_TRUE(server.Start());
  const int threads = Threads();
  auto watch = std::make_unique<SpoolerJobWatch>([](const SpoolerJobWatch::Report&) {});
  watch->follow(QStringLiteral("Office"), 7, 0);
  ASSERT_TRUE(HoldsARequest(server));
  EXPECT_TRUE(EndsItsQuestionAndThread(server, threads, [&] { watch.reset(); }));
}

// A thread asked a question and dropped at once, again and again, as a short run does at its end:
// each time the thread is gone with its owner, whether the server held the question yet or not.
TEST(SilentCupsServer, AThreadDroppedAtOnceIsGoneWithItsOwner) {
  SilentCupsServer server;
  ASSERT_TRUE(server.Start());
  const int threads = Threads();
  for (int round = 0; round < 10; ++round) {
    auto thread = std::make_unique<CupsThread>();
    const int held = server.Held();
    (void)thread->ask<int>(
        [] {
          cups_dest_t* dests = nullptr;
          const int count = cupsGetDests2(CupsConnection::Current(), &dests);
          cupsFreeDests(count, dests);
          return count;
        },
        0);
    if (round % 2 == 1)
      ASSERT_TRUE(QTest::qWaitFor([&] { return server.Held() > held; }, 60000)) << "round " << round;
    ASSERT_EQ(Threads(), threads + 1) << "round " << round;
    thread.reset();
    ASSERT_EQ(Threads(), threads) << "round " << round;
  }
}

}  // namespace
