// Journeys in which what the user set is what prints: a date or a time in every picture the wizard
// offers, read back from the printed page through a QR code joined from its text; a wizard opened
// again and finished without a change leaves the label as it was; a counter keeps the length typed.
#include "journeys/AssembledProgram.h"
#include "journeys/LabelSnapshot.h"

#include "outside/barcode/ui/BarcodeDefineDialog.h"
#include "outside/servers/ui/QuickPrintDialogForm.h"
#include "support/Mnemonics.h"
#include "support/PrintedPages.h"
#include "wizards/ui/TVariableWizardWindow.h"

#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTime>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::kept {

using P = AssembledProgram;

// Controls of the object wizards, by their template ids.
constexpr int kContents = 115, kDefine = 110, kVariable = 317, kCounter = 313, kDate = 305, kTime = 301,
              kStartValue = 314, kCounterLength = 320, kClockFormats = 316, kDateNow = 328, kJoined = 7350,
              kJoinable = 7352, kJoinAdd = 7354;

QAbstractButton* buttonOf(QWidget* control) { return qobject_cast<QAbstractButton*>(control); }

void typeInto(QWidget* control, const QString& typed) {
  ASSERT_NE(control, nullptr);
  control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(control))
    edit->selectAll();
  QTest::keyClicks(control, typed);
}

// The tool's button, then a click on the label at the point.
void place(UserSteps& user, int tool, const TLPoint& at) {
  P::chooseTool(user, tool);
  P::dragOnLabel(user, at, at);
}

// On an object wizard: Variable, Next, the value source's own steps, Finish.
void finishWithSource(TVariableWizardWindow& wizard, const std::function<void(TVariableWizardWindow&)>& source) {
  P::click(buttonOf(wizard.Control(kVariable)));
  P::click(wizard.NextButton());
  source(wizard);
  P::click(wizard.FinishButton());
}

// A new text whose value comes from the source.
void text(UserSteps& user, const TLPoint& at, std::function<void(TVariableWizardWindow&)> source) {
  place(user, voraView::CmObjectTextId, at);
  user.In("TTextWizard", [source](QWidget& window) { finishWithSource(static_cast<TVariableWizardWindow&>(window), source); });
}

// A new text of fixed contents.
void fixedText(UserSteps& user, const TLPoint& at, const QString& typed) {
  place(user, voraView::CmObjectTextId, at);
  user.In("TTextWizard", [typed](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    typeInto(wizard.Control(kContents), typed);
    P::click(wizard.FinishButton());
  });
}

// The barcode tool on the label: Define, the symbology chosen, OK.
void newBarcode(UserSteps& user, const TLPoint& at, const char* symbology) {
  place(user, voraView::CmObjectBarcodeId, at);
  user.In("TBarcodeWizard", [](QWidget& window) {
    P::click(buttonOf(static_cast<TVariableWizardWindow&>(window).Control(kDefine)));
  });
  user.In("BarcodeDefineDialog", [symbology](QWidget& window) {
    P::chooseText(&static_cast<BarcodeDefineDialog&>(window).Symbologies(), QLatin1String(symbology));
    P::clickButtonText(window, "OK");
  });
}

// A new barcode of the symbology with fixed contents.
void fixedBarcode(UserSteps& user, const TLPoint& at, const char* symbology, const QString& typed) {
  newBarcode(user, at, symbology);
  user.In("TBarcodeWizard", [typed](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    typeInto(wizard.Control(kContents), typed);
    P::click(wizard.FinishButton());
  });
}

// A new barcode of the symbology whose value comes from the source.
void barcode(UserSteps& user, const TLPoint& at, const char* symbology, std::function<void(TVariableWizardWindow&)> source) {
  newBarcode(user, at, symbology);
  user.In("TBarcodeWizard", [source](QWidget& window) {
    finishWithSource(static_cast<TVariableWizardWindow&>(window), source);
  });
}

