// Journeys in which what the user set is what prints: a date or a time in every picture the wizard
// offers, read back from the printed page through a QR code joined from its text; a text's wizard
// opened again and finished without a change keeps its settings; a counter keeps the length typed;
// copy and paste between labels on two printers; a change of printer in the label set-up; the
// windows left after a close; and the mnemonics of the dialogs.
#include "journeys/LabelFacts.h"
#include "journeys/PrintedJourney.h"

#include "outside/servers/ui/QuickPrintDialogForm.h"
#include "support/Mnemonics.h"
#include "variables/TDatePicture.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTime>

#include <map>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::kept {

using P = PrintedJourney;

// Controls of the object wizards, by their template ids.
constexpr int kVariable = 317, kCounter = 313, kDate = 305, kTime = 301,
              kStartValue = 314, kCounterLength = 320, kClockFormats = 316, kDateNow = 328, kJoined = 7350,
              kJoinable = 7352, kJoinAdd = 7354;

// On an object wizard: Variable, Next, the value source's own steps, Finish.
void finishWithSource(TVariableWizardWindow& wizard, const std::function<void(TVariableWizardWindow&)>& source) {
  P::click(P::buttonOf(wizard.Control(kVariable)));
  P::click(wizard.NextButton());
  source(wizard);
  P::click(wizard.FinishButton());
}

// A new text whose value comes from the source.
void text(UserSteps& user, const TLPoint& at, std::function<void(TVariableWizardWindow&)> source) {
  P::place(user, voraView::CmObjectTextId, at);
  user.In("TTextWizard", [source](QWidget& window) { finishWithSource(static_cast<TVariableWizardWindow&>(window), source); });
}

// A new barcode of the symbology whose value comes from the source.
void barcode(UserSteps& user, const TLPoint& at, const char* symbology, std::function<void(TVariableWizardWindow&)> source) {
  P::newBarcode(user, at, symbology);
  user.In("TBarcodeWizard", [source](QWidget& window) {
    finishWithSource(static_cast<TVariableWizardWindow&>(window), source);
  });
}

// Value sources on the variable pages.
// The computer's clock: Date or Time, Next, the picture chosen from the offered ones.
auto clockIn(bool date, const QString& picture) {
  return [date, picture](TVariableWizardWindow& wizard) {
    P::click(P::buttonOf(wizard.Control(date ? kDate : kTime)));
    P::click(wizard.NextButton());
    P::chooseText(wizard.Control(kClockFormats), picture);
  };
}
// The objects joined, one after the other, without a separator.
auto joined(QStringList objects) {
  return [objects](TVariableWizardWindow& wizard) {
    P::click(P::buttonOf(wizard.Control(kJoined)));
    P::click(wizard.NextButton());
    for (const QString& object : objects) {
      P::chooseText(wizard.Control(kJoinable), object);
      P::click(P::buttonOf(wizard.Control(kJoinAdd)));
    }
  };
}
// A counter starting at the value, of the length typed after it.
auto counter(int length, const char* start) {
  return [length, start](TVariableWizardWindow& wizard) {
    P::click(P::buttonOf(wizard.Control(kCounter)));
    P::click(wizard.NextButton());
    P::typeInto(wizard.Control(kStartValue), QLatin1String(start));
    P::typeInto(wizard.Control(kCounterLength), QString::number(length));
  };
}

// --- Dates and times in every offered picture --------------------------------------------------

struct ClockPicture {
  const char* name;
  const char* picture;
  bool date;
  // For a date, the same picture in the date format of the class library (its own names of the
  // user's language); for a time, the printed text as a pattern with hour, minute (and second).
  const char* expected;
  friend void PrintTo(const ClockPicture& row, std::ostream* out) { *out << row.name; }
};

// The week of the year as the label's pictures count it: weeks begin on Monday, and week 1 is the
// first with four days of the year.
int LabelWeek(const QDate& date) {
  static constexpr int kOffsets[] = {6, 7, 8, 9, 3, 4, 5};
  return (date.dayOfYear() + kOffsets[QDate(date.year(), 1, 1).dayOfWeek() - 1]) / 7;
}

