#pragma once
// One database connection of a label: the connection text the database session opens (Key=Value
// lines; "Driver", "Database", "Browsable" and "ODBCDriver" give the members the designer shows),
// the options of text-file sources, the password and the session's database object bound to the
// connection. Every table list, field list, path check and data set comes from the session.
//
// The record (Save/Load) holds the name, driver type, alias, browsable flag, the text options from
// version 14, the browse-for-tables flag from 26, the password from 27 (plain, as the file format
// has it) and the connection text in sub-stream 17; a label without that sub-stream gets its
// connection text from the session. The password is never written to a log or an error detail.
//
// Queries without a bound database object answer false, 0 or an empty text.

#include "core/SessionProxies.h"
#include "database/TVoraField.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TIO;
class TLabel;

class TVoraDatabase {
public:
  static constexpr int kConnectionStream = 17;

  explicit TVoraDatabase(TLabel* label);
  TVoraDatabase(const TVoraDatabase&) = delete;
  ~TVoraDatabase();
  // Closes this description and copies the other's settings; the object is bound again on first use.
  TVoraDatabase& operator=(const TVoraDatabase& other);
  // Same driver type, name, alias and text options; connection text, mask and password do not count.
  bool operator==(const TVoraDatabase& other) const;

  // The first description of that name; none when there is none.
  static TVoraDatabase* FindDatabase(const std::vector<std::unique_ptr<TVoraDatabase>>& list, const QByteArray& name);

  bool Save(TIO& io);
  bool Load(TIO& io);

  bool CheckQDDSProxy();
  void UpdateIQDDB();
  void SetQDDSConnection(const QByteArray& text);
  const QByteArray& GetQDDSConnection() const { return QDDSConnection; }
  TIQDDatabaseProxy* GetDBObject() const { return DBObject.get(); }

  // Connects; the flag is not read, the table may be none. False when the session refused: its
  // ErrorID and ErrorMessageEx give the reason.
  bool Open(HWND parent, bool flag, const QByteArray* table);
  bool Close();
  bool Opened() const { return bOpened; }

  // Some database lookup of the label has a description equal to this one (TSeekOperator.cpp).
  bool IsUsed() const;
  bool IsBrowsable();
  bool IsFileDatabase();
  bool SupportsFilter();
  bool IsText();
  bool CheckTable(const QByteArray& table);
  QByteArray GetDatabasePath(const QByteArray& table);
  bool VerifyPaths(HWND window, const QByteArray& table, bool flag, bool take);
  bool OverloadDatabase(const char* path);
  // 1 when the session returned new definitions or a new order.
  int DefineFieldsForTable(HWND parent, const QByteArray& table, QByteArray& definitions);
  int DefineOrderForTable(HWND parent, const QByteArray& table, QByteArray& order);

  QByteArray GetTables(HWND window);
  // The comma-joined field names; fields, list and flag (each may be none) receive the descriptions.
  // A refusal of the session queues its message and "Error code: %x" under "Database Module".
  QByteArray GetFields(HWND window, const QByteArray& table, TFieldArray* fields, TVoraFieldList* list, bool,
                       bool* flag);

  // Queues the session's last error under "Database Module": its message, then "Error code: %x";
  // nothing without a session.
  static void QueueSessionError();
  // The low 8 bits of each UTF-16 unit.
  static QByteArray WideStringToAnsi(const QString& text);

  TLabel* GetLabel() const { return Label; }
  void SetLabel(TLabel* label) { Label = label; }

  const QByteArray& Get_DriverType() const { return DriverType; }
  void Set_DriverType(const QByteArray& value) { DriverType = value; }
  const QByteArray& Get_Alias() const { return Alias; }
  void Set_Alias(const QByteArray& value) { Alias = value; }
  int Get_bDelimited() const { return bDelimited; }
  void Set_bDelimited(int value) { bDelimited = value != 0; }
  QByteArray Get_Delimiter() const { return QByteArray(1, Delimiter); }
  // An empty text leaves the character as it is.
  void Set_Delimiter(const QByteArray& value);
  QByteArray Get_Separator() const { return QByteArray(1, Separator); }
  void Set_Separator(const QByteArray& value);
  const QByteArray& Get_DBPassword() const { return DBPassword; }
  void Set_DBPassword(const QByteArray& value) { DBPassword = value; }

  TLabel* Label;
  QByteArray QDDSConnection;
  QByteArray Name;
  std::unique_ptr<TIQDDatabaseProxy> DBObject;
  bool SelectFlag = true;
  QByteArray Alias;
  QByteArray DriverType;
  bool bBrowsable = true;
  bool bDelimited = false;
  char Delimiter = '"';
  char Separator = ',';
  QByteArray FileMask = "*.txt";
  bool bBrowseForTables = true;
  QByteArray DBPassword;
  bool bOpened = false;

private:
  using DefineMember = qint32 (TIQDDatabaseProxy::*)(HWND, const QString&, QString&) const;
  // A define member of the object over an in-out text, narrowed as given when it returns 1.
  int Define(DefineMember define, HWND parent, const QByteArray& table, QByteArray& text,
             QByteArray (*narrow)(const QString&));
  void ReleaseDBObject(bool disconnect);
  // Driver type, alias and browsable flag from the connection text.
  void DeriveFromConnection();
  // The connection text the session builds from the stored members.
  QByteArray ConnectionFromMembers() const;
};
