#pragma once
// A label's link to a stock of the stock manager: the stock's data text as INI text ("StockType",
// "StockName"), the two temporary files the manager may fill for it (a DEVMODE and a background
// picture), the values the loader takes from the stock while a label that names one is read, and
// the labels a print job put on the stock material. The label owns one link; the link reads and
// writes the label's settings.
//
// The file names in the stock manager's answer are outside input: only the link's own two
// temporary files (TStockTempFiles) are read or deleted.

#include "core/StockTempFiles.h"
#include "platform/WindowHandle.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TLabel;

class LabelStockLink {
public:
  // The language module's name that stands for no stock.
  static constexpr int kNoStockText = 9093;
  // The stock's "StockFlags": the printer names, the DEVMODE, the print values and the background
  // picture come from the stock; the label updates the stock after printing.
  static constexpr int kStockPrinterNames = 0x1;
  static constexpr int kStockDevMode = 0x2;
  static constexpr int kStockPrintValues = 0x4;
  static constexpr int kStockBackground = 0x8;
  static constexpr int kStockUpdated = 0x10;
  static constexpr qint64 kMaxStockDevMode = 64 * 1024;

  explicit LabelStockLink(TLabel& label) : Label(label) {}
  LabelStockLink(const LabelStockLink&) = delete;
  LabelStockLink& operator=(const LabelStockLink&) = delete;

  // The linked stock's data from the stock manager; the temporary files stay for the caller to
  // read and to remove with RemoveTempStockFiles. False, reported once with the manager's error,
  // when it cannot be asked or refuses; false without asking for an empty name or the no-stock name.
  bool GetStockDataString(QByteArray& out);
  // bStockUpdated follows bit 0x10 of the stock's "StockFlags" (cleared when the stock cannot be
  // read); the temporary files are removed.
  void UpdateLabelSettingsFromStock();
  void RemoveTempStockFiles();
  // The bytes of a file the stock data names, when it is one of the link's two temporary files
  // (a link is not followed) and holds at most limit bytes; none otherwise.
  std::optional<QByteArray> ReadTempStockFile(const QByteArray& named, qint64 limit) const;
  // Stock link values while a label that names a stock is read; the loader and the printer binding
  // call them in this order. TakeStockGeometry fetches the stock data and, for a linked label, takes
  // the unit, the layout and the lengths (a key the stock lacks keeps the current value) and, with
  // flag 0x4, the print values; bStockUpdated follows flag 0x10 in any case. The others read the
  // same data: the printer names (0x1, cut to 8, 254 and 63 characters), the DEVMODE from the
  // stock's DEVMODE file (0x2) and the orientation. A missing "StockFlags" sets every flag.
  void TakeStockGeometry();
  void TakeStockPrinterNames(QByteArray& driver, QByteArray& device, QByteArray& output) const;
  std::optional<QByteArray> TakeStockDevMode() const;
  short TakeStockOrientation(short stored) const;
  // The loader's steps for the background picture (after the picture values) and the clipping
  // (after the clip values; it also removes the temporary stock files). A stock picture file that
  // cannot be loaded throws TXOwl(1001) after removing them.
  void TakeStockBackground();
  void TakeStockClipping();
  int GetStockFlags() const { return StockLinkFlags; }
  const QString& GetStockDataFile() const { return StockTempFiles.DevModeFile(); }
  const QString& GetStockPictureFile() const { return StockTempFiles.PictureFile(); }

  // The labels a print job put on the label's stock material so far: every printed page adds its
  // copies; a print job starts from 0.
  int GetStockPrinted() const { return nStockPrinted; }
  void SetStockPrinted(int labels) { nStockPrinted = labels; }
  void AddStockPrinted(int labels) { nStockPrinted += labels; }
  // After a print job: when the label updates its stock (and names one), and the stock manager's
  // data of the stock has "StockFlags" bit 0x10, books the labels printed on it; when that reaches
  // the stock's minimum and errors are not silent, the stock manager acts on it (owner: its
  // window's parent). A stock manager that cannot be started is reported and let go; printing is
  // never stopped.
  void BookPrintedOnStock(HWND owner);

private:
  void takeStockPicture(const QByteArray& named);
  void takeStockPictureFile(const QByteArray& path, bool shown);

  TLabel& Label;
  TStockTempFiles StockTempFiles;
  // The stock data read for the load in progress, and its "StockFlags".
  QByteArray StockLinkData;
  int StockLinkFlags = -1;
  int nStockPrinted = 0;
};
