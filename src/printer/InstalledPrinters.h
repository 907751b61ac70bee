#pragma once
// The program's list of installed printers (VoraPrinters) and the questions the label, the dialogs
// and the automation layer ask of it by printer name. The list is built from the spooler's printers
// and built again whenever the spooler's printer sources change; the DEVMODE of an entry is fetched
// from its driver on first use and kept.

#include "platform/DevMode.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One installed printer.
struct TCXPrinterInfo {
  // Status: not checked; full or administering access (or no access test applies); access rights
  // readable but neither; security information not readable (unusable, hidden from every list).
  static constexpr int kNotChecked = 0;
  static constexpr int kFullAccess = 1;
  static constexpr int kLimitedAccess = 2;
  static constexpr int kUnusable = 3;

  int ID = 0;  // the number of entries listed before it
  QString Name;
  QString Driver;  // "winspool"
  QString Port;
  QString DriverName;
  int Status = kNotChecked;
  bool bDefault = false;
  QString ServerName;
  QString ShareName;
  bool bMediaLayout = false;
  std::optional<DevMode> CachedDevMode;

  bool IsUsable() const { return Status != kUnusable; }
  // "\\server\share" for a shared printer, else empty.
  QString NetworkName() const;
};

class TVoraPrinters {
public:
  // Lists the spooler's printers again: every entry unchecked, the spooler's default (else the
  // first usable one) flagged default. Returns the number listed.
  int Build();
  // The list, built first when it has not been built since the spooler's printers last changed.
  const std::vector<std::unique_ptr<TCXPrinterInfo>>& Entries();
  TCXPrinterInfo* Find(const QString& name);

private:
  std::vector<std::unique_ptr<TCXPrinterInfo>> entries_;
  int builtOn_ = -1;  // the spooler generation the list was built from
};

extern TVoraPrinters VoraPrinters;

// Builds the list again; the number of printers listed (0 when none is usable).
int GetCXPrinterInfo();
// The entry of that name (ignoring case), or null.
TCXPrinterInfo* GetCXPrinterInfo(const QString& name);
int GetNCX();
// Finds a usable entry by its name or by its network form "\\server\share" (ignoring case). The
// entry's name goes into found, also for an unusable match (empty when nothing matched); true for
// the first usable one.
bool CheckCXPrinter(const QString& name, int reserved, QString& found);
// The entry's driver field and port; false when it is not listed.
bool GetCXPrinterNames(const QString& name, QString& driver, QString& port);
// The entry's DEVMODE, fetched from its driver on first use; null when not listed or not available.
const DevMode* GetCXDevMode(const QString& name);
bool IsValidCXPrinter(const QString& name);
// The entry's port, empty when the printer is not listed.
QString GetPrinterPort(const QString& name);
// The name of the entry flagged default; without one the system default up to its first comma;
// empty when nothing is installed.
QString GetDefaultCXPrinter();
// Makes that entry (exact name) the only default one: 0, or -1 when no entry has the name.
int SetDefaultCXPrinter(const QString& name);

// The installed-printer list marks the printer as one that only cuts outlines; false for a printer
// that is not installed.
bool IsCutOnlyPrinter(const QString& printer);
