// A text in the label printer's own font holding a character its code page lacks, here an emoji:
// the printer prints the stand-in "?" for it, and the text is laid out as printed, so that every
// character the user typed before it prints whole.
#include "journeys/PrintedJourney.h"
#include "journeys/PrintedText.h"

#include "text/TText.h"

#include <QImage>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::printerfont {

TEST_F(PrintedJourney, AnEmojiPrintsAsTheStandInAfterTheWholeText) {
  REQUIRE_TOOL("tesseract");
  UserSteps user;
  newLabel(user);
  place(user, voraView::CmObjectTextId, TLPoint(500, 500));
  user.In("TTextWizard", [](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    QWidget* contents = wizard.Control(kWizardContents);
    typeInto(contents, QStringLiteral("abc123"));
    // The emoji comes as one key's text, as an input method gives it.
    QTest::sendKeyEvent(QTest::Click, contents, Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x98\x80"), {});
    click(wizard.FinishButton());
  });
  // The user is told that the printer prints the stand-in.
  auto told = std::make_shared<QString>();
  user.InA<QMessageBox>(QStringLiteral("the warning"), [told](QMessageBox& box) {
    *told = box.text();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(told->contains(QStringLiteral("\"?\""))) << told->toStdString();
  ASSERT_EQ(activeLabel()->GetObjects().size(), 1u);
  const TObject& text = *activeLabel()->GetObjects().front();
  EXPECT_TRUE(static_cast<const TText&>(text).bPrinterFont) << "a text in the printer's font";
  const QImage page(printedPage());
  ASSERT_FALSE(page.isNull());
  // The text's place on the page, in dots, and room to its right.
  const double dotsPerUnit = kPrinterDpi / 2540.0;
  const QRect area(int(text.Rect.left * dotsPerUnit) - 8, int(text.Rect.top * dotsPerUnit) - 8,
                   int(text.Rect.Width() * dotsPerUnit) + 80, int(text.Rect.Height() * dotsPerUnit) + 16);
  EXPECT_EQ(ReadPrintedText(page, area), QStringLiteral("abc123?"));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::printerfont
