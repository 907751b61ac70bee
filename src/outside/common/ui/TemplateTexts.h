#pragma once
// The texts of a dialog template in the language module: the template's texts have the ids
// 200000 + 1000 * template + item, where item 0 is the caption, items 1 to 9 the headings, OK,
// Cancel and Help buttons, and the other items the texts of the controls with those ids.

#include <QString>

class QDialogButtonBox;
class QPushButton;
class TModule;

class TemplateTexts {
public:
  static constexpr int kFirstHeading = 1;
  static constexpr int kOk = 7, kCancel = 8, kHelp = 9;

  TemplateTexts(const TModule* module, int resId) : module(module), resId(resId) {}

  QString Caption() const { return Item(0); }
  QString Item(int item) const;
  // Adds OK and Cancel with the template's texts.
  void AddOkCancel(QDialogButtonBox& buttons) const;

private:
  const TModule* module;
  int resId;
};
