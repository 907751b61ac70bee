// Badges on an A4 sheet of the office printer (the private CUPS server's PDF queue): twelve people
// of a SQLite table, each with the name of a photo file beside the label. The database wizard
// places the name; Object > With a variable > Picture, new variable places a picture with a
// variable of its own (Object > Variable... opens on it), and Object > Database field... has it
// show the photo field. A photo that is missing and a file that is no picture each stop the print
// with a message that names the person's record and the file, and nothing prints; once both are
// mended, every badge of the sheet shows its own photo. Each photo is a QR code of its person's
// name, read back from the printed page.
#include "journeys/CounterJourney.h"

#include "database/ui/TDBWizzard.h"
#include "dialogs/LabelSetupIds.h"
#include "dialogs/ui/TDatabaseFieldDialogWindow.h"
#include "label/TLabelSettings.h"
#include "outside/barcode/BarcodeRenderer.h"
#include "outside/barcode/Symbologies.h"
#include "platform/CupsPrinters.h"
#include "platform/Spooler.h"
#include "support/PrivateCups.h"
#include "support/SqliteFileMaker.h"

#include <QComboBox>
#include <QDir>
#include <QImage>

namespace journeys {
namespace {

using namespace labelsetup;

// The menu command of Object > With a variable > Picture, new variable.
constexpr int kVariablePictureCommand = 210;
const QStringList kPeople = {"Ada", "Ben", "Cleo", "Dan", "Eve", "Finn", "Gus", "Hal", "Ivy", "Jon", "Kim", "Lea"};
// Dan's photo is missing; Ivy's file holds no picture.
const QString kMissing = QStringLiteral("Dan"), kNoPicture = QStringLiteral("Ivy");
// The badges across and down the sheet.
constexpr int kBadgesAcross = 3, kBadgesDown = 4;
// Where the photo goes on the badge, clear of the name the database wizard places at its top left.
const TLPoint kPhotoAt(2500, 2000);

class BadgePhotos : public CounterRuns {
protected:
  void SetUp() override {
    CounterRuns::SetUp();
    START_PDF_PRINTER(cups);
    Spooler::addSource(office);
    ASSERT_TRUE(QDir().mkpath(folder()));
  }
  void TearDown() override {
    Spooler::removeSource(office);
    CounterRuns::TearDown();
  }

  static QString folder() { return documents(QStringLiteral("badges")); }
  static QString file(const QString& name) { return folder() + QLatin1Char('/') + name; }
  static QString photoOf(const QString& person) { return person.toLower() + QStringLiteral(".png"); }

  // The person's photo: a QR code of the name.
  static void writePhoto(const QString& person) {
    BarcodeSymbol symbol;
    ASSERT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(Symbologies::kQrCode), {}, QStringLiteral("PHOTO ") + person, symbol),
              kEngineOk);
    BarcodeGeometry geometry;
    geometry.moduleDots = 32;
    geometry.quietModules = 4;
    ASSERT_TRUE(BarcodeRenderer::Render(symbol, geometry, 0, QFont()).save(file(photoOf(person))));
  }
  // The table of the people and their photos' names, and the photos beside the label but the two
  // faulty ones.
  static void writePeople() {
    QStringList statements{QStringLiteral("CREATE TABLE people (name TEXT, photo TEXT)")};
    for (const QString& person : kPeople)
      statements << QStringLiteral("INSERT INTO people VALUES ('%1', '%2')").arg(person, photoOf(person));
    ASSERT_TRUE(MakeSqliteFile(file(QStringLiteral("people.db")), statements));
    for (const QString& person : kPeople)
      if (person != kMissing && person != kNoPicture)
        writePhoto(person);
    QFile notes(file(photoOf(kNoPicture)));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
    notes.write("Ivy's photo is still at the studio.\n");
  }

