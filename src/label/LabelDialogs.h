#pragma once
// The dialogs and wizards that editing, setting up and printing a label open: the object wizards,
// the label set-up, the guide-line dialog, the choice of a printer and the like. They belong to the
// user-interface library, which installs them; the label reaches them only through this interface.
// Every member answers as on Cancel unless the installed dialogs override it, so without dialogs
// (a label printed from a job file or an automation client) the label acts as on Cancel. Tests
// install scripted answers.

#include "platform/WindowHandle.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <span>

struct TGuideLine;
class TBarcode;
class TLabel;
class TRectangle;
class TText;

class LabelDialogs {
public:
  // The results the dialogs answer with.
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  virtual ~LabelDialogs() = default;

  // --- Printer selection (LabelBindingOnLoad.cpp) ---
  // The select-printer dialog for a label whose printer is missing: it shows the stored device
  // and printer driver names and puts the chosen printer into device. False when cancelled.
  virtual bool SelectPrinter(QString& device, const QString& driverName) {
    (void)device, (void)driverName;
    return false;
  }

  // --- Guide lines ---
  // Answers of the guide-line dialog: OK (the line was edited), delete the line, or Cancel.
  static constexpr int kGuideLineOk = 1;
  static constexpr int kGuideLineCancel = 2;
  static constexpr int kGuideLineDelete = 106;
  // Edits a copy of a guide line (its position, in its unit).
  virtual int GuideLineDialog(HWND /*parent*/, TGuideLine& /*line*/) { return kGuideLineCancel; }
  // --- Object wizards and label set-up (LabelCreate.cpp, LabelEditCommands.cpp, LabelSetup.cpp) ---
  // Modal wizards on an object: they edit it in place and answer kOk to keep the edit. The text
  // and barcode wizards start on the variable contents when asked; the barcode wizard opens on the
  // barcode's properties when asked. The text wizard sets fontChanged when a font was chosen in it.
  // The shape wizards know whether they edit an object of the label or a new one. A wizard whose
  // window cannot be made answers kWizardNotBuilt without touching the object.
  static constexpr int kWizardNotBuilt = -1;
  virtual int TextWizard(TText& /*text*/, bool /*variableContents*/, bool& /*fontChanged*/) { return kCancel; }
  virtual int BarcodeWizard(TBarcode& /*barcode*/, bool /*variableContents*/, bool /*properties*/) {
    return kCancel;
  }
  virtual int RectWizard(TRectangle& /*box*/, bool /*editing*/) { return kCancel; }
  virtual int EllipseWizard(TRectangle& /*ellipse*/, bool /*editing*/) { return kCancel; }
  // The label set-up wizard on the label's settings; firstSetup has it take the page from the
  // printer; stock gives it the stock caption.
  virtual int LabelWizard(TLabel& /*label*/, bool /*firstSetup*/, bool /*stock*/) { return kCancel; }

  // --- Print to file (voraClient.cpp) ---
  // The save dialog of a print to file: its title, file types as "description|patterns|", default
  // extension and start folder; path brings the proposed name and takes the chosen file. False
  // when cancelled.
  virtual bool PrintToFileDialog(HWND /*owner*/, const QString& /*title*/, const QString& /*filter*/,
                                 const QString& /*defaultExt*/, const QString& /*folder*/, QString& /*path*/) {
    return false;
  }

  // --- Export to form (voraClientExport.cpp) ---
  // The variant dialog of an export to form over the driver's variant names (the first count of
  // names); chosen takes the index of the variant picked. False when cancelled.
  virtual bool ExportVariantDialog(HWND /*owner*/, const std::array<QByteArray, 8>& /*names*/, int /*count*/,
                                   int& /*chosen*/) {
    return false;
  }

  // --- Label import (LabelImport.cpp) ---
  // The label-open dialog for an existing file: file types as "description|patterns|...", the
  // start folder; the chosen file goes into path. False when cancelled.
  virtual bool LabelOpenDialog(const QString& /*filter*/, const QString& /*folder*/, QString& /*path*/) {
    return false;
  }

  // --- Client commands (voraClientCommands.cpp) ---
  // One page of the label-file properties dialog: its index, the section of its texts, the text id
  // of its title, and whether it is the last page.
  struct PropertiesPage {
    int index;
    const char* section;
    int titleId;
    bool last;
  };
  // The label-file properties dialog (template 97) on the label with its pages, in its advanced
  // form when asked; kOk when confirmed.
  virtual int PropertiesDialog(HWND /*parent*/, TLabel& /*label*/, std::span<const PropertiesPage> /*pages*/,
                               bool /*advanced*/) {
    return kCancel;
  }
  // The language dialog (template 26); kOk when confirmed.
  virtual int LanguageDialog(HWND /*parent*/) { return kCancel; }
};

// The installed dialogs, or none. The caller keeps them alive while they are installed.
LabelDialogs* InstalledLabelDialogs();
void InstallLabelDialogs(LabelDialogs* dialogs);
// The installed dialogs, or dialogs that answer everything as on Cancel.
LabelDialogs& CurrentLabelDialogs();
