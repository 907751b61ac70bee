#pragma once
// TOpenWizard: the one-page wizard the start-up shows once the main window runs. It offers a new
// label, one of the recently used labels (the per-user settings section "MRU": "Count", then
// "MRU0", "MRU1", ...; empty entries are left out) or another label through the open dialog, and
// hands the choice back as a command: kNewLabelCommand, kOtherLabelCommand, or kRecentLabelCommand
// with the chosen path. Paths longer than kShortenAbove characters show shortened to their first
// folder, "/...", their last folder and their file name.
//
// Without recent labels the list is disabled and a new label is chosen; otherwise the first recent
// label is. Finish with the recent choice and no line selected keeps the wizard open. Clearing the
// show-mode box sets bit kWizardUsageBit of "WizardUsage" (the wizard is no longer shown) and saves
// the preferences at once. Its window is TOpenWizardWindow (dialogs/ui), which runs through the
// installed TOpenWizardRun (ui/TOpenWizardWindow.h installs it; tests script it); without one the
// wizard is not shown, as on Cancel.

#include "outside/common/TWizzardFlow.h"
#include "platform/WindowHandle.h"

#include <QString>
#include <QStringList>

#include <functional>

class TOpenWizard;

// Runs the wizard's window modally over the owner and hands the ended wizard to finished.
using TOpenWizardRun = std::function<void(HWND owner, const std::function<void(const TOpenWizard&)>& finished)>;

class TOpenWizard : public TWizzardFlow {
public:
  static constexpr int kNewLabelCommand = 24331;
  static constexpr int kOtherLabelCommand = 24332;
  static constexpr int kRecentLabelCommand = 24350;
  static constexpr int kCaptionText = 1213;
  static constexpr int kHelpTopic = 62;
  static constexpr std::uint32_t kWizardUsageBit = 128;
  static constexpr int kShortenAbove = 40;
  // The texts of the window: the three choices and the list's heading.
  static constexpr int kNewLabelText = 96610;
  static constexpr int kRecentLabelText = 96611;
  static constexpr int kOtherLabelText = 96612;
  enum Choice : int { NewLabel = 0, RecentLabel, OtherLabel };

  TOpenWizard();

  static void SetRun(TOpenWizardRun run);
  // Shows the wizard over the owner; finished gets it once it ends. Nothing happens without a run.
  static void Execute(HWND owner, const std::function<void(const TOpenWizard&)>& finished);

  void SetupWindow() override;
  bool CanClose() override;
  void CBShowModeClicked(bool checked) override;

  // The user picks a choice, selects a line of the list or double-clicks one (Finish).
  void SetChoice(Choice choice) { CurrentChoice = choice; }
  void SelectLine(int line);
  void LineDoubleClicked() { CloseWindow(kResultOk); }

  Choice GetChoice() const { return CurrentChoice; }
  int GetSelectedLine() const { return SelectedLine; }
  bool IsListEnabled() const { return !RecentPaths.isEmpty(); }
  const QStringList& GetLines() const { return Lines; }
  const QStringList& GetRecentPaths() const { return RecentPaths; }
  int GetResultCommand() const { return ResultCommand; }
  const QString& GetChosenPath() const { return ChosenPath; }

  // Carries out a finished wizard's choice: the new-label and open commands go to postCommand; a
  // recent label, whatever its extension, is opened as a file dropped on the main window, so that
  // the document manager picks its kind.
  void RunChoice(const std::function<void(int command)>& postCommand,
                 const std::function<void(const QString& path)>& openDropped) const;

  static QString DisplayPath(const QString& path);

private:
  void readRecentLabels();

  QStringList RecentPaths;
  QStringList Lines;
  Choice CurrentChoice = NewLabel;
  int SelectedLine = -1;
  int ResultCommand = 0;
  QString ChosenPath;
};
