// The main of every test program: a Qt application without a display, and a private home so
// that no test reads or writes the settings and files of the user who runs them.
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
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
