/*
 * Wraps four dialog models in Qt windows. The constructors of the list and error windows call the
 * model's SetupWindow() before reading its lines, texts or flags. The printer, language and
 * password windows override accept() to ask the model's CanClose(), and stay open when it refuses.
 * The error window has only OK and redraws its text from the model after each detail click.
 */
#include "dialogs/ui/SmallDialogWindows.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/DialogPlacing.h"
#include "outside/common/DialogHelp.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSelectPrinterWindow::TSelectPrinterWindow(QWidget* parent, TSelectPrinter& dialog)
    : QDialog(parent), Dialog(dialog), pList(new QListWidget(this)), pPrompt(new QLabel(this)) {
  setWindowTitle(ResourceText(TSelectPrinter::kCaptionText));
  Dialog.SetupWindow();
  pPrompt->setWordWrap(true);
  pPrompt->setText(Dialog.GetPrompt());
  pList->addItems(Dialog.GetLines());
  // The lines must be in the list already, as a row can only be selected once it exists.
  pList->setCurrentRow(Dialog.GetSelectedLine());
  // QDialog::accept is virtual, so a double click runs the override below and passes the same
  // check as OK.
  connect(pList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pPrompt);
  layout->addWidget(pList);
  layout->addWidget(OkCancelButtons(this));
}

// The row is -1 when nothing is current, and it is the model that judges it.
void TSelectPrinterWindow::accept() {
  if (Dialog.CanClose(pList->currentRow()))
    QDialog::accept();
}

TLangDialogWindow::TLangDialogWindow(QWidget* parent, TLangDialog& dialog)
    : QDialog(parent), Dialog(dialog), pList(new QListWidget(this)) {
  setWindowTitle(ResourceText(TLangDialog::kCaptionText));
  Dialog.SetupWindow();
  pList->addItems(Dialog.GetLines());
  pList->setCurrentRow(Dialog.GetSelectedLine());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pList);
  layout->addWidget(OkCancelButtons(this));
}

// As with the printer list, a row of -1 reaches the model when no language is current.
void TLangDialogWindow::accept() {
  if (Dialog.CanClose(pList->currentRow()))
    QDialog::accept();
}

TPasswordDialogWindow::TPasswordDialogWindow(QWidget* parent, TPasswordDialog& dialog)
    : QDialog(parent), Dialog(dialog), pEntry(new QLineEdit(this)) {
  setWindowTitle(ResourceText(TPasswordDialog::kCaptionText));
  pEntry->setEchoMode(QLineEdit::Password);
  pEntry->setMaxLength(TPasswordDialog::kMaxLength);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(ResourceText(TPasswordDialog::kPromptText), this));
  layout->addWidget(pEntry);
  layout->addWidget(OkCancelButtons(this));
}

// The edit is a child that QWidget's destructor deletes later, so it still exists here. This also
// covers Cancel, which does not pass through accept().
TPasswordDialogWindow::~TPasswordDialogWindow() { wipeEntry(); }

void TPasswordDialogWindow::wipeEntry() {
  // Overwrite the edit's text before it is dropped, so that the password does not linger.
  pEntry->setText(QString(pEntry->text().size(), QLatin1Char(' ')));
  pEntry->clear();
}

// After a refusal the edit keeps what was typed and the window stays open for another try.
void TPasswordDialogWindow::accept() {
  QString entry = pEntry->text();
  const bool accepted = Dialog.CanClose(entry);
  if (!accepted)
    return;
  wipeEntry();
  QDialog::accept();
}

TErrorDialogWindow::TErrorDialogWindow(QWidget* parent, TErrorDialog& dialog)
    : QDialog(parent), Dialog(dialog), pText(new QPlainTextEdit(this)), pDetail(new QPushButton(this)),
      pHelp(new QPushButton(this)) {
  setWindowTitle(ResourceText(TErrorDialog::kCaptionText));
  Dialog.SetupWindow();
  pText->setReadOnly(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  pHelp->setText(ResourceText(TErrorDialog::kHelpText));
  buttons->addButton(pDetail, QDialogButtonBox::ActionRole);
  buttons->addButton(pHelp, QDialogButtonBox::HelpRole);
  pDetail->setEnabled(Dialog.IsDetailEnabled());
  pHelp->setEnabled(Dialog.IsHelpEnabled());
  // The model changes its state first; showText() then reads the new text, button caption and
  // scroll bar need from it.
  connect(pDetail, &QPushButton::clicked, this, [this] {
    Dialog.ShowDetailClicked();
    showText();
  });
  connect(pHelp, &QPushButton::clicked, this, [this] {
    // Help is requested only for an id above 0, whatever the button's enabled state.
    if (Dialog.GetHelpId() > 0)
      RequestDialogHelp(quintptr(winId()), Dialog.GetHelpId());
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pText);
  layout->addWidget(buttons);
  resize(420, 240);
  // Must follow the resize, because the position is worked out from the window's current size.
  CentreOnScreen(*this);
  showText();
}

// Run once by the constructor and after each detail click, so the three parts change together.
void TErrorDialogWindow::showText() {
  // Only the details need the scroll bar.
  pText->setVerticalScrollBarPolicy(Dialog.IsDetailShown() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  pText->setPlainText(Dialog.GetText());
  pDetail->setText(ResourceText(Dialog.GetDetailTextId()));
}
