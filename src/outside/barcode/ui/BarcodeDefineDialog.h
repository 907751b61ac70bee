#pragma once
// The barcode engine's symbology dialog: a window over BarcodeDefinition. The user picks the
// symbology, sets the module width and bar height in the unit shown (the label's, or printer dots),
// where the human-readable text goes and its font, the check digit, the quiet zones and printing as
// graphics. OK keeps the edits; Cancel drops them.

#include <QDialog>

class BarcodeDefinition;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

class BarcodeDefineDialog : public QDialog {
  Q_OBJECT
public:
  // Texts of the language module.
  static constexpr int kTitle = 97020, kSymbology = 97021, kModuleWidth = 97022, kBarHeight = 97023,
                       kSizesInDots = 97024, kText = 97025, kNoText = 97026, kTextBelow = 97027, kTextAbove = 97028,
                       kFont = 97029, kCheckDigit = 97030, kAutoCheckDigit = 97031, kQuietZones = 97032,
                       kPrintAsGraphics = 97033;

  explicit BarcodeDefineDialog(BarcodeDefinition& definition, QWidget* parent = nullptr);

  QComboBox& Symbologies() const { return *Symbology; }
  QDoubleSpinBox& ModuleWidth() const { return *Module; }
  QDoubleSpinBox& BarHeight() const { return *Height; }
  QCheckBox& SizesInDots() const { return *Dots; }
  QComboBox& TextPosition() const { return *Text; }
  QPushButton& FontButton() const { return *Font; }
  QCheckBox& CheckDigit() const { return *Check; }
  QCheckBox& AutoCheckDigit() const { return *AutoCheck; }
  QCheckBox& QuietZones() const { return *Quiet; }
  QCheckBox& PrintAsGraphics() const { return *Graphics; }

private:
  // Shows the definition as it stands.
  void showDefinition();
  void takeSymbology();
  void takeSizes();
  void takeOptions();

  BarcodeDefinition& Definition;
  QComboBox* Symbology;
  QLabel* ModuleLabel;
  QDoubleSpinBox* Module;
  QLabel* HeightLabel;
  QDoubleSpinBox* Height;
  QCheckBox* Dots;
  QComboBox* Text;
  QPushButton* Font;
  QCheckBox* Check;
  QCheckBox* AutoCheck;
  QCheckBox* Quiet;
  QCheckBox* Graphics;
  bool Showing = false;
};

// Makes TLabelBarServer::DefineBarcode show BarcodeDefineDialog.
void InstallBarcodeDefineDialog();
