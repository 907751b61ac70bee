// Best fit in the assembled program: the text wizard's first page fits a paragraph's text to its box,
// and the printed page shows it filling the box where the same words without best fit stay small;
// automation's BestFit fits a rich text, whose window shows it drawn anew, and Edit > Undo takes it
// back as any change.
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
    chooseTool(user, voraView::CmObjectParagraphId);
    dragOnLabel(user, from, to);
    user.In("TTextWizard", [fitted](QWidget& window) {
      auto& wizard = static_cast<TTextWizard&>(window);
      typeInto(wizard.Control(kWizardContents), QStringLiteral("Fits"));
      if (fitted)
        click(buttonOf(wizard.Control(TTextWizard::kBestFit)));
      click(wizard.FinishButton());
    });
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

}  // namespace journeys::bestfit