  // File > New on the office printer: an A4 sheet of three badges across and four down, 60 x 65 mm.
  static void newBadgeSheet(UserSteps& user) {
    user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
    user.In("TLabelWizardWindow", [](QWidget& window) {
      auto& wizard = static_cast<TLabelWizardWindow&>(window);
      chooseText(wizard.Control(kPrinterList), privatecups::kPrinter);
      pageWith(wizard, kPaperList);
      chooseText(wizard.Control(kPaperList), QStringLiteral("A4"));
      pageWith(wizard, kAcross);
      typeLength(wizard, kAcross, QString::number(kBadgesAcross));
      typeLength(wizard, kDown, QString::number(kBadgesDown));
      unitTo(wizard, "mm");
      pageWith(wizard, kLabelWidth);
      typeLength(wizard, kLabelWidth, QStringLiteral("60"));
      typeLength(wizard, kLabelHeight, QStringLiteral("65"));
      click(wizard.FinishButton());
    });
    answerIfAsked(user, QMessageBox::Ok);
    waitForView(user);
  }
  // Database > Database wizard: the people's table, its fields, a text placed for each; Finish.
  static void peopleLookup(UserSteps& user) {
    user.At(*frame(), QStringLiteral("Database > Database wizard"), [](QWidget&) { chooseMenuItem(voraView::CmDatabaseEditId); });
    user.In("TDBWizzard", [](QWidget& window) {
      auto& wizard = static_cast<TDBWizzard&>(window);
      QWidget* path = wizard.Control(TDBWizardModel::kTablePathControl);
      path->setFocus();
      QTest::keyClicks(path, file(QStringLiteral("people.db")));
      while (wizard.CurrentPageShown() != TDBWizardModel::TextsPage && wizard.NextButton()->isEnabled())
        click(wizard.NextButton());
      ASSERT_EQ(wizard.CurrentPageShown(), TDBWizardModel::TextsPage);
      click(wizard.FinishButton());
    });
  }
  // Object > With a variable > Picture, new variable on the label, the photo of the first person
  // chosen in the picture dialog.
  static void variablePicture(UserSteps& user) {
    user.At(*frame(), QStringLiteral("Object > With a variable > Picture, new variable"),
            [](QWidget&) { chooseNestedMenuItem(kVariablePictureCommand); });
    dragOnLabel(user, kPhotoAt, kPhotoAt);
    user.In("PictureFileDialog", [](QWidget& dialog) {
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      QTest::keyClicks(name, file(photoOf(kPeople.front())));
      QTest::keyClick(name, Qt::Key_Return);
    });
    answerIfAsked(user, QMessageBox::Yes);
  }
  // File > Print of the twelve badges under the job title of the tag; the message that stops the
  // print, when one does, its text and details noted; Close.
  void printBadges(UserSteps& user, const QString& tag, QStringList& told) {
    PrintJobName = pdfs.title(tag);
    user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
    printFromTheDialog(user, kPeople.size());
    user.When(
        QStringLiteral("a message or the print dialog again"),
        [] {
          QWidget* modal = QApplication::activeModalWidget();
          return qobject_cast<QMessageBox*>(modal) || dynamic_cast<QuickPrintDialogForm*>(modal) ? modal : nullptr;
        },
        [&told](QWidget& window) {
          if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            told << box->text() + QLatin1Char('\n') + box->detailedText();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
          }
        });
    closeThePrintDialogAgain(user);
  }
  // What the badges of the sheet the job of the tag printed read, row by row: the sheet cut where
  // the label's settings put its badges, each badge decoded on its own.
  QStringList printedBadges(const QString& tag, const TLabelSettings& sheet) {
    const QString pdf = pdfs.printed(tag);
    const QStringList pages = pdf.isEmpty() ? QStringList() : printedpages::PdfPages(pdf, cups.root() + QStringLiteral("/sheet"), 300);
    if (pages.size() != 1)
      return {QStringLiteral("%1 pages").arg(pages.size())};
    const QImage page(pages.front());
    // Pixels of the page image per 0.01 mm of the sheet.
    const double scale = double(page.width()) / sheet.PhysPageSizeX;
    QStringList read;
    for (int row = 0; row < kBadgesDown; ++row)
      for (int column = 0; column < kBadgesAcross; ++column) {
        const int32_t left = sheet.PageOffsetX + sheet.LabelOffsetX + column * (sheet.LabelSizeX + sheet.GapX);
        const int32_t top = sheet.PageOffsetY + sheet.LabelOffsetY + row * (sheet.LabelSizeY + sheet.GapY);
        const QRect badge(int(left * scale), int(top * scale), int(sheet.LabelSizeX * scale), int(sheet.LabelSizeY * scale));
        const QString file = cups.root() + QStringLiteral("/badge-%1-%2.png").arg(row).arg(column);
        EXPECT_TRUE(page.copy(badge).save(file));
        read << printedpages::Symbols(file);
      }
    return read;
  }

  privatecups::Server cups;
  const privatecups::CasePdfs pdfs;
  const std::shared_ptr<CupsPrinters> office = std::make_shared<CupsPrinters>();
};

