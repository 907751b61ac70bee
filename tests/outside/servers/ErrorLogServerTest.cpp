/*
 * Checks how an error number becomes a message, a set of buttons and an answer. The texts come
 * from a module that the fixtures install through ServerTexts and clear again. Compose is called
 * directly, while the server is driven by member numbers through Invoke, as an automation client
 * would. Details are handed over first; the report that follows is answered by the installed
 * message box, by a default, or silently into an object that is read afterwards. The last tests
 * repeat this with the shipped texts.
 */
#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/ServerTexts.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ErrorLogServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto module = std::make_shared<TModule>();
    // Each line is a number, a tab and a text. A bracketed prefix selects the buttons, either by a
    // known name or as label=answer pairs such as Ignore=64. A prefix that is neither stays part
    // of the text.
    module->LoadText(QStringLiteral("100\tThe file %s cannot be opened.\n"
                                    "101\tThe label is damaged.\n"
                                    "102\t[YesNo] Replace %s?\n"
                                    "103\t[YesNoCancel] Save the changes?\n"
                                    "104\t[Discard=128|Ignore=64] %s is missing.\n"
                                    "105\t[not a list] Text\n"));
    ServerTexts::SetModule(module);
  }
  void TearDown() override {
    ServerTexts::SetModule(nullptr);
    // A box may hold references to a test's locals, as the one that sets asked does, so it must
    // not outlive the test.
    ErrorLogServer::SetMessageBox({});
  }

  // The server's ErrorHandler member as a client calls it.
  static qint32 Report(ErrorLogServer& server, qint32 id, const QString& text, AutoObjectPtr silent = nullptr) {
    // Arguments go by position: the number is at 1, the text at 2 and the silent object at 4. The
    // call writes its answer to position 6, which starts at 0.
    AutoArgs args{AutoVariant(qint32(0)), AutoVariant(id), AutoVariant(text), AutoVariant(QString()),
                  AutoVariant(std::move(silent)), AutoVariant(AutoObjectPtr()), AutoVariant(qint32(0))};
    server.Invoke(203, AutoCallKind::Method, args);
    return args[6].ToLong();
  }
};

TEST_F(ErrorLogServerTest, MessagesTakeTheCallersTextAndFallBackReadably) {
  EXPECT_EQ(ErrorLogServer::Compose(100, QStringLiteral("a.lbl")).message,
            QStringLiteral("The file a.lbl cannot be opened."));
  // Text 101 has no place for a value, so the caller's text follows on a line of its own.
  EXPECT_EQ(ErrorLogServer::Compose(101, QStringLiteral("a.lbl")).message,
            QStringLiteral("The label is damaged.\na.lbl"));
  EXPECT_EQ(ErrorLogServer::Compose(55555, QString()).message,
            QStringLiteral("An error occurred (error number 55555)."));
  const ErrorReport question = ErrorLogServer::Compose(102, QStringLiteral("x"));
  EXPECT_EQ(question.message, QStringLiteral("Replace x?"));
  EXPECT_EQ(question.buttons, ErrorReport::Buttons::YesNo);
  const ErrorReport choice = ErrorLogServer::Compose(104, QStringLiteral("a.bmp"));
  EXPECT_EQ(choice.message, QStringLiteral("a.bmp is missing."));
  ASSERT_EQ(choice.buttons, ErrorReport::Buttons::Choices);
  ASSERT_EQ(choice.choices.size(), 2);
  EXPECT_EQ(choice.choices[1].label, QStringLiteral("Ignore"));
  EXPECT_EQ(choice.choices[1].answer, 64);
  const ErrorReport plain = ErrorLogServer::Compose(105, QString());
  EXPECT_EQ(plain.message, QStringLiteral("[not a list] Text"));
  EXPECT_EQ(plain.buttons, ErrorReport::Buttons::Ok);
}

TEST_F(ErrorLogServerTest, QuestionsWithoutAUserAreNotAnsweredYes) {
  ErrorLogServer server;
  // No box is installed yet, so each kind of question gets its default: OK, No, Cancel, and for
  // the choices 128, the answer of Discard, which is listed first.
  EXPECT_EQ(Report(server, 101, QString()), ErrorLogServer::kIdOk);
  EXPECT_EQ(Report(server, 102, QStringLiteral("x")), ErrorLogServer::kIdNo);
  EXPECT_EQ(Report(server, 103, QString()), ErrorLogServer::kIdCancel);
  EXPECT_EQ(Report(server, 104, QString()), 128);

  ErrorLogServer::SetMessageBox([](const ErrorReport& report) {
    EXPECT_EQ(report.buttons, ErrorReport::Buttons::YesNo);
    return ErrorLogServer::kIdYes;
  });
  EXPECT_EQ(Report(server, 102, QStringLiteral("x")), ErrorLogServer::kIdYes);
}

TEST_F(ErrorLogServerTest, ASilentReportFillsTheSilentObjectInsteadOfAsking) {
  bool asked = false;
  ErrorLogServer::SetMessageBox([&](const ErrorReport&) {
    asked = true;
    return ErrorLogServer::kIdYes;
  });
  ErrorLogServer server;
  AutoArgs detail{AutoVariant(qint32(9)), AutoVariant(QStringLiteral("disk full"))};
  // Member 205 leaves a detail with the server, so it has to come before the report that should
  // show it.
  server.Invoke(205, AutoCallKind::Method, detail);
  auto silent = std::make_shared<SilentErrorObject>();
  // The installed box would have said Yes, so No shows that the default was used.
  EXPECT_EQ(Report(server, 102, QStringLiteral("x"), silent), ErrorLogServer::kIdNo);
  EXPECT_FALSE(asked);

  AutoArgs none;
  EXPECT_EQ(silent->Invoke(201, AutoCallKind::PropertyGet, none).ToLong(), 102);
  AutoArgs message{AutoVariant(QString()), AutoVariant(qint32(1))};
  // The call fills argument 0. Member 206 gives the message alone, 207 the message with its
  // details.
  silent->Invoke(206, AutoCallKind::Method, message);
  EXPECT_EQ(message[0].ToString(), QStringLiteral("Replace x?"));
  AutoArgs detailed{AutoVariant(QString()), AutoVariant(qint32(1))};
  silent->Invoke(207, AutoCallKind::Method, detailed);
  // The whole report: the composed message, then the details.
  EXPECT_EQ(detailed[0].ToString(), QStringLiteral("Replace x?\n9: disk full"));
}

