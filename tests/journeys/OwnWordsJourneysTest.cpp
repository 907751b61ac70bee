// Windows say what they are in their own words in the assembled program: the rich-text editor and
// the database wizard's Browse dialog show their own captions and first entries, not the texts of
// another window that the language module keeps under the same number; Help > About shows the about
// box with the program's name and version; the File menu's item that brings another label's
// objects into the open one says so.
#include "journeys/PrintedJourney.h"
#include "journeys/PrintedText.h"

#include "core/ProjectRCVersion.h"
#include "database/ui/TDBWizzard.h"
#include "dialogs/ui/voraAboutDlg.h"
#include "outside/servers/ui/BrowseDatabaseForm.h"
#include "outside/servers/ui/RichTextEditorForm.h"
#include "shell/voraApp.h"
#include "text/TText.h"

#include <QComboBox>
#include <QMenu>

namespace journeys::ownwords {

// The database wizard's Browse button.
constexpr int kBrowse = 104;

// What a window shows: its caption and the first entry of its list.
struct Shown {
  QString caption;
  QString first;
};

struct OwnWords {
  const char* name;
  // Opens the window on a new label and reads it; the window is then closed as by Cancel.
  std::function<void(UserSteps&, Shown&)> open;
  const char* caption;
  const char* first;
};

class WindowWords : public PrintedJourney, public ::testing::WithParamInterface<OwnWords> {
public:
  static void richTextEditor(UserSteps& user, Shown& shown) {
    chooseTool(user, voraView::CmObjectRTFTextId);
    dragOnLabel(user, TLPoint(500, 500), TLPoint(4000, 2000));
    user.InA<RichTextEditorForm>(QStringLiteral("the rich-text editor"), [&shown](RichTextEditorForm& editor) {
      auto* colours = editor.findChild<QComboBox*>(QStringLiteral("colour"));
      shown = {editor.windowTitle(), colours ? colours->itemText(0) : QString()};
      clickButtonText(editor, "Cancel");
    });
  }
  // Database > Database wizard, its Browse button, and Cancel in both.
  static void browseDatabase(UserSteps& user, Shown& shown) {
    command(user, "Database > Database wizard", voraView::CmDatabaseEditId);
    user.In("TDBWizzard", [](QWidget& window) {
      click(buttonOf(static_cast<TDBWizzard&>(window).Control(kBrowse)));
    });
    user.InA<BrowseDatabaseForm>(QStringLiteral("the Browse dialog"), [&shown](BrowseDatabaseForm& dialog) {
      const QList<QComboBox*> lists = dialog.findChildren<QComboBox*>();
      shown = {dialog.windowTitle(), lists.isEmpty() ? QString() : lists.front()->itemText(0)};
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    user.In("TDBWizzard", [](QWidget& window) { click(static_cast<TDBWizzard&>(window).CancelButton()); });
  }
};

TEST_P(WindowWords, ShowItsOwnCaption) {
  UserSteps user;
  newLabel(user);
  Shown shown;
  GetParam().open(user, shown);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(shown.caption, QLatin1String(GetParam().caption));
  EXPECT_EQ(shown.first, QLatin1String(GetParam().first));
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowWords,
                         ::testing::Values(OwnWords{"RichTextEditor", WindowWords::richTextEditor, "Rich Text Editor", "Black"},
                                           OwnWords{"BrowseDatabase", WindowWords::browseDatabase, "Choose a Database",
                                                    "SQLite file"}),
                         [](const ::testing::TestParamInfo<OwnWords>& info) { return std::string(info.param.name); });

class MenuWords : public PrintedJourney {};

// Help > About: the about box, whose picture reads the program's name and version; a click on the
// picture closes it.
TEST_F(MenuWords, AboutShowsTheAboutBox) {
  UserSteps user;
  QString read;
  user.At(*frame(), QStringLiteral("Help > About"), [](QWidget&) { chooseMenuItem(voraApp::kHelpAboutCommand); });
  user.In("voraAboutDlg", [&read](QWidget& window) {
    // Read at three times its size: the picture's words are 12 to 15 pixels high.
    const QImage picture = window.grab().toImage();
    const QImage larger = picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    read = ReadPrintedText(larger, larger.rect());
    QTest::mouseClick(static_cast<voraAboutDlg&>(window).Bitmap(), Qt::LeftButton, {}, QPoint(20, 20));
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  QString name, version;
  ASSERT_TRUE(ProjectRCVersion().GetProductName(name) && ProjectRCVersion().GetProductVersion(version));
  EXPECT_TRUE(read.contains(name + QLatin1Char(' ') + version.section(QLatin1Char('.'), 0, 0))) << read.toStdString();
}

// The File menu's item that brings another label's objects into the open label says so: chosen by
// its words, it adds the saved label's text to the new label.
TEST_F(MenuWords, TheItemThatAddsALabelsObjectsSaysSo) {
  const QString saved = documents(QStringLiteral("objects-to-add.lbl"));
  UserSteps user;
  newLabel(user);
  fixedText(user, TLPoint(1000, 1000), QStringLiteral("Added"));
  saveAs(user, saved);
  closeLabel(user);
  newLabel(user);
  QString hint;
  user.At(*frame(), QStringLiteral("File > Objects from a label"), [&hint](QWidget&) {
    VoraMenuBar& bar = frame()->GetMenuBar();
    QMenu* file = bar.FileMenu();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(file->menuAction()).center());
    for (QAction* item : file->actions())
      if (item->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Objects from a label"))) {
        hint = item->statusTip();
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(item).center());
        return;
      }
    file->close();
    ADD_FAILURE() << "no item of the File menu says it adds a label's objects";
  });
  QStringList fileTypes;
  user.In("TLabelOpenDialogWindow", [&fileTypes](QWidget& window) {
    for (const QComboBox* types : window.findChildren<QComboBox*>(QStringLiteral("fileTypeCombo")))
      for (int i = 0; i < types->count(); ++i)
        fileTypes << types->itemText(i);
  });
  typeFileName(user, saved, "TLabelOpenDialogWindow");
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  // The dialog's list of file types names each pattern once.
  EXPECT_EQ(fileTypes, QStringList({QStringLiteral("Labels (*.lbl)"), QStringLiteral("Text labels (*.lbt)")}));
  QStringList texts;
  for (const TObject* object : activeLabel()->GetObjects())
    if (const auto* text = dynamic_cast<const TText*>(object))
      texts << text->Get_Contents();
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(texts, QStringList({QStringLiteral("Added")}));
  EXPECT_EQ(hint, QStringLiteral("Adds the objects of another label file to this label"));
}

}  // namespace journeys::ownwords
