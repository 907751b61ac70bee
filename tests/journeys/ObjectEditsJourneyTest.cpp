// What the status bar tells of the label in the window the user works in, in words a Linux user
// reads (the printer's kind, a font's family, one object or several, nothing of another label);
// Ctrl+R opens the print preview; every object kind opens its own editor on a double click and
// through Object > Properties; a paragraph takes the size it is dragged to; Rotate turns a text
// about its middle; a size typed into the text bar's box goes to every text selected, and the box
// shows the size the texts print at.
#include "journeys/ClosingSteps.h"
#include "journeys/PrintedJourney.h"
#include "journeys/PrintedText.h"

#include "dialogs/ui/TVoraStatusBarWindow.h"
#include "objects/TObject.h"
#include "outside/servers/ui/QuickPrintDialogForm.h"
#include "platform/PaperSizes.h"
#include "platform/Spooler.h"
#include "support/NamedPrinters.h"
#include "text/TText.h"

#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::objectedits {

class ObjectEdits : public PrintedJourney {
protected:
  // Keys typed in the design view, the main window active as after a click into it.
  static void keysInView(UserSteps& user, const char* what, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    user.At(*frame(), QLatin1String(what), [key, modifiers](QWidget&) {
      QApplication::setActiveWindow(frame());
      activeView()->setFocus();
      QTest::keyClick(activeView(), key, modifiers);
    });
  }
  static QString pane(int which) { return frame()->GetStatusBarWindow().PaneText(which); }
  static QString info() { return pane(TVoraStatusBar::PaneInfo); }

  // The modal window that opens next: its class, closed with Cancel (Escape for a message).
  static void nameAndCancel(UserSteps& user, QString& opened) {
    user.When(
        QStringLiteral("a window"), [] { return QApplication::activeModalWidget(); },
        [&opened](QWidget& window) {
          opened = QLatin1String(window.metaObject()->className());
          if (auto* wizard = dynamic_cast<TVariableWizardWindow*>(&window))
            clickButtonText(*wizard, "Cancel");
          else if (auto* labelWizard = dynamic_cast<TLabelWizardWindow*>(&window))
            clickButtonText(*labelWizard, "Cancel");
          else
            QTest::keyClick(&window, Qt::Key_Escape);
        });
    user.When(QStringLiteral("no window"), [] { return QApplication::activeModalWidget() ? nullptr : frame(); },
              [](QWidget&) {});
  }
  // A new label of 100 x 50 mm on the thermal printer.
  static void wideLabel(UserSteps& user) {
    user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
    user.In("TLabelWizardWindow", [](QWidget& window) {
      auto& wizard = static_cast<TLabelWizardWindow&>(window);
      chooseText(wizard.Control(labelsetup::kPrinterList), QLatin1String(kPrinter));
      while (!wizard.Control(labelsetup::kPaperList)->isVisible() && wizard.NextButton()->isEnabled())
        click(wizard.NextButton());
      chooseText(wizard.Control(labelsetup::kPaperList), QStringLiteral("Label 100 x 50 mm"));
      click(wizard.FinishButton());
    });
    waitForView(user);
  }
  static TObject* onlyObject() {
    return activeLabel() && activeLabel()->GetObjects().size() == 1 ? activeLabel()->GetObjects().front() : nullptr;
  }
};

// --- The status bar ------------------------------------------------------------------------------

