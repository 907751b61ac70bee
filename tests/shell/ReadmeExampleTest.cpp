// The README's example of driving the program from a shell, run as it stands: its lines are read
// from README.md and run by sh in the repository's folder against a private session bus, whose
// service file (written by the registration) starts "tandrel /Automation" with nothing that names
// a display. The shipped sample label prints ACME, and ErrorID read after the macro line is 0.
#include "outside/labelprinter/VirtualPrinters.h"
#include "shell/ApplicationReg.h"
#include "shell/TRegistrar.h"
#include "support/LabelPrinter.h"
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/SymbolDecoder.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The indented lines of the README's block that follows the sentence beginning with intro.
QStringList ReadmeBlock(const QString& intro) {
  QFile readme(QStringLiteral(TANDREL_SOURCE_DIR "/README.md"));
  if (!readme.open(QIODevice::ReadOnly))
    return {};
  const QStringList text = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
  QStringList block;
  bool found = false;
  for (const QString& line : text) {
    if (line.startsWith(intro))
      found = true;
    else if (found && line.startsWith(QLatin1String("    ")))
      block << line.mid(4);
    else if (found && !block.isEmpty() && !line.isEmpty())
      break;
  }
  return block;
}

TEST(ReadmeExample, RunsAsWrittenWithoutADisplay) {
  const QStringList lines = ReadmeBlock(QStringLiteral("Then a shell can open the sample label"));
  ASSERT_FALSE(lines.isEmpty()) << "the README's example is not where this test looks for it";
  ASSERT_EQ(RunProgram({QStringLiteral("/RegServer")}).status, 0);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* named : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(named));
  PrivateBus bus(environment);
  ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
  ASSERT_TRUE(QFile::copy(TRegistrar::BusServicePath(ApplicationReg), QDir(bus.ServiceFolder()).filePath(QStringLiteral("corvane.service"))));
  const QString printed = VirtualPrinters::defaultOutputFolder();
  QDir(printed).removeRecursively();

  QProcess script;
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
  script.setProcessEnvironment(environment);
  script.setWorkingDirectory(QStringLiteral(TANDREL_SOURCE_DIR));
  script.start(QStringLiteral("sh"), {QStringLiteral("-e"), QStringLiteral("-c"), lines.join(QLatin1Char('\n'))});
  ASSERT_TRUE(script.waitForFinished(240000));
  const QString output = QString::fromUtf8(script.readAllStandardOutput());
  const QString errors = QString::fromUtf8(script.readAllStandardError());
  EXPECT_EQ(script.exitCode(), 0) << (output + errors).toStdString();
  // ExecuteMacro answers 1, the error read right after it 0, Print 1.
  const QStringList answers = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GE(answers.size(), 3) << output.toStdString();
  EXPECT_EQ(answers.mid(0, 3), (QStringList{QStringLiteral("(<1>,)"), QStringLiteral("(<0>,)"), QStringLiteral("(<1>,)")}))
      << output.toStdString();

  // Quit ended the program the bus started; its log is read once it has ended, whole.
  const QDBusConnection client = bus.Connect(QStringLiteral("client"));
  EXPECT_TRUE(PrivateBus::RunUntil([&client] { return !client.interface()->isServiceRegistered(ApplicationReg.busName); }, 30));
  const QStringList log = EscapeLogLines(printed);
  const QStringList pages = log.filter(QRegularExpression(QStringLiteral("^EndPage ")));
  ASSERT_FALSE(pages.isEmpty()) << log.join('\n').toStdString();
  EXPECT_EQ(log.filter(QStringLiteral("text bytes \"ACME\"")).size(), pages.size()) << log.join('\n').toStdString();
  REQUIRE_TOOL("zbarimg");
  EXPECT_EQ(symboldecoder::DecodeFile(pages.first().section(QStringLiteral(" -> "), 1), QStringLiteral("zbarimg")).trimmed(),
            QStringLiteral("000001"));
}

// The shipped sample was made without a machine's folders in it, so that it opens anywhere as it
// is: its printer record names no port.
TEST(ReadmeExample, TheSampleLabelCarriesNoFolderOfTheMachineThatMadeIt) {
  QFile sample(QStringLiteral(TANDREL_SOURCE_DIR "/data/labels/sample.lbl"));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  const QByteArray bytes = sample.readAll();
  for (const char* folder : {"/tmp/", "qt_temp", "/home/", "/root/", "printer-output"})
    EXPECT_FALSE(bytes.contains(folder)) << folder;
}

} // namespace
