#pragma once
// The open/save library's file dialog with its answers scripted while the object lives: each dialog
// shown is recorded by its plan and takes the next choice; with none left it answers as on Cancel.

#include "outside/open/FileDialogs.h"

#include <deque>
#include <vector>

class ScriptedFileDialog {
public:
  ScriptedFileDialog() {
    VoraOpen::SetFileDialog([this](const FileDialogPlan& plan, FileDialogChoice& choice) {
      plans.push_back(plan);
      if (choices.empty())
        return false;
      choice = choices.front();
      choices.pop_front();
      return true;
    });
  }
  ~ScriptedFileDialog() { VoraOpen::SetFileDialog({}); }
  ScriptedFileDialog(const ScriptedFileDialog&) = delete;
  ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

  std::deque<FileDialogChoice> choices;
  std::vector<FileDialogPlan> plans;
};
