// The text-file wizard's window (TFormWizardForm on the frame TWizardForm with its Back, Next and
// Finish, and the pages of WizardFrames and FixedWidthFrames), offscreen, driven with QTest mouse and
// key events through the automation object as a client starts it; the schema it writes read back by
// the database session. The fixed-width pages' gestures, the names' checks and the shortened file
// name on a real label.

#include "outside/servers/ErrorLogServer.h"
#include "platform/IniFile.h"
#include "servers/textsource/TextFileLines.h"
#include "servers/textsource/ui/FixedWidthFrames.h"
#include "servers/textsource/ui/TFormWizardForm.h"
#include "support/MorvaneFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Script = std::function<void(TFormWizardForm&)>;

// Works for push buttons, radio buttons and check boxes. A failed ASSERT leaves only this
// function, so the script goes on with its next step although the test has failed. The check for
// enabled matters because a disabled widget ignores the click, and the script would then fail
// later at a less telling place.
void ClickOn(TFormWizardForm& form, const char* name) {
  auto* widget = form.findChild<QAbstractButton*>(QLatin1String(name));
  ASSERT_TRUE(widget) << name;
  ASSERT_TRUE(widget->isEnabled()) << name;
  QTest::mouseClick(widget, Qt::LeftButton);
}

bool Enabled(TFormWizardForm& form, const char* name) {
  return form.findChild<QPushButton*>(QLatin1String(name))->isEnabled();
}

// The reference cast throws if the widget is of another type. Scripts ask for the preview at each
// use and keep no reference to it while pages change.
TPaintBox& Preview(TFormWizardForm& form) { return dynamic_cast<TPaintBox&>(*form.findChild<QWidget*>("pbPreview")); }

// A point of the preview at a character column.
QPoint AtColumn(TFormWizardForm& form, int column, int y = 60) {
  // The point lies on the left edge of the character, where a break belongs: column 10 is ten
  // character widths to the right of kLeft.
  return {TWizardFrameFixed::kLeft + column * Preview(form).CharacterSize().width(), y};
}

// On the fixed-width pages a field starts at each break, so the positions of the fields are the
// breaks.
std::vector<int> Breaks(const TMorvaneProps& props) {
  std::vector<int> positions;
  for (const TDataField& field : props.fields)
    positions.push_back(field.position);
  return positions;
}

class MorvaneWizardTest : public MorvaneFixture {
protected:
  // The base fixture is set up first and torn down last. The message box is replaced after the
  // outside servers are registered, so an error is noted by its id and answered with OK instead of
  // waiting for a user.
  void SetUp() override {
    MorvaneFixture::SetUp();
    RegisterOutsideServers(AutoRegistry::Instance());
    ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
      reported.push_back(report.id);
      return ErrorLogServer::kIdOk;
    });
  }
  void TearDown() override {
    // The callback holds this fixture, so it has to be removed before the fixture is gone.
    ErrorLogServer::SetMessageBox({});
    MorvaneFixture::TearDown();
  }
  // Starts the wizard on the file as a client does; the script answers its window.
  qint32 Run(const QString& file, const Script& script, QString* propsOut = nullptr) {
    // The lambda refers to the script of this call, so it is good only while Run is active. Each
    // Run installs its own.
    TMorvane5::SetWizard([&](const WizardRequest& request) {
      TFormWizardForm form(nullptr, request);
      // The form is shown but not executed. The script therefore runs straight through on the open
      // window, with no modal loop to wait in.
      form.show();
      script(form);
      // Only an accepted form counts as finished. A script that ends early, for instance after a
      // failed ASSERT, leaves the form unaccepted, and the run answers as cancelled.
      return form.result() == QDialog::Accepted ? TMorvane5::kFinished : TMorvane5::kCancelled;
    });
    QString answered;
    const qint32 result = Start(morvane, file, answered);
    if (propsOut)
      *propsOut = answered;
    return result;
  }

  std::vector<qint32> reported;
};

