#pragma once
// Journeys that make objects through their wizards, print them on the virtual label printers and
// read the printed pages back: the steps of placing a fixed text or barcode, of a new label on a
// printer named, of printing one label and of closing a label unsaved.

#include "journeys/AssembledProgram.h"

#include "database/ui/TDBWizzard.h"
#include "outside/barcode/ui/BarcodeDefineDialog.h"
#include "outside/servers/ui/RichTextEditorForm.h"

#include <QTextEdit>
#include <QToolButton>
#include "printing/voraClient.h"
#include "support/PrintedPages.h"
#include "wizards/ui/TTextWizard.h"
#include "wizards/ui/TVariableWizardWindow.h"

#include <QListWidget>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>
#include <QSet>

#include <functional>
#include <memory>

namespace journeys {

// The journeys print on the virtual label printers and read their pages.
class PrintedJourney : public AssembledProgram {
protected:
  // New objects start as the last one of their kind was: the objects made here are forgotten, as by
  // a new user, lest one of them be the next test's start; so is a job title given for a print that
  // did not come.
  void TearDown() override {
    for (int kind = 0; kind < TDeskTop::kDefaultObjectKinds; ++kind)
      forgetDefaultsOf(TDeskTop::DefaultObjectKind(kind));
    PrintJobName.clear();
  }

public:
  // Controls of the object wizards, by their template ids: the fixed contents, the barcode's Define.
  static constexpr int kWizardContents = 115, kWizardDefine = 110;
  // A dose of 110 characters, which a best-fit paragraph of 36 x 19 mm holds.
  static constexpr const char* kFittedDose =
      "Take one tablet twice daily with food; do not exceed four tablets in any day unless told so by your own doctor.";

  static QAbstractButton* buttonOf(QWidget* control) { return qobject_cast<QAbstractButton*>(control); }

  static void typeInto(QWidget* control, const QString& typed) {
    ASSERT_NE(control, nullptr);
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
      edit->selectAll();
    QTest::keyClicks(control, typed);
  }

  // The tool's button, then a click on the label at the point.
  static void place(UserSteps& user, int tool, const TLPoint& at) {
    chooseTool(user, tool);
    dragOnLabel(user, at, at);
  }

  // A new text of fixed contents.
  static void fixedText(UserSteps& user, const TLPoint& at, const QString& typed) {
    place(user, voraView::CmObjectTextId, at);
    user.In("TTextWizard", [typed](QWidget& window) {
      auto& wizard = static_cast<TVariableWizardWindow&>(window);
      typeInto(wizard.Control(kWizardContents), typed);
      click(wizard.FinishButton());
    });
  }

  // A paragraph of the text typed, its box dragged from one point to another, its best-fit box ticked
  // or not.
  static void paragraph(UserSteps& user, const TLPoint& from, const TLPoint& to, const QString& typed, bool fitted) {
    chooseTool(user, voraView::CmObjectParagraphId);
    dragOnLabel(user, from, to);
    user.In("TTextWizard", [typed, fitted](QWidget& window) {
      auto& wizard = static_cast<TTextWizard&>(window);
      typeInto(wizard.Control(kWizardContents), typed);
      if (fitted)
        click(buttonOf(wizard.Control(TTextWizard::kBestFit)));
      click(wizard.FinishButton());
    });
  }

