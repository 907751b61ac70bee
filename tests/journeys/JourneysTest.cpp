// Journeys through the assembled program, one a row: a new label through the set-up wizard, an
// object placed with its tool and finished through its wizard, its value from one of the sources.
// The label then holds what the row says the user made (each object's kind, place, size, font and
// value, each variable and its kind); Save As leaves it so, and after close and File > Open it comes
// back so, its records as they were. Then it prints on the virtual label printer: every object put
// ink in its place and none fell elsewhere, the texts read back from the page as they were typed,
// and the barcodes of every printed page decode to what was typed.
#include "journeys/AssembledProgram.h"
#include "journeys/LabelFacts.h"
#include "journeys/LabelSnapshot.h"
#include "journeys/PrintedJourney.h"
#include "journeys/PrintedText.h"

#include "database/ui/TDBWizzard.h"
#include "dialogs/TZoomDialog.h"
#include "dialogs/ui/TZoomDialogWindow.h"
#include "outside/labelprinter/DriverLog.h"
#include "outside/servers/ui/QuickPrintDialogForm.h"
#include "support/LabelPrinter.h"
#include "support/SqliteFileMaker.h"
#include "support/SymbolDecoder.h"
#include "outside/barcode/ui/BarcodeDefineDialog.h"
#include "functions/ui/TEanWizzard.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"
#include "wizards/ui/TVariableWizardWindow.h"

#include <QDate>
#include <QDirIterator>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace journeys {
namespace {

// Controls of the object wizards, by their template ids.
constexpr int kContents = 115, kFont = 112, kDefine = 110, kCounter = 313, kPrompted = 311, kDate = 305,
              kStartValue = 314, kPromptText = 315, kJoined = 7350, kJoinable = 7352, kJoinAdd = 7354,
              kCustomSeparator = 7363, kSeparatorText = 7358;
// Controls of the GS1-128 wizard: Add, the list of identifiers, an element's fixed value.
constexpr int kAddElement = 402, kIdentifiers = 408, kElementValue = 413;

// Words a page shows in an area of the label (label units), read back by PrintedTextIs.
struct PrintedWords {
  TLRect area;
  const char* words;
  // Along the top of the ellipse inscribed in the area, as a curved text prints them.
  bool curved = false;
  // The words are the day of the print in this format (a clock's value).
  const char* today = nullptr;
};

struct Journey {
  const char* name;
  // What the row makes on the new label, through the windows.
  std::function<void(UserSteps&)> make;
  // What the user made, as LabelFacts tells it: each object with its place, size, font and value,
  // then each variable. The label must hold these as made, as saved and as opened again.
  QStringList made = {};
  // The barcodes each printed page decodes to; one page a label.
  std::vector<QStringList> pages;
  // The words each printed page shows.
  std::vector<PrintedWords> texts = {};
  // What the print dialog asks, each variable by the question typed for it, and the value typed.
  std::vector<std::pair<const char*, const char*>> answers = {};
  // The decoders that read the printed pages, by a space; what they read together, in any order,
  // is what a page holds.
  const char* decoders = "zbarimg";
};

// A row is named by its name in gtest's messages.
void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.name; }

using Steps = std::function<void(UserSteps&)>;
using P = AssembledProgram;

// Types into a control of a window as a user does, after a click into it.
void typeInto(QWidget* control, const QString& typed) {
  ASSERT_NE(control, nullptr);
  control->setFocus();
  QTest::keyClicks(control, typed);
}
QAbstractButton* buttonOf(QWidget* control) { return qobject_cast<QAbstractButton*>(control); }

// The tool's button, then a press on the label at from and a release at to.
void place(UserSteps& user, int tool, const TLPoint& from, const TLPoint& to) {
  P::chooseTool(user, tool);
  P::dragOnLabel(user, from, to);
}

// The picture tool on the label, and a picture file's name typed into the picture dialog.
void pictureFromAFile(UserSteps& user, const TLPoint& at) {
  place(user, voraView::CmObjectGraphicsId, at, at);
  user.In("PictureFileDialog", [](QWidget& dialog) {
    const QString file = P::documents(QStringLiteral("mark.png"));
    QImage mark(64, 32, QImage::Format_RGB32);
    mark.fill(Qt::white);
    mark.setPixel(10, 10, qRgb(0, 0, 0));
    ASSERT_TRUE(mark.save(file));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    typeInto(name, file);
    QTest::keyClick(name, Qt::Key_Return);
  });
}

// On an object wizard's general page: the contents typed, or a value source chosen on the variable
// pages (source runs in the wizard after Variable and Next); then Finish.
void finishContents(TVariableWizardWindow& wizard, const QString& typed,
                    const std::function<void(TVariableWizardWindow&)>& source) {
  if (source) {
    PrintedJourney::valueFrom(wizard, source);
  } else {
    typeInto(wizard.Control(kContents), typed);
  }
  P::click(wizard.FinishButton());
}

// The text wizard on the text just placed, its contents finished.
void finishText(UserSteps& user, const QString& typed, std::function<void(TVariableWizardWindow&)> source = {}) {
  user.In("TTextWizard", [typed, source](QWidget& window) {
    finishContents(static_cast<TVariableWizardWindow&>(window), typed, source);
  });
}

