// The designer driven end to end over a private session bus: the registration's service file starts
// "tandrel /Automation" (offscreen) when this program, a QtDBus client, creates the application; a
// saved label is bound, a prompted variable set by a macro line, three labels printed on the virtual
// label printer, refused calls answered with their errors, and Quit ends the program.
#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/AutoBusServer.h"
#include "printer/TVoraPrinter.h"
#include "shell/ApplicationReg.h"
#include "shell/AutomationBus.h"
#include "shell/TRegistrar.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"
#include "support/AutomationClient.h"
#include "support/LabelPrinter.h"
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/ShippedLabelPrinters.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kAutomatedPrinter = QStringLiteral("Tandrel Thermal 203");
// The 203-dpi printer's numeric format, which counts.
constexpr int kSerialFormat = 1002;

class AutomationBusTest : public ::testing::Test, private ShippedLabelPrinters {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    ASSERT_EQ(RunProgram({QStringLiteral("/RegServer")}).status, 0);
    ASSERT_TRUE(QFile::copy(TRegistrar::BusServicePath(ApplicationReg),
                            QDir(bus.ServiceFolder()).filePath(QStringLiteral("corvane.service"))));
    ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
    QDir(VirtualPrinters::defaultOutputFolder()).removeRecursively();
    label = home.filePath(QStringLiteral("crate.lbl"));
    SaveLabel();
  }
  // A program that a failed test left serving is ended here: it started for this test.
  void TearDown() override {
    if (automation.IsServed())
      if (const QDBusReply<uint> pid = automation.Connection().interface()->servicePid(ApplicationReg.busName);
          pid.isValid())
        kill(static_cast<pid_t>(pid.value()), SIGTERM);
    FreeResourceModule();
  }

  void SaveLabel() {
    voraDocument document;
    TLabel& model = *document.GetLabel();
    model.GetPrinter().SetVoraPrinter(kAutomatedPrinter);
    model.ChangePrinter(false, false, true);
    auto* customer = static_cast<TPromptVar*>(model.GetVariables().CreatePrompted("Customer"));
    customer->Length = 10;
    auto* text = new TText(&model, model.IncObjectCount(), 1000, 1000);
    model.AttachObject(text);
    text->bPrinterFont = true;
    text->Set_FontName(QStringLiteral("TT Sans"));
    ASSERT_EQ(text->SetVariable(customer->ID), 0);
    text->Update();
    ASSERT_TRUE(document.SetDocPath(label));
    ASSERT_TRUE(document.Commit(true));
  }

  // A label whose counter makes every label a page of its own.
  QString SaveCountingLabel() {
    const QString path = home.filePath(QStringLiteral("serial.lbl"));
    voraDocument document;
    TLabel& model = *document.GetLabel();
    model.GetPrinter().SetVoraPrinter(kAutomatedPrinter);
    model.ChangePrinter(false, false, true);
    auto* serial = static_cast<TPromptVar*>(model.GetVariables().CreatePrompted("Serial"));
    serial->FormatID = kSerialFormat;
    serial->Format = model.FindFormat(kSerialFormat);
    serial->DefaultType = TPromptVar::kFixedDefault;
    serial->DefaultValue = TVoraContents("0000000001");
    serial->IncrementType = 1;
    serial->Length = 10;
    auto* text = new TText(&model, model.IncObjectCount(), 1000, 1000);
    model.AttachObject(text);
    EXPECT_EQ(text->SetVariable(serial->ID), 0);
    text->Update();
    EXPECT_TRUE(document.SetDocPath(path));
    EXPECT_TRUE(document.Commit(true));
    return path;
  }

  QTemporaryDir home;
  QString label;
  PrivateBus bus;
  AutomationClient automation{bus.Connect(QStringLiteral("client"))};
};

