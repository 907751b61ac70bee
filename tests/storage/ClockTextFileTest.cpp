// A date text made with the text wizard shows the date it prints, and keeps what it shows and its
// size when its label is saved and opened again, also a second time: a date written with month
// names or in another order than the clock's input picture is no placeholder.
#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/OpenedLabelDocument.h"
#include "support/ShippedLabelPrinters.h"
#include "text/TText.h"
#include "variables/TDefPicture.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"
#include "wizards/CurrentVariableType.h"
#include "wizards/TTextWizardModel.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

namespace {

constexpr int kDatePreset = 3;

class ClockTextFile : public ::testing::TestWithParam<const char*>,
                      private ShippedLabelPrinters,
                      protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    savedFormats.swap(GlobFormats);
    ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    savedType = CurrentVariableType;
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    LoadDefaultPictures(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/PICTURES.DEF"));
  }
  void TearDown() override {
    LoadDefaultPictures(QString());
    FreeResourceModule();
    CurrentVariableType = savedType;
    savedFormats.swap(GlobFormats);
  }

  QString path() const { return dir.filePath(QStringLiteral("dated.lbl")); }

  std::unique_ptr<voraDocument> open() { return OpenLabelDocument(path()); }

  // A text placed on the label of a new document on the 203-dpi printer and finished in its
  // wizard as a date in the picture, as the design view places it; the document saved.
  TText* makeDateText(voraDocument& document, const QString& picture) {
    document.SetDocPath(path());
    EXPECT_TRUE(document.InitDoc());
    TLabel& label = *document.GetLabel();
    label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    label.ChangePrinter(false, false, true);
    auto text = std::make_unique<TText>(&label, label.IncObjectCount(), 500, 500);
    text->Name = "Dated";
    text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    CurrentVariableType = kDatePreset;
    TTextWizardModel wizard(*text, true, true);
    wizard.SetupWindow();
    wizard.Choices.Variable = wizard.Choices.Date = 1;
    wizard.RBVarsClicked();
    EXPECT_TRUE(wizard.Controls.ComputerClockFormats.SelectString(picture)) << picture.toStdString();
    wizard.FinishClicked();
    EXPECT_TRUE(wizard.IsClosed()) << testing::PrintToString(reportedIds());
    TText* made = text.release();
    label.AttachObject(made);
    made->GetLimits();
    made->SetupSizes(false);
    made->Update();
    label.UpdateUnknownValues(nullptr, true, true);
    document.SetDirty();
    EXPECT_TRUE(document.Commit(true));
    return made;
  }

  // What the text shows and its size.
  static std::string facts(const TText& text) {
    return QStringLiteral("%1 %2x%3").arg(text.Contents.GetWide()).arg(text.W()).arg(text.H()).toStdString();
  }

  QTemporaryDir dir;
  TFormats savedFormats;
  int savedType = kNoVariableType;
};

TEST_P(ClockTextFile, ShowsTheDateAndKeepsItsSizeWhenOpenedAgain) {
  const QString picture = QLatin1String(GetParam());
  std::string made;
  {
    voraDocument document;
    const TText* text = makeDateText(document, picture);
    ASSERT_NE(text->GetVariable(), nullptr);
    EXPECT_EQ(text->GetVariable()->Get_OutputPicture(), picture);
    EXPECT_TRUE(text->Contents.GetWide().contains(QString::number(QDate::currentDate().year() % 100)))
        << "the date, not a placeholder: " << text->Contents.GetWide().toStdString();
    made = facts(*text);
  }
  for (int time = 1; time <= 2; ++time) {
    const std::unique_ptr<voraDocument> document = open();
    ASSERT_NE(document, nullptr) << testing::PrintToString(reportedIds());
    // As the window that shows the label binds it to its printer.
    document->GetLabel()->ChangePrinter(true, false, false);
    const auto* text = dynamic_cast<const TText*>(document->GetLabel()->FindObject(QByteArray("Dated")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(facts(*text), made) << "opened again, time " << time;
    document->SetDirty();
    ASSERT_TRUE(document->Commit(true));
  }
}

// Shown again on the design view, an opened date text takes the clock's date in place of what it
// showed before, as the label's printer binding gave it.
TEST_P(ClockTextFile, ShownAgainTakesTheClocksDate) {
  {
    voraDocument document;
    makeDateText(document, QLatin1String(GetParam()));
  }
  const std::unique_ptr<voraDocument> document = open();
  ASSERT_NE(document, nullptr) << testing::PrintToString(reportedIds());
  TLabel& label = *document->GetLabel();
  label.ChangePrinter(true, false, false);
  auto* text = dynamic_cast<TText*>(label.FindObject(QByteArray("Dated")));
  ASSERT_NE(text, nullptr);
  const QString today = text->Contents.GetWide();
  text->Contents = TVoraContents(QStringLiteral("yesterday"));
  label.UpdateUnknownValues(nullptr, true, true);
  EXPECT_EQ(text->Contents.GetWide().toStdString(), today.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Pictures, ClockTextFile,
                         ::testing::Values("DD MMM YYYY", "MM/DD/YY", "DD.MM.YYYY"),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param))
                             name += std::isalpha(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
