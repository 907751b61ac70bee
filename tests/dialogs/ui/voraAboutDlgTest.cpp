/*
 * Drives the about dialog with painted pixels and synthetic mouse presses. A recorder takes the
 * place of the browser for https addresses, so a click on the link can be checked by the address
 * it asks for. The bitmap has to be painted before its rectangles are read, since painting places
 * the link; the clicks are then aimed from those rectangles. The dialog's result tells whether a
 * click closed it.
 */
#include "dialogs/ui/voraAboutDlg.h"

#include <QDesktopServices>
#include <QImage>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The press alone is enough, as the dialog acts on it without a release. sendEvent delivers it
// before returning, so callers can check the outcome on the next line.
void click(QWidget* widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(widget, &press);
}

// QDesktopServices calls the handler's slot by name, which needs the meta-object and so the moc
// include at the end.
class UrlRecorder : public QObject {
  Q_OBJECT
public:
  QList<QUrl> urls;
public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST(voraAboutDlg, TheLinkOpensTheWebAddressAndOtherClicksClose) {
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler("https", &recorder, "open");
  QTemporaryDir folder;
  voraAboutDlg dialog(nullptr, folder.path());
  EXPECT_EQ(dialog.size(), QSize(500, 400));
  TAboutBitmap* bitmap = dialog.Bitmap();
  bitmap->grab();  // paints, which places the link
  const TRect link = bitmap->GetURLRect();
  ASSERT_GT(link.right, link.left);
  const TRect oem = bitmap->GetOEMRect();
  // Without branding the logo area has no width.
  EXPECT_EQ(oem.right - oem.left, 0);

  click(bitmap, QPoint((link.left + link.right) / 2, (link.top + link.bottom) / 2));
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0], QUrl("https://www.quendal.example"));
  // Rejected is also the result a fresh QDialog has, so here it means that the click on the link
  // did not accept the dialog.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  click(bitmap, QPoint(5, 5));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  QDesktopServices::unsetUrlHandler("https");
}

TEST(voraAboutDlg, OEMBrandingShowsTheResellersLogoAndLink) {
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler("https", &recorder, "open");
  QTemporaryDir folder;
  // The logo is twice as large as its place: 300 x 80 is shown as 150 x 40, from (11, 292) to
  // (161, 332), with its proportions kept.
  QImage logo(300, 80, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(folder.filePath("logo.png")));
  AboutBranding branding;
  branding.bOEM = true;
  branding.logoPath = folder.filePath("logo.png");
  branding.title = "Reseller";
  branding.linkText = "www.reseller.example";
  branding.timeOutSeconds = 2;
  voraAboutDlg dialog(nullptr, folder.path(), branding);
  EXPECT_TRUE(dialog.AddOnTimer().isActive());
  EXPECT_EQ(dialog.AddOnTimer().interval(), 2000);

  TAboutBitmap* bitmap = dialog.Bitmap();
  const QImage shown = bitmap->grab().toImage();
  const TRect oem = bitmap->GetOEMRect();
  EXPECT_EQ(std::tie(oem.left, oem.top, oem.right, oem.bottom), std::make_tuple(11, 292, 161, 332));
  // (86, 312) is the middle of the logo's rectangle, while (20, 280) lies above it and shows the
  // white background.
  EXPECT_EQ(shown.pixelColor(86, 312), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(20, 280), QColor(Qt::white));
  const TRect link = bitmap->GetURLRect();
  EXPECT_EQ(link.top, 352);
  EXPECT_LE(link.right - link.left, 150);
  EXPECT_NEAR((link.left + link.right) / 2, 89, 1);

  click(bitmap, QPoint((link.left + link.right) / 2, (link.top + link.bottom) / 2));
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0], QUrl("https://www.reseller.example"));
  // A click on the logo runs the add-on (none is installed) instead of closing.
  click(bitmap, QPoint(86, 312));
  EXPECT_FALSE(dialog.AddOnTimer().isActive());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  click(bitmap, QPoint(450, 20));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  QDesktopServices::unsetUrlHandler("https");
}

// A time-out by itself starts no timer: bOEM is left at its default here.
TEST(voraAboutDlg, WithoutBrandingNoAddOnWaits) {
  QTemporaryDir folder;
  AboutBranding branding;
  branding.timeOutSeconds = 5;
  voraAboutDlg dialog(nullptr, folder.path(), branding);
  EXPECT_FALSE(dialog.AddOnTimer().isActive());
}

}  // namespace

#include "voraAboutDlgTest.moc"
