#pragma once
// The windows of the small dialogs: the printer choice for a label whose printer is missing
// (TSelectPrinter), the language choice (TLangDialog), the password entry (TPasswordDialog) and
// the list of error messages with its detail toggle (TErrorDialog). Each is a thin QDialog over its
// model; the texts come from the language module.

#include "dialogs/TErrorDialog.h"
#include "dialogs/TLangDialog.h"
#include "dialogs/TPasswordDialog.h"
#include "dialogs/TSelectPrinter.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TSelectPrinterWindow : public QDialog {
  Q_OBJECT
public:
  TSelectPrinterWindow(QWidget* parent, TSelectPrinter& dialog);
  QListWidget* List() const { return pList; }
  QLabel* Prompt() const { return pPrompt; }
  void accept() override;

private:
  TSelectPrinter& Dialog;
  QListWidget* pList;
  QLabel* pPrompt;
};

class TLangDialogWindow : public QDialog {
  Q_OBJECT
public:
  TLangDialogWindow(QWidget* parent, TLangDialog& dialog);
  QListWidget* List() const { return pList; }
  void accept() override;

private:
  TLangDialog& Dialog;
  QListWidget* pList;
};

class TPasswordDialogWindow : public QDialog {
  Q_OBJECT
public:
  TPasswordDialogWindow(QWidget* parent, TPasswordDialog& dialog);
  ~TPasswordDialogWindow() override;
  QLineEdit* Entry() const { return pEntry; }
  void accept() override;

private:
  void wipeEntry();

  TPasswordDialog& Dialog;
  QLineEdit* pEntry;
};

class TErrorDialogWindow : public QDialog {
  Q_OBJECT
public:
  TErrorDialogWindow(QWidget* parent, TErrorDialog& dialog);
  QPlainTextEdit* TextView() const { return pText; }
  QPushButton* DetailButton() const { return pDetail; }
  QPushButton* HelpButton() const { return pHelp; }

private:
  void showText();

  TErrorDialog& Dialog;
  QPlainTextEdit* pText;
  QPushButton* pDetail;
  QPushButton* pHelp;
};
