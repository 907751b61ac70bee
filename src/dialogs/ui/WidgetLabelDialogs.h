#pragma once
// The label's dialogs as windows: the LabelDialogs the user-interface library installs. Each
// member runs its dialog modally over the window of the handle it is given (the active window when
// the handle is 0 or unknown); members not overridden here answer as on Cancel.

#include "label/LabelDialogs.h"

class WidgetLabelDialogs : public LabelDialogs {
public:
  // The guide-line dialog (template 315): 1 after OK, 106 after Remove, 2 on Cancel.
  int GuideLineDialog(HWND parent, TGuideLine& line) override;
  // The printer choice for a label whose printer is missing (TSelectPrinterWindow).
  bool SelectPrinter(QString& device, const QString& driverName) override;
  // The label open dialog with the selected file's preview (TLabelOpenDialogWindow).
  bool LabelOpenDialog(const QString& filter, const QString& folder, QString& path) override;
  // The label properties (PropertiesDialogWindow), with the advanced pages when asked.
  int PropertiesDialog(HWND parent, TLabel& label, std::span<const PropertiesPage> pages, bool advanced) override;
  // The language choice (TLangDialogWindow), which stores the choice itself.
  int LanguageDialog(HWND parent) override;
  // The label set-up wizard (TLabelWizardWindow): 1 after Finish, 2 on Cancel.
  int LabelWizard(TLabel& label, bool firstSetup, bool stock) override;
  // The rectangle and ellipse wizards (TRectWizard, TEllipseWizard); kWizardNotBuilt without a
  // widget application to show them in.
  int RectWizard(TRectangle& box, bool editing) override;
  int EllipseWizard(TRectangle& ellipse, bool editing) override;
  // The text-object wizard (TTextWizard) on the text; fontChanged tells whether a font was chosen.
  // kWizardNotBuilt without a widget application.
  int TextWizard(TText& text, bool variableContents, bool& fontChanged) override;
  // The barcode wizard (TBarcodeWizard) on the barcode, with the engine's Define dialog opened at
  // once when properties is asked. kWizardNotBuilt without a widget application.
  int BarcodeWizard(TBarcode& barcode, bool variableContents, bool properties) override;
  // The save dialog of a print to file (LibraryFileDialog): the file types given, the default
  // extension added to a name typed without one, and a question before an existing file is
  // replaced. path brings the proposed name and takes the chosen file.
  bool PrintToFileDialog(HWND owner, const QString& title, const QString& filter, const QString& defaultExt,
                         const QString& folder, QString& path) override;
  // The export-variant dialog (template 92, TAdvancedExport).
  bool ExportVariantDialog(HWND owner, const std::array<QByteArray, 8>& names, int count, int& chosen) override;
};

// Installs the program's one WidgetLabelDialogs.
void InstallWidgetLabelDialogs();
