#include "dialogs/ui/WidgetLabelDialogs.h"

#include "dialogs/ui/TGuideLineDlg.h"
#include "dialogs/ui/SmallDialogWindows.h"
#include "dialogs/ui/TLabelOpenDialogWindow.h"
#include "outside/servers/ui/OutsideServerForms.h"

int WidgetLabelDialogs::GuideLineDialog(HWND parent, TGuideLine& line) {
  TGuideLineDlg dialog(OwnerWidget(parent), TGuideLineDlgModel::kTemplate, line);
  const int result = dialog.exec();
  return result == kGuideLineOk || result == kGuideLineDelete ? result : kGuideLineCancel;
}

bool WidgetLabelDialogs::SelectPrinter(QString& device, const QString& driverName) {
  TSelectPrinter dialog(device, driverName);
  TSelectPrinterWindow window(OwnerWidget(0), dialog);
  return window.exec() == QDialog::Accepted;
}

bool WidgetLabelDialogs::LabelOpenDialog(const QString& filter, const QString& folder, QString& path) {
  TLabelOpenDialogWindow dialog(OwnerWidget(0), filter, folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  path = dialog.selectedFiles().constFirst();
  return true;
}

void InstallWidgetLabelDialogs() {
  static WidgetLabelDialogs dialogs;
  InstallLabelDialogs(&dialogs);
}
