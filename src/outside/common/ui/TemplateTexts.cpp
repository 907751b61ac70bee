/*
 * Looks up template texts by computed id: template 12, item 7 gives 200000 + 12000 + 7 = 212007.
 * Without a module the texts are empty.
 */
#include "outside/common/ui/TemplateTexts.h"

#include "platform/TModule.h"

#include <QDialogButtonBox>
#include <QPushButton>

QString TemplateTexts::Item(int item) const {
  return module ? module->LoadString(200000 + 1000 * resId + item) : QString();
}

void TemplateTexts::AddOkCancel(QDialogButtonBox& buttons) const {
  buttons.addButton(QDialogButtonBox::Ok)->setText(Item(kOk));
  buttons.addButton(QDialogButtonBox::Cancel)->setText(Item(kCancel));
}
