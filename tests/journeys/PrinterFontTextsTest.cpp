// A text in the label printer's own font holding a character its code page lacks, here an emoji:
// the printer prints the stand-in "?" for it, and the text is laid out as printed, so that every
// character the user typed before it prints whole. A Turkish text made on a Turkish desktop prints
// its own letters from a job run under another locale.
#include "journeys/PrintedJourney.h"
#include "journeys/PrintedText.h"

#include "outside/labelprinter/VirtualLabelDriver.h"
#include "support/LabelPrinter.h"
#include "support/ProgramRun.h"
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

// The letters of Turkish without their marks, as a reader of Latin letters reads them.
QString WithoutMarks(QString text) {
  const std::pair<const char16_t*, const char16_t*> plain[] = {{u"İ", u"I"}, {u"ı", u"i"}, {u"ş", u"s"}, {u"Ş", u"S"},
                                                                {u"ğ", u"g"}, {u"ç", u"c"}, {u"Ç", u"C"}};
  for (const auto& [marked, bare] : plain)
    text.replace(QString::fromUtf16(marked), QString::fromUtf16(bare));
  return text;
}

// A text typed on a Turkish desktop on the 300-dpi printer, in the font a new text takes there, is
// saved, and a job under C.UTF-8 prints it: the printer draws the Turkish letters, not the Western
// ones of the same codes ("Ýsmail Iþýk").
TEST_F(PrintedJourney, ATurkishLabelPrintsItsLettersFromAJobUnderAnotherLocale) {
  REQUIRE_TOOL("tesseract");
  const QString typed = QStringLiteral("İsmail Işık Çağrı Şahin");
  const char* printer = "Tandrel Thermal 300";
  const QString path = documents(QStringLiteral("turkish.lbl"));
  {
    const QLocale desktop;
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    const auto back = qScopeGuard([desktop] { QLocale::setDefault(desktop); });
    UserSteps user;
    newLabelOn(user, printer);
    place(user, voraView::CmObjectTextId, TLPoint(200, 500));
    user.In("TTextWizard", [typed](QWidget& window) {
      auto& wizard = static_cast<TVariableWizardWindow&>(window);
      QWidget* contents = wizard.Control(kWizardContents);
      contents->setFocus();
      // Each letter as the Turkish keyboard gives it: a key's text.
      for (const QChar letter : typed)
        QTest::sendKeyEvent(QTest::Click, contents, Qt::Key_unknown, QString(letter), {});
      click(wizard.FinishButton());
    });
    saveAs(user, path);
    closeLabel(user);
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  }
  const QString job = documents(QStringLiteral("turkish.job"));
  QFile file(job);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("LABEL \"%1\"\nPRINT 1\n").arg(path).toUtf8());
  file.close();
  const QString state = home->filePath(QStringLiteral("turkish-job"));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
  ASSERT_EQ(run.status, 0) << run.err.toStdString();

  const QString output = QDir(state + QStringLiteral("/printer-output")).filePath(VirtualLabelDriver::fileNameOf(QLatin1String(printer)));
  const QStringList texts = EscapeLogLines(output).filter(QRegularExpression(QStringLiteral("^6115 (?!done$)")));
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("text face \"TT Sans\""))) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith(QLatin1Char('"') + typed + QLatin1Char('"'))) << texts[0].toStdString();
  const QStringList pages = printedpages::PageFiles(output);
  ASSERT_EQ(pages.size(), 1);
  const QImage page(pages.first());
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(WithoutMarks(ReadPrintedText(page, page.rect())), WithoutMarks(typed));
}

}  // namespace journeys::printerfont