// The text wizard on a new text (or a curved text, by its tool), its contents finished.
void text(UserSteps& user, const TLPoint& at, const QString& typed,
          std::function<void(TVariableWizardWindow&)> source = {}, int tool = voraView::CmObjectTextId) {
  place(user, tool, at, at);
  finishText(user, typed, source);
}

// A new text whose font is chosen first in the text wizard's font dialog: the face and the style
// picked from their lists with the keyboard, the size typed, OK.
void textInAFont(UserSteps& user, const TLPoint& at, const QString& typed, const QString& face, const QString& style,
                 const QString& size) {
  place(user, voraView::CmObjectTextId, at, at);
  user.In("TTextWizard", [](QWidget& window) {
    P::click(buttonOf(static_cast<TVariableWizardWindow&>(window).Control(kFont)));
  });
  user.In("QFontDialog", [face, style, size](QWidget& dialog) {
    const auto pick = [&dialog](const QString& entry) {
      for (QListView* list : dialog.findChildren<QListView*>()) {
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1,
                                                           Qt::MatchFixedString);
        if (found.isEmpty())
          continue;
        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found[0]).center());
        return;
      }
      ADD_FAILURE() << entry.toStdString() << " is not offered";
    };
    pick(face);
    pick(style);
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
      if (!edit->isReadOnly()) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, size);
      }
    P::clickButtonText(dialog, "OK");
  });
  finishText(user, typed);
}

// A paragraph's box drawn with its tool, then its contents in the text wizard.
void paragraph(UserSteps& user, const TLPoint& from, const TLPoint& to, const QString& typed) {
  place(user, voraView::CmObjectParagraphId, from, to);
  finishText(user, typed);
}

// The barcode wizard on a new barcode: Define, the symbology chosen (and the module width typed,
// in the label's unit, when one is given), OK.
void newBarcode(UserSteps& user, const TLPoint& at, const char* symbology, const char* moduleWidth = nullptr) {
  place(user, voraView::CmObjectBarcodeId, at, at);
  user.In("TBarcodeWizard", [](QWidget& window) {
    P::click(buttonOf(static_cast<TVariableWizardWindow&>(window).Control(kDefine)));
  });
  user.In("BarcodeDefineDialog", [symbology, moduleWidth](QWidget& window) {
    auto& dialog = static_cast<BarcodeDefineDialog&>(window);
    P::chooseText(&dialog.Symbologies(), QLatin1String(symbology));
    if (moduleWidth) {
      auto* width = dialog.ModuleWidth().findChild<QLineEdit*>();
      ASSERT_NE(width, nullptr);
      width->setFocus();
      width->selectAll();
      QTest::keyClicks(width, QLatin1String(moduleWidth));
    }
    P::clickButtonText(window, "OK");
  });
}

// A new barcode of the symbology, its contents finished.
void barcode(UserSteps& user, const TLPoint& at, const char* symbology, const QString& typed,
             std::function<void(TVariableWizardWindow&)> source = {}) {
  newBarcode(user, at, symbology);
  user.In("TBarcodeWizard", [typed, source](QWidget& window) {
    finishContents(static_cast<TVariableWizardWindow&>(window), typed, source);
  });
}

// A GS1-128 barcode: Next on the barcode wizard opens the GS1-128 wizard, where each element is an
// identifier picked from the list by its code and its value typed (Add before each further one);
// Finish there finishes both wizards.
void gs1Barcode(UserSteps& user, const TLPoint& at, std::vector<std::pair<const char*, const char*>> elements) {
  // At the symbology's own module width of 0.5 mm the symbol is wider than the label: 0.25 mm.
  newBarcode(user, at, "GS1-128", "0.025");
  user.In("TBarcodeWizard", [](QWidget& window) { P::click(static_cast<TWizzard&>(window).NextButton()); });
  for (size_t i = 0; i < elements.size(); ++i)
    user.In("TEanWizzard", [element = elements[i], added = i > 0](QWidget& window) {
      auto& wizard = static_cast<TEanWizzard&>(window);
      if (added)
        P::click(buttonOf(wizard.Control(kAddElement)));
      auto* identifiers = qobject_cast<QListWidget*>(wizard.Control(kIdentifiers));
      ASSERT_NE(identifiers, nullptr);
      const auto found = identifiers->findItems(QLatin1String(element.first) + QLatin1Char('\t'), Qt::MatchStartsWith);
      ASSERT_EQ(found.size(), 1) << element.first;
      // Clicked, where the list shows it without scrolling.
      const QRect shown = identifiers->visualItemRect(found[0]);
      ASSERT_TRUE(identifiers->viewport()->rect().contains(shown.center())) << element.first;
      QTest::mouseClick(identifiers->viewport(), Qt::LeftButton, {}, shown.center());
      ASSERT_EQ(identifiers->currentItem(), found[0]);
      ASSERT_TRUE(found[0]->isSelected());
      // Past the check digit and the source (a fixed value) to the value.
      QWidget* value = wizard.Control(kElementValue);
      ASSERT_NE(value, nullptr);
      for (int page = 0; page < TEanWizardModel::kPageCount && !value->isVisible(); ++page) {
        ASSERT_NO_FATAL_FAILURE(P::click(wizard.NextButton()));
      }
      typeInto(value, QLatin1String(element.second));
      P::click(wizard.NextButton());
    });
  user.In("TEanWizzard", [](QWidget& window) { P::click(static_cast<TWizzard&>(window).FinishButton()); });
}

