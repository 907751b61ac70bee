#pragma once
// The spooler layer in place of EnumPrinters, OpenPrinter, GetPrinter, DocumentProperties and
// DeviceCapabilities. Printers come from the registered sources (CUPS and the virtual label
// printers); names are matched without regard to case, the first source listing a name wins. A
// source is not asked about a name it cannot hold (CUPS about a name with a blank).

#include "platform/PrinterSource.h"

#include <QByteArray>
#include <memory>
#include <optional>

class Spooler {
public:
  // DocumentProperties modes.
  static constexpr int DM_OUT_DEFAULT = 1;
  static constexpr int DM_IN_PROMPT = 4;
  static constexpr int DM_OUT_BUFFER = 2;
  static constexpr int DM_IN_BUFFER = 8;
  static constexpr int IDOK = 1;

  // DeviceCapabilities capabilities.
  static constexpr int DC_FIELDS = 1;
  static constexpr int DC_PAPERS = 2;
  static constexpr int DC_BINS = 6;
  static constexpr int DC_BINNAMES = 12;
  static constexpr int kBinNameLength = 24;
  static constexpr int DC_PAPERSIZE = 3;
  static constexpr int DC_MINEXTENT = 4;
  static constexpr int DC_MAXEXTENT = 5;
  static constexpr int DC_SIZE = 8;
  static constexpr int DC_EXTRA = 9;
  static constexpr int DC_ENUMRESOLUTIONS = 13;
  static constexpr int DC_PAPERNAMES = 16;
  static constexpr int DC_COPIES = 18;
  static constexpr int kPaperNameLength = 64;

  // An opened printer (OpenPrinter's handle).
  struct Handle {
    QString name;
    PrinterSource* source = nullptr;
  };

  static void addSource(std::shared_ptr<PrinterSource> source);
  static void removeSource(const std::shared_ptr<PrinterSource>& source);
  static void clearSources();
  // Counts the changes of the registered sources, so that a list built from them knows when it is
  // out of date (the "devices" settings change of Windows).
  static int generation();

  // Every printer of every source, CUPS first.
  static QList<PrinterInfo> EnumPrinters();
  // Name of the default printer; empty when there is none.
  static QString DefaultPrinter();
  // The generation of the sources and what each lists, asked anew: a list that differs from the
  // last one means the printers changed.
  static QStringList ListedNames();
  static std::optional<Handle> OpenPrinter(const QString& name);
  static std::optional<PrinterInfo> GetPrinter(const Handle& printer);

  // Mode 0: the size of the printer's DEVMODE. DM_OUT_BUFFER: its default DEVMODE into out,
  // merged with `in` under DM_IN_BUFFER. Returns IDOK, or -1 for an unknown printer or a missing
  // output block. Prompting is left to the user-interface layer.
  static int DocumentProperties(const QString& printer, DevMode* out, const DevMode* in, int mode);

  // Windows answers in the Windows layouts: DC_PAPERS u16 codes, DC_PAPERNAMES 64-byte names,
  // DC_BINS u16 source codes, DC_BINNAMES 24-byte names,
  // DC_PAPERSIZE two i32 per paper (0.1 mm), DC_ENUMRESOLUTIONS two i32 per resolution. The
  // result is the count (output may be null to ask for it), the packed extent for DC_MIN/MAXEXTENT
  // (width in the low word, 0.1 mm), or -1 for an unknown printer or capability.
  // The driver for a printer device context of the printer (see PrinterSource::createDriver).
  static std::unique_ptr<PrinterDriver> CreateDriver(const QString& printer, const DevMode& devMode);
  // The paper a job on the printer is printed on through Qt (see PrinterSource::officePage); none
  // for an unknown printer.
  static std::optional<OfficePage> JobPage(const QString& printer, const QSizeF& paperMillimetres);

  static int DeviceCapabilities(const QString& printer, int capability, QByteArray* output,
                                const DevMode* devMode = nullptr);
};