QString ExpectedDate(const ClockPicture& row, const QDate& today) {
  const QString format = QLatin1String(row.expected);
  if (format == QLatin1String("JJJ"))
    return QString::number(today.dayOfYear()).rightJustified(3, u'0');
  if (format == QLatin1String("WW"))
    return QString::number(LabelWeek(today)).rightJustified(2, u'0');
  return QLocale().toString(today, format);
}

class DatesAndTimes : public PrintedJourney, public ::testing::WithParamInterface<ClockPicture> {};

// A text shows the clock in the picture, a QR code is joined from the text; the page prints and the
// code reads the text's value, as the picture writes it.
TEST_P(DatesAndTimes, PrintInTheirPicture) {
  const ClockPicture& row = GetParam();
  UserSteps user;
  newLabel(user);
  text(user, TLPoint(500, 500), clockIn(row.date, QLatin1String(row.picture)));
  barcode(user, TLPoint(500, 1500), "QR Code", joined({QStringLiteral("Text1")}));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  const QString printed = printedSymbols();
  if (row.date) {
    EXPECT_EQ(printed, ExpectedDate(row, QDate::currentDate()));
  } else {
    const QRegularExpressionMatch time = QRegularExpression(QLatin1String(row.expected)).match(printed);
    ASSERT_TRUE(time.hasMatch()) << printed.toStdString();
    int hour = time.captured(1).toInt() % 12;
    if (time.captured(4) == QLatin1String("PM") || (time.captured(4).isEmpty() && time.captured(1).toInt() >= 12))
      hour += 12;
    const QTime read(hour, time.captured(2).toInt());
    EXPECT_LE(std::abs(read.secsTo(QTime::currentTime())), 120) << printed.toStdString();
  }
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Offered, DatesAndTimes,
    ::testing::Values(ClockPicture{"DayMonthYear", "DD.MM.YY", true, "dd.MM.yy"},
                      ClockPicture{"DayMonthFullYear", "DD.MM.YYYY", true, "dd.MM.yyyy"},
                      ClockPicture{"MonthDayYear", "MM/DD/YY", true, "MM/dd/yy"},
                      ClockPicture{"MonthDayFullYear", "MM/DD/YYYY", true, "MM/dd/yyyy"},
                      ClockPicture{"Iso", "YYYY-MM-DD", true, "yyyy-MM-dd"},
                      ClockPicture{"DaySlashMonth", "DD/MM/YYYY", true, "dd/MM/yyyy"},
                      ClockPicture{"Digits", "YYMMDD", true, "yyMMdd"},
                      ClockPicture{"ShortMonthName", "DD MMM YYYY", true, "dd MMM yyyy"},
                      ClockPicture{"WeekdayAndMonthName", "DDDD, D. MMMM YYYY", true, "dddd, d. MMMM yyyy"},
                      ClockPicture{"MonthNameFirst", "MMMM D, YYYY", true, "MMMM d, yyyy"},
                      ClockPicture{"DayOfTheYear", "JJJ", true, "JJJ"},
                      ClockPicture{"Week", "WW", true, "WW"},
                      ClockPicture{"Seconds", "HH:mm:ss", false, "^(\\d\\d):(\\d\\d):(\\d\\d)()$"},
                      ClockPicture{"Minutes", "HH:mm", false, "^(\\d\\d):(\\d\\d)()()$"},
                      ClockPicture{"TwelveHours", "hh:mm:ss{AM,PM}", false, "^(\\d\\d):(\\d\\d):(\\d\\d) (AM|PM)$"},
                      ClockPicture{"TwelveHoursShort", "h:mm{AM,PM}", false, "^(\\d\\d?):(\\d\\d)() ?(AM|PM)$"},
                      ClockPicture{"Dotted", "HH.mm", false, "^(\\d\\d)\\.(\\d\\d)()()$"}),
    [](const auto& info) { return std::string(info.param.name); });

