#pragma once
// The printers the installed-printer list leaves out. A printer whose test failed goes into the
// black list, which persists in "xprint.inf" while printer checks are on; before each printer's
// test the printer is written into the marker file "chkprint.inf", so that a test that crashes the
// program leaves its printer behind, and the next build black-lists it. Both files are kept in the
// user's state folder: which printers are hidden is the user's own matter.
//
// Each printer takes three lines: its name, its driver name and its DEVMODE size (dmSize +
// dmDriverExtra in decimal, "0" without a DEVMODE), each ended by "\n".

#include <QString>

#include <vector>

struct BlackListedPrinter {
  QString name;
  QString driver;
  QString devModeSize;
  bool seen = false;  // met during the current build
};

class PrinterBlackList {
public:
  // A file of more lines than this is read up to them only; a line is cut at 254 bytes.
  static constexpr int kMaxPrinters = 1000;
  static constexpr int kMaxLineBytes = 254;

  static QString ListPath();
  static QString MarkerPath();

  // Starts the build: reads the list file when the list is kept, then a marker left behind, whose
  // printer joins the list (and the file, when kept) before the marker is deleted. Returns the
  // name of that printer; empty when there was none.
  QString ReadBlackPrinters(bool kept);
  // Rewrites the list file whole; false when it cannot be written.
  bool WriteBlackPrinters() const;

  // The printer is listed with that driver and DEVMODE size; its entry counts as seen.
  bool Contains(const QString& name, const QString& driver, int devModeSize);
  // Adds the printer as seen.
  void Add(const QString& name, const QString& driver, int devModeSize);
  // Drops the entries not seen during the build (their printer is gone or changed); true when any
  // was dropped.
  bool DropUnseen();
  bool IsEmpty() const { return entries_.empty(); }
  const std::vector<BlackListedPrinter>& Entries() const { return entries_; }

  // The marker file naming the printer under test; it is on the disk when WriteMarker returns.
  static void WriteMarker(const QString& name, const QString& driver, int devModeSize);
  static void RemoveMarker();

private:
  std::vector<BlackListedPrinter> entries_;
};
