/*
 * Takes the place of the print set-up dialog from construction to destruction. Each showing first
 * records what the caller passed in, then uses up the next answer from the queue. The destructor
 * installs null whatever was installed before.
 */
#pragma once
// Answers the print set-up dialog with scripted choices, one a showing (none, or none left:
// Cancel), and notes what it was shown.

#include "outside/vprint/TVoraBasePrinter.h"
#include "outside/vprint/VPrinterDialogs.h"
#include "printer/TVoraPrinter.h"

#include <deque>
#include <optional>

class ScriptedSetupDialog : public PrintSetupDialog {
public:
  using Answer = std::optional<TPrintSetupChoice>;
  explicit ScriptedSetupDialog(Answer answer, const TVoraPrinter* printer = nullptr)
      : ScriptedSetupDialog(std::deque<Answer>{std::move(answer)}, printer) {}
  explicit ScriptedSetupDialog(std::deque<Answer> answers, const TVoraPrinter* printer = nullptr)
      : answers_(std::move(answers)), printer_(printer) {
    InstallPrintSetupDialog(this);
  }
  ~ScriptedSetupDialog() override { InstallPrintSetupDialog(nullptr); }
  ScriptedSetupDialog(const ScriptedSetupDialog&) = delete;
  ScriptedSetupDialog& operator=(const ScriptedSetupDialog&) = delete;

  bool Choose(HWND, const TPrintSetup& setup, TPrintSetupChoice& choice) override {
    ++shown;
    shownDevice = choice.device;
    shownFlags = setup.Flags;
    // Read during the call, as the state may differ once the dialog returns; without a printer it
    // stays false. The printer is not owned.
    inSetupWhileShown = printer_ && printer_->IsInSetup();
    const Answer answer = answers_.empty() ? std::nullopt : answers_.front();
    if (!answers_.empty())
      answers_.pop_front();
    // An empty answer and an exhausted queue both end here, leaving the caller's choice untouched.
    if (!answer)
      return false;
    choice = *answer;
    return true;
  }

  // Cancelled showings count too; the fields below keep only the latest showing.
  int shown = 0;
  QString shownDevice;
  uint32_t shownFlags = 0;
  bool inSetupWhileShown = false;

private:
  std::deque<Answer> answers_;
  const TVoraPrinter* printer_;
};
