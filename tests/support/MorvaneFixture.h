#pragma once
// The text-file wizard's automation object over a folder of text data files, with the program's
// database session over the same folder to read back the schemas the wizard writes. The wizard
// window a test installs is removed afterwards.

#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "label/TLabel.h"
#include "platform/AutoVariant.h"
#include "servers/textsource/TMorvane5.h"
#include "support/DatabaseSession.h"
#include "support/TextDataFolder.h"

class MorvaneFixture : public DatabaseSessionTest {
protected:
  void SetUp() override {
    DatabaseSessionTest::SetUp();
    database.SetQDDSConnection(folder.Connection());
  }
  void TearDown() override {
    TMorvane5::SetWizard(nullptr);
    DatabaseSessionTest::TearDown();
  }
  QString WriteData(const QString& name, const QByteArray& bytes) { return folder.Write(name, bytes); }
  // StartMorvane (member 1) as a client calls it; propsOut receives the properties.
  static qint32 Start(AutoObject& server, const QString& file, QString& propsOut) {
    AutoArgs args{AutoVariant(qint32(0)), AutoVariant(file), AutoVariant(QStringLiteral("ignored")),
                  AutoVariant(QStringLiteral("stale"))};
    const qint32 result = server.Invoke(TMorvane5::kStartMorvaneId, AutoCallKind::Method, args).ToLong();
    propsOut = args[3].ToString();
    return result;
  }
  static qint32 Start2(AutoObject& server, const QString& file) {
    AutoArgs args{AutoVariant(qint32(0)), AutoVariant(file)};
    return server.Invoke(TMorvane5::kStartMorvane2Id, AutoCallKind::Method, args).ToLong();
  }
  // The table's field names as the session lists them, and its records' values.
  QByteArray SessionFields(const QByteArray& table) { return database.GetFields(0, table, nullptr, nullptr, false, nullptr); }
  QStringList SessionRecords(const QByteArray& table, const QByteArray& fields) {
    return TextDataFolder::Records(cursor, table, fields);
  }

  TextDataFolder folder;
  QTemporaryDir& dir = folder.dir;
  TLabel label;
  TVoraDatabase database{&label};
  TVoraCursor cursor{&database};
  TMorvane5 morvane;
};