// Value sources on the variable pages.
// The computer's clock: Date or Time, Next, the picture chosen from the offered ones.
auto clockIn(bool date, const QString& picture) {
  return [date, picture](TVariableWizardWindow& wizard) {
    P::click(buttonOf(wizard.Control(date ? kDate : kTime)));
    P::click(wizard.NextButton());
    P::chooseText(wizard.Control(kClockFormats), picture);
  };
}
// The objects joined, one after the other, without a separator.
auto joined(QStringList objects) {
  return [objects](TVariableWizardWindow& wizard) {
    P::click(buttonOf(wizard.Control(kJoined)));
    P::click(wizard.NextButton());
    for (const QString& object : objects) {
      P::chooseText(wizard.Control(kJoinable), object);
      P::click(buttonOf(wizard.Control(kJoinAdd)));
    }
  };
}
// A counter of the length starting at the value.
auto counter(int length, const char* start) {
  return [length, start](TVariableWizardWindow& wizard) {
    P::click(buttonOf(wizard.Control(kCounter)));
    P::click(wizard.NextButton());
    typeInto(wizard.Control(kCounterLength), QString::number(length));
    typeInto(wizard.Control(kStartValue), QLatin1String(start));
  };
}

// The journeys print on the virtual label printer and read its pages.
class PrintedJourney : public AssembledProgram {
protected:
  // The page images the virtual printer wrote since the last look, in order.
  static QStringList newPages() {
    const QStringList pages = printedpages::PageFiles(printerOutput());
    const QStringList fresh = pages.mid(seenPages);
    seenPages = pages.size();
    return fresh;
  }
  // File > Print of one label, Print, and Close once it is out.
  static void printOne(UserSteps& user) {
    newPages();
    user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [](QuickPrintDialogForm& dialog) {
      dialog.QuantityBox()->setFocus();
      dialog.QuantityBox()->selectAll();
      QTest::keyClicks(dialog.QuantityBox(), QStringLiteral("1"));
      QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
    });
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog again"),
                                   [](QuickPrintDialogForm& dialog) { clickButtonText(dialog, "Close"); });
  }
  // What the codes of the one page printed since the last look read, sorted, by blanks.
  static QString printedSymbols() {
    const QStringList pages = newPages();
    EXPECT_EQ(pages.size(), 1);
    return pages.isEmpty() ? QString() : printedpages::Symbols(pages.front());
  }
  // File > Close of the label, its changes (if any: then the close asks) not saved.
  static void closeUnsaved(UserSteps& user) {
    auto closing = std::make_shared<QPointer<QWidget>>();
    user.At(*frame(), QStringLiteral("File > Close"), [closing](QWidget&) {
      *closing = activeChild();
      chooseMenuItem(voraDocManager::CM_FILECLOSE);
    });
    user.When(
        QStringLiteral("the question, or the window gone"),
        [closing]() -> QWidget* {
          QWidget* modal = QApplication::activeModalWidget();
          if (qobject_cast<QMessageBox*>(modal))
            return modal;
          return !modal && closing->isNull() ? frame() : nullptr;
        },
        [](QWidget& window) {
          if (auto* box = qobject_cast<QMessageBox*>(&window))
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
    user.When(QStringLiteral("the window gone"), [closing] { return closing->isNull() ? frame() : nullptr; },
              [](QWidget&) {});
  }

  static qsizetype seenPages;
};

qsizetype PrintedJourney::seenPages = 0;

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

// The clock page tells the date now as the label's default picture writes it, month name and all.
TEST_F(PrintedJourney, TheClockPageShowsTheDateNow) {
  UserSteps user;
  newLabel(user);
  place(user, voraView::CmObjectTextId, TLPoint(500, 500));
  QString shown;
  user.In("TTextWizard", [&shown](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    P::click(buttonOf(wizard.Control(kVariable)));
    P::click(wizard.NextButton());
    P::click(buttonOf(wizard.Control(kDate)));
    P::click(wizard.NextButton());
    auto* now = qobject_cast<QLineEdit*>(wizard.Control(kDateNow));
    ASSERT_NE(now, nullptr);
    shown = now->text();
    P::click(wizard.FinishButton());
  });
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QDate today = QDate::currentDate();
  EXPECT_TRUE(shown.contains(QString::number(today.year()))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("  "))) << shown.toStdString() << ": a part is missing";
}

}  // namespace journeys::kept
