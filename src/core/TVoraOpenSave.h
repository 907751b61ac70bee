#pragma once
// The program's way to the open/save library: documents at web locations, their local copies and
// the access check of a document path.

#include "outside/open/FileDialogs.h"

#include <QByteArray>
#include <QString>

class TVoraOpenSave {
public:
  // Starts the library with the product, the user-interface language and the help file of the
  // outside servers, and whether plain http locations may be used: the per-user value
  // "AllowPlainHttpDocuments" of section DESKTOP (off when missing).
  int Init();
  // The library's open and save dialogs; 0 when the user chose (data.file and data.filterIndex
  // then hold the choice).
  int OpenFileDialog(TVoraOpenSaveDataExTag& data);
  int SaveFileDialog(TVoraOpenSaveDataExTag& data);
  int Close(const QString& path);
  // 0 when the file exists at its local or web location.
  int FileExist(const QString& path);
  void Release();
  // Makes a local copy of a web document; local receives its path. 0 on success, otherwise
  // GetLastError gives the text.
  int ToLocal(const QString& webPath, QString& local, int* flags);
  // Writes a local copy back to its web location. 0 on success.
  int ToWeb(const QString& localPath, const QString& webPath);
  // A web location is a path that holds "http://" or "https://" anywhere, in any case.
  static bool IsWebFile(const QString& text);
  static bool IsWebFile(const QByteArray& text);
  // The length of the last error text with the text in text; 0 (text unchanged) when none.
  int GetLastError(QString& text);
  void SetParent(quintptr window);
  void SetSilentMode(int flag);
  // -1 for an empty path; otherwise 0 when the file system grants the access (1 read, 2 write).
  int GetAcess(int access, const QString& path);

private:
  // The library's own dialogs belong to the main window and stay hidden while errors are silent.
  void PrepareLibraryDialogs();
};

extern TVoraOpenSave VoraOpenSave;
