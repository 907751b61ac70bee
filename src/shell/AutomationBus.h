#pragma once
// The program's automation server on the user's session bus under the registered bus name
// (ApplicationReg.busName; docs/automation.md): the application object at "/Application", new label
// documents by ProgID, the in-process servers' objects ("pondrel.ClipArtBrowser",
// "gantrel.Downloader", "morvane.Morvane") through the ProgID registry, label files bound by
// GetObject through the application's LabelOpenEx (read-only unless the RWOpen preference is
// set), every client call run with silent errors. A
// program started for automation ends when its clients have released the application object (or
// one calls Quit); a program the user started keeps running. A bus reached over the network is
// refused, and a second program that finds the name taken runs without serving; both say why in
// the run log, and on the standard error stream when a client started the program.

#include <QString>

#include <memory>

class AutoBusServer;
class voraApp;

class AutomationBus {
public:
  explicit AutomationBus(voraApp& application);
  ~AutomationBus();
  AutomationBus(const AutomationBus&) = delete;
  AutomationBus& operator=(const AutomationBus&) = delete;

  // Whether the program serves; why not when it does not.
  bool IsServing() const { return server_ != nullptr; }
  const QString& WhyNotServing() const { return whyNot_; }

private:
  void Refuse(const QString& why);

  std::unique_ptr<AutoBusServer> server_;
  QString whyNot_;
};