TEST_F(AutomationBusTest, AClientStartsTheProgramPrintsALabelAndQuits) {
  const QString application = automation.Root("CreateObject", QStringLiteral("Corvane5.Application"));
  ASSERT_EQ(application, QStringLiteral("/Application"));
  EXPECT_TRUE(automation.IsServed());
  const QString document = automation.Root("GetObject", label);
  ASSERT_FALSE(document.isEmpty());
  // Bound read-only: saving is refused and the file stays as it is.
  const QDateTime saved = QFileInfo(label).lastModified();
  EXPECT_EQ(automation.ByName(document, "Save", 1), QVariant(false));
  EXPECT_EQ(QFileInfo(label).lastModified(), saved);
  const QString variables = AutomationClient::PathOf(automation.ByName(document, "Variables", 2));
  const QString variable = AutomationClient::PathOf(automation.ByName(variables, "Item", 1, {1}));
  ASSERT_FALSE(variable.isEmpty());
  EXPECT_EQ(automation.ByName(document, "ExecuteMacro", 1, {QStringLiteral("SET Customer=\"ACME\"")}), QVariant(1));
  EXPECT_EQ(automation.ByName(document, "Print", 1, {QStringLiteral("3")}), QVariant(1));
  // The label does not change from one to the next: the printer is sent one page in three copies.
  const QStringList log = EscapeLogLines(VirtualPrinters::defaultOutputFolder());
  EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^EndPage "))).size(), 1) << log.join('\n').toStdString();
  EXPECT_EQ(log.filter(QStringLiteral("page header: copies 3,")).size(), 1) << log.join('\n').toStdString();
  EXPECT_EQ(log.filter(QStringLiteral("text bytes \"ACME\"")).size(), 1) << log.join('\n').toStdString();
  EXPECT_EQ(automation.ByName(application, "ErrorID", 2), QVariant(0));

  // A printer that is not installed: the macro line fails and the application tells why.
  EXPECT_EQ(automation.ByName(document, "ExecuteMacro", 1, {QStringLiteral("PRINTER \"No Such Printer\"")}), QVariant(0));
  EXPECT_NE(automation.ByName(application, "errorid", 2), QVariant(0));
  EXPECT_TRUE(automation.ByName(application, "DetailedMessage", 2).toString().contains(QLatin1String("No Such Printer")))
      << automation.ByName(application, "DetailedMessage", 2).toString().toStdString();

  // Refused calls give their errors, and the program answers the next one.
  const QDBusMessage ids =
      automation.Call(application, QStringLiteral("GetIDsOfNames"), {QString(), QStringList{QStringLiteral("ERRORID")}});
  EXPECT_EQ(qdbus_cast<QList<int>>(ids.arguments().value(0)), QList<int>{19});
  struct Refused {
    QString path;
    const char* member;
    int flags;
    QVariantList arguments;
    const char* error;
  };
  const QString prefix = QStringLiteral("com.quendal.Automation.Error.");
  for (const Refused& refused : {Refused{application, "NoSuchMember", 1, {}, "UnknownName"},
                                 Refused{application, "ErrorID", 4, {5}, "MemberNotFound"},
                                 Refused{document, "Print", 1, {QStringLiteral("1"), QStringLiteral("2")}, "BadParamCount"},
                                 Refused{document, "Print", 1, {}, "ParamNotOptional"},
                                 Refused{document, "GetLabelPreview", 1, {QStringLiteral("p.png"), QStringLiteral("wide"), 10}, "TypeMismatch"}}) {
    EXPECT_EQ(automation.ByName(refused.path, refused.member, refused.flags, refused.arguments),
              QVariant(prefix + QLatin1String(refused.error)))
        << refused.member;
    EXPECT_EQ(automation.ByName(application, "ErrorID", 2).metaType(), QMetaType::fromType<int>());
  }
  const QDBusMessage hole =
      automation.Call(variable, QStringLiteral("Invoke"), {42, 3, PrivateBus::Positional({}), PrivateBus::Named({})});
  EXPECT_EQ(hole.errorName(), prefix + QStringLiteral("MemberNotFound"));
  // DISPID 12 of a document is its label's Variables.
  const QDBusMessage twelve =
      automation.Call(document, QStringLiteral("Invoke"), {12, 3, PrivateBus::Positional({}), PrivateBus::Named({})});
  EXPECT_EQ(twelve.arguments().value(0).value<QDBusVariant>().variant().metaType(), QMetaType::fromType<QDBusObjectPath>());

  automation.ByName(application, "Quit", 1);
  EXPECT_TRUE(PrivateBus::RunUntil([this] { return !automation.IsServed(); }, 30));
}

