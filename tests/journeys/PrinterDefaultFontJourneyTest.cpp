// A new text starts in the default font of its label's printer. An office printer lacks the label
// printer's fonts: the text bar shows the office printer's first font there and new texts there
// take it, while the label printers keep theirs.
#include "journeys/OfficeQueueJourney.h"
#include "journeys/PrintedText.h"

#include "text/TText.h"

#include <QComboBox>
#include <QImage>

#include <memory>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::defaultfont {

class PrinterDefaultFont : public OfficeQueueJourney {
protected:
  // What the user sees and makes on a new label: the text bar's face before any object, and the
  // face of a text then placed.
  struct NewText {
    QString shown, made;
    bool printerFont = false;
  };
  static void newTextOn(UserSteps& user, const char* printer, const std::shared_ptr<NewText>& seen) {
    newLabelOn(user, printer);
    user.At(*frame(), QStringLiteral("the font list"), [seen](QWidget&) {
      auto* fonts = frame()->findChild<QComboBox*>(QStringLiteral("FontList"));
      ASSERT_NE(fonts, nullptr);
      seen->shown = fonts->currentText();
    });
    fixedText(user, TLPoint(500, 500), QStringLiteral("Face"));
    user.At(*frame(), QStringLiteral("the new text"), [seen](QWidget&) {
      ASSERT_EQ(activeLabel()->GetObjects().size(), 1u);
      const auto& text = static_cast<const TText&>(*activeLabel()->GetObjects().front());
      seen->made = text.LogFont.FaceName();
      seen->printerFont = text.bPrinterFont;
    });
  }
};

// A label printer's label, then an office printer's, then the label printer's again: the last one
// shows and makes texts in the label printer's font as the first one did, and its text prints.
TEST_F(PrinterDefaultFont, AnOfficeLabelLeavesTheLabelPrintersFont) {
  REQUIRE_TOOL("tesseract");
  const QByteArray queue = privatecups::kPrinter.toLatin1();
  const auto first = std::make_shared<NewText>(), office = std::make_shared<NewText>(), again = std::make_shared<NewText>();
  UserSteps user;
  newTextOn(user, kPrinter, first);
  closeUnsaved(user);
  newTextOn(user, queue.constData(), office);
  closeUnsaved(user);
  newTextOn(user, kPrinter, again);
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  EXPECT_TRUE(first->printerFont) << first->made.toStdString() << ": a label printer's own font";
  EXPECT_EQ(first->made, first->shown);
  EXPECT_NE(office->shown, first->shown) << "the office printer lacks the label printer's font";
  EXPECT_EQ(office->made, office->shown);
  EXPECT_EQ(again->shown, first->shown) << "after the office label: " << again->shown.toStdString();
  EXPECT_EQ(again->made, first->made);
  EXPECT_TRUE(again->printerFont);

  const QImage page(printedPage());
  ASSERT_FALSE(page.isNull());
  const QRect area = onPage(activeLabel()->GetObjects().front()->Rect).adjusted(-8, -8, 8, 8);
  EXPECT_EQ(ReadPrintedText(page, area), QStringLiteral("Face"));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::defaultfont
