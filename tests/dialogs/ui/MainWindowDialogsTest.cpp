// The windows of the main window's dialogs on Qt's offscreen platform, driven by mouse and keys:
// TSelectPrinterWindow, TLangDialogWindow, TPasswordDialogWindow and TErrorDialogWindow
// (SmallDialogWindows), TOpenWizardWindow, PropertiesDialogWindow on TMultiPage, and
// TLabelOpenDialogWindow on TPreviewOpenDialog, whose pane draws the selected label's picture.
// DialogPlacing centres them and gives OK and Cancel. WidgetLabelDialogs opens them for the
// client's commands.
#include "dialogs/ui/PropertiesDialogWindow.h"
#include "dialogs/ui/SmallDialogWindows.h"
#include "dialogs/ui/TLabelOpenDialogWindow.h"
#include "dialogs/ui/TOpenWizardWindow.h"
#include "dialogs/ui/WidgetLabelDialogs.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "label/TLabel.h"
#include "platform/CompoundFile.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/RegistrySandbox.h"
#include "support/ShippedLabelPrinters.h"

#include <QCheckBox>
#include <QImage>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a sandboxed registry, the shipped printers, an error server sandbox and the
// loaded language module. The base classes are constructed before SetUp runs, so the printers are
// there by the time a dialog lists them.
class MainWindowDialogs : public RegistrySandbox, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    // The expected captions come from ResourceText, so the module must be loaded before a window
    // is built. If this fails the test body is skipped, but TearDown still runs.
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the module first, then the registry.
    FreeResourceModule();
    RegistrySandbox::TearDown();
  }
};

TEST_F(MainWindowDialogs, SelectPrinterTakesTheLineDoubleClicked) {
  // A printer that is not among the shipped ones; the prompt has to name it in quotes.
  QString name = QStringLiteral("Gone Printer");
  TSelectPrinter dialog(name, {});
  TSelectPrinterWindow window(nullptr, dialog);
  window.show();
  EXPECT_EQ(window.windowTitle(), ResourceText(TSelectPrinter::kCaptionText));
  EXPECT_TRUE(window.Prompt()->text().contains(QStringLiteral("\"Gone Printer\"")));
  // Row 1 is read below, so fewer than two printers must end the test here.
  ASSERT_GE(window.List()->count(), 2);
  EXPECT_GE(window.List()->currentRow(), 0);
  const QListWidgetItem* second = window.List()->item(1);
  const QRect place = window.List()->visualItemRect(second);
  // The list view gets its mouse events on the viewport, and visualItemRect gives viewport
  // coordinates, so the click is sent there and not to the list itself.
  QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, {}, place.center());
  QTest::mouseDClick(window.List()->viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  // The dialog was given name by reference, and accepting replaces the missing printer's name with
  // the line's text.
  EXPECT_EQ(name, second->text());
}

TEST_F(MainWindowDialogs, PasswordStaysOpenWhenEmptyAndWipesItsEntry) {
  QString password;
  TPasswordDialog dialog(password);
  TPasswordDialogWindow window(nullptr, dialog);
  window.show();
  EXPECT_EQ(window.windowTitle(), ResourceText(TPasswordDialog::kCaptionText));
  // Return on an empty entry must be refused; the window stays up and the same entry is used for
  // the second try.
  QTest::keyClick(window.Entry(), Qt::Key_Return);
  EXPECT_TRUE(window.isVisible());
  QTest::keyClicks(window.Entry(), QStringLiteral("s3cret"));
  QTest::keyClick(window.Entry(), Qt::Key_Return);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(password, QStringLiteral("s3cret"));
  // The password has reached the caller's string, and no copy may remain in the edit.
  EXPECT_TRUE(window.Entry()->text().isEmpty());
}

TEST_F(MainWindowDialogs, ErrorDialogTogglesItsDetails) {
  QStringList messages{"First", "Second", "Third"};
  // Index 0 picks the message shown while the details are hidden.
  TErrorDialog dialog(messages, 0);
  TErrorDialogWindow window(nullptr, dialog);
  window.show();
  EXPECT_EQ(window.TextView()->toPlainText(), QStringLiteral("First"));
  EXPECT_EQ(window.DetailButton()->text(), ResourceText(TErrorDialog::kShowDetailText));
  EXPECT_TRUE(window.DetailButton()->isEnabled());
  EXPECT_FALSE(window.HelpButton()->isEnabled());
  QTest::mouseClick(window.DetailButton(), Qt::LeftButton);
  // With the details shown, every message is listed and followed by a blank line, the last one
  // too, which is why the text ends in two line breaks.
  EXPECT_EQ(window.TextView()->toPlainText(), QStringLiteral("First\n\nSecond\n\nThird\n\n"));
  EXPECT_EQ(window.DetailButton()->text(), ResourceText(TErrorDialog::kHideDetailText));
  QTest::mouseClick(window.DetailButton(), Qt::LeftButton);
  EXPECT_EQ(window.TextView()->toPlainText(), QStringLiteral("First"));
}

