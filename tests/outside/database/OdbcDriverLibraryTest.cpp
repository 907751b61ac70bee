// The SQLite ODBC driver is recognised by the library unixODBC loads for a data source, however it
// is registered: by path or by name, through a link, as a renamed copy, in Driver64 before Driver;
// and the library's SONAME is read from the file alone, whatever the file holds.
#include "outside/database/ElfSoname.h"
#include "outside/database/OdbcDatabase.h"
#include "outside/database/OdbcDriverLibrary.h"
#include "support/OdbcSandbox.h"
#include "support/Prerequisites.h"
#include "support/SqliteFileMaker.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Registers SQLite's ODBC driver in several ways inside a sandbox and checks which library a data
// source leads to; then feeds whole, cut and altered bytes to the SONAME reader. In the first part
// a case's function sets up the driver and returns the Driver value, the test adds the data source
// "src" with it, and OdbcDriverLibrary and OdbcDatabase must agree on the answer. In the second
// part a case turns the real driver's bytes into the file to read, held in memory. Both start from
// the driver OdbcSandbox finds, and stop early when it is not installed.
struct Registration {
  const char* name;
  // Registers the driver "Driver" for the data source "src" (its Driver value is returned), given
  // a scratch folder and the SQLite driver's library.
  std::function<QString(OdbcSandbox&, const QTemporaryDir&, const QString&)> make;
  // The expected answer, which also settles whether a SQLite file is expected for the data source.
  bool sqlite;
};

QString Linked(const QTemporaryDir& dir, const QString& library) {
  const QString link = dir.filePath("libvendor-odbc.so");
  QFile::link(library, link);
  return link;
}

// A real copy, so following links ends at libacme.so itself: neither the name nor the resolved
// path says SQLite, and just the file's content can.
QString Copied(const QTemporaryDir& dir, const QString& library) {
  const QString copy = dir.filePath("libacme.so");
  QFile::copy(library, copy);
  return copy;
}

class DriverRegistration : public ::testing::TestWithParam<Registration> {};

TEST_P(DriverRegistration, IsRecognisedByTheLibrary) {
  OdbcSandbox odbc;
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  QTemporaryDir dir;
  // Taken before the case runs, since one of them replaces the variable. A null array means it was
  // not set, which differs from set but empty.
  const QByteArray libraryPath = qgetenv("LD_LIBRARY_PATH");
  const QString driver = GetParam().make(odbc, dir, odbc.SqliteDriverPath());
  odbc.AddDataSource(QStringLiteral("src"), driver.toUtf8().constData(), {"Database=" + dir.filePath("x.db")});
  EXPECT_EQ(OdbcDriverLibrary::Of(QStringLiteral("src")).IsSqliteDriver(), GetParam().sqlite);
  // Both sides are negated: a SQLite driver must yield a file path, any other an empty one. x.db
  // is not created, so the path has to come from the registration.
  EXPECT_EQ(OdbcDatabase::SqliteFileOf(QStringLiteral("src")).isEmpty(), !GetParam().sqlite);
  // The checks above are EXPECTs, not ASSERTs, so that this restoring still runs after one fails
  // and later tests see the old search path.
  if (libraryPath.isNull())
    qunsetenv("LD_LIBRARY_PATH");
  else
    qputenv("LD_LIBRARY_PATH", libraryPath);
}

