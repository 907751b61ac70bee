#pragma once
// The files a download sends to the keyboard terminal, built in the export folder from the
// designer's export of one label (LabelName + ".lvr" and ".pnl"):
//   BASE.tmp  the fixed bytes of the printer job;
//   BASE.dat  DOWNLOAD "BASE.DAT",size, and those bytes;
//   BASE.cnt  the record list, one record a line ended by CR LF;
//   BASE.ctm  DOWNLOAD "BASE.CNT",size, and the record list;
//   Unicode.dat, only when a field prints Unicode: DOWNLOAD "UNICODE.DAT",5, and its five bytes;
//   BASE.bas  the terminal's BASIC program (BasicProgram.h).
// BASE is BaseName, the first seven characters of the label name, with ASCII letters upper-cased
// in the file's content. Each file is written whole or not at all. A label name that could lead out
// of the export folder (a separator, "..") is refused before anything is read or written; the
// export's two files are read as the print reads a label's counter file (SideFile): a link, a pipe,
// another account's file or one that others may write is refused, naming the file and why.
// Every refusal is shown once in a message box, translated; the build then answers false.

#include "servers/downloader/DownloaderSettings.h"
#include "servers/downloader/JobSplit.h"
#include "servers/downloader/LvrFile.h"

#include <QString>
#include <QStringList>

#include <optional>

// One export on its way to the terminal.
struct DownloadJob {
  static constexpr int kBaseNameLength = 7;
  // The terminal's single-byte texts.
  static constexpr int kTerminalCodePage = 1252;

  QString LabelFolder;  // ends in a separator
  QString LabelName;
  QString BaseName;
  int OemRow = 10;
  DownloaderSettings Settings;
  Translator Translate;

  // The folder with a separator added when it has none; an empty folder gives "/".
  static QString FolderOf(const QString& labelPath);
  static QString BaseNameOf(const QString& labelName);

  // BaseName in upper case, as the terminal knows the files.
  QByteArray TerminalBase() const;
  // LabelFolder + BaseName + extension.
  QString BaseFile(const char* extension) const;
  QString Tr(const char* text) const;
  // Shows the translated text in a plain message box.
  void Report(const QString& text, const QString& caption = QString()) const;
};

namespace TerminalFileTexts {
inline constexpr const char* kCannotFindFiles = "Cannot find files!";
inline constexpr const char* kBadLabelName = "The label name may not name a folder.";
inline constexpr const char* kCannotWrite = "Cannot write the file %s.";
inline constexpr const char* kCannotRead = "Cannot read the file %s:";
inline constexpr const char* kUnicodeFile = "Unicode.dat";
}  // namespace TerminalFileTexts

// Whether the label name stays inside the export folder.
bool IsPlainLabelName(const QString& labelName);

class TerminalFiles {
public:
  explicit TerminalFiles(const DownloadJob& job) : job_(job) {}

  // Builds every file; false after a reported refusal.
  bool BuildDownloadFiles();

  // The files for the terminal, in the order they are sent.
  const QStringList& ToSend() const { return toSend_; }
  const DownloaderTables& Tables() const { return tables_; }
  const DownloadMarks& Marks() const { return marks_; }

private:
  bool BuildDatAndCnt(const QByteArray& printerJob);
  // The file's bytes, at most limit of them; none after a reported refusal.
  std::optional<QByteArray> Read(const QString& path, qint64 limit) const;
  bool Write(const QString& path, const QByteArray& bytes) const;

  const DownloadJob& job_;
  DownloaderTables tables_;
  DownloadMarks marks_;
  QStringList toSend_;
};
