/*
 * Follows an error from the queue to whoever is told of it. Details and messages collect in the
 * global ExtVoraError; ErrorHandler then passes them to the error server, which shows a message
 * box and writes a log. While bSilentError is set no box appears, and the outcome is kept in
 * SilentError for an automation client. A server that cannot be reached leaves the queue as it
 * was, for the next report. This state outlives a single test, so the fixture resets it. The last
 * test covers the texts from resource modules.
 */
#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/OutsideServers.h"
#include "outside/servers/ServerFiles.h"
#include "platform/AutoRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Errors and messages are counted apart: ten of either kind fit, and the eleventh is turned away
// with -1. With IDs from 100 on, index 9 holds 109.
TEST(ErrorQueueTest, KeepsTheFirstTenEntriesOfEachKind) {
  TExtVoraError queue;
  for (int i = 0; i < TExtVoraError::kMaxEntries; ++i) {
    EXPECT_EQ(queue.AddError(100 + i, TVoraContents(QStringLiteral("e%1").arg(i))), 0);
    EXPECT_EQ(queue.AddMessage(QStringLiteral("m%1").arg(i), "Module"), 0);
  }
  EXPECT_EQ(queue.AddError(999, "eleventh"), -1);
  EXPECT_EQ(queue.AddMessage("eleventh", "Module"), -1);
  EXPECT_EQ(queue.GetErrorCount(), 10);
  EXPECT_EQ(queue.GetStringCount(), 10);

  int id = 0;
  TVoraContents text, caption;
  EXPECT_EQ(queue.GetError(id, text, 9), 0);
  EXPECT_EQ(id, 109);
  EXPECT_EQ(text.GetWide(), QStringLiteral("e9"));
  // Index 10 is already one past the end. id and text still hold the values of the lookup before,
  // so a failing lookup has to overwrite them.
  for (int index : {-1, 10, 11}) {
    EXPECT_EQ(queue.GetError(id, text, index), -1);
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(queue.GetMessageA(index, text, caption), -1);
    EXPECT_TRUE(text.IsEmpty() && caption.IsEmpty());
  }
  EXPECT_EQ(queue.GetMessageA(0, text, caption), 0);
  EXPECT_EQ(caption.GetWide(), QStringLiteral("Module"));

  queue.Done();
  EXPECT_EQ(queue.GetErrorCount(), 0);
  EXPECT_EQ(queue.GetStringCount(), 0);
  EXPECT_EQ(queue.GetError(id, text, 0), -1);
  queue.Done(); // nothing queued: nothing happens
  EXPECT_EQ(queue.AddError(1, "again"), 0);
}

// Reports go to the real stand-in error server; its message box is replaced by one that records
// what it was asked to show.
class ErrorHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterOutsideServers(AutoRegistry::Instance());
    // Takes the place of the factory registered just above, so the order matters. serversMade
    // counts how often a server is really created.
    AutoRegistry::Instance().RegisterFactory(QStringLiteral("VLog5.ErrorHandler"), [this] {
      ++serversMade;
      return std::make_shared<ErrorLogServer>();
    });
    ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
      reports.push_back(report);
      return answer;
    });
    bSilentError = false;
    SilentError = {};
    ExtVoraError.Done();
  }
  // The message box and the factory capture this, so both are replaced before the fixture is
  // destroyed. ReleaseFactory lets go of the bound server, or the next test would go on using it
  // and its serversMade would stay 0.
  void TearDown() override {
    ErrorLogServer::SetMessageBox({});
    TErrorHandlerFactory::ReleaseFactory();
    TSilentErrorFactory::ReleaseFactory();
    RegisterOutsideServers(AutoRegistry::Instance());
    bSilentError = false;
    ExtVoraError.Done();
  }
  static void QueueMessages(std::initializer_list<const char*> texts) {
    for (const char* text : texts)
      ExtVoraError.AddMessage(text, "Database Module");
  }

  int serversMade = 0;
  // What the recording box answers; ErrorHandler is expected to hand it back as return value and
  // through the result pointer.
  qint32 answer = ErrorLogServer::kIdOk;
  std::vector<ErrorReport> reports;
};

