#pragma once
// One source of installed printers for the spooler layer: the CUPS destinations, or the virtual
// label printers of the outside layer. A source answers for the printers it lists.

#include "platform/DevMode.h"
#include "platform/PaperSizes.h"
#include "platform/PrinterDriver.h"

#include <QList>
#include <QMarginsF>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QString>
#include <memory>
#include <optional>

// One installed printer, as EnumPrinters level 2 describes it.
struct PrinterInfo {
  // Windows printer status bits that the CUPS states map to.
  static constexpr int PRINTER_STATUS_PAUSED = 0x00000001;
  static constexpr int PRINTER_STATUS_ERROR = 0x00000002;
  static constexpr int PRINTER_STATUS_OFFLINE = 0x00000080;
  static constexpr int PRINTER_STATUS_PRINTING = 0x00000400;

  QString name;
  QString port;     // CUPS: the device URI; virtual printers: their output folder
  QString driver;   // driver name (make and model)
  QString driverFolder;  // the folder of the driver's files (virtual printers: their profile's); CUPS: none
  QString server;   // server of a shared printer, without backslashes; empty for local ones
  QString share;    // its name on that server
  int status = 0;   // PRINTER_STATUS_* bits; 0 ready
  bool isDefault = false;
  bool cutOnly = false;  // the printer only cuts outlines (a cutting plotter)
  DevMode devMode;  // the printer's default DEVMODE
};

// The paper an office printer prints a job on, portrait, as its spooler describes it.
struct OfficePage {
  QSizeF millimetres;
  QMarginsF margins;  // in millimetres: the edges the printer cannot print on
  QString media;      // the spooler's name of the paper; empty for the queue's own

  // The paper of that size (A4 for an empty one) without margins, by the queue's own name.
  static OfficePage Plain(const QSizeF& paperMillimetres) {
    if (!paperMillimetres.isEmpty())
      return {paperMillimetres, {}, {}};
    const PaperSize a4 = *PaperSizes::byCode(PaperSizes::DMPAPER_A4);
    return {QSizeF(a4.width / 10.0, a4.length / 10.0), {}, {}};
  }
};

class PrinterSource {
public:
  virtual ~PrinterSource() = default;
  virtual QList<PrinterInfo> printers() = 0;
  // The printer of that name (compared without case), or none; sources that can find one without
  // listing all answer here.
  virtual std::optional<PrinterInfo> printer(const QString& name) {
    for (PrinterInfo& info : printers())
      if (info.name.compare(name, Qt::CaseInsensitive) == 0) return std::move(info);
    return std::nullopt;
  }
  // Whether the source may list a printer of that name: a source whose printers cannot bear it is
  // not asked about it.
  virtual bool mayHold(const QString& name) const {
    (void)name;
    return true;
  }
  // The name of the source's default printer; empty when it has none.
  virtual QString defaultPrinter() {
    for (const PrinterInfo& info : printers())
      if (info.isDefault) return info.name;
    return {};
  }
  // What a watcher compares to learn that the printers changed, asked anew: the names listed, and
  // whatever else the source tells a change by (CUPS: each queue's state).
  virtual QStringList names() {
    QStringList list;
    for (const PrinterInfo& info : printers()) list.append(info.name);
    return list;
  }
  // The papers the printer offers, in the driver's order.
  virtual QList<PaperSize> papers(const QString& printer) = 0;
  // The smallest or the largest page the printer takes (a printer of custom sizes feeds any page
  // between them), width and length in 0.1 mm; none by default, where its smallest or largest
  // paper stands for it.
  virtual std::optional<QSize> pageLimit(const QString& printer, bool largest) {
    (void)printer;
    (void)largest;
    return std::nullopt;
  }
  // The paper sources (bins) the printer offers: DEVMODE source code and name; none by default.
  virtual QList<QPair<int, QString>> bins(const QString& printer) {
    (void)printer;
    return {};
  }
  // Largest copy count of one job; 0 or less when the printer does not say.
  virtual int maxCopies(const QString& printer) = 0;
  // Resolutions the printer offers (dots per inch, x and y).
  virtual QList<QPair<int, int>> resolutions(const QString& printer) = 0;
  // Brings a DEVMODE that a caller changed back into what the printer accepts (its private part
  // included); the default keeps it as it is.
  virtual void validate(const QString& printer, DevMode& devMode) { (void)printer, (void)devMode; }
  // The paper of that size (in millimetres; an empty size: the printer's own) that a printer without
  // a driver of its own prints a job on through Qt; without word from a spooler, the plain paper.
  virtual std::optional<OfficePage> officePage(const QString& printer, const QSizeF& paperMillimetres) {
    (void)printer;
    return OfficePage::Plain(paperMillimetres);
  }
  // The driver behind a printer device context made with that DEVMODE; null for printers whose
  // contexts print through Qt without a driver of their own.
  virtual std::unique_ptr<PrinterDriver> createDriver(const QString& printer, const DevMode& devMode) {
    (void)printer, (void)devMode;
    return nullptr;
  }
};
