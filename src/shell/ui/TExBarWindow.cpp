/*
 * Carries button states from a derived bar to the toolbar library, and commands the other way.
 * EnableCommands has EvCommandEnable fill each record and sends them through VoraBars; event takes
 * a posted message and calls EvCommand.
 */
#include "shell/ui/TExBarWindow.h"

#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "outside/bars/ui/BarsMessage.h"
#include "shell/TExBarEnabler.h"
#include "shell/TVoraBars.h"

#include <algorithm>

TExBarWindow::TExBarWindow(int id, QWidget* parent, std::span<const int> commandIds)
    : QWidget(parent), Id(id), CommandIds(commandIds.begin(), commandIds.end()) {
  for (const int command : CommandIds)
    CommandStates.push_back(TExBarEnablerData{command, 0, 0, 1});
  resize(1, 1);
  // The library draws the bar; the window stays out of sight.
  hide();
}

void TExBarWindow::EnableCommands() {
  if (bSilentError || DeskTop.bSilent)
    return;
  for (TExBarEnablerData& state : CommandStates) {
    TExBarEnabler enabler(state);
    EvCommandEnable(enabler);
    enabler.Commit();
  }
  // One changed record sends the whole array, the unchanged records included.
  if (std::any_of(CommandStates.begin(), CommandStates.end(), [](const auto& state) { return state.Changed != 0; }))
    VoraBars.UpdateButtonStates(CommandStates.data(), static_cast<int>(CommandStates.size()));
}

bool TExBarWindow::event(QEvent* event) {
  if (event->type() == BarsMessage::EventType()) {
    const auto* message = static_cast<BarsMessage*>(event);
    if (message->Message == BarsMessage::kCommand)
      EvCommand(static_cast<int>(message->WParam));
    // A message of this type ends here, even when it is no command or EvCommand answers false.
    return true;
  }
  return QWidget::event(event);
}
