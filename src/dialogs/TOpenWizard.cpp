/*
 * Lets the user start with a new label, a recent one or another one, and reports the choice as a
 * command. SetupWindow loads the recent files and picks a default, and SelectLine and
 * CurrentChoice track the selection. CanClose turns it into ResultCommand and ChosenPath, which
 * RunChoice reads, so it must have succeeded before RunChoice can act.
 */
#include "dialogs/TOpenWizard.h"

#include "core/DeskTopSettings.h"
#include "core/TDeskTop.h"

#include <QFileInfo>

namespace {

const QString kElided = QStringLiteral("/...");

TOpenWizardRun& InstalledWizardRun() {
  static TOpenWizardRun run;
  return run;
}

}  // namespace

void TOpenWizard::SetRun(TOpenWizardRun run) { InstalledWizardRun() = std::move(run); }

void TOpenWizard::Execute(HWND owner, const std::function<void(const TOpenWizard&)>& finished) {
  // With no function installed, finished is not called.
  if (InstalledWizardRun())
    InstalledWizardRun()(owner, finished);
}

TOpenWizard::TOpenWizard()
    : TWizzardFlow({{0, "IDSEC_OPENWIZ", kCaptionText}}, {{kCaptionText, 0}}, 1,
                   {1502, 1503, 1508, 1509, 1519, 1507, 1504, 1505}) {
  SetHelpTopic(kHelpTopic);
}

QString TOpenWizard::DisplayPath(const QString& path) {
  if (path.size() <= kShortenAbove)
    return path;
  const QFileInfo file(path);
  const QString folder = file.path();
  // The search starts at 1 to pass over a leading slash. A long enough path such as
  // "C:/Users/me/labels/a.lbl" is cut to "C:/.../labels/a.lbl".
  const qsizetype firstEnd = folder.indexOf(QLatin1Char('/'), 1);
  const qsizetype lastStart = folder.lastIndexOf(QLatin1Char('/'));
  // A path of one folder has nothing between its first and last folder to leave out.
  if (firstEnd < 0 || lastStart <= firstEnd)
    return path;
  return folder.left(firstEnd) + kElided + folder.mid(lastStart) + QLatin1Char('/') + file.fileName();
}

void TOpenWizard::readRecentLabels() {
  // Lines and RecentPaths share their indexes, so a selected line finds its full path although the
  // list shows a shortened one.
  RecentPaths = DeskTopSettings::ReadRecentFiles();
  Lines.clear();
  for (const QString& path : RecentPaths)
    Lines << DisplayPath(path);
}

void TOpenWizard::SetupWindow() {
  DisableCheckBoxes(true, true);
  readRecentLabels();
  if (RecentPaths.isEmpty()) {
    CurrentChoice = NewLabel;
    SelectedLine = -1;
  } else {
    CurrentChoice = RecentLabel;
    SelectedLine = 0;
  }
  ChangeProperty();
  DisableCheckBoxes(true, true);
}

void TOpenWizard::SelectLine(int line) {
  // A line out of range clears the selection but leaves CurrentChoice as it was.
  SelectedLine = line >= 0 && line < Lines.size() ? line : -1;
  if (SelectedLine >= 0)
    CurrentChoice = RecentLabel;
}

bool TOpenWizard::CanClose() {
  if (!TWizzardFlow::CanClose())
    return false;
  switch (CurrentChoice) {
  case NewLabel: ResultCommand = kNewLabelCommand; return true;
  case OtherLabel: ResultCommand = kOtherLabelCommand; return true;
  case RecentLabel: break;
  }
  // A recent label without a selected line keeps the wizard open.
  if (SelectedLine < 0)
    return false;
  ChosenPath = RecentPaths.at(SelectedLine);
  ResultCommand = kRecentLabelCommand;
  return true;
}

void TOpenWizard::CBShowModeClicked(bool checked) {
  // The bit is stored inverted: checking the box clears it.
  if (checked)
    DeskTop.nWizardUsage &= ~kWizardUsageBit;
  else
    DeskTop.nWizardUsage |= kWizardUsageBit;
  DeskTop.Save(false);
}

void TOpenWizard::RunChoice(const std::function<void(int command)>& postCommand,
                            const std::function<void(const QString& path)>& openDropped) const {
  // Nothing happens unless the wizard ended with OK.
  if (GetResult() != kResultOk)
    return;
  if (ResultCommand == kRecentLabelCommand)
    openDropped(ChosenPath);
  else if (ResultCommand != 0)
    postCommand(ResultCommand);
}
