// The print parameter line that docs/job-files.md gives as its example runs on the shipped label
// printer: a job file of a label saved from the window, run with -x, prints with that line and
// ends well, its page moved by the offset the line gives.
#include "journeys/ClosingSteps.h"

#include "support/LabelPrinter.h"
#include "support/ProgramRun.h"
#include "support/PrintedPages.h"

#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace journeys {
namespace {

class DocumentedJobLines : public AssembledProgram {
protected:
  // The example of the line the job files' page gives for the command.
  static QString documentedExample(const char* command) {
    QFile page(QStringLiteral(TANDREL_SOURCE_DIR "/docs/job-files.md"));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly));
    const QRegularExpression row(QStringLiteral("^\\| `%1 [^`]*` \\| `([^`]*)` \\|").arg(QLatin1String(command)),
                                 QRegularExpression::MultilineOption);
    return row.match(QString::fromUtf8(page.readAll())).captured(1);
  }
  // The program started with -x and the job, its state (and its printer's pages) in a folder of
  // the job's name; the page it printed, null when none came.
  static QImage printedByJob(const QString& name, const QString& lines) {
    const QString job = documents(name + QStringLiteral(".job"));
    QFile file(job);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.toUtf8());
    file.close();
    const QString state = home->filePath(name);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
    EXPECT_EQ(run.status, 0) << lines.toStdString() << run.err.toStdString();
    const QStringList pages = printedpages::PageFiles(state + QStringLiteral("/printer-output"));
    return pages.isEmpty() ? QImage() : QImage(pages.last());
  }
  // The leftmost column of the page with ink.
  static int firstInkColumn(const QImage& page) {
    for (int x = 0; x < page.width(); ++x)
      if (LabelPrinter::InkIn(page, QRect(x, 0, 1, page.height())) > 0)
        return x;
    return -1;
  }
};

TEST_F(DocumentedJobLines, ThePrintParameterExampleRunsOnTheShippedPrinter) {
  const QString example = documentedExample("SETPRINTPARAM");
  ASSERT_FALSE(example.isEmpty());
  const QString path = documents(QStringLiteral("documented.lbl"));
  QFile::remove(path);
  UserSteps user;
  newLabel(user);
  chooseTool(user, voraView::CmObjectBoxId);
  dragOnLabel(user, TLPoint(1000, 1000), TLPoint(2500, 2000));
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  closeEveryLabelDiscarding(user);

  const QString label = QStringLiteral("LABEL \"%1\"\n").arg(path);
  const QImage plain = printedByJob(QStringLiteral("plain"), label + QStringLiteral("PRINT 1\n"));
  const QImage moved = printedByJob(QStringLiteral("documented"), label + example + QStringLiteral("\nPRINT 1\n"));
  ASSERT_FALSE(plain.isNull());
  ASSERT_FALSE(moved.isNull()) << example.toStdString();
  const QRegularExpressionMatch offset =
      QRegularExpression(QStringLiteral("^SETPRINTPARAM PrintOffsetX=(\\d+)$")).match(example);
  ASSERT_TRUE(offset.hasMatch()) << example.toStdString();
  EXPECT_EQ(std::abs(firstInkColumn(moved) - firstInkColumn(plain)), offset.captured(1).toInt());
}

}  // namespace
}  // namespace journeys
