#pragma once
// The servers' OEM rows: each row describes one build of the product family that may load the
// servers. A client names its build by a row from 0 to 10; row 10 is this designer. A row gives the
// product key below the registry roots ("\Software\Quendal\Corvane\5.0" for row 10), the stem of
// the build's help files and, for a branded build, the name of a branding file whose company and
// product name replace the product key. Rows 1 to 9 are builds this system knows nothing of and are
// empty; row 0 is a branded build of the designer.
//
// The branding file is read once per row and table, from the program's own folder only
// (Folders::programFolder), never from beside another program that loaded a server. Its names are
// taken only when each is 1 to kMaxBrandingName characters without a path separator or "..";
// otherwise the row keeps its own product key. A row outside 0 to 10 throws std::out_of_range.

#include <QString>

#include <array>

class OemRows {
public:
  static constexpr int kRowCount = 11;
  static constexpr int kDesignerRow = 10;
  static constexpr int kMaxBrandingName = 64;

  // The table of this server library.
  static OemRows& Instance();

  OemRows();

  // Applies the row's branding file, once.
  void LoadOemInfo(int row);
  // The product key followed by "\DESKTOP": the servers' per-user settings, below the user root.
  QString GetOemSettingsKey(int row);
  // The "bin" folder of the build's installation: the machine root's "DESTINATION" value of the
  // product key with "/bin" added; empty when the key or the value is missing or empty.
  QString GetInstallBinDir(int row);
  QString ProductKey(int row) const;
  QString HelpPrefix(int row) const;
  // The downloader's own settings key below the user root: the product key with "\Downloader";
  // empty for a row without a product key.
  QString DownloaderKey(int row);

private:
  struct Row {
    QString productKey;
    QString helpPrefix;
    QString brandingFile;
    bool brandingRead = false;
  };
  Row& RowAt(int row);
  const Row& RowAt(int row) const;

  std::array<Row, kRowCount> rows_;
};

QString GetOemSettingsKey(int row);
QString GetInstallBinDir(int row);
