#pragma once
// The pages a print left behind, read back: the page images a virtual label printer's escape log
// names, the pages of a PDF rendered as images, and the symbols zbarimg reads on a page.

#include "support/LabelPrinter.h"
#include "support/SymbolDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace printedpages {

// The page images the lines of escape logs name, in the order they were printed; a page whose image
// could not be written names none.
inline QStringList PagesOfLog(const QStringList& lines) {
  QStringList pages;
  for (const QString& line : lines.filter(QRegularExpression(QStringLiteral("^EndPage "))))
    if (const QString page = line.section(QStringLiteral(" -> "), 1); !page.isEmpty())
      pages << page;
  return pages;
}

// The labels the pages the escape logs in the folder name stand for: a page printed as several
// identical copies counts them all.
inline int LabelsPrinted(const QString& folder) {
  static const QRegularExpression copies(QStringLiteral("^EndPage \\d+ \\((\\d+) copies\\)"));
  int labels = 0;
  for (const QString& line : EscapeLogLines(folder).filter(QRegularExpression(QStringLiteral("^EndPage "))))
    if (const QRegularExpressionMatch match = copies.match(line); match.hasMatch())
      labels += match.captured(1).toInt();
    else
      ++labels;
  return labels;
}

// The pages the escape logs in the folder name, once the print has ended.
inline QStringList PageFiles(const QString& folder) { return PagesOfLog(EscapeLogLines(folder)); }

// The pages logged so far by a print still running, for a test that waits for some: a log that
// does not read yet (its header not written, a record half written) names none until it does.
inline QStringList PagesLoggedSoFar(const QString& folder) {
  QStringList notYet;
  return PagesOfLog(ReadEscapeLogs(folder, notYet));
}

// The symbols zbarimg reads on a page image, sorted and joined by blanks.
inline QString Symbols(const QString& page) {
  QStringList read = symboldecoder::DecodeFile(page, QStringLiteral("zbarimg")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  read.sort();
  return read.join(QLatin1Char(' '));
}

// The pages of a PDF rendered at the resolution as images named after stem, in order.
inline QStringList PdfPages(const QString& pdf, const QString& stem, int dpi = 200) {
  QProcess render;
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, stem});
  EXPECT_TRUE(render.waitForFinished(-1));
  EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
  const QFileInfo info(stem);
  QStringList pages;
  for (const QString& page : info.dir().entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
    pages << info.dir().filePath(page);
  return pages;
}

}  // namespace printedpages