// Walks through every page of a delimited file and steps back twice on the way, so choices made
// earlier have to survive Back. The quoted semicolon in the first record must stay inside its
// field.
TEST_F(MorvaneWizardTest, TheDelimitedFlowWithBackWritesWhatTheSessionReads) {
  const QString file = WriteData("people.txt", "name;city\r\n\"M\xc3\xbcller; Hans\";Berlin\r\nOtto;\"Ulm\"\r\n");
  QString propsOut;
  const qint32 result = Run(file, [](TFormWizardForm& form) {
    // There is no schema with fields for this file yet, so Finish is not offered on the Start
    // page.
    EXPECT_FALSE(Enabled(form, "btnFinish"));
    ClickOn(form, "btnNext");
    auto* encoding = form.findChild<QComboBox*>("CBFileEncoding");
    // The bytes are UTF-8 without a mark, so the script names the encoding instead of leaving it
    // on Automatic.
    encoding->setCurrentIndex(int(WizardEncoding::Utf8));
    ClickOn(form, "btnNext");
    ASSERT_EQ(form.Props().currentPage, TFormWizardForm::kChoose);
    EXPECT_TRUE(form.findChild<QRadioButton*>("rbDelimited")->isChecked());
    ClickOn(form, "chbUseHeaderRow");
    ClickOn(form, "btnNext");
    EXPECT_EQ(form.Props().currentPage, TFormWizardForm::kDelimited);
    ClickOn(form, "btnBack");
    EXPECT_EQ(form.Props().currentPage, TFormWizardForm::kChoose);
    ClickOn(form, "btnNext");
    // The separator is still the semicolon after going back to the previous page and forward
    // again.
    EXPECT_TRUE(form.findChild<QRadioButton*>("rbSemicolon")->isChecked());
    ClickOn(form, "btnNext");
    // Delimited files share the page for field names with fixed-width ones, hence kFixed2 here.
    EXPECT_EQ(form.Props().currentPage, TFormWizardForm::kFixed2);
    ClickOn(form, "btnBack");
    EXPECT_EQ(form.Props().currentPage, TFormWizardForm::kDelimited);
    ClickOn(form, "btnNext");
    ClickOn(form, "btnNext");
    EXPECT_EQ(form.Props().currentPage, TFormWizardForm::kSummary);
    ClickOn(form, "btnNext");
    ClickOn(form, "btnFinish");
  }, &propsOut);
  EXPECT_EQ(result, TMorvane5::kFinished);
  // One row comes before the data, the header row.
  EXPECT_EQ(propsOut, "START_AT_ROW=1\r\n");
  EXPECT_EQ(SessionFields("people.txt"), "name,city");
  EXPECT_EQ(SessionRecords("people.txt", "name,city"),
            QStringList({QStringLiteral("M\u00fcller; Hans|Berlin"), "Otto|Ulm"}));
}

TEST_F(MorvaneWizardTest, AUtf16FileFoundByItsMarkWritesWhatTheSessionReads) {
  const QString file =
      WriteData("names.txt", TextDataFolder::Utf16WithMark(QStringLiteral("id\tname\r\n1\tM\u00fcller\r\n2\tOtto\r\n")));
  const qint32 result = Run(file, [](TFormWizardForm& form) {
    ClickOn(form, "btnNext");
    // The script leaves the box on Automatic, so the mark at the start of the file has to decide
    // how it is read.
    EXPECT_EQ(form.findChild<QComboBox*>("CBFileEncoding")->currentIndex(), int(WizardEncoding::Automatic));
    ClickOn(form, "btnNext");
    EXPECT_TRUE(form.findChild<QRadioButton*>("rbDelimited")->isChecked());
    ClickOn(form, "chbUseHeaderRow");
    ClickOn(form, "btnNext");
    EXPECT_TRUE(form.findChild<QRadioButton*>("rbTab")->isChecked());
    for (int page = 0; page < 3; ++page)  // field names, summary, end
      ClickOn(form, "btnNext");
    ClickOn(form, "btnFinish");
  });
  EXPECT_EQ(result, TMorvane5::kFinished);
  EXPECT_EQ(SessionFields("names.txt"), "id,name");
  EXPECT_EQ(SessionRecords("names.txt", "id,name"), QStringList({QStringLiteral("1|M\u00fcller"), "2|Otto"}));
}

// The same line splits differently by separator: at the semicolon "a,b,c;d" gives 2 fields, at the
// comma 3, the last being "c;d". The field count therefore shows which one is in force.
TEST_F(MorvaneWizardTest, OtherWithAnEmptyEditSplitsAtTheComma) {
  const QString file = WriteData("mixed.txt", "a,b,c;d\r\naa,bb,cc;dd\r\n");
  const qint32 result = Run(file, [](TFormWizardForm& form) {
    for (int step = 0; step < 3; ++step)
      ClickOn(form, "btnNext");
    ASSERT_EQ(form.Props().currentPage, TFormWizardForm::kDelimited);
    EXPECT_TRUE(form.findChild<QRadioButton*>("rbSemicolon")->isChecked());
    EXPECT_EQ(form.Context().props.fields.size(), 2u);
    ClickOn(form, "rbOther");
    EXPECT_TRUE(form.findChild<QLineEdit*>("edOther")->text().isEmpty());
    // The fields are measured again as soon as the button is chosen, before any move to another
    // page.
    EXPECT_EQ(form.Context().props.fields.size(), 3u);
    ClickOn(form, "btnFinish");
  });
  EXPECT_EQ(result, TMorvane5::kFinished);
  // The schema gets the comma that was really used, although the edit is empty.
  EXPECT_EQ(IniFile(dir.filePath("mixed.SCH")).value("mixed", "Separator"), ",");
}

