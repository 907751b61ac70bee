#pragma once
// Labels received from someone else, printed by "tandrel -x": a label on the 203-dpi printer whose
// lookup reads the field "code" into a text in the printer's font, the program's run, and what the
// printer was sent. The routes through real backends and the hostile statements share it.
#include "core/ResourceModule.h"
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraDocument.h"
#include "support/DatabaseSession.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelPrinter.h"
#include "support/OdbcSandbox.h"
#include "support/PostgresDatabase.h"
#include "support/Prerequisites.h"
#include "support/ProgramRun.h"
#include "support/ShippedLabelPrinters.h"
#include "support/SqliteFileMaker.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

class ForeignLabelLookup : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override { ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL"))); }
  void TearDown() override { FreeResourceModule(); }

  // The connection text of an ODBC data source as the database wizard makes it.
  static QString OdbcConnection(const char* driver, const QString& dataSource, const QString& password) {
    QString connection;
    IQDSession->GetConnectionStringEx(QString::fromLatin1(driver), dataSource, password, 1, 0, '"', ',',
                                      QStringLiteral("*.txt"), connection);
    return connection;
  }

  // A data source "pgshop" of psqlODBC on the database for the account (empty: the superuser that
  // made it), through its Unicode driver or its ANSI one, and the connection text of a lookup on it.
  QString postgresSource(const PostgresDatabase& database, const QString& account, bool ansi = false) {
    const char* driver = ansi ? "PostgreSQL ANSI" : "PostgreSQL Unicode";
    odbc.AddDriver(driver, ansi ? QFileInfo(database.OdbcDriver()).dir().filePath(QStringLiteral("psqlodbca.so"))
                                : database.OdbcDriver());
    QStringList settings = database.DataSourceSettings();
    if (!account.isEmpty())
      settings.replaceInStrings(QRegularExpression(QStringLiteral("^Username=.*")), QStringLiteral("Username=") + account);
    odbc.AddDataSource(QStringLiteral("pgshop"), driver, settings);
    return OdbcConnection(driver, QStringLiteral("pgshop"), QString());
  }

  // Saves a label on the 203-dpi printer whose lookup reads the field "code" of the table (with the
  // statement when one is given, else with the one the lookup makes) into a text in the printer's
  // font, and prints it once with "tandrel -x".
  ProgramRun printLabel(const QString& connection, const char* table, const QByteArray& statement = QByteArray()) {
    const QString job = labelJob(connection, table, statement);
    return RunProgram({QStringLiteral("-x"), job}, programEnvironment());
  }

