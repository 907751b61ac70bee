#pragma once
// The program's automation server on the user's session bus under the registered bus name
// (ApplicationReg.busName; docs/automation.md): the application object at "/Application", new label
// documents by ProgID, the in-process servers' objects ("pondrel.ClipArtBrowser",
// "gantrel.Downloader", "morvane.Morvane") through the ProgID registry, label files bound by
// GetObject through the application's LabelOpenEx (one document and one object path per file,
// read-only unless the RWOpen preference is set; a failure answers with the error's text, and
// ErrorID tells its id), every client call run with silent errors. A label that GetObject opened
// for clients alone is closed when the last reference to it is released.
//
// A program started for automation ends when its clients have released the application object,
// when one calls Quit, or when for idleEnd no client has held anything, called, or left, while no
// window shows a label and nothing prints; a program the user started keeps running. A bus reached
// over the network is refused, and a second program that finds the name taken runs without
// serving; both say why in the run log, and on the standard error stream when a client started
// the program.

#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class AutoBusServer;
class voraApp;

class AutomationBus {
public:
  // How long a program started for automation waits with nothing held before it ends: about as long
  // as COM waits before it gives back what a vanished client held.
  static constexpr std::chrono::milliseconds kIdleEnd = std::chrono::minutes(5);

  explicit AutomationBus(voraApp& application, std::chrono::milliseconds idleEnd = kIdleEnd);
  ~AutomationBus();
  AutomationBus(const AutomationBus&) = delete;
  AutomationBus& operator=(const AutomationBus&) = delete;

  // Whether the program serves; why not when it does not.
  bool IsServing() const { return server_ != nullptr; }
  const QString& WhyNotServing() const { return whyNot_; }

private:
  void Refuse(const QString& why);
  // Runs one client call with silent errors; the idle time starts anew after it.
  void RunCall(const std::function<void()>& call);
  // After a release: the labels nobody holds close (once no print holds the application).
  void CloseUnheldLabels();
  // A program started for automation ends when nothing is held, shown or printed.
  void EndWhenIdle();

  voraApp& application_;
  std::unique_ptr<AutoBusServer> server_;
  QString whyNot_;
  QTimer idleEnd_;
  QTimer closeLabels_;
};
