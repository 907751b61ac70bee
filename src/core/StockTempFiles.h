#pragma once
// The two temporary files the stock manager may fill with a stock's DEVMODE and embedded picture.
//
// File names in the stock manager's answer are outside input. The files are made with mkstemp
// (mode 0600) in a private folder (mode 0700), and only ever these two are read or deleted, found
// by their canonical paths without following a link.

#include <QByteArray>
#include <QString>

#include <optional>

class TStockTempFiles {
public:
  TStockTempFiles() = default;
  ~TStockTempFiles() { Remove(); }
  TStockTempFiles(const TStockTempFiles&) = delete;
  TStockTempFiles& operator=(const TStockTempFiles&) = delete;

  // Makes the private folder and the two empty files ("devmode", "bgpic"); a file that cannot be
  // made keeps an empty name.
  void Make();
  // Deletes the two files and the folder when nothing else is in it.
  void Remove();
  const QString& DevModeFile() const { return DevMode; }
  const QString& PictureFile() const { return Picture; }
  // The canonical path of the named file when it is one of the two (a link is not); empty otherwise.
  QString Own(const QByteArray& named) const;
  // The content of the named file when it is one of the two and holds at most limit bytes.
  std::optional<QByteArray> Read(const QByteArray& named, qint64 limit) const;

private:
  QString Folder;
  QString DevMode;
  QString Picture;
};
