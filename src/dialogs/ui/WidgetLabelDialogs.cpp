#include "dialogs/ui/WidgetLabelDialogs.h"

#include "dialogs/ui/TAdvancedExport.h"
#include "dialogs/ui/TGuideLineDlg.h"
#include "outside/servers/ui/OutsideServerForms.h"

int WidgetLabelDialogs::GuideLineDialog(HWND parent, TGuideLine& line) {
  TGuideLineDlg dialog(OwnerWidget(parent), TGuideLineDlgModel::kTemplate, line);
  const int result = dialog.exec();
  return result == kGuideLineOk || result == kGuideLineDelete ? result : kGuideLineCancel;
}

bool WidgetLabelDialogs::ExportVariantDialog(HWND owner, const std::array<QByteArray, 8>& names, int count,
                                             int& chosen) {
  TAdvancedExport dialog(OwnerWidget(owner));
  dialog.SetData(names, count);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  chosen = dialog.GetValueIndex();
  return true;
}

void InstallWidgetLabelDialogs() {
  static WidgetLabelDialogs dialogs;
  InstallLabelDialogs(&dialogs);
}
