#pragma once
// TStockDocument: the document of a stock, a label in stock mode (page and label geometry, gaps,
// printer). Its file (.stk) is one plain file that holds the label's main stream only; the label
// is read from it and written to it through the two stock streams below (docs/label-document.md).
//
// A save never touches the old file until the new one is whole: the stream collects the bytes, and
// its commit writes them through FileReplace only when the label was written without an error.
// A failed save reports the error, keeps the old file and leaves the document dirty. Opening or
// saving reports its errors through ErrorHandler and answers false; nothing is thrown.
//
// The document owns its label through its document data (a new label, or the one a conversion
// handed over in SaveAsStockLabel).

#include "platform/ByteStream.h"
#include "platform/TDocument.h"
#include "storage/TCommonDocData.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

class TLabel;

// Reads a stock file from its start; IsGood tells whether the file could be opened.
class TStockInStream : public ByteInput {
public:
  explicit TStockInStream(const QString& path);
  bool IsGood() const { return bGood; }
  qint64 read(char* dst, qint64 n) override { return Reader.read(dst, n); }
  qint64 bytesLeft() const override { return Reader.bytesLeft(); }
  void rewind() override { Reader.rewind(); }

private:
  QFile File;
  DeviceByteInput Reader{File};
  bool bGood = false;
};

// Collects the bytes of a stock file; Commit writes them in place of the file (FileReplace), and a
// stream destroyed without Commit leaves the old file as it was. IsGood tells whether a file can
// be created in the file's folder.
class TStockOutStream : public ByteOutput {
public:
  explicit TStockOutStream(const QString& path);
  bool IsGood() const { return bGood; }
  bool writeOut(const char* src, qint64 n) override { return Writer.write(src, n); }
  void rewind() override { Writer.rewind(); }
  // False (the system's reason in ErrorText) when the file could not be written whole.
  bool Commit();
  QString ErrorText() const { return Error; }

private:
  QString Path;
  BufferByteOutput Writer;
  QString Error;
  bool bGood = false;
};

class TStockDocument : public TDocument {
public:
  // The stock file cannot be opened for reading or writing; a new stock without a default printer.
  static constexpr int kStreamError = 1017;
  static constexpr int kNoPrinterError = 1261;
  static constexpr int kUntitledText = 32503;
  // Open mode bits: reading, writing, binary, transacted.
  enum StockOpenMode : int { ofRead = 0x1, ofWrite = 0x2, ofBinary = 0x80, ofTransacted = 0x1000 };

  // toOpen: the stock is read from its file next (its label binds the file's printer then).
  explicit TStockDocument(TDocument* parent = nullptr, bool toOpen = false);
  ~TStockDocument() override;

  TLabel* GetLabel() const { return DocData.GetLabel(); }
  TCommonDocData& GetDocData() { return DocData; }
  // Gives up the label (a conversion takes it over); the document is left without one.
  TLabel* DetachLabel();

  // A stream on path (empty: the document's) when mode (0: the document's) has read, or write,
  // access and the file can be opened; otherwise null. An output stream marks the document dirty.
  std::unique_ptr<TStockInStream> InStream(int mode, const QString& path = {});
  std::unique_ptr<TStockOutStream> OutStream(int mode, const QString& path = {});

  // Refuses a new stock whose printer found no default printer; chooses the open mode: read-only
  // when the document manager opens the next document read-only or the user may not write the file.
  bool InitDoc() override;
  // Reads the stock file at path (empty: the document's) into the label.
  bool Open(int mode, const QString& path = {}) override;
  // Writes the label to the document's path, whatever the open mode; false when it failed.
  bool Commit(bool force) override;
  // Marks the document clean; the label stays as edited.
  bool Revert(bool clear) override;
  // The title is the file's name; without a path the untitled text (numbered in MDI mode).
  bool SetDocPath(const QString& path) override;
  QString GetTitle() const override { return Title; }
  // Whether the file was opened so that it can be written: not read-only by the user's rights or
  // by the document manager's choice.
  bool CanWrite() const override { return !IsReadOnly(); }

  int GetOpenMode() const { return OpenMode; }
  void SetOpenMode(int mode) { OpenMode = mode; }
  bool IsReadOnly() const { return !(OpenMode & ofWrite); }

private:
  int streamMode(int mode) const { return mode ? mode : OpenMode; }

  TCommonDocData DocData{true};
  int OpenMode = ofRead | ofWrite | ofTransacted;
  QString Title;
};
