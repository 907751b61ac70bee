#pragma once
// The barcode list of the side bars: a button with the barcode tool's picture whose menu lists the
// symbologies the toolbar library offers (UpdateBarcodeList), each with the picture of its kind
// (bars, or modules in rows and columns). Choosing one posts its type with the option 0 to the
// target window (BarsMessage::kSidebarNewBarcode), which makes it the type of new barcodes and
// chooses the barcode tool. The button is enabled while the barcode tool's command is.

#include <QPointer>
#include <QToolButton>

class QAction;

class BarcodeList : public QToolButton {
  Q_OBJECT
public:
  // The list's item in a layout of the language module, and the id of its hint.
  static constexpr int kItem = 32115;
  // The command whose state the button takes.
  static constexpr int kBarcodeTool = 202;

  BarcodeList(QObject* target, const QString& hint, QWidget* parent = nullptr);
  ~BarcodeList() override;

  // The menu's entry of the symbology; null without one.
  QAction* EntryOf(int type) const;

private:
  void Refill();

  QPointer<QObject> Target;
  QStringList Shown;
  int Listener = 0;
};
