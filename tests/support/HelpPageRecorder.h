#pragma once
// A test fixture that stands in for the help window: help requests made while it lives are
// recorded (the page files asked for, "#" and the anchor after one shown at an anchor, and how
// often the window was closed) and nothing is shown.
// It installs the HTML help control over the help folder given and removes both when it goes.

#include "core/HelpUtilities.h"

#include <QStringList>

#include <memory>

class HelpPageRecorder {
public:
  explicit HelpPageRecorder(const QString& helpFolder) {
    HtmlHelpFileName = helpFolder;
    HtmlHelpLib = std::make_unique<THtmlHelpDll>(std::make_unique<Viewer>(*this));
  }
  ~HelpPageRecorder() {
    HtmlHelpLib.reset();
    HtmlHelpFileName.clear();
  }
  HelpPageRecorder(const HelpPageRecorder&) = delete;
  HelpPageRecorder& operator=(const HelpPageRecorder&) = delete;

  QStringList pages;
  int closed = 0;

private:
  class Viewer : public HelpViewer {
  public:
    explicit Viewer(HelpPageRecorder& recorder) : Recorder(recorder) {}
    bool ShowPage(const QString& page, const QString& anchor, const QString&) override {
      Recorder.pages << (anchor.isEmpty() ? page : page + QLatin1Char('#') + anchor);
      return true;
    }
    void CloseAll() override { ++Recorder.closed; }

  private:
    HelpPageRecorder& Recorder;
  };
};