// A text in a font of a family that two foundries make shows the family's name; two objects grouped
// are "1 object selected"; a new label shows nothing of the text selected on the other one, and
// the other one's window shows it again when it is active once more.
TEST_F(ObjectEdits, TheStatusBarTellsOfTheActiveLabelInPlainWords) {
  UserSteps user;
  newLabel(user);
  fixedText(user, TLPoint(500, 500), QStringLiteral("Plain"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  auto* fonts = frame()->findChild<QComboBox*>(QStringLiteral("FontList"));
  ASSERT_NE(fonts, nullptr);
  // The list names the family once, by its name.
  const QString family = QStringLiteral("C059");
  ASSERT_GE(fonts->findText(family), 0) << "no font of two foundries to choose";
  user.At(*frame(), QStringLiteral("the font %1").arg(family), [fonts, family](QWidget&) {
    chooseText(fonts, family);
    QTest::keyClick(fonts, Qt::Key_Return);
  });
  answerIfAsked(user, QMessageBox::Ok);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(static_cast<TText*>(onlyObject())->LogFont.FaceName(), family);
  EXPECT_TRUE(info().contains(QRegularExpression(QStringLiteral(": C059 \\d+Pt")))) << info().toStdString();
  const QString textInfo = info();

  fixedText(user, TLPoint(500, 1500), QStringLiteral("Second"));
  command(user, "Edit > Select All", voraView::CmEditSelectAllId);
  command(user, "Object > Group", voraView::CmGroupId);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  newLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(info(), QString()) << "the other label's selection is shown on the new one";
  EXPECT_TRUE(pane(TVoraStatusBar::PanePrinter).startsWith(QLatin1String(kPrinter)));
  EXPECT_FALSE(pane(TVoraStatusBar::PanePrinter).contains(QLatin1String("Windows")));
  keysInView(user, "Ctrl+Shift+F6", Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  // The group is one object.
  EXPECT_EQ(info(), QStringLiteral("1 object selected"));
  closeEveryLabelDiscarding(user);
  EXPECT_FALSE(textInfo.isEmpty());
}

// An office printer of A4 sheets.
class OfficePrinter : public NamedPrinters {
public:
  OfficePrinter() : NamedPrinters({QStringLiteral("RerunA4")}) {}
  QList<PaperSize> papers(const QString&) override { return {*PaperSizes::byCode(PaperSizes::DMPAPER_A4)}; }
};

// An office printer is named as the spooler's queue it is, not as a Windows printer.
TEST_F(ObjectEdits, AnOfficePrinterIsNamedAsACupsQueue) {
  const auto office = std::make_shared<OfficePrinter>();
  Spooler::addSource(office);
  UserSteps user;
  newLabelOn(user, "RerunA4");
  answerIfAsked(user, QMessageBox::Ok);
  const bool made = user.Go();
  const QString printer = pane(TVoraStatusBar::PanePrinter);
  closeEveryLabelDiscarding(user);
  Spooler::removeSource(office);
  ASSERT_TRUE(made) << user.Failure().toStdString();
  EXPECT_EQ(printer, QStringLiteral("RerunA4 (CUPS)"));
}

// --- Keys ----------------------------------------------------------------------------------------

// Ctrl+R in the design view opens the print dialog for a preview: Return there shows the preview,
// page by page, and prints nothing.
TEST_F(ObjectEdits, CtrlROpensThePrintPreview) {
  UserSteps user;
  newLabel(user);
  fixedText(user, TLPoint(500, 500), QStringLiteral("Preview"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newPages();
  keysInView(user, "Ctrl+R", Qt::Key_R, Qt::ControlModifier);
  QString defaults;
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [&defaults](QuickPrintDialogForm& dialog) {
    defaults = QStringLiteral("print %1, preview %2").arg(dialog.PrintButton()->isDefault()).arg(dialog.PreviewButton()->isDefault());
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  user.In("TSimulateDialog", [](QWidget& step) { QTest::keyClick(&step, Qt::Key_Escape); });
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog again"),
                                 [](QuickPrintDialogForm& dialog) { clickButtonText(dialog, "Close"); });
  const bool previewed = user.Go();
  EXPECT_TRUE(previewed) << user.Failure().toStdString() << " (" << defaults.toStdString() << ")";
  EXPECT_TRUE(newPages().isEmpty()) << "Ctrl+R printed";
  closeEveryLabelDiscarding(user);
}

// --- Editing objects -----------------------------------------------------------------------------

// Three texts selected, 7 typed into the text bar's size box digit by digit, then Enter or leaving
// the box for the label: every text takes the size; the printer's own font, of 5 and 10 point steps,
// takes its nearest step, and the box says so at once, as when the texts are selected again, where
// it kept showing 7; a size typed and left without Enter is taken, where the texts kept theirs.
struct TypedSize {
  const char* name;
  const char* face;  // the printer's font of a new text when empty
  bool enter;
  const char* shown;
  friend void PrintTo(const TypedSize& row, std::ostream* out) { *out << row.name; }
};

class SizeBox : public ObjectEdits, public ::testing::WithParamInterface<TypedSize> {};

TEST_P(SizeBox, TypedSizeGoesToEveryTextSelected) {
  REQUIRE_TOOL("tesseract");
  const TypedSize& row = GetParam();
  constexpr int kTyped = 70;
  UserSteps user;
  newLabel(user);
  fixedText(user, TLPoint(500, 500), QStringLiteral("One"));
  fixedText(user, TLPoint(500, 1500), QStringLiteral("Two"));
  fixedText(user, TLPoint(500, 2500), QStringLiteral("Three"));
  command(user, "Edit > Select All", voraView::CmEditSelectAllId);
  if (*row.face)
    chooseFace(user, QLatin1String(row.face));
  auto* sizes = frame()->findChild<QComboBox*>(QStringLiteral("SizeList"));
  ASSERT_NE(sizes, nullptr);
  int undoSteps = -1;
  user.At(*frame(), QStringLiteral("7 in the size box"), [sizes, enter = row.enter, &undoSteps](QWidget&) {
    undoSteps = activeLabel()->GetUndoCount();
    QApplication::setActiveWindow(frame());
    sizes->setFocus();
    sizes->lineEdit()->selectAll();
    QTest::keyClicks(sizes, QString::number(kTyped / 10));
    if (enter)
      QTest::keyClick(sizes, Qt::Key_Return);
    else
      activeView()->setFocus();
  });
  const auto texts = [] {
    QList<const TText*> all;
    for (const TObject* object : activeLabel()->GetObjects())
      all << static_cast<const TText*>(object);
    return all;
  };
  user.When(
      QStringLiteral("every text of the size typed"),
      [&texts]() -> QWidget* {
        const QList<const TText*> all = texts();
        return std::all_of(all.begin(), all.end(), [](const TText* text) { return text->PtSizeY == kTyped; }) ? frame()
                                                                                                              : nullptr;
      },
      [](QWidget&) {});
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  // One change, undone as one.
  EXPECT_EQ(activeLabel()->GetUndoCount(), undoSteps + 1);
  const QString shown = sizes->currentText();
  command(user, "Edit > Select All", voraView::CmEditSelectAllId);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QString shownAgain = sizes->currentText();
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(shown, QLatin1String(row.shown));
  EXPECT_EQ(shownAgain, QLatin1String(row.shown));
  // The three texts print, each of one size.
  const QImage page(printedPage());
  QSet<int> heights;
  for (const TText* text : texts()) {
    EXPECT_TRUE(PrintedTextIs(page, onPage(text->GetRect()), text->Contents.GetWide()));
    heights << text->H();
  }
  EXPECT_EQ(heights.size(), 1);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(ObjectEdits, SizeBox,
                         ::testing::Values(TypedSize{"PrinterFontEnter", "", true, "5.0"},
                                           TypedSize{"PrinterFontLeft", "", false, "5.0"},
                                           TypedSize{"ComputerFontEnter", "Liberation Sans", true, "7"},
                                           TypedSize{"ComputerFontLeft", "Liberation Sans", false, "7"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A curved text opens the text wizard on a double click and through Object > Properties, not the
// label set-up.
TEST_F(ObjectEdits, ACurvedTextOpensItsWizardAgain) {
  UserSteps user;
  wideLabel(user);
  chooseTool(user, voraView::CmObjectCurvedTextId);
  dragOnLabel(user, TLPoint(1000, 1000), TLPoint(3000, 3000));
  // A new curved text asks for its text, or takes the one it is given.
  user.When(
      QStringLiteral("the text wizard or none"),
      [] {
        QWidget* modal = QApplication::activeModalWidget();
        return dynamic_cast<TVariableWizardWindow*>(modal) ? modal : modal ? nullptr : static_cast<QWidget*>(frame());
      },
      [](QWidget& window) {
        if (auto* wizard = dynamic_cast<TVariableWizardWindow*>(&window)) {
          typeInto(wizard->Control(kWizardContents), QStringLiteral("ARC"));
          click(wizard->FinishButton());
        }
      });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  TObject* curved = onlyObject();
  ASSERT_NE(curved, nullptr);
  ASSERT_EQ(curved->Kind, TObject::KindCurvedText);
  const TLRect rect = curved->GetRect();
  const TLPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);

  QString byDoubleClick;
  doubleClickOnLabel(user, middle);
  nameAndCancel(user, byDoubleClick);
  QString byMenu;
  command(user, "Object > Properties", voraView::CmObjectEditId);
  nameAndCancel(user, byMenu);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(byDoubleClick, QStringLiteral("TTextWizard"));
  EXPECT_EQ(byMenu, QStringLiteral("TTextWizard"));
  closeEveryLabelDiscarding(user);
}

// A paragraph dragged to 9 x 3 cm keeps that size once its text is given.
TEST_F(ObjectEdits, AParagraphKeepsTheSizeItIsDraggedTo) {
  UserSteps user;
  wideLabel(user);
  chooseTool(user, voraView::CmObjectParagraphId);
  dragOnLabel(user, TLPoint(500, 500), TLPoint(9500, 3500));
  QString told;
  user.When(
      QStringLiteral("the text wizard"), [] { return dynamic_cast<TVariableWizardWindow*>(QApplication::activeModalWidget()); },
      [](QWidget& window) {
        auto& wizard = static_cast<TVariableWizardWindow&>(window);
        typeInto(wizard.Control(kWizardContents), QStringLiteral("A paragraph of a few words"));
        click(wizard.FinishButton());
      });
  user.When(
      QStringLiteral("a message or none"),
      [] {
        QWidget* modal = QApplication::activeModalWidget();
        return qobject_cast<QMessageBox*>(modal) ? modal : modal ? nullptr : static_cast<QWidget*>(frame());
      },
      [&told](QWidget& window) {
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
          told = box->text();
          QTest::keyClick(box, Qt::Key_Escape);
        }
      });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  TObject* paragraph = onlyObject();
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(told, QString());
  EXPECT_NEAR(paragraph->GetRect().Width(), 9000, 50);
  EXPECT_NEAR(paragraph->GetRect().Height(), 3000, 50);
  closeEveryLabelDiscarding(user);
}

// Object > Properties on a picture, another file chosen: the design view shows the new picture at
// once, where the old one stayed on the screen until something else was painted over it. What the
// screen shows of the view is what the view paints anew.
TEST_F(ObjectEdits, PropertiesRepaintsTheObjectsOldAndNewAreasAtOnce) {
  const auto pictureFile = [](const char* name, int width, int height, Qt::GlobalColor colour) {
    const QString file = documents(QLatin1String(name));
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(file));
    return file;
  };
  const QString black = pictureFile("black.png", 160, 80, Qt::black);
  const QString small = pictureFile("small.png", 40, 20, Qt::darkGray);
  const auto choose = [](UserSteps& user, const QString& file) {
    user.In("PictureFileDialog", [file](QWidget& dialog) {
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      typeInto(name, file);
      QTest::keyClick(name, Qt::Key_Return);
    });
  };
  UserSteps user;
  wideLabel(user);
  place(user, voraView::CmObjectGraphicsId, TLPoint(1000, 1000));
  choose(user, black);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(onlyObject(), nullptr);
  command(user, "Object > Properties", voraView::CmObjectEditId);
  choose(user, small);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  QWidget& surface = *activeView()->viewport();
  // The screen as painted and kept since, against the view painted anew, once the paints the
  // change asked for are done.
  const auto onScreen = [&surface] {
    const QPoint corner = surface.mapTo(surface.window(), QPoint());
    return surface.screen()
        ->grabWindow(surface.window()->winId(), corner.x(), corner.y(), surface.width(), surface.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  const auto paintedAnew = [&surface] { return surface.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == paintedAnew(); }, 10000))
      << "the screen keeps what the view no longer paints";
  closeEveryLabelDiscarding(user);
}

// Rotate (Ctrl+T) turns a text a quarter about its middle: it stays on the label where it was.
TEST_F(ObjectEdits, RotateTurnsATextAboutItsMiddle) {
  UserSteps user;
  wideLabel(user);
  fixedText(user, TLPoint(1000, 1000), QStringLiteral("Turned"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  TObject* text = onlyObject();
  ASSERT_NE(text, nullptr);
  const TLRect before = text->GetRect();
  keysInView(user, "Ctrl+T", Qt::Key_T, Qt::ControlModifier);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const TLRect after = text->GetRect();
  EXPECT_EQ(after.Width(), before.Height());
  EXPECT_EQ(after.Height(), before.Width());
  EXPECT_NEAR((after.left + after.right) / 2, (before.left + before.right) / 2, 2);
  EXPECT_NEAR((after.top + after.bottom) / 2, (before.top + before.bottom) / 2, 2);
  EXPECT_TRUE(activeLabel()->GetLabelRect().Contains(after))
      << after.left << "," << after.top << " - " << after.right << "," << after.bottom;
  closeEveryLabelDiscarding(user);
}

}  // namespace journeys::objectedits