TEST_F(MainWindowDialogs, LanguageDialogStoresTheLineChosen) {
  // DeskTop is global, so the module and the count are kept here and put back at the end for the
  // tests that follow.
  const QString savedModule = DeskTop.sLanguageModule;
  const int savedCount = DeskTop.nLanguages;
  DeskTop.nLanguages = 2;
  // The language slots count from 1 and the list rows from 0: slot 1 is row 0, slot 2 is row 1.
  DeskTop.asLanguageNames[1] = QStringLiteral("English");
  DeskTop.asLanguageModules[1] = QStringLiteral("LANGMOD32.DLL");
  DeskTop.asLanguageNames[2] = QStringLiteral("Deutsch");
  DeskTop.asLanguageModules[2] = QStringLiteral("LANGMOD49.DLL");
  DeskTop.aLanguageIds[2] = 999;
  // The module in use decides the line selected at the start, here row 0.
  DeskTop.sLanguageModule = QStringLiteral("LANGMOD32.DLL");
  TLangDialog dialog;
  TLangDialogWindow window(nullptr, dialog);
  window.show();
  EXPECT_EQ(window.List()->currentRow(), 0);
  EXPECT_EQ(window.List()->item(1)->text(), QStringLiteral("Deutsch"));
  QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, {}, window.List()->visualItemRect(window.List()->item(1)).center());
  // Only accepting stores the choice: row 1 is slot 2, so its module becomes the program's.
  window.accept();
  EXPECT_EQ(DeskTop.sLanguageModule, QStringLiteral("LANGMOD49.DLL"));
  DeskTop.sLanguageModule = savedModule;
  DeskTop.nLanguages = savedCount;
}

TEST_F(MainWindowDialogs, OpenWizardFinishesWithTheRecentLabelClicked) {
  // The recent labels are a count and entries numbered from 0. They are written before the window
  // is built so that it has them to list.
  TRegProfile recent("MRU", true);
  recent.WriteInt("Count", 2);
  recent.WriteString("MRU0", "/labels/a.lbl");
  recent.WriteString("MRU1", "/labels/b.lbt");
  TOpenWizardWindow window(nullptr);
  window.show();
  EXPECT_EQ(window.windowTitle(), ResourceText(TOpenWizard::kCaptionText));
  EXPECT_EQ(window.ChoiceButton(TOpenWizard::NewLabel)->text(), ResourceText(TOpenWizard::kNewLabelText));
  ASSERT_EQ(window.RecentList()->count(), 2);
  // With recent labels at hand the wizard starts on that choice.
  EXPECT_TRUE(window.ChoiceButton(TOpenWizard::RecentLabel)->isChecked());
  // The choice is moved away first; otherwise the click in the list could not show that it brings
  // the choice back.
  QTest::mouseClick(window.ChoiceButton(TOpenWizard::NewLabel), Qt::LeftButton);
  QTest::mouseClick(window.RecentList()->viewport(), Qt::LeftButton, {},
                    window.RecentList()->visualItemRect(window.RecentList()->item(1)).center());
  EXPECT_TRUE(window.ChoiceButton(TOpenWizard::RecentLabel)->isChecked());
  QTest::mouseClick(window.FinishButton(), Qt::LeftButton);
  EXPECT_EQ(window.result(), TWizzardFlow::kResultOk);
  EXPECT_EQ(window.Model().GetResultCommand(), TOpenWizard::kRecentLabelCommand);
  // Row 1 of the list is MRU1.
  EXPECT_EQ(window.Model().GetChosenPath(), QStringLiteral("/labels/b.lbt"));
}