// The clock page tells the date now in the form its list offers first, every part there.
TEST_F(PrintedJourney, TheClockPageShowsTheDateNow) {
  UserSteps user;
  newLabel(user);
  place(user, voraView::CmObjectTextId, TLPoint(500, 500));
  QString shown, form;
  user.In("TTextWizard", [&shown, &form](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    P::click(buttonOf(wizard.Control(kVariable)));
    P::click(wizard.NextButton());
    P::click(buttonOf(wizard.Control(kDate)));
    P::click(wizard.NextButton());
    auto* now = qobject_cast<QLineEdit*>(wizard.Control(kDateNow));
    auto* forms = qobject_cast<QComboBox*>(wizard.Control(kClockFormats));
    ASSERT_NE(now, nullptr);
    ASSERT_NE(forms, nullptr);
    shown = now->text();
    form = forms->currentText();
    P::click(wizard.FinishButton());
  });
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_FALSE(form.isEmpty());
  TDatePicture picture;
  picture.Picture = form;
  TVoraContents today;
  ASSERT_EQ(picture.MakeValue(today, QDate::currentDate()), 0);
  EXPECT_EQ(shown, today.GetWide());
  EXPECT_FALSE(shown.contains(QStringLiteral("  "))) << shown.toStdString() << ": a part is missing";
}

// --- Settings kept ---------------------------------------------------------------------------

