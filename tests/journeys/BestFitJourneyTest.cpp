// Best fit in the assembled program: the text wizard's first page fits a paragraph's text to its box,
// and the printed page shows it filling the box where the same words without best fit stay small;
// automation's BestFit fits a rich text, whose window shows it drawn anew, and Edit > Undo takes it
// back as any change. A long dose in a small box prints every word inside the box on each label
// printer, in the font a new text takes there.
#include "journeys/PrintedJourney.h"
#include "journeys/PrintedText.h"

#include "outside/servers/ui/RichTextEditorForm.h"
#include "support/AutomationCalls.h"
#include "support/LabelPrinter.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "wizards/ui/TTextWizard.h"

#include <QImage>
#include <QTextEdit>

namespace journeys::bestfit {

using namespace automationcalls;

class BestFit : public PrintedJourney {
protected:
  template <class Kind>
  static Kind* last() {
    Kind* found = nullptr;
    for (TObject* object : activeLabel()->GetObjects())
      if (auto* kind = dynamic_cast<Kind*>(object))
        found = kind;
    return found;
  }
  // A paragraph of the words dragged from one point to another, its best-fit box ticked or not.
  static void paragraph(UserSteps& user, const TLPoint& from, const TLPoint& to, bool fitted) {
    PrintedJourney::paragraph(user, from, to, QStringLiteral("Fits"), fitted);
  }
  // The rows of the area of the page that hold ink.
  static int inkedRows(const QImage& page, const QRect& area) {
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      rows += LabelPrinter::InkIn(page, QRect(area.left(), y, area.width(), 1)) > 0 ? 1 : 0;
    return rows;
  }
};

// Counts the paints of a window.
class Paints : public QObject {
public:
  explicit Paints(QWidget& window) { window.installEventFilter(this); }
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    count += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

TEST_F(BestFit, TheWizardFitsAParagraphToItsBox) {
  UserSteps user;
  newLabel(user);
  paragraph(user, TLPoint(500, 500), TLPoint(8500, 2500), true);
  paragraph(user, TLPoint(500, 3000), TLPoint(8500, 5000), false);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  std::vector<TParagraph*> made;
  for (TObject* object : activeLabel()->GetObjects())
    made.push_back(dynamic_cast<TParagraph*>(object));
  ASSERT_EQ(made.size(), 2u);
  ASSERT_TRUE(made[0] && made[1]);
  EXPECT_TRUE(made[0]->bBestFit);
  EXPECT_FALSE(made[1]->bBestFit);
  const QRect fittedBox = onPage(made[0]->Rect), plainBox = onPage(made[1]->Rect);
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QImage page(printedPage());
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(PrintedTextIs(page, fittedBox, QStringLiteral("Fits")));
  EXPECT_TRUE(PrintedTextIs(page, plainBox, QStringLiteral("Fits")));
  EXPECT_GT(inkedRows(page, fittedBox), 2 * inkedRows(page, plainBox));
}

TEST_F(BestFit, AutomationFitsARichTextAndUndoTakesItBack) {
  UserSteps user;
  newLabel(user);
  chooseTool(user, voraView::CmObjectRTFTextId);
  dragOnLabel(user, TLPoint(500, 500), TLPoint(8500, 2500));
  user.InA<RichTextEditorForm>(QStringLiteral("the rich-text editor"), [](RichTextEditorForm& editor) {
    typeInto(editor.Editor(), QStringLiteral("Rich"));
    clickButtonText(editor, "OK");
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  TRTFText* rich = last<TRTFText>();
  ASSERT_NE(rich, nullptr);
  const auto paints = std::make_shared<Paints>(*activeView()->viewport());
  Put(rich->GetUnknown(), "BestFit", AutoVariant(true));
  user.When(QStringLiteral("the window drawn anew"), [paints]() -> QWidget* { return paints->count > 0 ? activeView() : nullptr; },
            [](QWidget&) {});
  const bool drawn = user.Go();
  const bool fitted = Get(rich->GetUnknown(), "BestFit").ToLong() != 0;
  command(user, "Edit > Undo", voraView::CmEditUndoId);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  rich = last<TRTFText>();
  ASSERT_NE(rich, nullptr);
  const bool undone = !rich->GetBestFit();
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(drawn) << user.Failure().toStdString();
  EXPECT_TRUE(fitted);
  EXPECT_TRUE(undone);
}

// A dose of 110 characters in a box of 36 x 19 mm, best fit ticked, printed on each shipped label
// printer in the font the text bar gives a new text there: every word is read back inside the box.
struct DosePrinter {
  const char* name;
  const char* printer;
  int dpi;
};

class FittedDose : public BestFit, public ::testing::WithParamInterface<DosePrinter> {};

TEST_P(FittedDose, EveryWordPrintsInsideTheBox) {
  REQUIRE_TOOL("tesseract");
  UserSteps user;
  newLabelOn(user, GetParam().printer);
  PrintedJourney::paragraph(user, TLPoint(500, 500), TLPoint(4100, 2400), QLatin1String(kFittedDose), true);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const TParagraph* dose = last<TParagraph>();
  ASSERT_NE(dose, nullptr);
  EXPECT_TRUE(dose->bBestFit);
  EXPECT_FALSE(dose->bDoesNotFit) << "the dose fits at " << dose->PtSizeY << " tenths of a point";
  const double dotsPerUnit = GetParam().dpi / 2540.0;
  const TLRect& box = dose->Rect;
  const QRect area(int(box.left * dotsPerUnit), int(box.top * dotsPerUnit), int(box.Width() * dotsPerUnit),
                   int(box.Height() * dotsPerUnit));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QImage page(printedPage());
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(PrintedTextIs(page, area, QLatin1String(kFittedDose)));
  const QRect outside = page.rect().adjusted(0, area.bottom() + 3, 0, 0);
  EXPECT_EQ(LabelPrinter::InkIn(page, outside), 0) << "nothing prints below the box";
}

INSTANTIATE_TEST_SUITE_P(LabelPrinters, FittedDose,
                         ::testing::Values(DosePrinter{"Thermal203", "Tandrel Thermal 203", 203},
                                           DosePrinter{"Thermal300", "Tandrel Thermal 300", 300},
                                           DosePrinter{"Rfid600", "Tandrel RFID 600", 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace journeys::bestfit
