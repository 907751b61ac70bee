#pragma once
// A server's translation dictionary: the texts of its forms as designed (English) with their
// translations, by dictionary language (GetLanguageDictionaryId). The file (format in
// docs/servers.md) is named by the server ("pondrel.mld") and looked for beside the server library,
// then in the program's shared data folder. A dictionary whose file is in neither place, too large
// or unreadable holds nothing, and every text stays as designed.

#include "platform/IniFile.h"

#include <QString>

class TDictionary {
public:
  static constexpr qint64 kMaxFileSize = 1024 * 1024;

  explicit TDictionary(QString fileName) : fileName_(std::move(fileName)) {}

  const QString& FileName() const { return fileName_; }
  // The file found by Open; empty when there was none.
  const QString& FilePath() const { return filePath_; }
  // The folders looked in, in order: the server library's, then the shared data folder.
  static QStringList SearchFolders();

  // Reads the file; again on every call, so that a dictionary opened by a second form is current.
  void Open();
  bool IsOpen() const { return file_.isRead(); }

  void SetLanguage(int dictionaryLanguage) { language_ = dictionaryLanguage; }
  int Language() const { return language_; }

  // The translation of the designed text in the current language; the text itself when there is none.
  QString Translate(const QString& text) const;

private:
  QString fileName_;
  QString filePath_;
  IniFile file_;
  int language_ = 0;
};