  // The label as printLabel saves it, printed with "tandrel -p" where no display is named, as from cron.
  ProgramRun printLabelFile(const QString& connection, const char* table, const QByteArray& statement = QByteArray()) {
    labelJob(connection, table, statement);
    return RunProgram({QStringLiteral("-p"), home.filePath("foreign.lbl")}, programEnvironment(), home.path(),
                      {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")});
  }

  // The label as printLabel saves it, and a job file that prints it once.
  QString labelJob(const QString& connection, const char* table, const QByteArray& statement = QByteArray()) {
    const QString path = home.filePath("foreign.lbl");
    {
      voraDocument document;
      TLabel& label = *document.GetLabel();
      label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
      label.ChangePrinter(false, false, true);
      label.GetSettings().LabelSizeX = 8000;
      label.GetSettings().LabelSizeY = 4000;
      auto* lookup = new TSeekOperator(&label, 1);
      label.GetOperators().Add(lookup);
      lookup->Database->SetQDDSConnection(connection.toUtf8());
      lookup->TableName = table;
      lookup->Lifetime = 1;
      lookup->SeekType = seekType;
      TVar* code = label.GetVariables().Create("Code");
      code->InputType = InputDatabaseField;
      code->Length = 40;
      EXPECT_EQ(lookup->AddOutputVar(code), 0);
      for (const auto& [name, value] : inputs) {
        TVar* input = label.GetVariables().Create(name);
        input->InputType = InputPrompted;
        input->Length = 40;
        EXPECT_EQ(lookup->AddInputVar(input), 0);
      }
      TVoraField field;
      field.name = "code";
      field.Number = 1;
      field.bSelected = true;
      field.Variable = code;
      field.VarID = code->ID;
      lookup->Fields.Add(field);
      if (statement.isEmpty()) {
        lookup->CreateSQLStatement();
      } else {
        lookup->SQL = statement;
        lookup->CustomSQL = true;
      }
      auto* text = new TText(&label, label.IncObjectCount(), 500, 500);
      text->Contents = TVoraContents("text");
      label.AttachObject(text);
      text->bPrinterFont = true;
      text->Set_FontName(QStringLiteral("TT Sans"));
      EXPECT_EQ(text->SetVariable(code->ID), 0);
      text->Update();
      EXPECT_TRUE(document.SetDocPath(path));
      EXPECT_TRUE(document.Commit(true));
    }
    const QString job = home.filePath("foreign.job");
    QFile file(job);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("LABEL \"%1\"\n").arg(path).toUtf8());
    for (const auto& [name, value] : inputs)
      file.write("SET " + name + "=\"" + value + "\"\n");
    file.write("PRINT 1\n");
    file.close();
    QDir(state()).removeRecursively();
    return job;
  }

  // A copy of the SQLite ODBC driver whose library name (its SONAME) no longer tells what it is,
  // registered as the driver of that name.
  void registerUnrecognisedSqliteDriver(const char* driver) {
    QFile original(QFileInfo(odbc.SqliteDriverPath()).canonicalFilePath());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray library = original.readAll();
    ASSERT_TRUE(library.contains("libsqlite3odbc"));
    library.replace("libsqlite3odbc", "libacmeodbc_db");
    const QString copy = home.filePath("libacmeodbc_db-1.so");
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(library);
    file.close();
    odbc.AddDriver(driver, copy);
  }

  // The program's state folder and marker file, and user settings whose time limit of lookups is
  // timeLimit seconds.
  QProcessEnvironment programEnvironment() {
    const QString settings = home.filePath("settings");
    QDir().mkpath(settings);
    QFile registry(settings + QStringLiteral("/registry.ini"));
    EXPECT_TRUE(registry.open(QIODevice::WriteOnly | QIODevice::Truncate));
    registry.write(QStringLiteral("[SOFTWARE\\Quendal\\Corvane\\5.0\\DESKTOP]\n\"LookupTimeLimit\"=dword:%1\n")
                       .arg(timeLimit, 8, 16, QLatin1Char('0'))
                       .toUtf8());
    registry.close();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state());
    environment.insert(QStringLiteral("TANDREL_MARKER_FILE"), marker());
    environment.insert(QStringLiteral("TANDREL_USER_CONFIG_DIR"), settings);
    return environment;
  }

  // Starts "tandrel -x job" with programEnvironment(), for a test that watches it run.
  void startProgram(QProcess& program, const QString& job) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(programEnvironment());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TANDREL_PROGRAM_PATH), {QStringLiteral("-x"), job});
  }

  QString state() const { return home.filePath("state"); }
  // The file the marker library leaves when something loads it.
  QString marker() const { return home.filePath("loaded"); }
  // The texts the printer was sent.
  QString printedTexts() const {
    return EscapeLogLines(state() + QStringLiteral("/printer-output"))
        .filter(QRegularExpression(QStringLiteral("^6115 ")))
        .join(QLatin1Char('\n'));
  }

  QTemporaryDir home;
  int timeLimit = 30;
  int seekType = TSeekOperator::SeekNext;  // the lookup's navigation
  // The lookup's input variables, prompted, and the values the job gives them before it prints; a
  // statement marks one as ":name".
  std::vector<std::pair<QByteArray, QByteArray>> inputs;
  DatabaseSession session;
  OdbcSandbox odbc;
};
