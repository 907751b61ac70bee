#pragma once
// The commands posted to a window as the bars post them, kept instead of run.

#include "outside/bars/ui/BarsMessage.h"

#include <QList>
#include <QObject>

class PostedCommands : public QObject {
public:
  explicit PostedCommands(QObject& target) { target.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != BarsMessage::EventType() || static_cast<BarsMessage*>(event)->Message != BarsMessage::kCommand)
      return false;
    commands << static_cast<int>(static_cast<BarsMessage*>(event)->WParam);
    return true;
  }
  QList<int> commands;
};
