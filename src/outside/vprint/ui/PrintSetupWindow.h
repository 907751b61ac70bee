#pragma once
// The print set-up dialog: the printers the program offers, the chosen printer's papers and the
// orientation. The program says which printers it offers when it installs the window; the papers
// come from the printer's driver. Its texts come from the language module.

#include "outside/vprint/VPrinterDialogs.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class DevMode;
class QComboBox;
class QDialogButtonBox;
class QRadioButton;

class PrintSetupWindow : public QDialog, public PrintSetupDialog {
public:
  static constexpr int kTitleId = 18900;
  static constexpr int kPrinterId = 18901;
  static constexpr int kPaperId = 18902;
  static constexpr int kOrientationId = 18903;
  static constexpr int kPortraitId = 18904;
  static constexpr int kLandscapeId = 18905;
  static constexpr int kOkId = 18906;
  static constexpr int kCancelId = 18907;

  using PrinterNames = std::function<QStringList()>;
  explicit PrintSetupWindow(PrinterNames printers, QWidget* parent = nullptr);

  bool Choose(HWND parent, const TPrintSetup& setup, TPrintSetupChoice& choice) override;

  QComboBox* Printers() const { return printers_; }
  QComboBox* Papers() const { return papers_; }
  QRadioButton* Portrait() const { return portrait_; }
  QRadioButton* Landscape() const { return landscape_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

  // Shows this window for every print set-up, offering the printers the function names.
  static void Install(PrinterNames printers);

private:
  // The papers of the printer, the one of that code selected (else the first).
  void ShowPapers(const QString& printer, const DevMode* devMode, int paper);
  void PrinterChosen();

  PrinterNames printerNames_;
  QComboBox* printers_;
  QComboBox* papers_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QDialogButtonBox* buttons_;
};
