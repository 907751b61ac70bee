/*
 * Runs the client window's dialogs modally as local windows over the given parent, gone when the
 * call returns.
 */
#include "dialogs/ui/WidgetClientDialogs.h"

#include "dialogs/ui/PropertiesDialogWindow.h"
#include "dialogs/ui/SmallDialogWindows.h"
#include "outside/servers/ui/OutsideServerForms.h"

bool WidgetClientDialogs::PropertiesDialog(HWND parent, TLabel& label, bool advanced) {
  PropertiesDialogWindow dialog(OwnerWidget(parent), label);
  dialog.SetAdvanced(advanced);
  return dialog.exec() == QDialog::Accepted;
}

void WidgetClientDialogs::LangDialog(HWND parent) {
  TLangDialog dialog;
  TLangDialogWindow window(OwnerWidget(parent), dialog);
  window.exec();
}

void InstallWidgetClientDialogs() {
  // Static, so the address handed over stays valid after this function returns, and repeated calls
  // install the same object.
  static WidgetClientDialogs dialogs;
  InstallClientDialogs(&dialogs);
}
