#pragma once
// The base of every server form: a dialog whose texts (its title, and the texts and tool tips of
// its labels, buttons and group boxes) are translated through the server's dictionary into the
// dictionary's current language. A derived form builds its widgets with their designed (English)
// texts and then calls TranslateForm. The form refers to the dictionary, which the server's data
// module owns; constructing a form without one throws std::invalid_argument "Dictionary is nil!".
// The dictionary is opened (read) when a form is made.

#include <QDialog>

class QPushButton;
class TDictionary;

class TMultiLangForm : public QDialog {
public:
  TMultiLangForm(QWidget* owner, TDictionary* dictionary);

  TDictionary* GetDictionary() const { return dictionary_; }
  // The translation of a text built at run time.
  QString Translate(const QString& text) const;

protected:
  void TranslateForm();
  // A button of the form with its designed text, named so that tests and translations find it.
  QPushButton* NamedButton(const char* name, const char* text);

private:
  TDictionary* dictionary_;
};
