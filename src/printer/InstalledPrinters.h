#pragma once
// The program's list of installed printers (VoraPrinters) and the questions the label, the dialogs
// and the automation layer ask of it by printer name. The list is built from the spooler's printers
// and built again whenever the spooler's printer sources change; the DEVMODE of an entry is fetched
// from its driver on first use and kept.

#include "platform/DevMode.h"

#include <QString>
#include <QStringList>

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

// Where a build shows the printer it is checking (the splash window at start-up).
class PrinterCheckStatus {
public:
  virtual ~PrinterCheckStatus() = default;
  virtual void ShowStatus(const QString& text) = 0;
};

class TVoraPrinters {
public:
  // Lists the spooler's printers again, leaving out the black-listed ones and, with the
  // preference "PrinterCheckEnabled", those failing their tests (PrinterListBuild.cpp). The
  // system's default printer, else the first usable one, is flagged default and told to the
  // printer library. Returns the number listed; 0 (error 1282 reported) when none is usable.
  // endProcessOnFailure: a printer whose device context cannot be made ends the process (exit
  // code 3) once it is black-listed, as a start-up that must not go on with a broken driver.
  int Build(PrinterCheckStatus* status = nullptr, bool endProcessOnFailure = false);
  // The list, built first when it has not been built since the spooler's printers last changed.
  const std::vector<std::unique_ptr<TCXPrinterInfo>>& Entries();
  // The entry of that name. While the list is out of date only that printer is looked up and
  // checked, asking only the sources that may hold the name: a job on one of the program's own
  // label printers asks the spooler nothing. The entry found becomes the list's own when the
  // whole list is built, what was changed in it kept.
  TCXPrinterInfo* Find(const QString& name);
  // Asks the spooler's sources for their printers anew (a CUPS server for its queues, within the
  // wait a window allows) and builds the list again when they list others than at the last such
  // question: a window that offers the printers offers a queue added while the program runs.
  void Refresh();

private:
  class Builder;
  // The build of a list that fell behind the spooler's printers: it tells nothing about the
  // default printer, as the caller only asked a question of the list.
  int Rebuild();
  // The one printer of that name, checked as a build checks it; null when none is listed or usable.
  std::unique_ptr<TCXPrinterInfo> FindOne(const QString& name);
  // Takes the entry found alone of that name out of found_, if any.
  std::unique_ptr<TCXPrinterInfo> TakeFound(const QString& name);
  std::vector<std::unique_ptr<TCXPrinterInfo>> entries_;
  int builtOn_ = -1;  // the spooler generation the list was built from
  // The printers looked up one at a time while the list was out of date, and their generation.
  std::vector<std::unique_ptr<TCXPrinterInfo>> found_;
  int foundOn_ = -1;
  QStringList lookingUp_;  // the names being looked up alone, innermost last
  QStringList listedOn_;   // what the sources listed at the last Refresh
};

extern TVoraPrinters VoraPrinters;

// Builds the list again (TVoraPrinters::Build); the number of printers listed.
int GetCXPrinterInfo(PrinterCheckStatus* status = nullptr, bool endProcessOnFailure = false);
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
// The system's default printer as "name,driver,port" (the printer library's text).
QString SystemDefaultPrinterText();
// The server of a shared printer, without leading backslashes; empty for a local or unknown one.
QString GetServerName(const QString& printer);
// Makes that entry (exact name) the only default one: 0, or -1 when no entry has the name.
int SetDefaultCXPrinter(const QString& name);

// The installed-printer list marks the printer as one that only cuts outlines; false for a printer
// that is not installed.
bool IsCutOnlyPrinter(const QString& printer);
