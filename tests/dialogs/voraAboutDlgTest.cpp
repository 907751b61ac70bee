/*
 * Checks the about dialog's two kinds of click: one on the link asks for the web address and
 * leaves the dialog open, one elsewhere accepts it. The https handler is replaced by a recorder,
 * and the link's rectangle is read only after a paint has placed it.
 */
#include "dialogs/voraAboutDlg.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Sends only the press, and synchronously, so its effect can be checked right after the call.
void click(QWidget* widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(widget, &press);
}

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
  EXPECT_EQ(oem.right - oem.left, 0);

  click(bitmap, QPoint((link.left + link.right) / 2, (link.top + link.bottom) / 2));
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0], QUrl("https://www.quendal.example"));
  // Still the initial result: the link did not accept the dialog.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  click(bitmap, QPoint(5, 5));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  QDesktopServices::unsetUrlHandler("https");
}

}  // namespace

#include "voraAboutDlgTest.moc"
