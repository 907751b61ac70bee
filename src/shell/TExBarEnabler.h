#pragma once
// TExBarEnabler: the command enabler of the bars' idle enabling. It is bound to one button-state
// record; after the handlers answered, Commit writes what they set into the record and marks it
// changed when the enabled or check state differs. An enabler nobody answered leaves the record as
// it was, as the button stays as it was.

#include "outside/bars/ToolbarLibrary.h"
#include "platform/TCommandEnabler.h"

class TExBarEnabler : public TCommandEnabler {
public:
  explicit TExBarEnabler(TExBarEnablerData& record) : TCommandEnabler(record.Id), Record(record) {}

  void Commit() {
    if (!WasHandled())
      return;
    const int enabled = IsEnabled() ? 1 : 0;
    if (enabled != Record.Enabled || GetCheck() != Record.Check)
      Record.Changed = 1;
    Record.Enabled = enabled;
    Record.Check = GetCheck();
  }

private:
  TExBarEnablerData& Record;
};
