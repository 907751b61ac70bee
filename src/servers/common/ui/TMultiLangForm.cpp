/*
 * Opens the dictionary when a form is constructed and later replaces the designed texts of its
 * widgets with translations. The designed text itself is the lookup key, so TranslateForm has to
 * run after the widgets exist and while they still show their designed texts.
 */
#include "servers/common/ui/TMultiLangForm.h"

#include "servers/common/TDictionary.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace {

// Runs in the initializer list, so a null pointer throws before the constructor body uses it.
TDictionary* Checked(TDictionary* dictionary) {
  if (!dictionary)
    throw std::invalid_argument("Dictionary is nil!");
  return dictionary;
}

}  // namespace

TMultiLangForm::TMultiLangForm(QWidget* owner, TDictionary* dictionary)
    : QDialog(owner), dictionary_(Checked(dictionary)) {
  dictionary_->Open();
}

QString TMultiLangForm::Translate(const QString& text) const { return dictionary_->Translate(text); }

void TMultiLangForm::TranslateForm() {
  setWindowTitle(Translate(windowTitle()));
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (!widget->toolTip().isEmpty())
      widget->setToolTip(Translate(widget->toolTip()));
    // Empty texts are skipped, and widgets of other kinds get only their tool tip translated.
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
      label->setText(Translate(label->text()));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
      button->setText(Translate(button->text()));
    else if (auto* box = qobject_cast<QGroupBox*>(widget); box && !box->title().isEmpty())
      box->setTitle(Translate(box->title()));
  }
}

QPushButton* TMultiLangForm::NamedButton(const char* name, const char* text) {
  // The form is the parent: it deletes the button, and TranslateForm finds it among its children.
  auto* button = new QPushButton(QString::fromUtf8(text), this);
  button->setObjectName(QLatin1String(name));
  return button;
}