// Each gesture is checked on its own against the list of breaks: a click adds one, a drag moves it
// and a double click removes it. Press, move and release are sent separately because a drag needs
// all three.
TEST_F(MorvaneWizardTest, TheColumnBreaksAreSetMovedAndDeletedWithTheMouse) {
  const QString file = WriteData("fixed.txt", "0001M\xfcller   Berlin \r\n0002Schmidt  Hamburg\r\n");
  const qint32 result = Run(file, [](TFormWizardForm& form) {
    ClickOn(form, "btnNext");
    ClickOn(form, "btnNext");
    EXPECT_TRUE(form.findChild<QRadioButton*>("rbFixed")->isChecked());
    ClickOn(form, "btnNext");
    ASSERT_EQ(form.Props().currentPage, TFormWizardForm::kFixed);
    TMorvaneProps& props = form.Context().props;
    // A file without a schema starts with one field at column 0.
    EXPECT_EQ(Breaks(props), std::vector<int>({0}));
    QTest::mouseClick(&Preview(form), Qt::LeftButton, {}, AtColumn(form, 10));
    EXPECT_EQ(Breaks(props), std::vector<int>({0, 10}));
    QTest::mousePress(&Preview(form), Qt::LeftButton, {}, AtColumn(form, 10));
    QTest::mouseMove(&Preview(form), AtColumn(form, 14));
    QTest::mouseRelease(&Preview(form), Qt::LeftButton, {}, AtColumn(form, 14));
    EXPECT_EQ(Breaks(props), std::vector<int>({0, 14}));
    QTest::mouseDClick(&Preview(form), Qt::LeftButton, {}, AtColumn(form, 14));
    EXPECT_EQ(Breaks(props), std::vector<int>({0}));
    // The first break can be moved as well. The list is then just 3, so no break at 0 is put in
    // its place.
    QTest::mousePress(&Preview(form), Qt::LeftButton, {}, AtColumn(form, 0));
    QTest::mouseMove(&Preview(form), AtColumn(form, 3));
    QTest::mouseRelease(&Preview(form), Qt::LeftButton, {}, AtColumn(form, 3));
    EXPECT_EQ(Breaks(props), std::vector<int>({3}));
    // The break goes back to 0, so that the first field again covers all of "0001".
    QTest::mousePress(&Preview(form), Qt::LeftButton, {}, AtColumn(form, 3));
    QTest::mouseMove(&Preview(form), AtColumn(form, 0));
    QTest::mouseRelease(&Preview(form), Qt::LeftButton, {}, AtColumn(form, 0));
    // The number takes columns 0 to 3, and the name with its blanks takes the nine columns 4 to
    // 12, so the town starts at 13.
    for (const int column : {4, 13})
      QTest::mouseClick(&Preview(form), Qt::LeftButton, {}, AtColumn(form, column));
    EXPECT_EQ(Breaks(props), std::vector<int>({0, 4, 13}));
    ClickOn(form, "btnNext");
    ClickOn(form, "btnFinish");
  });
  EXPECT_EQ(result, TMorvane5::kFinished);
  EXPECT_EQ(SessionFields("fixed.txt"), "Field1,Field2,Field3");
  EXPECT_EQ(SessionRecords("fixed.txt", "Field1,Field2,Field3"),
            QStringList({QStringLiteral("0001|M\u00fcller|Berlin"), "0002|Schmidt|Hamburg"}));
}