TEST_F(ErrorHandlerTest, NormalReportPutsEachMessageOnALineOfItsOwnAndEmptiesTheQueue) {
  QueueMessages({"A", "B", "C"});
  ExtVoraError.AddError(42, "detail forty-two");
  long result = 0;
  EXPECT_EQ(ErrorHandler(1593, 0, &result, "file.lbl"), ErrorLogServer::kIdOk);
  EXPECT_EQ(result, ErrorLogServer::kIdOk);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 1593);
  // The messages come first, then the queued error as its ID, a colon and its text.
  EXPECT_TRUE(reports[0].details.startsWith(QStringLiteral("A\nB\nC\n"))) << reports[0].details.toStdString();
  EXPECT_TRUE(reports[0].details.contains(QStringLiteral("42: detail forty-two")));
  EXPECT_TRUE(reports[0].message.contains(QStringLiteral("file.lbl")));
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
  EXPECT_EQ(ExtVoraError.GetStringCount(), 0);

  QFile log(ServerFiles::ErrorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("detail forty-two"));
}

TEST_F(ErrorHandlerTest, IdMinusTwoIsReportedAs91083AndNoResultPointerIsNeeded) {
  // Called with the ID alone, so no result pointer may be written through.
  EXPECT_EQ(ErrorHandler(kErrorWithoutId), ErrorLogServer::kIdOk);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 91083);
}

TEST_F(ErrorHandlerTest, TheServerIsBoundOnceAndStartsEveryReportWithoutOldDetails) {
  ExtVoraError.AddError(7, "first detail");
  ErrorHandler(1001);
  ExtVoraError.AddError(8, "second detail");
  ErrorHandler(1002);
  // The server stays bound between calls, so details it kept from the first report have to be
  // cleared before the second.
  EXPECT_EQ(serversMade, 1);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FALSE(reports[1].details.contains(QStringLiteral("first detail")));
  EXPECT_TRUE(reports[1].details.contains(QStringLiteral("second detail")));

  // A message lookup clears pending details too, and fills in the parameter.
  TVoraContents text;
  GetErrorMessage(kGeneralErrorId, text, TVoraContents(QStringLiteral("x")));
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_EQ(serversMade, 1);
}

// expected is the joined messages alone; the test puts the composed message and a line feed in
// front.
struct SilentCase {
  const char* name;
  std::vector<const char*> messages;
  QString expected;
};

class SilentJoining : public ErrorHandlerTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentJoining, KeepsTheOutcomeForTheAutomationClient) {
  const SilentCase& c = GetParam();
  for (const char* message : c.messages)
    ExtVoraError.AddMessage(message, "Module");
  bSilentError = true;
  long result = 0;
  ErrorHandler(kErrorWithoutId, 0, &result);
  EXPECT_TRUE(reports.empty()); // no dialog while silent
  EXPECT_EQ(SilentError.nErrorID, 91083);
  EXPECT_FALSE(SilentError.ErrorMessage().isEmpty());
  // The composed message comes first, then the messages.
  EXPECT_EQ(SilentError.DetailedMessage(), SilentError.ErrorMessage() + QLatin1Char('\n') + c.expected);
  EXPECT_EQ(ExtVoraError.GetStringCount(), 0);
}

// The first two messages are joined without a break, and from the third on each follows a CR LF:
// A, B and C give "AB\r\nC". A normal report gives every message its own line instead.
INSTANTIATE_TEST_SUITE_P(Messages, SilentJoining,
                         ::testing::Values(SilentCase{"One", {"A"}, QStringLiteral("A")},
                                           SilentCase{"Two", {"A", "B"}, QStringLiteral("AB")},
                                           SilentCase{"Three", {"A", "B", "C"}, QStringLiteral("AB\r\nC")},
                                           SilentCase{"Four", {"A", "B", "C", "D"},
                                                      QStringLiteral("AB\r\nC\r\nD")}),
                         [](const auto& info) { return std::string(info.param.name); });