  // A rich text's box drawn with its tool, then the document typed into the rich-text editor, its
  // first word made bold.
  static void richText(UserSteps& user, const TLPoint& from, const TLPoint& to, const QString& typed) {
    chooseTool(user, voraView::CmObjectRTFTextId);
    dragOnLabel(user, from, to);
    user.InA<RichTextEditorForm>(QStringLiteral("the rich-text editor"), [typed](RichTextEditorForm& editor) {
      typeInto(editor.Editor(), typed);
      QTest::keyClick(editor.Editor(), Qt::Key_Home);
      QTest::keyClick(editor.Editor(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
      click(editor.BoldButton());
      clickButtonText(editor, "OK");
    });
  }

  // The face chosen in the text bar's font list for the selected text.
  static void chooseFace(UserSteps& user, const QString& face) {
    user.At(*frame(), QStringLiteral("the font %1").arg(face), [face](QWidget&) {
      auto* fonts = frame()->findChild<QComboBox*>(QStringLiteral("FontList"));
      ASSERT_NE(fonts, nullptr);
      chooseText(fonts, face);
      QTest::keyClick(fonts, Qt::Key_Return);
    });
    answerIfAsked(user, QMessageBox::Ok);
  }

  // The barcode tool on the label: Define, the symbology chosen, OK.
  static void newBarcode(UserSteps& user, const TLPoint& at, const char* symbology) {
    place(user, voraView::CmObjectBarcodeId, at);
    user.In("TBarcodeWizard", [](QWidget& window) {
      click(buttonOf(static_cast<TVariableWizardWindow&>(window).Control(kWizardDefine)));
    });
    user.In("BarcodeDefineDialog", [symbology](QWidget& window) {
      chooseText(&static_cast<BarcodeDefineDialog&>(window).Symbologies(), QLatin1String(symbology));
      clickButtonText(window, "OK");
    });
  }

  // Controls of the object wizards' variable pages: Variable on the general page, the database field
  // source and its Define database; the database wizard's choice of placing no text objects.
  static constexpr int kWizardVariable = 317, kWizardDatabase = 344, kWizardDefineDatabase = 347,
                       kDatabaseNoTexts = 111;
  using ValueSource = std::function<void(TVariableWizardWindow&)>;

  // On an object wizard's general page: Variable, Next, and the source's page filled in.
  static void valueFrom(TVariableWizardWindow& wizard, const ValueSource& source) {
    click(buttonOf(wizard.Control(kWizardVariable)));
    click(wizard.NextButton());
    source(wizard);
  }
  // The database field page: Define database opens the database wizard (the steps of
  // defineDatabase), whose first chosen field the page then offers.
  static void databaseField(TVariableWizardWindow& wizard) {
    click(buttonOf(wizard.Control(kWizardDatabase)));
    click(wizard.NextButton());
    click(buttonOf(wizard.Control(kWizardDefineDatabase)));
  }
  // In the database wizard: the name of a database file of one table typed, Next, the one field of
  // the table wanted left chosen, Next to the last page, no text objects placed, Finish.
  static void defineDatabase(UserSteps& user, const QString& file, const QString& field) {
    user.In("TDBWizzard", [file, field](QWidget& window) {
      auto& wizard = static_cast<TDBWizzard&>(window);
      typeInto(wizard.Control(TDBWizardModel::kTablePathControl), file);
      click(wizard.NextButton());
      auto* fields = qobject_cast<QListWidget*>(wizard.Control(TDBWizardModel::kFieldListControl));
      ASSERT_NE(fields, nullptr);
      ASSERT_EQ(fields->findItems(field, Qt::MatchExactly).size(), 1) << field.toStdString() << " is not offered";
      for (int row = 0; row < fields->count(); ++row) {
        QListWidgetItem* item = fields->item(row);
        if (item->isSelected() != (item->text() == field))
          QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualItemRect(item).center());
      }
      while (wizard.NextButton()->isEnabled())
        click(wizard.NextButton());
      if (auto* noTexts = buttonOf(wizard.Control(kDatabaseNoTexts)); noTexts && noTexts->isVisible())
        click(noTexts);
      click(wizard.FinishButton());
    });
  }
  // A new barcode of the symbology whose value comes from the source, Finish.
  static void barcodeFrom(UserSteps& user, const TLPoint& at, const char* symbology, ValueSource source) {
    newBarcode(user, at, symbology);
    user.In("TBarcodeWizard", [source](QWidget& window) {
      auto& wizard = static_cast<TVariableWizardWindow&>(window);
      valueFrom(wizard, source);
      click(wizard.FinishButton());
    });
  }

  // A new barcode of the symbology with fixed contents.
  static void fixedBarcode(UserSteps& user, const TLPoint& at, const char* symbology, const QString& typed) {
    newBarcode(user, at, symbology);
    user.In("TBarcodeWizard", [typed](QWidget& window) {
      auto& wizard = static_cast<TVariableWizardWindow&>(window);
      typeInto(wizard.Control(kWizardContents), typed);
      click(wizard.FinishButton());
    });
  }

  // In the label set-up wizard: Next until the control is on the page shown.
  static void pageWith(TLabelWizardWindow& wizard, int id) {
    while (!wizard.Control(id)->isVisible() && wizard.NextButton()->isEnabled())
      click(wizard.NextButton());
    ASSERT_TRUE(wizard.Control(id)->isVisible()) << id;
  }
  // The set-up wizard's unit button pressed until it names the unit.
  static void unitTo(TLabelWizardWindow& wizard, const char* unit) {
    pageWith(wizard, labelsetup::kUnitButton);
    QAbstractButton* button = buttonOf(wizard.Control(labelsetup::kUnitButton));
    for (int press = 0; press < 4 && button->text().remove(QLatin1Char('&')) != QLatin1String(unit); ++press)
      QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(button->text().remove(QLatin1Char('&')), QLatin1String(unit));
  }
  // Types into a length edit of the set-up wizard and leaves it, as a user does.
  static void typeLength(TLabelWizardWindow& wizard, int id, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(wizard.Control(id));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    wizard.FocusButton()->setFocus();
  }

  // The printer's own size with the automatic page size, and the paper the set-up starts on.
  static constexpr const char* kOwnSize = "label size";
  static constexpr const char* kFirstPaper = "Label 100 x 150 mm";
  // File > New on the printer; on the paper page the printer's own size with the automatic page
  // size, or another paper chosen (sheets), or the first paper left as it is; on the label page a
  // label of the size typed in millimetres; Finish.
  static void newLabelOfSize(UserSteps& user, const char* printer, int widthMm, int heightMm, const char* paper = kOwnSize) {
    user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
    user.In("TLabelWizardWindow", [=](QWidget& window) {
      auto& wizard = static_cast<TLabelWizardWindow&>(window);
      chooseText(wizard.Control(labelsetup::kPrinterList), QLatin1String(printer));
      pageWith(wizard, labelsetup::kPaperList);
      if (qstrcmp(paper, kFirstPaper) != 0)
        chooseText(wizard.Control(labelsetup::kPaperList), QLatin1String(paper));
      ASSERT_EQ(qobject_cast<QComboBox*>(wizard.Control(labelsetup::kPaperList))->currentText(), QLatin1String(paper));
      if (qstrcmp(paper, kOwnSize) == 0) {
        click(buttonOf(wizard.Control(labelsetup::kAutomatic)));
        ASSERT_TRUE(buttonOf(wizard.Control(labelsetup::kAutomatic))->isChecked());
      }
      unitTo(wizard, "mm");
      pageWith(wizard, labelsetup::kLabelWidth);
      typeLength(wizard, labelsetup::kLabelWidth, QString::number(widthMm));
      typeLength(wizard, labelsetup::kLabelHeight, QString::number(heightMm));
      click(wizard.FinishButton());
    });
    waitForView(user);
  }

  // File > New through the set-up wizard on the printer named.
  static void newLabelOn(UserSteps& user, const char* printer) {
    user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
    user.In("TLabelWizardWindow", [printer](QWidget& window) {
      auto& wizard = static_cast<TLabelWizardWindow&>(window);
      chooseText(wizard.Control(labelsetup::kPrinterList), QLatin1String(printer));
      click(wizard.FinishButton());
    });
    waitForView(user);
  }
  // File > Label setup: the printer chosen in its printer list, Finish, and a question that may
  // follow answered.
  static void changePrinter(UserSteps& user, const char* printer, QMessageBox::StandardButton answer = QMessageBox::Yes) {
    command(user, "File > Label setup", voraView::CmFileLabelSetupId);
    user.In("TLabelWizardWindow", [printer](QWidget& window) {
      auto& wizard = static_cast<TLabelWizardWindow&>(window);
      chooseText(wizard.Control(labelsetup::kPrinterList), QLatin1String(printer));
      click(wizard.FinishButton());
    });
    answerIfAsked(user, answer);
  }
  // The menu command, named for the journey's steps.
  static void command(UserSteps& user, const char* what, int id) {
    user.At(*frame(), QLatin1String(what), [id](QWidget&) { chooseMenuItem(id); });
  }
  // Edit > Select All and Copy, File > New on the printer named, Edit > Paste.
  static void pasteAllIntoNewLabelOn(UserSteps& user, const char* printer) {
    command(user, "Edit > Select All", voraView::CmEditSelectAllId);
    command(user, "Edit > Copy", voraView::CmEditCopyId);
    newLabelOn(user, printer);
    command(user, "Edit > Paste", voraView::CmEditPasteId);
  }
  // The page images the virtual printers wrote since the last look, in order. Each printer keeps
  // its own log, so a page printed on one printer may be listed before those of another printed
  // earlier: the pages are told apart by name.
  static QStringList newPages() {
    QStringList fresh;
    for (const QString& page : printedpages::PageFiles(printerOutput()))
      if (!seenPages.contains(page)) {
        seenPages.insert(page);
        fresh << page;
      }
    return fresh;
  }
  // File > Print of one label, Print, and Close once it is out.
  static void printOne(UserSteps& user) {
    newPages();
    user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
    printInTheDialog(user, 1);
  }
  // The one page printed since the last look.
  static QString printedPage() {
    const QStringList pages = newPages();
    EXPECT_EQ(pages.size(), 1);
    return pages.isEmpty() ? QString() : pages.front();
  }
  // What the codes of the one page printed since the last look read, sorted, by blanks.
  static QString printedSymbols() {
    const QString page = printedPage();
    return page.isEmpty() ? QString() : printedpages::Symbols(page);
  }
  static inline QSet<QString> seenPages;
};

}  // namespace journeys
