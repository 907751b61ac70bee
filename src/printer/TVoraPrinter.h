#pragma once
// The program's printer object: a printer base that selects installed printers by name and hands
// out copies of its DEVMODE. Every label owns one.

#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DevMode.h"

#include <QString>

#include <optional>

class TVoraPrinter : public TVoraBasePrinter {
public:
  // SetVoraPrinter: the printer is not installed.
  static constexpr int kUnknownPrinter = 1012;

  TVoraPrinter() = default;

  // Selects the default printer of the installed-printer list.
  void GetDefaultPrinter();
  // Selects an installed printer by name; throws TXOwl with kUnknownPrinter when it is not installed.
  void SetVoraPrinter(const QString& name);
  void ClearError() { SetError(0); }
  // A copy of the current DEVMODE with its private part; none while no printer is selected.
  std::optional<DevMode> GetLocalDevMode() const;
};