TEST_F(MainWindowDialogs, PropertiesShowTheFileAndTakeTheSummaryOnOk) {
  QTemporaryDir dir;
  voraDocument document;
  // Path, set-up and change mark come before Commit, which gives the label a real file for the
  // general page to describe.
  document.SetDocPath(dir.filePath("crate.lbl"));
  document.InitDoc();
  document.SetDirty();
  ASSERT_TRUE(document.Commit(true));
  TLabel& label = *document.GetLabel();
  PropertiesDialogWindow window(nullptr, label);
  window.show();
  EXPECT_EQ(window.windowTitle(), ResourceText(PropertiesDialog::kCaptionText));
  // The cast is unchecked: this number must belong to a QLabel, or the read is undefined.
  EXPECT_EQ(static_cast<QLabel*>(window.Control(936))->text(), QStringLiteral("crate.lbl"));
  EXPECT_EQ(static_cast<QLabel*>(window.Control(937))->text(), QStringLiteral("Corvane"));
  // The general page shows the label icon above the facts, drawn in its square.
  QWidget* icon = window.Control(935);
  ASSERT_NE(icon, nullptr);
  // Geometry and visibility are judged only once the window is exposed and its layout has been
  // applied.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(icon->isVisible());
  // The icon's lowest row must lie above the first fact, so the two cannot overlap.
  EXPECT_LT(icon->geometry().bottom(), window.Control(936)->geometry().top());
  const QImage drawn = icon->grab().toImage();
  // The set keeps each colour once: a square filled evenly gives a size of 1, a drawn icon more.
  QSet<QRgb> colours;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      colours.insert(drawn.pixel(x, y));
  EXPECT_GT(colours.size(), 1) << "the icon's square is blank";
  // The file information page shows only in the advanced mode; the lock is not offered.
  EXPECT_EQ(window.ListedSections().size(), 3);
  // The switch works on the open window, and the list of sections grows from three to four.
  window.SetAdvanced(true);
  EXPECT_EQ(window.ListedSections().size(), 4);
  EXPECT_FALSE(window.Control(837)->isEnabled());
  auto* comments = static_cast<QLineEdit*>(window.Control(952));
  // Typed text stays in the edit until OK, which writes it to the label's Description.
  QTest::keyClicks(comments, QStringLiteral("For the shelf"));
  QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(label.GetSettings().Description, "For the shelf");
  // Without installed windows the client's dialogs act as on Cancel.
  EXPECT_EQ(LabelDialogs().PropertiesDialog(0, label, {}, false), LabelDialogs::kCancel);
}

TEST_F(MainWindowDialogs, LabelOpenDialogDrawsTheSelectedLabelsPicture) {
  QTemporaryDir dir;
  // Set before the document is committed, so that the file holds a picture for the pane to show.
  DeskTop.bSavePreview = true;
  voraDocument document;
  document.SetDocPath(dir.filePath("crate.lbl"));
  document.InitDoc();
  document.GetLabel()->GetSettings().Title = "Crate";
  document.GetLabel()->GetSettings().Author = "Ann";
  document.SetDirty();
  ASSERT_TRUE(document.Commit(true));
  // The filter is a description and a pattern, each closed by a bar; the last argument is the
  // folder the dialog starts in.
  TLabelOpenDialogWindow window(nullptr, QStringLiteral("Labels|*.lbl|"), dir.path());
  window.show();
  EXPECT_EQ(window.windowTitle(), ResourceText(TLabelOpenDialog::kCaptionText));
  // Nothing is selected yet, so the pane must be empty; this also shows that the later picture
  // comes from the selection.
  EXPECT_TRUE(window.PreviewPicture()->pixmap().isNull());
  // What Qt's dialog reports when the user moves to the file.
  emit window.currentChanged(document.GetDocPath());
  // An assertion that ends the test, since the model's preview is dereferenced below.
  ASSERT_FALSE(window.PreviewPicture()->pixmap().isNull());
  EXPECT_EQ(window.PreviewText(TLabelOpenDialog::AuthorText)->text(), QStringLiteral("Ann"));
  EXPECT_EQ(window.PreviewText(TLabelOpenDialog::TitleText)->text(), QStringLiteral("Crate"));
  // The pane draws the stored picture: its centre shows the picture's centre.
  const QImage stored = window.Model().GetPreview()->ToImage();
  // Pane and stored picture may differ in size, so only their centres are compared, a point that
  // scaling leaves in place.
  const QImage drawn = window.PreviewPicture()->grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(drawn.rect().center())), QColor(stored.pixel(stored.rect().center())));
}

}  // namespace
