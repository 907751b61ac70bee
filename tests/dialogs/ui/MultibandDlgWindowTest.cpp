// The windows of the multiband dialog (TMultibandDlgWindow) and the variable-label-size dialog
// (TVarLabelSizeDlgWindow) under the offscreen platform, driven with the mouse and the keyboard:
// the box disables the band edits, a typed band width makes the label, the previews' pixels, and
// OK writing into the host's record.
#include "dialogs/ui/TMultibandDlgWindow.h"
#include "dialogs/ui/TVarLabelSizeDlgWindow.h"

#include "dialogs/ui/LabelButtons.h"
#include "outside/common/ui/TNumEdit.h"
#include "outside/common/ui/TUnitEdit.h"
#include "support/ShippedLabelPrinters.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SizeDialogWindows : public ::testing::Test {
protected:
  SizeDialogWindows() {
    printer.SetPrinter(QStringLiteral("winspool"), QStringLiteral("Tandrel Thermal 203"), QString());
    settings.MinExtentWidth = settings.MinExtentHeight = 100;
    settings.MaxExtentWidth = 1050;
    settings.MaxExtentHeight = 9990;
    settings.ResolutionX = settings.ResolutionY = 203;
    hostXfer.LabelWidth = lu(20000);
    hostXfer.LabelHeight = lu(5000);
  }
  TUnit lu(int32_t labelUnits) const { return TUnit(TUnit::Cm, labelUnits, 203); }
  static int32_t shown(TUnitEdit* edit) {
    TUnit value(TUnit::Cm, 0.0, 203);
    EXPECT_TRUE(edit->GetUnit(value)) << edit->text().toStdString();
    return value.GetIntValue();
  }
  static void show(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  // A click on a check box's indicator.
  static void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  static void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);  // leaving the edit runs its handler
  }

  ShippedLabelPrinters shipped;
  TVoraPrinter printer;
  TMultibandSettings settings;
  TLabelDialogXfer hostXfer;
};

TEST_F(SizeDialogWindows, TheMultibandWindowWorksOnTheBands) {
  hostXfer.LabelWidth = lu(10000);
  hostXfer.Multiband = 1;
  hostXfer.Bands = 3;
  hostXfer.BandOverlap = lu(1000);
  TMultibandDlgWindow window(nullptr, settings, hostXfer, printer);
  show(window);
  EXPECT_EQ(shown(window.Edit(TMultibandDlg::kBandWidth)), (2000 + 10000) / 3);

  click(window.MultibandBox());
  for (int id : {TMultibandDlg::kLabelWidth, TMultibandDlg::kLabelHeight, TMultibandDlg::kBandWidth, TMultibandDlg::kBandOverlap})
    EXPECT_FALSE(window.Edit(id)->isEnabled()) << id;
  EXPECT_FALSE(window.BandsEdit()->isEnabled());
  click(window.MultibandBox());
  EXPECT_TRUE(window.BandsEdit()->isEnabled());
  EXPECT_EQ(shown(window.Edit(TMultibandDlg::kBandWidth)), 4000);

  typeInto(window.Edit(TMultibandDlg::kBandWidth), QStringLiteral("8"));
  EXPECT_EQ(shown(window.Edit(TMultibandDlg::kLabelWidth)), 22000);
  EXPECT_EQ(shown(window.Edit(TMultibandDlg::kBandWidth)), 8000);
  // The preview shows the whole label, 220 x 50 mm, across the button.
  const QImage drawn = window.PreviewButton()->grab().toImage();
  const QPoint middle(drawn.width() / 2 + 10, drawn.height() / 2);
  EXPECT_EQ(drawn.pixelColor(middle), QColor(Qt::white));
  EXPECT_EQ(drawn.pixelColor(middle.x(), 3), QColor(Qt::black));

  QTest::mouseClick(window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(window.result(), THelpDialog::IDOK);
  EXPECT_EQ(hostXfer.LabelWidth.GetIntValue(), 22000);
  EXPECT_EQ(hostXfer.BandWidth.GetIntValue(), 8000);
  EXPECT_EQ(hostXfer.Bands, 3);
}

// The orientation's picture on a strip along the feed, whatever the box says; the box enables the
// length.
TEST_F(SizeDialogWindows, TheVariableSizePreviewShowsTheFeed) {
  for (const bool landscape : {true, false}) {
    SCOPED_TRACE(landscape);
    settings.bLandscape = landscape;
    TVarLabelSizeDlgWindow window(nullptr, settings, hostXfer);
    show(window);
    EXPECT_FALSE(window.Description()->text().isEmpty());
    const QImage before = window.PreviewButton()->grab().toImage();
    click(window.VarLabelSizeBox());
    EXPECT_TRUE(window.LengthEdit()->isEnabled());
    const QImage drawn = window.PreviewButton()->grab().toImage();
    EXPECT_EQ(drawn, before);
    const int w = drawn.width(), h = drawn.height();
    // On the strip, off the picture; and beside the strip.
    const QPoint onStrip = landscape ? QPoint(w / 2, 3) : QPoint(3, h / 2);
    const QPoint beside = landscape ? QPoint(3, h / 2) : QPoint(w / 2, 3);
    EXPECT_EQ(drawn.pixelColor(onStrip), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(beside), QColor(Qt::black));
    // The picture's background is left out: the strip shows through its corner; its arrow is blue.
    const QPoint corner(w / 2 - (landscape ? 20 : 12) + 1, h / 2 - (landscape ? 12 : 20) + 1);
    EXPECT_EQ(drawn.pixelColor(corner), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(w / 2, h / 2), QColor(0, 0, 160));
  }
}

}  // namespace
