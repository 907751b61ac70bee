#pragma once
// The program's printer object: a printer base that selects installed printers by name, hands out
// copies of its DEVMODE, merges a DEVMODE stored with a label into the printer's current one and
// tells whether the printer takes paper sizes of its own. Every label owns one.

#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DevMode.h"

#include <QString>

#include <optional>

class TVoraPrinter : public TVoraBasePrinter {
public:
  // SetVoraPrinter: the printer is not installed.
  static constexpr int kUnknownPrinter = 1012;
  // MergeDevMode: the driver gives no DEVMODE size.
  static constexpr int kNoDevModeSize = 1507;
  // The driver version a stored DEVMODE takes when the driver version is forced.
  static constexpr int kForcedDriverVersion = 0x400;

  TVoraPrinter() = default;

  // Selects the default printer of the installed-printer list.
  void GetDefaultPrinter();
  // Selects an installed printer by name (driver field, device and port of its list entry, and a
  // copy of its DEVMODE); throws TXOwl with kUnknownPrinter when it is not listed.
  void SetVoraPrinter(const QString& name);
  void ClearError() { SetError(0); }
  // The errors kept unshown while errors were silent, one a line; taking them forgets them.
  QString TakeErrorText();
  // A copy of the current DEVMODE with its private part; none while no printer is selected.
  std::optional<DevMode> GetLocalDevMode() const;

  // The driver merges what it accepts of the stored DEVMODE (public fields and its private part)
  // into its current defaults, and the result becomes the set-up's DEVMODE. forceDriverVersion
  // first makes the stored driver version 0x400. Throws TXOwl with kUnknownPrinter when the
  // printer cannot be opened, kNoDevModeSize when the driver gives no DEVMODE size.
  void MergeDevMode(DevMode stored, bool forceDriverVersion);
  // The printer accepts paper sizes of its own: the current paper code is above 255, or (judging
  // the current code alone when the driver lists no papers) one of the driver's papers is.
  bool AllowCustomSize() const;

  // The printer reports width and length of the page exchanged; once set the flag stays set.
  bool HasTwistedPageSize() const { return bTwistedPageSize; }
  void SetTwistedPageSize(bool twisted) {
    if (!bTwistedPageSize)
      bTwistedPageSize = twisted;
  }

private:
  bool bTwistedPageSize = false;
};