// Every text of the shipped language module with a place for a value ("%s", "%d", "%1"), as a
// message with the caller's text and as a detail with the caller's values: what is shown holds the
// values and no place is left as it stands.
class ShippedMessageTexts : public ::testing::Test {
protected:
  static constexpr const char* kModule = TANDREL_SOURCE_DIR "/data/lang/langmod32.txt";

  void SetUp() override {
    auto module = std::make_shared<TModule>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on missing
    // texts.
    ASSERT_TRUE(module->LoadFile(QString::fromUtf8(kModule)));
    ServerTexts::SetModule(module);
  }
  void TearDown() override { ServerTexts::SetModule(nullptr); }

  // The ids of the module's texts that have a place for a value.
  static std::vector<int> idsWithPlaces() {
    QFile file(QString::fromUtf8(kModule));
    // ASSERT needs a void function, so this one can only note the failure. The list then stays
    // empty, which the size check in the test catches before its loop could pass without checking
    // anything.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<int> ids;
    const QRegularExpression line(QStringLiteral("^(\\d+)\t(.*)$"), QRegularExpression::MultilineOption);
    for (const auto& match : line.globalMatch(QString::fromUtf8(file.readAll())))
      if (kPlace.match(match.captured(2)).hasMatch())
        ids.push_back(match.captured(1).toInt());
    return ids;
  }

  // The whole report of id with the details the server was given, as a silent report reads it.
  static QString reportedSilently(ErrorLogServer& server, qint32 id) {
    auto silent = std::make_shared<SilentErrorObject>();
    // The caller's text is left empty, so the result holds just the message and the stored
    // details.
    AutoArgs report{AutoVariant(qint32(0)), AutoVariant(id), AutoVariant(QString()), AutoVariant(QString()),
                    AutoVariant(AutoObjectPtr(silent)), AutoVariant(AutoObjectPtr()), AutoVariant(qint32(0))};
    server.Invoke(203, AutoCallKind::Method, report);
    AutoArgs detailed{AutoVariant(QString()), AutoVariant(qint32(1))};
    silent->Invoke(207, AutoCallKind::Method, detailed);
    return detailed[0].ToString();
  }

  // The places of printf and of numbered arguments.
  static inline const QRegularExpression kPlace{QStringLiteral("%[-+#0]*\\d*(\\.\\d+)?[hlLqjzt]*[sdiuxXcfFeEgGp]|%[1-9]")};
};

TEST_F(ShippedMessageTexts, NoPlaceForAValueIsShownUnfilled) {
  const std::vector<int> ids = idsWithPlaces();
  ASSERT_GT(ids.size(), 40u) << "the module's texts were not read";
  for (const int id : ids) {
    SCOPED_TRACE(id);
    const QString message = ErrorLogServer::Compose(id, QStringLiteral("<given>")).message;
    EXPECT_FALSE(kPlace.match(message).hasMatch()) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("<given>"))) << message.toStdString();
    EXPECT_FALSE(kPlace.match(ErrorLogServer::Compose(id, QString()).message).hasMatch());

    // Details pile up in a server, so each number gets a fresh one and is checked alone.
    ErrorLogServer server;
    AutoArgs detail{AutoVariant(qint32(id)), AutoVariant(QStringLiteral("First=<one>\r\nSecond=<two>\r\n"))};
    server.Invoke(205, AutoCallKind::Method, detail);
    const QString shown = reportedSilently(server, 101);
    EXPECT_FALSE(kPlace.match(shown).hasMatch()) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("<one>"))) << shown.toStdString();
  }
}

// A detail's words take the values of its lines in turn; what they leave follows in brackets.
TEST_F(ShippedMessageTexts, ADetailsWordsTakeItsValuesInTurn) {
  ErrorLogServer server;
  for (const auto& [id, values] : {std::pair{1208, "MaxLen=at most \r\nLength=13\r\nCharacters=digits\r\n"},
                                   std::pair{15019, "VarName=Quantity"}, std::pair{1095, "VarName=Quantity"}}) {
    AutoArgs detail{AutoVariant(qint32(id)), AutoVariant(QString::fromUtf8(values))};
    // All three details go to one server, and the report lists them in this order after its own
    // message.
    server.Invoke(205, AutoCallKind::Method, detail);
  }
  const QString shown = reportedSilently(server, 1210);
  const QStringList lines = shown.split(u'\n');
  ASSERT_EQ(lines.size(), 4) << shown.toStdString();
  // The values fill the words in the order of their lines, "at most ", then 13, then digits, and
  // the names such as MaxLen are dropped.
  EXPECT_EQ(lines[1], QStringLiteral("1208: at most 13 characters, digits"));
  EXPECT_EQ(lines[2], QStringLiteral("15019: The value of the variable Quantity was refused."));
  // Here the value is not taken up by the words, so the whole line, name included, is kept in
  // brackets.
  EXPECT_EQ(lines[3], QStringLiteral("1095: The variable's settings: (VarName=Quantity)"));
}

} // namespace
