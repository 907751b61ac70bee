/*
 * Fills two parallel lists, texts and module names, from the desktop preferences, so that a line
 * number picks the module to store on OK.
 */
#include "dialogs/TLangDialog.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"

void TLangDialog::SetupWindow() {
  Lines.clear();
  Modules.clear();
  Selected = -1;
  // The preference arrays are read from index 1, while the lines built here count from 0.
  for (int language = 1; language <= DeskTop.nLanguages && language <= TDeskTop::kMaxLanguages; ++language) {
    QString text;
    if (StringFromResource(nullptr, kFirstLanguageText + DeskTop.aLanguageIds[language], text) == 0)
      text = DeskTop.asLanguageNames[language];
    const QString& module = DeskTop.asLanguageModules[language];
    // Should two entries share the current module, the later one is selected.
    if (module == DeskTop.sLanguageModule)
      Selected = int(Lines.size());
    Lines << text;
    Modules << module;
  }
}

bool TLangDialog::CanClose(int selected) {
  if (selected < 0 || selected >= Modules.size())
    return true;
  DeskTop.sLanguageModule = Modules[selected];
  DeskTop.Save(true);
  return true;
}
