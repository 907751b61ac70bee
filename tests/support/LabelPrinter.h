#pragma once
// A label bound to a virtual label printer made from a shipped profile (the 203-dpi one unless
// named) with some keys changed, and one page printed through the maker's protocol: the printer's escape log and the
// page it rendered are there to look at.

#include "core/TProdInfo.h"
#include "label/TLabel.h"
#include "outside/labelprinter/DriverLog.h"
#include "outside/labelprinter/VirtualLabelDriver.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/Spooler.h"
#include "printer/TVoraPrinter.h"
#include "printing/APXPrintOut.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The test home's folder of the virtual label printers, and the one they print into.
inline QString LabelPrinterHome() { return qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/label-printer"); }
inline QString LabelPrinterOutput() { return LabelPrinterHome() + QStringLiteral("/output"); }

// The lines of every escape log in the folder and below, each read through the log's reader; the
// reasons of those that do not read go into errors.
inline QStringList ReadEscapeLogs(const QString& folder, QStringList& errors) {
  QStringList lines;
  for (QDirIterator it(folder, {QStringLiteral("escapes.log")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    QString error;
    const auto read = DriverLog::readFile(it.next(), &error);
    if (!read)
      errors << error;
    lines += read.value_or(QStringList());
  }
  return lines;
}

// The lines of the escape logs of a print that has ended: every log reads.
inline QStringList EscapeLogLines(const QString& folder) {
  QStringList errors;
  const QStringList lines = ReadEscapeLogs(folder, errors);
  for (const QString& error : errors)
    ADD_FAILURE() << error.toStdString();
  return lines;
}

class LabelPrinter {
public:
  // The shipped profile ("thermal-203.ini" unless named) with the keys given ("Section/Key" -> value)
  // replaced or added.
  explicit LabelPrinter(const QMap<QString, QString>& changes = {}, const QString& shippedProfile = QStringLiteral("thermal-203.ini")) {
    const QString home = LabelPrinterHome();
    QDir(home).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/profiles"));
    QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/") + shippedProfile);
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(shipped.readAll());
    for (auto change = changes.begin(); change != changes.end(); ++change) {
      const QString section = change.key().section(QLatin1Char('/'), 0, 0);
      const QString key = change.key().section(QLatin1Char('/'), 1);
      const QRegularExpression line(QStringLiteral("(?m)^%1=.*$").arg(key));
      // A key the profile lacks goes first into its section, a section it lacks at its end.
      const QString header = QStringLiteral("[%1]\n").arg(section);
      if (text.contains(line))
        text.replace(line, key + QLatin1Char('=') + change.value());
      else if (text.contains(header))
        text.replace(header, header + QStringLiteral("%1=%2\n").arg(key, change.value()));
      else
        text += QStringLiteral("\n%1%2=%3\n").arg(header, key, change.value());
    }
    static const QRegularExpression nameLine(QStringLiteral("(?m)^Name=(.*)$"));
    name_ = nameLine.match(text).captured(1).trimmed();
    QFile profile(home + QStringLiteral("/profiles/test.ini"));
    EXPECT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(text.toUtf8());
    profile.close();
    printers_ = std::make_shared<VirtualPrinters>(home + QStringLiteral("/profiles"), home + QStringLiteral("/output"));
    Spooler::addSource(printers_);
  }
  ~LabelPrinter() { Spooler::clearSources(); }
  LabelPrinter(const LabelPrinter&) = delete;
  LabelPrinter& operator=(const LabelPrinter&) = delete;

  // Binds the label to the printer as the label does: the supervisor accepts the driver and reads
  // its records; the printer transform takes the printer's resolution.
  void bind(TLabel& label) {
    printer_ = std::make_unique<TVoraBasePrinter>();
    printer_->SetPrinter(QStringLiteral("winspool"), name_, QString());
    ASSERT_TRUE(printer_->GetSetup().GetDevMode());
    label.GetSupervisor().PreparePrinter(printer_.get());
    dc_ = std::make_unique<TVoraPrintDC>(printer_->GetSetup());
    label.GetSupervisor().ReadCapabilities(*dc_);
    label.SetRes(driver().resolutionX(), driver().resolutionY());
  }

  TVoraPrintDC& dc() { return *dc_; }
  VirtualLabelDriver& driver() { return *dynamic_cast<VirtualLabelDriver*>(dc_->Driver()); }

  // Prints the label's objects as labelIndex on one page with every print kind of items (both
  // flags unless given); the result of PrintLabel.
  int printPage(TLabel& label, std::vector<vdmProdQuery> items = {}, int labelIndex = 0) {
    if (items.empty())
      for (int kind : {301, 302, 303, 304, 305, 306, 313})
        items.push_back({static_cast<int16_t>(kind), 3});
    EXPECT_GT(dc_->StartDoc(QStringLiteral("label")), 0);
    EXPECT_GT(dc_->StartPage(), 0);
    const int result = label.PrintLabel(*dc_, items.data(), static_cast<int>(items.size()), labelIndex);
    EXPECT_GT(dc_->EndPage(), 0);
    EXPECT_GT(dc_->EndDoc(), 0);
    return result;
  }

  // The escape lines of the log that begin with the command, without the second deliveries of a
  // 64-bit family driver ("6115 done").
  QStringList logOf(int command) const {
    return const_cast<LabelPrinter*>(this)->driver().log().filter(QRegularExpression(QStringLiteral("^%1 (?!done$)").arg(command)));
  }
  QImage lastPage() { return driver().pageFiles().isEmpty() ? QImage() : QImage(driver().pageFiles().last()); }

  // The rectangles of the element headers sent, in order, in printer dots.
  QList<QRect> headerRects() const {
    static const QRegularExpression rect(QStringLiteral("rect \\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\)"));
    QList<QRect> rects;
    for (const QString& line : logOf(6095)) {
      const QRegularExpressionMatch m = rect.match(line);
      EXPECT_TRUE(m.hasMatch()) << line.toStdString();
      rects.append(QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()), QPoint(m.captured(3).toInt() - 1, m.captured(4).toInt() - 1)));
    }
    return rects;
  }
  // The dark pixels of a page inside area.
  static int InkIn(const QImage& page, const QRect& area) {
    int ink = 0;
    for (int y = std::max(0, area.top()); y <= std::min(page.height() - 1, area.bottom()); ++y)
      for (int x = std::max(0, area.left()); x <= std::min(page.width() - 1, area.right()); ++x)
        ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
  }

private:
  QString name_;
  std::shared_ptr<VirtualPrinters> printers_;
  std::unique_ptr<TVoraBasePrinter> printer_;
  std::unique_ptr<TVoraPrintDC> dc_;
};

// A new virtual printer with those profile changes, bound to label, whose layouts then run on the
// printer's device context; the shipped printers make way for it.
inline std::unique_ptr<LabelPrinter> BindLabelPrinter(TLabel& label, const QMap<QString, QString>& changes = {},
                                                      const QString& shippedProfile = QStringLiteral("thermal-203.ini")) {
  Spooler::clearSources();
  auto printer = std::make_unique<LabelPrinter>(changes, shippedProfile);
  printer->bind(label);
  label.SetPrnDC(TVoraBasePrinter::CreatePrintDC(label.GetSupervisor().GetPrinter()->GetSetup()));
  return printer;
}

// Prints the job on the printer the label is bound to, as an automatic print does; true when every
// page printed.
inline bool PrintJob(TLabel& label, TProdInfo& job) {
  TVoraBasePrinter& base = *label.GetSupervisor().GetPrinter();
  APXPrintOut printout(label, base, job, PrintAutomatic, QStringLiteral("job"));
  return base.Print(nullptr, printout, false, [](const TPrintSetup& setup) -> std::unique_ptr<TPrintDC> {
    return std::make_unique<TVoraPrintDC>(setup);
  });
}

// The page images the virtual printers wrote, in order, as their escape logs name them.
inline QStringList PrintedPageFiles() {
  QStringList files;
  for (const QString& line : EscapeLogLines(LabelPrinterOutput()).filter(QRegularExpression(QStringLiteral("^EndPage "))))
    files += line.section(QStringLiteral(" -> "), 1);
  return files;
}