// A counter of three digits that starts at 41 prints 041, and counts on in three digits.
TEST_F(PrintedJourney, ACounterPrintsTheLengthTyped) {
  UserSteps user;
  newLabel(user);
  barcode(user, TLPoint(500, 500), "QR Code", counter(3, "41"));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(printedSymbols(), QStringLiteral("041"));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The wizards of a date text, a counter text, a QR code, a box and a counting QR code, each
// opened again (Tab to the object, Object > Properties) and finished without a change, leave the
// label as it was: the objects where and as they were, the date its picture, the counter its
// length and start, and no variable more; so do an undo and a redo of each, and the label saved
// and opened again.
TEST_F(PrintedJourney, WizardsFinishedAgainKeepTheirSettings) {
  UserSteps user;
  newLabel(user);
  text(user, TLPoint(500, 500), clockIn(true, QStringLiteral("DD MMM YYYY")));
  text(user, TLPoint(500, 1500), counter(3, "41"));
  fixedBarcode(user, TLPoint(3000, 500), "QR Code", QStringLiteral("AGAIN"));
  P::chooseTool(user, voraView::CmObjectBoxId);
  P::dragOnLabel(user, TLPoint(3000, 2500), TLPoint(4500, 3500));
  barcode(user, TLPoint(500, 2500), "QR Code", counter(4, "7"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(activeLabel()->GetObjects().size(), 5u);
  // What the user made: the objects, the label's variables, and of the variable each object shows
  // its kind, picture, length and start value.
  const auto records = [] {
    QStringList kept = LabelFacts(*activeLabel(), false);
    for (const TObject* object : activeLabel()->GetObjects())
      if (const TVar* var = object->GetVariable())
        kept << QStringLiteral("%1: %2 %3 %4 %5 %6")
                  .arg(QString::fromUtf8(object->Name))
                  .arg(var->InputType)
                  .arg(var->IncrementType)
                  .arg(var->Get_OutputPicture())
                  .arg(var->Length)
                  .arg(var->Get_DefaultValue().GetWide());
    kept.sort();
    return kept.join(QLatin1Char('\n')).toStdString();
  };
  const std::string made = records();

  // The wizard of each kind of object, by its class.
  const std::map<QString, const char*> wizards{{QStringLiteral("TText"), "TTextWizard"},
                                               {QStringLiteral("TBarcode"), "TBarcodeWizard"},
                                               {QStringLiteral("TRectangle"), "TRectWizard"}};
  QStringList opened;
  for (int i = 0; i < 5; ++i) {
    const char* wizard = nullptr;
    user.At(*frame(), QStringLiteral("Tab to the next object"), [&opened, &wizard, &wizards](QWidget&) {
      QTest::keyClick(activeView()->viewport(), Qt::Key_Tab);
      const auto selected = activeLabel()->GetSelectedObjects();
      ASSERT_EQ(selected.size(), 1u);
      opened << QString::fromUtf8(selected.front()->Name);
      wizard = wizards.at(ClassOf(*selected.front()));
    });
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    ASSERT_NE(wizard, nullptr);
    user.At(*frame(), QStringLiteral("Object > Properties"), [](QWidget&) { chooseMenuItem(voraView::CmObjectEditId); });
    user.In(wizard, [](QWidget& window) { click(static_cast<TWizzard&>(window).FinishButton()); });
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    EXPECT_EQ(records(), made) << "after the wizard of " << opened.back().toStdString();
    // Undo gives the object back as it was before the wizard, redo as the wizard left it.
    for (const auto& [what, command] : {std::pair{"Edit > Undo", voraView::CmEditUndoId}, std::pair{"Edit > Redo", voraView::CmEditRedoId}}) {
      user.At(*frame(), QLatin1String(what), [id = command](QWidget&) { chooseMenuItem(id); });
      ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
      EXPECT_EQ(records(), made) << what << " of the wizard of " << opened.back().toStdString();
    }
  }
  opened.sort();
  EXPECT_EQ(opened.join(QLatin1Char(',')).toStdString(), "Barcode1,Barcode2,Rectangle1,Text1,Text2");

  // The file keeps the objects and the variables as they were made: the date text shows the
  // clock's date in its place and size.
  const QString path = documents(QStringLiteral("finished-again.lbl"));
  saveAs(user, path);
  closeLabel(user);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(activeLabel(), nullptr);
  EXPECT_EQ(records(), made) << "reopened";
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// After File > Print, Print and Close, the keys reach the label again: Tab selects another of its
// texts.
TEST_F(PrintedJourney, AfterPrintingTheKeysReachTheLabel) {
  UserSteps user;
  newLabel(user);
  fixedText(user, TLPoint(500, 500), QStringLiteral("ONE"));
  fixedText(user, TLPoint(500, 1500), QStringLiteral("TWO"));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_FALSE(printedPage().isEmpty());
  ASSERT_EQ(activeLabel()->GetSelectedObjects().size(), 1u);
  const QByteArray before = activeLabel()->GetSelectedObjects().front()->Name;
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus == activeView() || activeView()->isAncestorOf(focus)) << focus->metaObject()->className();
  QTest::keyClick(focus, Qt::Key_Tab);
  ASSERT_EQ(activeLabel()->GetSelectedObjects().size(), 1u);
  EXPECT_NE(activeLabel()->GetSelectedObjects().front()->Name, before);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// --- Copy and paste between labels on two printers ----------------------------------------------

class CopyAndPaste : public PrintedJourney {
protected:
  // Two texts and a QR code joined from them, on the label open.
  static void joinedCode(UserSteps& user) {
    fixedText(user, TLPoint(500, 500), QStringLiteral("TAN"));
    fixedText(user, TLPoint(500, 1500), QStringLiteral("77"));
    barcode(user, TLPoint(3000, 500), "QR Code", joined({QStringLiteral("Text1"), QStringLiteral("Text2")}));
  }
  // The message shown next: its text, then OK.
  static void readMessage(UserSteps& user, QString& told) {
    user.InA<QMessageBox>(QStringLiteral("the message"), [&told](QMessageBox& box) {
      told = box.text();
      clickButtonText(box, "OK");
    });
  }
};

// The texts and the QR code joined from them, copied together into a label on a 300-dpi printer:
// the pasted code joins the pasted texts.
TEST_F(CopyAndPaste, AJoinedCodeWithItsTextsJoinsThemOnTheOtherLabel) {
  UserSteps user;
  newLabelOn(user, "Tandrel Thermal 203");
  joinedCode(user);
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QString original = printedSymbols();
  ASSERT_FALSE(original.isEmpty());
  TLabel* first = activeLabel();

  pasteAllIntoNewLabelOn(user, "Tandrel Thermal 300");
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(activeLabel(), first);
  EXPECT_EQ(printedSymbols(), original);
  closeUnsaved(user);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// Inside its own label, the code joined from a date copies and pastes after the date's picture
// changed: the paste is not refused, and the copy is joined from the date too.
TEST_F(CopyAndPaste, AJoinedCodePastesAfterItsDateChangedItsPicture) {
  UserSteps user;
  newLabelOn(user, "Tandrel Thermal 203");
  text(user, TLPoint(500, 500), clockIn(true, QStringLiteral("DD.MM.YY")));
  barcode(user, TLPoint(3000, 500), "QR Code", joined({QStringLiteral("Text1")}));
  user.At(*frame(), QStringLiteral("the date's wizard"), [](QWidget&) {
    QTest::keyClick(activeView()->viewport(), Qt::Key_Tab);
    ASSERT_EQ(activeLabel()->GetSelectedObjects().front()->Name, QByteArray("Text1"));
    chooseMenuItem(voraView::CmObjectEditId);
  });
  user.In("TTextWizard", [](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    chooseText(wizard.Control(kClockFormats), QStringLiteral("DD MMM YYYY"));
    click(wizard.FinishButton());
  });
  user.At(*frame(), QStringLiteral("the code"), [](QWidget&) {
    QTest::keyClick(activeView()->viewport(), Qt::Key_Tab);
    ASSERT_EQ(activeLabel()->GetSelectedObjects().front()->Name, QByteArray("Barcode1"));
  });
  command(user, "Edit > Copy", voraView::CmEditCopyId);
  command(user, "Edit > Paste", voraView::CmEditPasteId);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  // Not refused: the copy joins the date as the code does.
  ASSERT_EQ(activeLabel()->GetObjects().size(), 3u);
  const TObject* pasted = activeLabel()->GetObjects().back();
  ASSERT_NE(pasted->GetVariable(), nullptr);
  EXPECT_NE(pasted->GetVariable()->FindParentOperator(), nullptr);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// --- A change of printer ------------------------------------------------------------------------

// A label of a paper the 300-dpi printer lacks, with a code turned half round, moves to that printer
// in the label set-up: the user hears which paper it takes instead, and the code still reads.
TEST_F(CopyAndPaste, AChangeOfPrinterTellsOfThePaper) {
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    chooseText(wizard.Control(labelsetup::kPrinterList), QStringLiteral("Tandrel Thermal 203"));
    while (!wizard.Control(labelsetup::kPaperList)->isVisible() && wizard.NextButton()->isEnabled())
      click(wizard.NextButton());
    chooseText(wizard.Control(labelsetup::kPaperList), QStringLiteral("Label 100 x 50 mm"));
    click(wizard.FinishButton());
  });
  waitForView(user);
  fixedBarcode(user, TLPoint(2000, 1000), "QR Code", QStringLiteral("TURNED"));
  command(user, "Object > Rotate", voraView::CmRotateId);
  command(user, "Object > Rotate", voraView::CmRotateId);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  // Turned half round, the code hangs from its far corner, which stays where it is.
  const TLPoint anchor = activeLabel()->GetObjects().front()->GetAnchorPoint();
  command(user, "File > Label setup", voraView::CmFileLabelSetupId);
  user.In("TLabelWizardWindow", [](QWidget& window) {
    chooseText(static_cast<TLabelWizardWindow&>(window).Control(labelsetup::kPrinterList),
               QStringLiteral("Tandrel Thermal 300"));
  });
  QString told;
  readMessage(user, told);
  user.In("TLabelWizardWindow", [](QWidget& window) { click(static_cast<TLabelWizardWindow&>(window).FinishButton()); });
  answerIfAsked(user, QMessageBox::Yes);
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("Label 104 x 74 mm"))) << told.toStdString();
  EXPECT_EQ(activeLabel()->GetResX(), 300);
  EXPECT_EQ(printedSymbols(), QStringLiteral("TURNED"));
  const TLPoint kept = activeLabel()->GetObjects().front()->GetAnchorPoint();
  EXPECT_LE(std::abs(kept.x - anchor.x), 10) << kept.x << " against " << anchor.x;
  EXPECT_LE(std::abs(kept.y - anchor.y), 10) << kept.y << " against " << anchor.y;
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// --- Windows -------------------------------------------------------------------------------------

// Closing one of two labels leaves the other in view; a label opened after it takes a window of a
// usable size, and the label fills it as the fitted zoom shows it.
TEST_F(CopyAndPaste, ClosingOneLabelKeepsTheOthersWindowsUsable) {
  const auto usable = [](const QWidget* window) {
    return window && window->isVisible() && !window->isMinimized() && window->width() > 200 && window->height() > 150;
  };
  const auto children = [] {
    std::vector<QMdiSubWindow*> open;
    frame()->GetClientWindow().ForEachChild([&open](QMdiSubWindow& child) { open.push_back(&child); });
    return open;
  };
  const size_t before = children().size();
  UserSteps user;
  newLabelOn(user, kPrinter);
  newLabelOn(user, kPrinter);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(children().size(), before + 1);
  for (const QMdiSubWindow* left : children())
    EXPECT_TRUE(usable(left)) << left->width() << " x " << left->height();

  newLabelOn(user, kPrinter);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  QWidget* child = frame()->GetClientWindow().GetActiveChild();
  EXPECT_TRUE(usable(child)) << child->width() << " x " << child->height();
  // The label as the window shows it: at least half the window's width or height.
  const TRect shown = activeLabel()->GetScreenXY().LPtoDP(activeLabel()->GetLabelRect());
  const QSize room = activeView()->viewport()->size();
  EXPECT_TRUE(shown.Width() * 2 >= room.width() || shown.Height() * 2 >= room.height())
      << shown.Width() << " x " << shown.Height() << " in " << room.width() << " x " << room.height();
  closeUnsaved(user);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// --- Keys ------------------------------------------------------------------------------------

// No mnemonic of a dialog reaches two controls: every page of the label set-up wizard, the pages
// of the text wizard, and the print dialog.
TEST_F(PrintedJourney, EveryDialogPageHasItsOwnMnemonics) {
  QStringList shared;
  const auto look = [&shared](QWidget& window, const QString& where) {
    for (const QString& texts : SharedMnemonics(window))
      shared << where + QStringLiteral(": ") + texts;
  };
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [&look](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    chooseText(wizard.Control(labelsetup::kPrinterList), QLatin1String(kPrinter));
    for (int page = 1; page < 10; ++page) {
      look(wizard, QStringLiteral("label set-up page %1").arg(page));
      if (!wizard.NextButton()->isEnabled())
        break;
      click(wizard.NextButton());
    }
    click(wizard.FinishButton());
  });
  waitForView(user);
  place(user, voraView::CmObjectTextId, TLPoint(500, 500));
  user.In("TTextWizard", [&look](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    look(wizard, QStringLiteral("text wizard"));
    click(buttonOf(wizard.Control(kVariable)));
    click(wizard.NextButton());
    look(wizard, QStringLiteral("text wizard, the kinds"));
    for (const int kind : {kCounter, kDate}) {
      click(buttonOf(wizard.Control(kind)));
      click(wizard.NextButton());
      for (int page = 0; page < 3; ++page) {
        look(wizard, QStringLiteral("text wizard, kind %1 page %2").arg(kind).arg(page));
        if (!wizard.NextButton()->isEnabled())
          break;
        click(wizard.NextButton());
      }
      while (!wizard.Control(kind)->isVisible())
        click(wizard.PrevButton());
    }
    click(wizard.CancelButton());
  });
  user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [&look](QuickPrintDialogForm& dialog) {
    look(dialog, QStringLiteral("print dialog"));
    clickButtonText(dialog, "Close");
  });
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(shared.isEmpty()) << shared.join(QLatin1Char('\n')).toStdString();
}

}  // namespace journeys::kept
