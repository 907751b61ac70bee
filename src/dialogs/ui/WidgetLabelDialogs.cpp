#include "dialogs/ui/WidgetLabelDialogs.h"

#include "dialogs/ui/TGuideLineDlg.h"
#include "outside/servers/ui/OutsideServerForms.h"

int WidgetLabelDialogs::GuideLineDialog(HWND parent, TGuideLine& line) {
  TGuideLineDlg dialog(OwnerWidget(parent), TGuideLineDlgModel::kTemplate, line);
  const int result = dialog.exec();
  return result == kGuideLineOk || result == kGuideLineDelete ? result : kGuideLineCancel;
}

void InstallWidgetLabelDialogs() {
  static WidgetLabelDialogs dialogs;
  InstallLabelDialogs(&dialogs);
}