// A shape sized by a drag, then opened in its wizard (Object > Properties on the new selection),
// Finish. A line has nothing to edit: wizard is null.
void shape(UserSteps& user, int tool, const char* wizard, const TLPoint& from, const TLPoint& to) {
  place(user, tool, from, to);
  if (!wizard)
    return;
  user.At(*P::frame(), QStringLiteral("Object > Properties"), [](QWidget&) { P::chooseMenuItem(voraView::CmObjectEditId); });
  user.In(wizard, [](QWidget& window) { P::click(static_cast<TWizzard&>(window).FinishButton()); });
}

// Value sources on the variable pages: the kind's button, Next, its page filled in.
auto counter(const char* start) {
  return [start](TVariableWizardWindow& wizard) {
    P::click(buttonOf(wizard.Control(kCounter)));
    P::click(wizard.NextButton());
    auto* value = qobject_cast<QLineEdit*>(wizard.Control(kStartValue));
    ASSERT_NE(value, nullptr);
    value->selectAll();
    typeInto(value, QLatin1String(start));
  };
}
// The joined-variables page: each object named added in turn, with a custom separator between.
auto joined(QStringList objects, const char* separator) {
  return [objects, separator](TVariableWizardWindow& wizard) {
    P::click(buttonOf(wizard.Control(kJoined)));
    P::click(wizard.NextButton());
    for (const QString& object : objects) {
      P::chooseText(wizard.Control(kJoinable), object);
      P::click(buttonOf(wizard.Control(kJoinAdd)));
    }
    P::click(buttonOf(wizard.Control(kCustomSeparator)));
    typeInto(wizard.Control(kSeparatorText), QLatin1String(separator));
  };
}
auto clock() {
  return [](TVariableWizardWindow& wizard) { P::click(buttonOf(wizard.Control(kDate))); };
}
auto prompted(const char* question) {
  return [question](TVariableWizardWindow& wizard) {
    P::click(buttonOf(wizard.Control(kPrompted)));
    P::click(wizard.NextButton());
    typeInto(wizard.Control(kPromptText), QLatin1String(question));
  };
}

const TLPoint kAt(1000, 1000);

// The zoom the rows draw at. A new label is fitted to the room the bars leave the design view, and
// a point the user presses at lands on the label point of the screen's pixel under it: the rows'
// places and drawn sizes are those of this zoom, whatever the window's layout makes of the fit.
constexpr int kDrawingZoom = 76;

// View > Zoom, the percent typed, OK.
void zoomTo(UserSteps& user, int percent) {
  user.At(*P::frame(), QStringLiteral("View > Zoom"), [](QWidget&) { P::chooseMenuItem(voraView::CmViewZoomId); });
  user.In("TZoomDialogWindow", [percent](QWidget& window) {
    auto& dialog = static_cast<TZoomDialogWindow&>(window);
    dialog.PercentEdit()->selectAll();
    typeInto(dialog.PercentEdit(), QString::number(percent));
    P::click(dialog.Button(TZoomDialog::kOk));
  });
}