// A print of the largest quantity, asked for by a typo, does not hold its client until it ends:
// between its pages the program answers the application's members and refuses the others, and
// the application's Quit stops the job (its Print answers false) and ends the program.
TEST_F(AutomationBusTest, AClientStopsALongPrintWithQuit) {
  const QString application = automation.Root("CreateObject", QStringLiteral("Corvane5.Application"));
  const QString document = automation.Root("GetObject", SaveCountingLabel());
  ASSERT_FALSE(document.isEmpty());
  QDBusMessage print = QDBusMessage::createMethodCall(ApplicationReg.busName, document, QLatin1String(kAutoBusObjectInterface),
                                                     QStringLiteral("InvokeByName"));
  print.setArguments({QStringLiteral("Print"), 1, PrivateBus::Positional({QStringLiteral("2147483647")})});
  const QDBusPendingCall pending = automation.Connection().asyncCall(print, 600000);
  const QString folder = VirtualPrinters::defaultOutputFolder();
  // The job is under way once its first pages are out.
  ASSERT_TRUE(PrivateBus::RunUntil(
      [&] { return EscapeLogLines(folder).filter(QRegularExpression(QStringLiteral("^EndPage "))).size() >= 2; }, 120));
  EXPECT_FALSE(pending.isFinished());
  EXPECT_EQ(automation.ByName(application, "ErrorID", 2), QVariant(0));
  const QVariant refused = automation.ByName(document, "LabelFileName", 2);
  EXPECT_EQ(refused, QVariant(QStringLiteral("com.quendal.Automation.Error.ServerFailure"))) << refused.toString().toStdString();
  automation.ByName(application, "Quit", 1);
  ASSERT_TRUE(PrivateBus::RunUntil([&] { return pending.isFinished(); }, 120));
  // The program ends at once after the job: its answer, when it still reaches the client, is false.
  const QDBusMessage answer = pending.reply();
  if (answer.type() == QDBusMessage::ReplyMessage) {
    EXPECT_EQ(answer.arguments().value(0).value<QDBusVariant>().variant(), QVariant(0));
  }
  EXPECT_TRUE(PrivateBus::RunUntil([this] { return !automation.IsServed(); }, 30));
  const QStringList log = EscapeLogLines(folder);
  EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^AbortDoc "))).size(), 1) << log.size();
  EXPECT_LT(log.filter(QRegularExpression(QStringLiteral("^EndPage "))).size(), 10000);
}

TEST_F(AutomationBusTest, AShellScriptDrivesItWithGdbusAlone) {
  QProcess script;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
  script.setProcessEnvironment(environment);
  script.start(QStringLiteral("sh"), {QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/automation/automation-client.sh"), label,
                                      QStringLiteral("2")});
  ASSERT_TRUE(script.waitForFinished(240000));
  const QString output = QString::fromUtf8(script.readAllStandardOutput() + script.readAllStandardError());
  EXPECT_EQ(script.exitCode(), 0) << output.toStdString();
  // ExecuteMacro and Print answer 1, ErrorID 0.
  EXPECT_EQ(output.count(QStringLiteral("(<1>,)")), 2) << output.toStdString();
  EXPECT_TRUE(output.contains(QLatin1String("(<0>,)"))) << output.toStdString();
  const QStringList log = EscapeLogLines(VirtualPrinters::defaultOutputFolder());
  EXPECT_EQ(log.filter(QStringLiteral("page header: copies 2,")).size(), 1) << log.join('\n').toStdString();
  EXPECT_EQ(log.filter(QStringLiteral("text bytes \"SHELL\"")).size(), 1) << log.join('\n').toStdString();
  EXPECT_TRUE(PrivateBus::RunUntil([this] { return !automation.IsServed(); }, 30));
}

TEST(AutomationBus, ABusReachedOverTheNetworkIsRefused) {
  const QByteArray kept = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "tcp:host=127.0.0.1,port=9");
  voraApp application{QStringList()};
  const AutomationBus automation(application);
  EXPECT_FALSE(automation.IsServing());
  EXPECT_TRUE(automation.WhyNotServing().contains(QLatin1String("tcp:host=127.0.0.1,port=9")))
      << automation.WhyNotServing().toStdString();
  kept.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", kept);
}

} // namespace
