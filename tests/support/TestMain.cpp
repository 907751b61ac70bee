// The main of every test program: a Qt application without a display, and a private home so
// that no test reads or writes the settings and files of the user who runs them.
//
// Every program runs in one locale and one interface font, whatever the desktop's. The locale is
// C.UTF-8, or the one TANDREL_TEST_LOCALE names (tests/CMakeLists.txt runs the programs that read and
// write numbers, dates and the system's messages again in a German and a Turkish locale); one the
// system lacks ends every case as a missing package would (tools/install-deps.sh generates them).
//
// unixODBC takes the folder of its system ini files from ODBCSYSINI at its first call and keeps it
// for the life of the process: set here, before any test can make that call, it is the private
// home's odbc/ folder, where OdbcSandbox writes. A test that reached unixODBC before a sandbox set
// it would pin the machine's /etc, and every sandbox after it would write drivers there (and a
// data source would not find them).

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/Prerequisites.h"

namespace {

class PinnedLocale : public ::testing::Environment {
public:
  explicit PinnedLocale(std::string name) : name_(std::move(name)) {}
  void SetUp() override {
    const char* taken = std::setlocale(LC_ALL, nullptr);
    if (!taken || name_ != taken)
      NOT_AVAILABLE("the locale " + name_ + " is not installed (tools/install-deps.sh generates it)");
  }

private:
  std::string name_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* asked = std::getenv("TANDREL_TEST_LOCALE");
  const std::string locale = asked && *asked ? asked : "C.UTF-8";
  setenv("LC_ALL", locale.c_str(), 1);
  unsetenv("LANGUAGE");
  QTemporaryDir home;
  if (!home.isValid())
    return 2;
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    const QByteArray dir = (home.path() + "/" + QString::fromLatin1(var)).toLocal8Bit();
    setenv(var, dir.constData(), 1);
  }
  setenv("TANDREL_TEST_HOME", home.path().toLocal8Bit().constData(), 1);
  // The labels folder of a fresh profile lies in the documents folder: never the user's own.
  setenv("TANDREL_DOCUMENTS_DIR", (home.path() + "/Documents").toLocal8Bit().constData(), 0);
  const QString odbc = home.path() + QStringLiteral("/odbc");
  if (!QDir().mkpath(odbc))
    return 2;
  setenv("ODBCSYSINI", QFile::encodeName(odbc).constData(), 1);
  setenv("ODBCINI", QFile::encodeName(odbc + QStringLiteral("/odbc.ini")).constData(), 1);
  QApplication app(argc, argv);
  // A window's layout, and so where a test's clicks land, follows the interface font: every test
  // machine has this one (fonts-dejavu-core), whichever font its desktop would give.
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  ::testing::InitGoogleTest(&argc, argv);
  // The application has taken the environment's locale for the C library too.
  ::testing::AddGlobalTestEnvironment(new PinnedLocale(locale));
  return RUN_ALL_TESTS();
}