TEST_F(MorvaneWizardTest, FieldNamesAreCheckedAndAColumnCanBeSkipped) {
  // The columns match the schema below: the number at 0, the name with its blanks at 4 and the
  // flag at 10.
  const QString file = WriteData("fixed.txt", "0001Anna  X\r\n0002Bernd Y\r\n");
  WriteData("fixed.SCH", "[fixed]\r\nFileType=FIXED\r\nField1=id,CHAR,4,0,0\r\nField2=name,CHAR,6,0,4\r\n"
                         "Field3=flag,CHAR,1,0,10\r\n");
  const qint32 result = Run(file, [this](TFormWizardForm& form) {
    // With this schema four steps lead past the type, choice and column pages to the field names.
    for (int step = 0; step < 4; ++step)
      ClickOn(form, "btnNext");
    ASSERT_EQ(form.Props().currentPage, TFormWizardForm::kFixed2);
    const int cell = Preview(form).CharacterSize().width();
    const auto clickField = [&](int position) {
      // Two pixels inside the first character of the field, so the click hits this field and not
      // the edge to the one before.
      QTest::mouseClick(&Preview(form), Qt::LeftButton, {}, QPoint(position * cell + 2, 40));
    };
    auto* name = form.findChild<QLineEdit*>("edFieldName");
    clickField(4);
    // A comma is refused with a message.
    QTest::keyClicks(name, "na,me");
    // Only the comma is refused. The letters typed around it stand, and one message is recorded.
    EXPECT_EQ(name->text(), "name");
    EXPECT_EQ(reported, std::vector<qint32>({96215}));
    // The first field's name, in another case: 1178, and the former name comes back.
    name->clear();
    QTest::keyClicks(name, "ID");
    // Choosing another field is what checks the name being edited. The comparison ignores case, so
    // "ID" clashes with "id".
    clickField(0);
    EXPECT_EQ(reported.back(), TdmData::kNameTaken);
    // The edit shows "name" and not "id", so the refused name also kept the selection on the
    // second field.
    EXPECT_EQ(name->text(), "name");
    EXPECT_EQ(form.Context().props.fields[1].name, "name");
    clickField(10);
    ClickOn(form, "cbImport");
    EXPECT_FALSE(name->isVisible());
    // The column stays in the list marked as skipped, and the session then lists only id and name.
    EXPECT_EQ(form.Context().props.fields[2].skip, 1);
    ClickOn(form, "btnFinish");
  });
  EXPECT_EQ(result, TMorvane5::kFinished);
  EXPECT_EQ(SessionFields("fixed.txt"), "id,name");
}

// Every caption of every page shows its words: a letter marked with "&" belongs to the box the
// caption names (the caption shows it underlined), where a caption without one showed the "&".
TEST_F(MorvaneWizardTest, EveryPageShowsItsCaptionsWithoutTheirLetterMarks) {
  const QString file = WriteData("fixed.txt", "0001Anna  X\r\n0002Bernd Y\r\n");
  QStringList shownMarks;
  Run(file, [&shownMarks](TFormWizardForm& form) {
    for (int page = TFormWizardForm::kStart; page <= TFormWizardForm::kEnd; ++page) {
      for (const QLabel* caption : form.findChildren<QLabel*>()) {
        // A double "&" stands for a real ampersand in a caption, so it is taken out before looking
        // for single marks.
        const QString marks = QString(caption->text()).remove(QLatin1String("&&"));
        // Only captions on show are judged, so each page is checked while it is the current one. A
        // label with a buddy is left out, because Qt shows its mark as an underline.
        if (caption->isVisible() && !caption->buddy() && marks.contains(QLatin1Char('&')))
          shownMarks << caption->text();
      }
      // A page that does not let the user go on ends the walk. The check after the loop then tells
      // the last page from one that blocked too early.
      if (!Enabled(form, "btnNext"))
        break;
      ClickOn(form, "btnNext");
    }
    EXPECT_EQ(form.Props().currentPage, TFormWizardForm::kEnd) << "a page was not seen";
    ClickOn(form, "btnCancel");
  });
  EXPECT_EQ(shownMarks, QStringList());
}

TEST_F(MorvaneWizardTest, FinishIsEnabledOnTheStartPageWhenTheSchemaListsFields) {
  const QString file = WriteData("items.txt", "a,1\r\nbb,2\r\n");
  WriteData("items.SCH", "[items]\r\nFileType=VARYING\r\nSeparator=,\r\nStartAtRow=2\r\nField1=code,CHAR,2,0,0\r\n"
                         "Field2=qty,CHAR,1,0,3\r\n");
  QString propsOut;
  // The fields listed in the schema are enough to finish at once, with no page visited.
  // StartAtRow=2 leaves one row before the data, so the only record is "bb|2".
  EXPECT_EQ(Run(file, [](TFormWizardForm& form) { ClickOn(form, "btnFinish"); }, &propsOut), TMorvane5::kFinished);
  EXPECT_EQ(propsOut, "START_AT_ROW=1\r\n");
  EXPECT_EQ(SessionRecords("items.txt", "code,qty"), QStringList({"bb|2"}));
}