INSTANTIATE_TEST_SUITE_P(
    Registrations, DriverRegistration,
    ::testing::Values(
        Registration{"ByItsOwnName",
                     [](OdbcSandbox& odbc, const QTemporaryDir&, const QString& library) {
                       odbc.AddDriver("Driver", library);
                       return QStringLiteral("Driver");
                     },
                     true},
        Registration{"PathInTheDataSource", [](OdbcSandbox&, const QTemporaryDir&, const QString& library) { return library; },
                     true},
        Registration{"ThroughALink",
                     [](OdbcSandbox& odbc, const QTemporaryDir& dir, const QString& library) {
                       odbc.AddDriver("Driver", Linked(dir, library));
                       return QStringLiteral("Driver");
                     },
                     true},
        Registration{"RenamedCopy",
                     [](OdbcSandbox& odbc, const QTemporaryDir& dir, const QString& library) {
                       odbc.AddDriver("Driver", Copied(dir, library));
                       return QStringLiteral("Driver");
                     },
                     true},
        Registration{"Driver64BeforeDriver",
                     [](OdbcSandbox& odbc, const QTemporaryDir& dir, const QString& library) {
                       // No file is made at this path, so the case passes only when the Driver64
                       // value set next is the one followed.
                       odbc.AddDriver("Driver", dir.filePath("libother.so"));
                       odbc.SetDriverValue("Driver", "Driver64", Linked(dir, library));
                       return QStringLiteral("Driver");
                     },
                     true},
        Registration{"FileNameOnTheLibraryPath",
                     [](OdbcSandbox& odbc, const QTemporaryDir& dir, const QString& library) {
                       Copied(dir, library);
                       // The folder becomes the whole search path for this process; the test body
                       // puts the old value back.
                       qputenv("LD_LIBRARY_PATH", QFile::encodeName(dir.path()));
                       // A bare file name, equal to the one Copied gives its copy, so it can be
                       // found only by searching the library path.
                       odbc.AddDriver("Driver", QStringLiteral("libacme.so"));
                       return QStringLiteral("Driver");
                     },
                     true},
        Registration{"NoLibrary",
                     [](OdbcSandbox& odbc, const QTemporaryDir& dir, const QString&) {
                       // A registered driver whose file is missing is answered with "not SQLite",
                       // not with an exception.
                       odbc.AddDriver("Driver", dir.filePath("libmissing.so"));
                       return QStringLiteral("Driver");
                     },
                     false},
        Registration{"UnknownDriver", [](OdbcSandbox&, const QTemporaryDir&, const QString&) { return QStringLiteral("None"); },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Another driver's library is not taken for SQLite's, by path or through a link named like it.
TEST(DriverRegistration, PostgresDriverIsNotSqlite) {
  OdbcSandbox odbc;
  // The PostgreSQL driver is looked for in the folder of the SQLite one; when it is not there the
  // test ends as not available.
  const QString driver = QFileInfo(odbc.SqliteDriverPath()).dir().filePath("psqlodbcw.so");
  if (!odbc.Available() || !QFile::exists(driver))
    NOT_AVAILABLE("the ODBC drivers are not installed");
  QTemporaryDir dir;
  // The misleading name is the point: a check by file name would take this link for SQLite's
  // driver.
  const QString link = dir.filePath("libsqlite3odbc-fast.so");
  ASSERT_TRUE(QFile::link(driver, link));
  for (const QString& library : {driver, link}) {
    odbc.AddDriver("Postgres", library);
    odbc.AddDataSource(QStringLiteral("pg"), "Postgres", {QStringLiteral("Database=postgres")});
    EXPECT_FALSE(OdbcDriverLibrary::Of(QStringLiteral("pg")).IsSqliteDriver()) << library.toStdString();
  }
}

// What the SONAME reader answers for real libraries and for files that are not or no longer ones.
struct ElfCase {
  const char* name;
  std::function<QByteArray(const QByteArray& library)> bytes;
  // Empty stands for no SONAME; QString compares null and empty as equal, so the reader may return
  // either.
  const char* soname;
};

class ElfSonames : public ::testing::TestWithParam<ElfCase> {};

TEST_P(ElfSonames, AreReadFromTheFileAlone) {
  OdbcSandbox odbc;
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  // Kept in a variable because QBuffer works on this array in place and needs it to outlive the
  // buffer.
  QByteArray bytes = GetParam().bytes(FileBytes(odbc.SqliteDriverPath()));
  QBuffer file(&bytes);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(ElfSoname(file), QString::fromLatin1(GetParam().soname));
}

// The bytes with a 64-bit number put at the offset, little-endian as the driver's file is.
QByteArray Patched(QByteArray bytes, int offset, quint64 value) {
  // Byte i takes bits 8i to 8i+7, so ~0ull - 8 is stored as F7 followed by seven FF. The eight
  // bytes must lie inside the array; the caller's bytes stay as they are, since the array is
  // passed by value.
  for (int i = 0; i < 8; ++i)
    bytes[offset + i] = char((value >> (8 * i)) & 0xff);
  return bytes;
}

// The 64 bytes of OnlyTheHeader are a whole 64-bit ELF header whose program headers are cut off.
// ProgramHeadersFarAway overwrites the header's offset of those at 0x20 with 2^64 - 9: adding one
// entry of 56 bytes wraps round to 47, so a bound checked by plain addition would accept it.
INSTANTIATE_TEST_SUITE_P(
    Files, ElfSonames,
    ::testing::Values(
        ElfCase{"TheDriver", [](const QByteArray& library) { return library; }, "libsqlite3odbc-0.9998.so"},
        ElfCase{"OnlyTheHeader", [](const QByteArray& library) { return library.left(64); }, ""},
        ElfCase{"CutBeforeTheDynamicSection", [](const QByteArray& library) { return library.left(4096); }, ""},
        ElfCase{"NoElf", [](const QByteArray&) { return QByteArray("#!/bin/sh\nexit 0\n"); }, ""},
        ElfCase{"Empty", [](const QByteArray&) { return QByteArray(); }, ""},
        ElfCase{"ProgramHeadersFarAway", [](const QByteArray& library) { return Patched(library, 0x20, ~0ull - 8); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
