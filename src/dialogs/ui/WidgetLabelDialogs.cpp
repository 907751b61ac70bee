/*
 * Builds dialog windows on the stack, runs them with exec and translates their results into the
 * codes and flags that callers of LabelDialogs expect. The owner comes from OwnerWidget, and
 * choices are read back after exec returns, while the window object still exists. The file, export
 * and printer dialogs report success as a bool, the others as an int code.
 * InstallWidgetLabelDialogs registers the single object through which these methods are called.
 */
#include "dialogs/ui/WidgetLabelDialogs.h"

#include "dialogs/ui/TAdvancedExport.h"
#include "dialogs/ui/TGuideLineDlg.h"
#include "dialogs/ui/PropertiesDialogWindow.h"
#include "dialogs/ui/SmallDialogWindows.h"
#include "dialogs/ui/TLabelOpenDialogWindow.h"
#include "label/TLabel.h"
#include "outside/servers/ui/OutsideServerForms.h"
#include "objects/TBarcode.h"
#include "outside/open/ui/LibraryFileDialog.h"
#include "platform/Folders.h"
#include "text/TText.h"
#include "wizards/ui/TBarcodeWizard.h"
#include "wizards/ui/TEllipseWizard.h"
#include "wizards/ui/TLabelWizardWindow.h"
#include "wizards/ui/TRectWizard.h"
#include "wizards/ui/TTextWizard.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <array>

namespace {

// Runs a wizard window over the active window; kWizardNotBuilt where no window can be made.
template <typename Window>
int RunWizard(TRectangle& shape, bool editing) {
  // The cast gives null both without an application object and with one that has no widget
  // support; Qt aborts the program if a QWidget is constructed in either state, so this test must
  // come before the window.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return LabelDialogs::kWizardNotBuilt;
  Window window(OwnerWidget(0), shape, editing);
  return window.exec() == TWizzardFlow::kResultOk ? LabelDialogs::kOk : LabelDialogs::kCancel;
}

}  // namespace

int WidgetLabelDialogs::GuideLineDialog(HWND parent, TGuideLine& line) {
  TGuideLineDlg dialog(OwnerWidget(parent), TGuideLineDlgModel::kTemplate, line);
  const int result = dialog.exec();
  // Only OK and Remove pass through unchanged; closing the window in any other way counts as
  // Cancel.
  return result == kGuideLineOk || result == kGuideLineDelete ? result : kGuideLineCancel;
}

bool WidgetLabelDialogs::SelectPrinter(QString& device, const QString& driverName) {
  // Declared before the window that is built on it, so it is also destroyed after that window.
  TSelectPrinter dialog(device, driverName);
  TSelectPrinterWindow window(OwnerWidget(0), dialog);
  return window.exec() == QDialog::Accepted;
}

bool WidgetLabelDialogs::LabelOpenDialog(const QString& filter, const QString& folder, QString& path) {
  TLabelOpenDialogWindow dialog(OwnerWidget(0), filter, folder);
  // An accepted dialog without a selected file counts as cancelled, and path then keeps the
  // caller's value.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  path = dialog.selectedFiles().constFirst();
  return true;
}

int WidgetLabelDialogs::PropertiesDialog(HWND parent, TLabel& label, std::span<const PropertiesPage>, bool advanced) {
  PropertiesDialogWindow dialog(OwnerWidget(parent), label);
  // Has to precede exec, which does not return until the dialog is closed.
  dialog.SetAdvanced(advanced);
  return dialog.exec() == QDialog::Accepted ? kOk : kCancel;
}

int WidgetLabelDialogs::LanguageDialog(HWND parent) {
  TLangDialog dialog;
  TLangDialogWindow window(OwnerWidget(parent), dialog);
  return window.exec() == QDialog::Accepted ? kOk : kCancel;
}

int WidgetLabelDialogs::LabelWizard(TLabel& label, bool firstSetup, bool stock) {
  // The owner is the label's own parent window, not the active window that the rectangle and
  // ellipse wizards use.
  return RunLabelWizard(OwnerWidget(label.GetParent()), label, firstSetup, stock) == TWizzardFlow::kResultOk ? kOk
                                                                                                             : kCancel;
}

int WidgetLabelDialogs::RectWizard(TRectangle& box, bool editing) { return RunWizard<TRectWizard>(box, editing); }

int WidgetLabelDialogs::EllipseWizard(TRectangle& ellipse, bool editing) {
  return RunWizard<TEllipseWizard>(ellipse, editing);
}

bool WidgetLabelDialogs::ExportVariantDialog(HWND owner, const std::array<QByteArray, 8>& names, int count,
                                             int& chosen) {
  TAdvancedExport dialog(OwnerWidget(owner));
  // The names must be in place before exec shows the list; chosen is written only after
  // acceptance, so a cancelled dialog leaves it alone.
  dialog.SetData(names, count);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  chosen = dialog.GetValueIndex();
  return true;
}

bool WidgetLabelDialogs::PrintToFileDialog(HWND owner, const QString& title, const QString& filter,
                                           const QString& defaultExt, const QString& folder, QString& path) {
  FileDialogPlan plan;
  plan.mode = FileDialogPlan::Mode::Save;
  // A folder that is empty, no longer exists or names a file is replaced by the documents folder.
  plan.folder = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : Folders::documentsFolder();
  // Read here as the proposal and overwritten at the end only when a file was chosen.
  plan.fileName = path;
  plan.nameFilters = VoraOpen::NameFilters(filter);
  plan.defaultSuffix = defaultExt;
  plan.bConfirmOverwrite = true;
  plan.title = title;
  LibraryFileDialog dialog(plan, OwnerWidget(owner));
  dialog.setObjectName(QStringLiteral("PrintToFileDialog"));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  const QStringList files = dialog.Choice().files;
  if (files.isEmpty())
    return false;
  path = files.constFirst();
  return true;
}

int WidgetLabelDialogs::TextWizard(TText& text, bool variableContents, bool& fontChanged) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return kWizardNotBuilt;
  TLabel* label = text.GetLabel();
  // A text without a label gets handle 0. The third argument is true only for a text that already
  // has a variable or contents: a new, empty text gives false, one holding "abc" gives true, and
  // variableContents forces false in both cases.
  TTextWizard wizard(OwnerWidget(label ? label->GetParent() : 0), text,
                     !variableContents && (text.GetVariable() || !text.Contents.IsEmpty()),
                     variableContents);
  const int result = wizard.exec();
  // Read from the model once the wizard has closed, and set after Cancel too; only the
  // kWizardNotBuilt return leaves it untouched.
  fontChanged = wizard.Model().GetFontChanged();
  return result == TWizzardFlow::kResultOk ? kOk : kCancel;
}

int WidgetLabelDialogs::BarcodeWizard(TBarcode& barcode, bool variableContents, bool properties) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return kWizardNotBuilt;
  TLabel* label = barcode.GetLabel();
  // The owner and the third argument follow the same rules as in TextWizard.
  TBarcodeWizard wizard(OwnerWidget(label ? label->GetParent() : 0), barcode,
                        !variableContents && (barcode.GetVariable() || !barcode.Contents.IsEmpty()),
                        variableContents, properties);
  return wizard.exec() == TWizzardFlow::kResultOk ? kOk : kCancel;
}

void InstallWidgetLabelDialogs() {
  // Static because the installer is given its address: the object is made on the first call and
  // lives until the program ends, and a repeated call installs the same one.
  static WidgetLabelDialogs dialogs;
  InstallLabelDialogs(&dialogs);
}
