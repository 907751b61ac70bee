#pragma once
// While it lives, what the code under test writes into the system folder (an object's saved
// defaults) goes into a temporary folder of its own, not into the folder the tests run from, unless
// the program around the test named a system folder.

#include "core/TDeskTop.h"

#include <QTemporaryDir>

class OwnSystemFolder {
public:
  OwnSystemFolder() : saved_(DeskTop.sSystemDir) {
    if (DeskTop.sSystemDir.isEmpty())
      DeskTop.sSystemDir = folder_.path();
  }
  ~OwnSystemFolder() { DeskTop.sSystemDir = saved_; }
  OwnSystemFolder(const OwnSystemFolder&) = delete;
  OwnSystemFolder& operator=(const OwnSystemFolder&) = delete;

private:
  QTemporaryDir folder_;
  QString saved_;
};