// A report with nothing queued still tells the client what happened: its detailed message is the
// composed message with the caller's text in it.
TEST_F(ErrorHandlerTest, ASilentReportWithoutDetailsTellsItsComposedMessage) {
  bSilentError = true;
  ErrorHandler(96821, 0, nullptr, "LineStyle=99");
  EXPECT_EQ(SilentError.nErrorID, 96821);
  // With nothing queued no line feed is added, so the two texts are equal.
  EXPECT_EQ(SilentError.DetailedMessage(), SilentError.ErrorMessage());
  EXPECT_TRUE(SilentError.DetailedMessage().contains(QStringLiteral("LineStyle=99"))) << SilentError.DetailedMessage().toStdString();
}

TEST_F(ErrorHandlerTest, SilentTextsAreReadOnlyWhileAnErrorIsRecorded) {
  // ID 0 means that no error is recorded, so the texts are hidden although they are still stored.
  SilentError = {0, QStringLiteral("old"), QStringLiteral("older")};
  EXPECT_TRUE(SilentError.ErrorMessage().isEmpty());
  EXPECT_TRUE(SilentError.DetailedMessage().isEmpty());
}

TEST_F(ErrorHandlerTest, AnUnreachableServerRaisesKeepsTheQueueAndIsBoundAgainLater) {
  AutoRegistry::Instance().Unregister(QStringLiteral("VLog5.ErrorHandler"));
  ExtVoraError.AddError(5, "kept");
  QTemporaryDir dir;
  LogFileName = dir.filePath(QStringLiteral("VORARUN.LOG"));
  // The failure reaches the caller as an AutoError and leaves a line in the run log, which is read
  // back below.
  EXPECT_THROW(ErrorHandler(1000), AutoError);
  QFile log(LogFileName);
  // Cleared before the next ASSERT can leave the test, or later tests would log into the temporary
  // folder. The QFile has its own copy of the path.
  LogFileName.clear();
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains(".....Error 1000 could not be reported: "));
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 1);
  // With the factory null the next report binds the server anew, and the detail queued before the
  // failure arrives with it.
  EXPECT_EQ(TErrorHandlerFactory::Factory, nullptr);

  RegisterOutsideServers(AutoRegistry::Instance());
  ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
    reports.push_back(report);
    return answer;
  });
  ErrorHandler(1000);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].details.contains(QStringLiteral("kept")));
}

TEST(StringFromResourceTest, GivesTheTextOrAReadableFallback) {
  ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  QString out;
  // A null module means the one loaded by LoadResourceModule.
  EXPECT_GT(StringFromResource(nullptr, kGeneralErrorId, out), 0);
  EXPECT_FALSE(out.contains(QStringLiteral("Unknown")));
  EXPECT_EQ(StringFromResource(nullptr, 123456789, out), 0);
  EXPECT_EQ(out, QStringLiteral("Unknown string 123456789."));

  TModule own;
  own.LoadText(QStringLiteral("5\tfive\n6\t\n"));
  // The return value is the length of the text, 4 for "five", and 0 says that the fallback was
  // filled in. Entry 6 exists but is empty, which counts as not found.
  EXPECT_EQ(StringFromResource(&own, 5, out), 4);
  EXPECT_EQ(out, QStringLiteral("five"));
  EXPECT_EQ(StringFromResource(&own, 6, out), 0);
  EXPECT_EQ(out, QStringLiteral("Unknown string 6."));

  // A missing module falls back to English.
  EXPECT_FALSE(LoadResourceModule(QStringLiteral("LANGMOD99.DLL")));
  ASSERT_NE(ResourceModule, nullptr);
  EXPECT_GT(StringFromResource(nullptr, kGeneralErrorId, out), 0);
  FreeResourceModule();
  // Once the module is freed even a known ID gives 0.
  EXPECT_EQ(StringFromResource(nullptr, kGeneralErrorId, out), 0);
}

} // namespace