TEST_F(BadgePhotos, EachBadgeShowsItsOwnPhotoAndAFaultyPhotoNamesItsRecordAndFile) {
  writePeople();
  const QString label = file(QStringLiteral("badges.lbl"));
  UserSteps user;
  newBadgeSheet(user);
  peopleLookup(user);
  saveAs(user, label);
  variablePicture(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  // The new picture shows a variable of its own, which the variable dialog edits.
  QString edited;
  user.At(*frame(), QStringLiteral("Object > Variable..."), [](QWidget&) { chooseMenuItem(voraView::CmObjectVariableEditId); });
  user.InA<TVarDialogWindow>(QStringLiteral("the variable dialog"), [&edited](TVarDialogWindow& dialog) {
    edited = dialog.Field<QLineEdit>("NameText")->text();
    clickButtonText(dialog, "Cancel");
  });
  // It shows the photo field instead.
  QStringList fields;
  user.At(*frame(), QStringLiteral("Object > Database field..."), [](QWidget&) { chooseMenuItem(voraView::CmObjectDatabaseEditId); });
  user.InA<TDatabaseFieldDialogWindow>(QStringLiteral("the database field dialog"), [&fields](TDatabaseFieldDialogWindow& dialog) {
    for (int entry = 0; entry < dialog.FieldList()->count(); ++entry)
      fields << dialog.FieldList()->itemText(entry);
    chooseText(dialog.FieldList(), QStringLiteral("photo"));
    clickButtonText(dialog, "OK");
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_FALSE(edited.isEmpty());
  EXPECT_EQ(fields, QStringList({"name", "photo"}));

  // Each fault stops the print before anything prints, naming the person and the file.
  QStringList told;
  printBadges(user, QStringLiteral("missing"), told);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  writePhoto(kMissing);
  printBadges(user, QStringLiteral("nopicture"), told);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" / ")).toStdString();
  for (const auto& [message, person] : {std::pair{told[0], kMissing}, std::pair{told[1], kNoPicture}}) {
    EXPECT_TRUE(message.contains(QStringLiteral("name=%1").arg(person))) << message.toStdString();
    EXPECT_TRUE(message.contains(photoOf(person))) << message.toStdString();
  }
  EXPECT_TRUE(pdfs.present().isEmpty()) << "a stopped print printed: " << pdfs.present().join(QStringLiteral(", ")).toStdString();

  // Mended, the sheet holds every badge, each with its own photo.
  writePhoto(kNoPicture);
  told.clear();
  printBadges(user, QStringLiteral("sheet"), told);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(told.isEmpty()) << told.join(QStringLiteral(" / ")).toStdString();
  QStringList photos;
  for (const QString& person : kPeople)
    photos << QStringLiteral("PHOTO ") + person;
  EXPECT_EQ(printedBadges(QStringLiteral("sheet"), activeLabel()->GetSettings()), photos);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
