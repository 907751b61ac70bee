// The help window trusts the pages of its help folder only as far as the folder: a changed page
// whose link leads out of it (to a user's file, a device) or to what is no page (a pipe, a file far
// larger than any page) shows why in the page's place when the user follows it, and a picture from
// outside the folder is left out. The window never reads, waits on or grows with such a file.
#include "core/HelpUtilities.h"
#include "shell/ui/HelpWindow.h"
#include "support/MainFrameFixture.h"

#include <QFile>
#include <QImage>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QTest>
#include <QTextBrowser>

#include <sys/stat.h>

namespace {

// What the contents page of the changed help folder holds, and what the window then shows.
struct ChangedPage {
  const char* name;
  // The contents page's link or picture; %1 stands for the user's own folder.
  const char* html;
  // What the page the link leads to shows (nothing for a picture).
  const char* shows;
};

class HelpFolder : public mainframe::MainFrameFixture, public ::testing::WithParamInterface<ChangedPage> {
protected:
  void SetUp() override {
    MainFrameFixture::SetUp();
    write(users.filePath("notes.txt"), "the user's notes");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(users.filePath("photo.png")));
    write(help.filePath("topic.html"), "<html><head><title>Topic</title></head><body>the topic's text</body></html>");
    write(help.filePath("huge.html"), "<p>" + QByteArray(kLargestHelpFile, 'x') + "</p>");
    ASSERT_EQ(::mkfifo(QFile::encodeName(help.filePath("pipe.html")).constData(), 0666), 0);
    ASSERT_TRUE(QFile::link(users.filePath("notes.txt"), help.filePath("notes.html")));
    const QString link = QString::fromLatin1(GetParam().html).arg(users.path());
    write(help.filePath("index.html"), "<html><head><title>Contents</title></head><body>" + link.toUtf8() + "</body></html>");
  }
  static void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir help;
  QTemporaryDir users;
};

TEST_P(HelpFolder, ShowsNothingButItsOwnFiles) {
  const ChangedPage& row = GetParam();
  const QScopedValueRollback<QString> helpFolder(HtmlHelpFileName, help.path());
  InstallHelpWindow();
  const auto closeHelp = qScopeGuard([] {
    CallHelp(0, HELP_QUIT, 0);
    HtmlHelpLib.reset();
  });
  QTest::keyClick(frame.get(), Qt::Key_F1);
  HelpWindow* window = HelpWindowViewer::Shown();
  ASSERT_NE(window, nullptr);
  QTextBrowser& browser = window->Browser();
  ASSERT_EQ(browser.documentTitle(), QStringLiteral("Contents"));
  if (*row.shows == '\0') {
    const QVariant picture = browser.document()->resource(QTextDocument::ImageResource,
                                                          QUrl::fromLocalFile(users.filePath("photo.png")));
    EXPECT_TRUE(qvariant_cast<QImage>(picture).isNull()) << "the picture from outside the folder was read";
    return;
  }
  // The user follows the page's one link with the keyboard.
  browser.setFocus();
  QTest::keyClick(&browser, Qt::Key_Tab);
  QTest::keyClick(&browser, Qt::Key_Return);
  EXPECT_NE(browser.source().fileName(), QStringLiteral("index.html")) << "the link was not followed";
  const QString shown = browser.toPlainText();
  EXPECT_TRUE(shown.contains(QLatin1String(row.shows))) << shown.left(200).toStdString();
  EXPECT_FALSE(shown.contains(QLatin1String("the user's notes")));
}

INSTANTIATE_TEST_SUITE_P(
    Changed, HelpFolder,
    ::testing::Values(
        ChangedPage{"APageOfTheFolder", "<a href=\"topic.html\">topic</a>", "the topic's text"},
        ChangedPage{"AUsersFile", "<a href=\"file://%1/notes.txt\">notes</a>",
                    "cannot be shown: it is not a file of the help folder"},
        ChangedPage{"ALinkInTheFolderLeadingOut", "<a href=\"notes.html\">notes</a>",
                    "cannot be shown: it is not a file of the help folder"},
        ChangedPage{"ADevice", "<a href=\"file:///dev/zero\">zero</a>",
                    "cannot be shown: it is not a file of the help folder"},
        ChangedPage{"APipe", "<a href=\"pipe.html\">pipe</a>", "cannot be shown: it is not a regular file"},
        ChangedPage{"APageLargerThanAnyPage", "<a href=\"huge.html\">huge</a>", "cannot be shown: it is too large"},
        ChangedPage{"APictureFromOutside", "<img src=\"file://%1/photo.png\">", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
