#pragma once
// TExBarWindow: the window beneath every control bar of the main frame. It keeps one button-state
// record per command of the bar and, when the frame's schedule asks (never in a silent run), asks
// its own enablers for each command and hands the records to the toolbar library when
// one changed. The library posts the bar's commands to the window (BarsMessage), which runs them.
//
// The window is a child of the frame one pixel square: the library draws the bar's buttons and
// lists, the window only takes their commands.

#include "outside/bars/ToolbarLibrary.h"

#include <QWidget>

#include <span>
#include <vector>

class TCommandEnabler;

class TExBarWindow : public QWidget {
  Q_OBJECT
public:
  TExBarWindow(int id, QWidget* parent, std::span<const int> commandIds);

  int GetId() const { return Id; }
  const std::vector<TExBarEnablerData>& GetCommandStates() const { return CommandStates; }
  // Asks the enablers now; see above.
  void EnableCommands();

  // The bar's response table: runs a command of the bar; false when the bar has no handler.
  virtual bool EvCommand(int id) = 0;
  // The bar's enablers: false when the bar has none for the command.
  virtual bool EvCommandEnable(TCommandEnabler& enabler) = 0;

protected:
  bool event(QEvent* event) override;

private:
  int Id;
  std::vector<int> CommandIds;
  std::vector<TExBarEnablerData> CommandStates;
};