// The lines exist but hold no characters. The wizard still gets as far as the choice page,
// proposes row 1 and stops there, and cancelling writes no schema.
TEST_F(MorvaneWizardTest, AFileOfEmptyLinesHasNoDataToGoOnWith) {
  const QString file = WriteData("empty.txt", "\r\n\r\n\r\n");
  EXPECT_EQ(Run(file, [](TFormWizardForm& form) {
              ClickOn(form, "btnNext");
              ClickOn(form, "btnNext");
              ASSERT_EQ(form.Props().currentPage, TFormWizardForm::kChoose);
              EXPECT_FALSE(Enabled(form, "btnNext"));
              EXPECT_EQ(form.findChild<QSpinBox*>("seStartRow")->value(), 1);
              ClickOn(form, "btnCancel");
            }),
            TMorvane5::kCancelled);
  EXPECT_FALSE(QFile::exists(dir.filePath("empty.SCH")));
}

TEST_F(MorvaneWizardTest, AFileTooLargeToReadIsReportedAndLetsNobodyGoOn) {
  const QString file = WriteData("huge.txt", "");
  // One byte over the limit is the smallest size that is refused. Resizing gets there without
  // building the content in memory.
  ASSERT_TRUE(QFile(file).resize(TextFileLines::kMaxBytes + 1));
  EXPECT_EQ(Run(file, [this](TFormWizardForm& form) {
              ClickOn(form, "btnNext");
              // The first Next already reports the file, and does so once. Next is then disabled,
              // which leaves Cancel as the way out.
              EXPECT_EQ(reported, std::vector<qint32>({TdmData::kFileUnreadable}));
              EXPECT_FALSE(Enabled(form, "btnNext"));
              ClickOn(form, "btnCancel");
            }),
            TMorvane5::kCancelled);
}

// Bluish: a pixel of the shipped pictures' blue background or outline.
bool IsBlue(QColor colour) { return colour.blue() > colour.red() + 60; }

TEST_F(MorvaneWizardTest, TheShippedDictionaryAndPicturesDressThePages) {
  const QString file = WriteData("people.txt", "a;b\r\n");
  morvane.Init(4, 10, QString());  // German
  Run(file, [](TFormWizardForm& form) {
    EXPECT_EQ(form.windowTitle(), "Textdatei-Assistent");
    // The text of the button keeps its "&", which marks the shortcut letter and is not displayed
    // as such.
    EXPECT_EQ(form.findChild<QPushButton*>("btnNext")->text(), "&Weiter >");
    // The Start page's side picture: the text file, white, on a blue ground.
    const QImage side = form.findChild<QLabel*>("imgLarge")->grab().toImage();
    EXPECT_TRUE(IsBlue(side.pixelColor(10, 10)));
    // White at this point, on a ground that is blue at the corner, shows that the picture itself
    // was drawn and not just a coloured area.
    EXPECT_EQ(side.pixelColor(36, 126), QColor(Qt::white));
    ClickOn(form, "btnNext");
    EXPECT_EQ(form.findChild<QLabel*>("lblTitle")->text(), QStringLiteral("Dateityp w\u00e4hlen"));
    // The header's small picture: the text file's outline.
    const QImage header = form.findChild<QLabel*>("imgSmall")->grab().toImage();
    EXPECT_TRUE(IsBlue(header.pixelColor(10, 30)));
    // Two points five pixels apart, one on the outline and one beside it, pin down where the
    // picture lies.
    EXPECT_FALSE(IsBlue(header.pixelColor(5, 30)));
    ClickOn(form, "btnCancel");
  });
}

TEST(ShortenPathToWidthTest, DropsTheMiddleFoldersUntilTheLabelFits) {
  QLabel label;
  QFont bold = label.font();
  bold.setBold(true);
  label.setFont(bold);
  const QString path = QStringLiteral("/a/bbbbbbbb/cccccccc/dddddddd/e.txt");
  // Measures with the label itself, because its bold font decides the width. As a side effect the
  // label keeps the measured text.
  const auto widthOf = [&](const QString& text) {
    label.setText(text);
    return label.sizeHint().width();
  };
  // Each step is the widest that still needs the next one.
  for (const QString& expected : {QStringLiteral("/a/bbbbbbbb/.../dddddddd/e.txt"),
                                  QStringLiteral("/a/bbbbbbbb/.../e.txt"), QStringLiteral("/a/.../e.txt")})
    EXPECT_EQ(ShortenPathToWidth(label, path, widthOf(expected)), expected);
  // At exactly the width of the full path nothing is dropped, so a path that just fits is left
  // whole.
  EXPECT_EQ(ShortenPathToWidth(label, path, widthOf(path)), path);
}

}  // namespace