const Journey kJourneys[] = {
    {.name = "NewLabelThroughTheSetUpWizard",
     .make = [](UserSteps&) {},
     .pages = {{}}},
    // Each object kind through its tool and its wizard.
    {.name = "FixedText",
     .make = [](UserSteps& user) { text(user, kAt, QStringLiteral("Hello")); },
     .made = {"TText Text1 at 1010,1010 size 803x390 font TT Sans 100 \"Hello\"",
              "variable Text1 TPromptVar input 1 short Text1"},
     .pages = {{}},
     .texts = {{{1010, 1010, 1813, 1400}, "Hello"}}},
    // A face, a style and a size chosen in the font dialog come back as chosen.
    {.name = "TextInAChosenFont",
     .make = [](UserSteps& user) {
       textInAFont(user, kAt, QStringLiteral("Serif"), QStringLiteral("Liberation Serif"), QStringLiteral("Bold Italic"),
                   QStringLiteral("14"));
     },
     .made = {"TText Text1 at 1010,1010 size 1028x540 font Liberation Serif 140 bold italic \"Serif\"",
              "variable Text1 TPromptVar input 1 short Text1"},
     .pages = {{}},
     .texts = {{{1010, 1010, 2038, 1550}, "Serif"}}},
    {.name = "CurvedText",
     .make = [](UserSteps& user) { text(user, kAt, QStringLiteral("Around"), {}, voraView::CmObjectCurvedTextId); },
     .made = {"TCurvedText Curved text1 at 1010,1010 size 2000x2000 font Arial 100 \"Around\"",
              "variable Curved text1 TPromptVar input 1 short Curved text1"},
     .pages = {{}},
     .texts = {{{1010, 1010, 3010, 3010}, "Around", true}}},
    {.name = "Paragraph",
     .make = [](UserSteps& user) { paragraph(user, kAt, TLPoint(4000, 2500), QStringLiteral("Words that wrap in their box")); },
     .made = {"TParagraph Paragraph1 at 1010,1010 size 2940x1443 font TT Sans 50 \"Words that wrap in their box\"",
              "variable Paragraph1 TPromptVar input 1 short Paragraph1"},
     .pages = {{}},
     .texts = {{{1010, 1010, 3950, 2453}, "Words that wrap in their box"}}},
    {.name = "RichText",
     .make = [](UserSteps& user) { PrintedJourney::richText(user, kAt, TLPoint(4000, 4000), QStringLiteral("Bold and plain")); },
     .made = {"TRTFText Rich text1 at 1010,1010 size 2940x2940 font Arial 90 from Rich text1",
              "variable Rich text1 TVar input 8 short Rich text1"},
     .pages = {{}},
     .texts = {{{1010, 1010, 3950, 3950}, "Bold and plain"}}},
    {.name = "PictureFromAFile",
     .make = [](UserSteps& user) { pictureFromAFile(user, kAt); },
     .made = {"TGraphics Picture1 at 1010,1010 size 801x400"},
     .pages = {{}}},
    {.name = "Code128",
     .make = [](UserSteps& user) { barcode(user, kAt, "Code 128", QStringLiteral("TANDREL-77")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 6194x1802 symbology Code 128 \"TANDREL-77\"",
              "variable Barcode1 TPromptVar input 0 short Barcode1"},
     .pages = {{"TANDREL-77"}}},
    {.name = "Ean13",
     .make = [](UserSteps& user) { barcode(user, kAt, "EAN-13", QStringLiteral("590123412345")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 4392x2590 symbology EAN-13 \"590123412345\"",
              "variable Barcode1 TPromptVar input 0 short Barcode1"},
     .pages = {{"5901234123457"}}},
    {.name = "Gs1DataBar",
     .make = [](UserSteps& user) { barcode(user, kAt, "GS1 DataBar", QStringLiteral("0950110153000")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 3604x1389 symbology GS1 DataBar \"0950110153000\"",
              "variable Barcode1 TPromptVar input 0 short Barcode1"},
     .pages = {{"0109501101530003"}}},
    {.name = "QrCode",
     .make = [](UserSteps& user) { barcode(user, kAt, "QR Code", QStringLiteral("Labels that come back")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 1652x1251 symbology QR Code \"Labels that come back\"",
              "variable Barcode1 TPromptVar input 0 short Barcode1"},
     .pages = {{"Labels that come back"}}},
    {.name = "Postnet",
     .make = [](UserSteps& user) { barcode(user, kAt, "Postnet", QStringLiteral("12345")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 3553x325 symbology Postnet \"12345\"",
              "variable Barcode1 TPromptVar input 0 short Barcode1"},
     // No decoder here reads a postal symbol: what was made and its record stand for it.
     .pages = {{}}},
    {.name = "Gs1_128",
     .make = [](UserSteps& user) { gs1Barcode(user, kAt, {{"01", "0950110153000"}, {"10", "ABC123"}}); },
     .made = {"TText Text1 at 2035,4188 size 4281x215 font Liberation Sans 56 from Text1",
              "TBarcode Barcode1 at 1010,1010 size 6331x3178 symbology GS1-128 from Barcode1",
              "variable Barcode1 TVar input 5 short Barcode1",
              "variable Batch or lot number TPromptVar input 1 short Batch or l~1",
              "variable Global trade item number (GTIN) TPromptVar input 1 short Global tra~1",
              "variable Text1 TVar input 5 short Text1"},
     // The computed check digit of the GTIN; the batch, of variable length, ends the data. The
     // wizard places the human-readable text under the symbol, which prints no line of its own.
     .pages = {{"0109501101530003" "10ABC123"}}},
    {.name = "Pdf417",
     .make = [](UserSteps& user) { barcode(user, kAt, "PDF417", QStringLiteral("Stacked rows 417")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 4016x1013 symbology PDF417 \"Stacked rows 417\"",
              "variable Barcode1 TPromptVar input 0 short Barcode1"},
     // No decoder here reads PDF417: what was made and its record stand for it.
     .pages = {{}}},
    {.name = "DataMatrix",
     .make = [](UserSteps& user) { barcode(user, kAt, "Data Matrix", QStringLiteral("Matrix 2D-77")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 901x801 symbology Data Matrix \"Matrix 2D-77\"",
              "variable Barcode1 TPromptVar input 0 short Barcode1"},
     .pages = {{"Matrix 2D-77"}},
     .decoders = "dmtxread"},
    {.name = "Line",
     .make = [](UserSteps& user) {
       shape(user, voraView::CmObjectLineId, nullptr, kAt, TLPoint(3000, 1000));
     },
     .made = {"TRectangle Line1 at 1010,1010 size 1930x100"},
     .pages = {{}}},
    {.name = "Box",
     .make = [](UserSteps& user) {
       shape(user, voraView::CmObjectBoxId, "TRectWizard", kAt, TLPoint(2500, 2000));
     },
     .made = {"TRectangle Rectangle1 at 1010,1010 size 1443x911"},
     .pages = {{}}},
    {.name = "Ellipse",
     .make = [](UserSteps& user) {
       shape(user, voraView::CmObjectEllipseId, "TEllipseWizard", kAt, TLPoint(2500, 2500));
       // The thermal printer draws no ellipse of its own: Finish asks to print it as a picture.
       P::answerBox(user, QMessageBox::Yes);
     },
     .made = {"TRectangle Ellipse1 at 1010,1010 size 1443x1443"},
     .pages = {{}}},
    // Each source of a value.
    {.name = "CounterOnABarcode",
     .make = [](UserSteps& user) { barcode(user, kAt, "Code 128", {}, counter("00000041")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 5368x1802 symbology Code 128 from Barcode1",
              "variable Barcode1 TPromptVar input 1 increment 1 short Barcode1"},
     .pages = {{"00000041"}, {"00000042"}}},
    {.name = "ClockOnAText",
     .make = [](UserSteps& user) { text(user, kAt, {}, clock()); },
     .made = {"TText Text1 at 1010,1010 size 1403x390 font TT Sans 100 from Text1",
              "variable Text1 TClockVar input 2 short Text1"},
     .pages = {{}},
     .texts = {{{1010, 1010, 2413, 1400}, nullptr, false, "dd.MM.yy"}}},
    // A barcode bound to a field of a SQLite file defined through the database wizard: one label a
    // record.
    {.name = "DatabaseField",
     .make = [](UserSteps& user) {
       const QString shop = P::documents(QStringLiteral("shop.db"));
       ASSERT_TRUE(MakeSqliteFile(shop, {"CREATE TABLE orders (id INTEGER, item TEXT)",
                                         "INSERT INTO orders VALUES (1, 'APPLE-1'), (2, 'PEAR-2')"}));
       barcode(user, kAt, "Code 128", {}, PrintedJourney::databaseField);
       PrintedJourney::defineDatabase(user, shop, QStringLiteral("item"));
     },
     .made = {"TBarcode Barcode1 at 1010,1010 size 4955x1802 symbology Code 128 from orders.item",
              "variable orders.item TVar input 7 short orders.item"},
     .pages = {{"APPLE-1"}, {"PEAR-2"}}},
    // A barcode of the Concatenate function the wizard makes of two texts joined with "-".
    {.name = "Function",
     .make = [](UserSteps& user) {
       text(user, kAt, QStringLiteral("TAN"));
       text(user, TLPoint(1000, 2000), QStringLiteral("77"));
       barcode(user, TLPoint(1000, 3000), "Code 128", {}, joined({"Text1", "Text2"}, "-"));
     },
     .made = {"TText Text2 at 1010,1984 size 402x390 font TT Sans 100 \"77\"",
              "TText Text1 at 1010,1010 size 703x390 font TT Sans 100 \"TAN\"",
              "TBarcode Barcode1 at 1010,2994 size 4542x1802 symbology Code 128 from Barcode1",
              "variable Barcode1 TVar input 5 short Barcode1",
              "variable Text1 TPromptVar input 1 short Text1",
              "variable Text2 TPromptVar input 1 short Text2"},
     .pages = {{"TAN-77"}},
     .texts = {{{1010, 1010, 1713, 1400}, "TAN"}, {{1010, 1984, 1412, 2374}, "77"}}},
    {.name = "PromptedBarcode",
     .make = [](UserSteps& user) { barcode(user, kAt, "Code 128", {}, prompted("Batch?")); },
     .made = {"TBarcode Barcode1 at 1010,1010 size 5781x1802 symbology Code 128 from Barcode1",
              "variable Barcode1 TPromptVar input 1 short Barcode1"},
     .pages = {{"B-1234"}},
     .answers = {{"Batch?", "B-1234"}}},
    // One of every kind on one label, the sources spread over them, so that they meet: the names the
    // wizards give, one print dialog asking two questions, a counter and a database on the same run,
    // a function of a prompted value, several symbols on a page, a text on a box.
    {.name = "EveryKindOnOneLabel",
     .make = [](UserSteps& user) {
       const QString shop = P::documents(QStringLiteral("every-shop.db"));
       ASSERT_TRUE(MakeSqliteFile(shop, {"CREATE TABLE orders (id INTEGER, item TEXT)",
                                         "INSERT INTO orders VALUES (1, 'APPLE-1'), (2, 'PEAR-2')"}));
       shape(user, voraView::CmObjectBoxId, "TRectWizard", TLPoint(300, 300), TLPoint(2000, 1500));
       text(user, TLPoint(500, 500), QStringLiteral("TAN"));
       text(user, TLPoint(2500, 500), {}, prompted("Lot?"));
       text(user, TLPoint(5000, 500), {}, clock());
       text(user, TLPoint(7500, 500), QStringLiteral("Around"), {}, voraView::CmObjectCurvedTextId);
       paragraph(user, TLPoint(500, 2000), TLPoint(4500, 3500), QStringLiteral("Words that wrap in their box"));
       PrintedJourney::richText(user, TLPoint(5500, 2000), TLPoint(9500, 3500), QStringLiteral("Bold and plain"));
       pictureFromAFile(user, TLPoint(500, 4000));
       shape(user, voraView::CmObjectLineId, nullptr, TLPoint(5500, 4000), TLPoint(9500, 4000));
       shape(user, voraView::CmObjectEllipseId, "TEllipseWizard", TLPoint(7500, 4500), TLPoint(9000, 5500));
       P::answerBox(user, QMessageBox::Yes);
       barcode(user, TLPoint(500, 6000), "EAN-13", QStringLiteral("590123412345"));
       barcode(user, TLPoint(5000, 6000), "Code 128", {}, counter("00000041"));
       barcode(user, TLPoint(500, 8500), "Code 128", {}, prompted("Batch?"));
       barcode(user, TLPoint(5500, 8500), "QR Code", {}, PrintedJourney::databaseField);
       PrintedJourney::defineDatabase(user, shop, QStringLiteral("item"));
       barcode(user, TLPoint(500, 11500), "Data Matrix", {}, joined({"Text1", "Text2"}, "-"));
       barcode(user, TLPoint(3000, 11500), "GS1 DataBar", QStringLiteral("0950110153000"));
       barcode(user, TLPoint(500, 13000), "PDF417", QStringLiteral("Stacked rows 417"));
     },
     .made = {"TText Text1 at 487,487 size 703x390 font TT Sans 100 \"TAN\"",
              "TGraphics Picture1 at 487,4004 size 801x400",
              "TRectangle Line1 at 5501,4004 size 3950x100",
              "TText Text3 at 5013,487 size 1403x390 font TT Sans 100 from Text3",
              "TText Text2 at 2507,487 size 1804x390 font TT Sans 100 from Text2",
              "TBarcode Barcode5 at 487,11488 size 901x801 symbology Data Matrix from Barcode5",
              "TRectangle Ellipse1 at 7485,4491 size 1478x956",
              "TBarcode Barcode4 at 5501,8495 size 1451x1051 symbology QR Code from orders.item",
              "TRectangle Rectangle1 at 313,313 size 1617x1120",
              "TCurvedText Curved text1 at 7485,487 size 2000x2000 font Arial 100 \"Around\"",
              "TBarcode Barcode7 at 487,12985 size 4016x1013 symbology PDF417 \"Stacked rows 417\"",
              "TBarcode Barcode6 at 2994,11488 size 3604x1389 symbology GS1 DataBar \"0950110153000\"",
              "TParagraph Paragraph1 at 487,1984 size 3950x1478 font TT Sans 50 \"Words that wrap in their box\"",
              "TRTFText Rich text1 at 5501,1984 size 3950x1478 font Arial 90 from Rich text1",
              "TBarcode Barcode2 at 5013,5988 size 4680x1802 symbology Code 128 from Barcode2",
              "TBarcode Barcode3 at 487,8495 size 5781x1802 symbology Code 128 from Barcode3",
              "TBarcode Barcode1 at 487,5988 size 4392x2590 symbology EAN-13 \"590123412345\"",
              "variable Barcode1 TPromptVar input 0 short Barcode1",
              "variable Barcode2 TPromptVar input 1 increment 1 short Barcode2",
              "variable Barcode3 TPromptVar input 1 short Barcode3",
              "variable Barcode5 TVar input 5 short Barcode5",
              "variable Barcode6 TPromptVar input 0 short Barcode6",
              "variable Barcode7 TPromptVar input 0 short Barcode7",
              "variable Curved text1 TPromptVar input 1 short Curved text1",
              "variable Paragraph1 TPromptVar input 1 short Paragraph1",
              "variable Rich text1 TVar input 8 short Rich text1",
              "variable Text1 TPromptVar input 1 short Text1",
              "variable Text2 TPromptVar input 1 short Text2",
              "variable Text3 TClockVar input 2 short Text3",
              "variable orders.item TVar input 7 short orders.item"},
     .pages = {{"00000041", "5901234123457", "APPLE-1", "B-1234", "TAN-88", "0109501101530003"},
      {"00000042", "5901234123457", "PEAR-2", "B-1234", "TAN-88", "0109501101530003"}},
     .texts = {{{487, 487, 1190, 877}, "TAN"},
                {{2507, 487, 4311, 877}, "88"},
                {{5013, 487, 6416, 877}, nullptr, false, "dd.MM.yy"},
                {{7485, 487, 9485, 2487}, "Around", true},
                {{487, 1984, 4437, 3462}, "Words that wrap in their box"},
                {{5501, 1984, 9451, 3462}, "Bold and plain"}},
     .answers = {{"Lot?", "88"}, {"Batch?", "B-1234"}},
     .decoders = "zbarimg dmtxread"},
};

class Journeys : public AssembledProgram, public ::testing::WithParamInterface<Journey> {
protected:
  // The page images the virtual printer wrote since the last look, in order.
  QStringList newPages() {
    QStringList pages;
    for (QDirIterator it(printerOutput(), {QStringLiteral("escapes.log")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
      QString error;
      const auto lines = DriverLog::readFile(it.next(), &error);
      for (const QString& line : lines.value_or(QStringList()).filter(QRegularExpression(QStringLiteral("^EndPage "))))
        pages << line.section(QStringLiteral(" -> "), 1);
    }
    const QStringList fresh = pages.mid(seenPages);
    seenPages = pages.size();
    return fresh;
  }

  // Compared as text so that a difference shows as names and hexadecimal records.
  static void expectSame(const LabelSnapshot& label, const LabelSnapshot& made, const char* when) {
    const auto listed = [](const QStringList& list) { return list.join(QStringLiteral(", ")).toStdString(); };
    const auto recordOf = [](const std::map<QString, QByteArray>& records, const QString& name) {
      return records.count(name) ? records.at(name).toStdString() : std::string();
    };
    EXPECT_EQ(listed(label.objects), listed(made.objects)) << when;
    for (const auto& [name, record] : made.records)
      EXPECT_EQ(recordOf(label.records, name), record.toStdString()) << when << ", object " << name.toStdString();
    EXPECT_EQ(listed(label.variables), listed(made.variables)) << when;
    for (const auto& [name, record] : made.variableRecords)
      EXPECT_EQ(recordOf(label.variableRecords, name), record.toStdString()) << when << ", variable " << name.toStdString();
  }

  // The label holds what the row says the user made; before it is first saved, its variables have
  // no short names of the file's yet.
  static void expectMade(const Journey& journey, const char* when, bool saved = true) {
    QStringList made = journey.made;
    if (!saved)
      made.replaceInStrings(QRegularExpression(QStringLiteral("^(variable .*) short .*$")), QStringLiteral("\\1"));
    EXPECT_EQ(LabelFacts(*activeLabel(), saved).join(QLatin1Char('\n')).toStdString(), made.join(QLatin1Char('\n')).toStdString())
        << when;
  }

  // The dots of each object of the open label.
  static std::vector<QRect> placedOnPage() {
    std::vector<QRect> placed;
    for (const TObject* object : activeLabel()->GetObjects())
      placed.push_back(onPage(object->Rect));
    return placed;
  }
  // Each object put ink on the page in its place, and none fell outside the places (a dot's
  // rounding and a line's thickness aside).
  static void expectInkWherePlaced(const QImage& page, const std::vector<QRect>& placed, qsizetype index) {
    constexpr int kSlack = 3;  // dots
    std::vector<QRect> around;
    for (const QRect& place : placed) {
      around.push_back(place.adjusted(-kSlack, -kSlack, kSlack, kSlack));
      EXPECT_GT(LabelPrinter::InkIn(page, around.back()), 0) << "page " << index + 1 << " is blank at " << place.x() << "," << place.y();
    }
    int stray = 0;
    QPoint first;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128 &&
            std::none_of(around.begin(), around.end(), [x, y](const QRect& area) { return area.contains(x, y); }))
          if (stray++ == 0)
            first = QPoint(x, y);
    EXPECT_EQ(stray, 0) << "page " << index + 1 << " has ink where nothing was placed, first at " << first.x() << "," << first.y();
  }

  static qsizetype seenPages;
};

qsizetype Journeys::seenPages = 0;

TEST_P(Journeys, MadeSavedReopenedAndPrinted) {
  const Journey& journey = GetParam();
  const QString path = documents(QLatin1String(journey.name) + QStringLiteral(".lbl"));

  if (!journey.texts.empty()) {
    REQUIRE_TOOL("tesseract");
  }
  UserSteps user;
  newLabel(user);
  zoomTo(user, kDrawingZoom);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(activeLabel()->GetZoomFactor(), kDrawingZoom);
  forgetNewObjectDefaults();
  journey.make(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(activeLabel(), nullptr);
  expectMade(journey, "made", false);

  // Saving leaves the open label as it was made, its variables named for the file.
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(activeLabel(), nullptr);
  expectMade(journey, "saved");
  const LabelSnapshot made = LabelSnapshot::Of(*activeLabel());

  closeLabel(user);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(activeLabel(), nullptr);
  expectMade(journey, "reopened");
  expectSame(LabelSnapshot::Of(*activeLabel()), made, "reopened");
  const std::vector<QRect> placed = placedOnPage();

  newPages();
  // A date printed just before midnight is the day before the one after the print.
  const QDate printStarted = QDate::currentDate();
  user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
  const int quantity = int(journey.pages.size());
  const auto answers = journey.answers;
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [quantity, answers](QuickPrintDialogForm& dialog) {
    QTableWidget* values = dialog.VariableTable();
    ASSERT_EQ(values->rowCount(), int(answers.size()));
    for (const auto& [variable, answer] : answers) {
      // The row asks with the variable's prompt, the question the user typed.
      const auto asked = values->findItems(QLatin1String(variable), Qt::MatchExactly);
      ASSERT_EQ(asked.size(), 1) << variable << " is not asked";
      // A user's double click on the value: a click, then the second press that makes it a double
      // click, and its release. The cell's editor then has the keys.
      const QPoint cell = values->visualItemRect(values->item(asked[0]->row(), 1)).center();
      QTest::mouseClick(values->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(values->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseRelease(values->viewport(), Qt::LeftButton, {}, cell);
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_TRUE(editor && editor->parent() == values->viewport()) << "no editor for " << variable;
      QTest::keyClicks(editor, QLatin1String(answer));
      QTest::keyClick(editor, Qt::Key_Return);
    }
    printQuantity(dialog, quantity);
  });
  closeThePrintDialogAgain(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QStringList pages = newPages();
  ASSERT_EQ(pages.size(), journey.pages.size());
  for (qsizetype page = 0; page < pages.size(); ++page) {
    const QImage image(pages[page]);
    expectInkWherePlaced(image, placed, page);
    for (const PrintedWords& printed : journey.texts) {
      const auto printedAs = [&](const QString& words) {
        return printed.curved ? CurvedTextIs(image, onPage(printed.area), words)
                              : PrintedTextIs(image, onPage(printed.area), words);
      };
      const QString format = QLatin1String(printed.today);
      ::testing::AssertionResult read =
          printedAs(printed.today ? printStarted.toString(format) : QString::fromUtf8(printed.words));
      if (printed.today && !read && printStarted != QDate::currentDate())
        read = printedAs(QDate::currentDate().toString(format));
      EXPECT_TRUE(read) << "page " << page + 1;
    }
    QStringList symbols;
    for (const QString& decoder : QString::fromLatin1(journey.decoders).split(QLatin1Char(' '))) {
      const QString decoded = symboldecoder::DecodeFile(pages[page], decoder);
      if (!decoded.isEmpty())
        symbols << decoded.split(QLatin1Char('\n'));
    }
    symbols.sort();
    QStringList expected = journey.pages[size_t(page)];
    expected.sort();
    EXPECT_EQ(symbols, expected) << "page " << page + 1;
  }

  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// Closing a changed label asks whether to save it; each of the box's buttons does what it says.
struct CloseAnswer {
  const char* name;
  QMessageBox::StandardButton button;
  bool closed;     // the design window is gone
  int objectsSaved;  // the objects the file holds afterwards
};

class ClosingAChangedLabel : public AssembledProgram, public ::testing::WithParamInterface<CloseAnswer> {};

TEST_P(ClosingAChangedLabel, DoesWhatTheAnswerSays) {
  const CloseAnswer& answer = GetParam();
  const QString path = documents(QStringLiteral("changed-%1.lbl").arg(QLatin1String(answer.name)));
  UserSteps user;
  newLabel(user);
  text(user, kAt, QStringLiteral("First"));
  saveAs(user, path);
  text(user, TLPoint(1000, 2000), QStringLiteral("Second"));
  user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
  answerBox(user, answer.button);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeView() == nullptr, answer.closed);
  if (!answer.closed) {
    EXPECT_EQ(activeLabel()->GetObjects().size(), 2u);
    user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
    answerBox(user, QMessageBox::No);
  }
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(activeLabel(), nullptr);
  EXPECT_EQ(int(activeLabel()->GetObjects().size()), answer.objectsSaved);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosingAChangedLabel,
                         ::testing::Values(CloseAnswer{"Yes", QMessageBox::Yes, true, 2},
                                           CloseAnswer{"No", QMessageBox::No, true, 1},
                                           CloseAnswer{"Cancel", QMessageBox::Cancel, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Edit > Undo takes a new rich text back whole, the variable of its document with it, and
// Edit > Redo brings both again.
class UndoingANewObject : public AssembledProgram {
protected:
  // The names of the open label's variables, as one text.
  static std::string variableNames() {
    QByteArrayList names;
    for (const TVar* var : activeLabel()->GetVariables())
      names << var->LongName;
    return names.join(", ").toStdString();
  }
  static void edit(UserSteps& user, const char* what, int command) {
    user.At(*frame(), QLatin1String(what), [command](QWidget&) { chooseMenuItem(command); });
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  }
};

TEST_F(UndoingANewObject, UndoAndRedoTakeARichTextsVariableAlong) {
  UserSteps user;
  newLabel(user);
  PrintedJourney::richText(user, kAt, TLPoint(4000, 4000), QStringLiteral("Undone"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(activeLabel()->GetObjects().size(), 1u);
  const std::string made = variableNames();
  ASSERT_FALSE(made.empty()) << "a rich text brings the variable of its document";

  edit(user, "Edit > Undo", voraView::CmEditUndoId);
  EXPECT_TRUE(activeLabel()->GetObjects().empty());
  EXPECT_EQ(variableNames(), "");
  edit(user, "Edit > Redo", voraView::CmEditRedoId);
  EXPECT_EQ(activeLabel()->GetObjects().size(), 1u);
  EXPECT_EQ(variableNames(), made);

  user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
  answerBox(user, QMessageBox::No);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeView(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, Journeys, ::testing::ValuesIn(kJourneys),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys

