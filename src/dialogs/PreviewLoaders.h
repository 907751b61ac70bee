#pragma once
// The light readers behind the label open dialog's preview: they read a label's or a stock's
// header, the first three texts of its settings (title, description, author) and its stored
// preview picture, and nothing else of the label.
//
// TVoraLoader reads a label file (compound file): the texts from "Contents", the picture from
// "VORA Preview". TStockLoader reads a stock file (plain file), whose picture is stored inline
// after the header from version 21 on.
//
// A claimed picture size is trusted only within the stream's length and kMaxPreviewBytes, and only
// a picture the DIB reader accepts is kept. A label's damaged picture leaves its texts standing
// without one. Open answers false when the texts could not be read; a stock file that cannot be
// opened throws TXOwl with kOpenError, one cut short or claiming a picture beyond its end is
// reported through ErrorHandler, as its texts come after the picture.

#include "platform/TDib.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TIO;

class TPreviewLoader {
public:
  // The longest text kept of each of the three.
  static constexpr int kMaxTextLength = 255;
  // The largest preview picture read.
  static constexpr qint64 kMaxPreviewBytes = 16 * 1024 * 1024;

  virtual ~TPreviewLoader() = default;

  void SetDocPath(const QString& path) { Path = path; }
  const QString& GetDocPath() const { return Path; }
  // Reads the file of path, or the document path when path is empty.
  virtual bool Open(int mode, const QString& path = {}) = 0;

  QByteArray Title, Description, Author;
  // Null when the file keeps no picture, or none that could be trusted.
  std::unique_ptr<TDib> Preview;

protected:
  const QString& FileToRead(const QString& path) const { return path.isEmpty() ? Path : path; }
  // The signature and version; a file without signature (version 0) starts with the texts again.
  static int ReadHeader(TIO& io);
  void ReadTexts(TIO& io);
  // A size and that many bytes of a packed DIB, kept when the DIB reader accepts them; a size
  // beyond streamLength or the bound throws TIOError before anything is allocated.
  void ReadPreview(TIO& io, qint64 streamLength);

private:
  QString Path;
};

class TVoraLoader : public TPreviewLoader {
public:
  bool Open(int mode, const QString& path = {}) override;
};

class TStockLoader : public TPreviewLoader {
public:
  // The error of a stock file that cannot be opened.
  static constexpr int kOpenError = 1017;
  // The last version without an inline preview.
  static constexpr int kLastVersionWithoutPreview = 20;

  bool Open(int mode, const QString& path = {}) override;
};
