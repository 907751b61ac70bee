#pragma once
// Tests whose code reports errors: reports go to the real stand-in error server, whose message box
// is replaced by one that records what it was asked to show, and so is the program's message box
// for news (answered as nobody answers it); the queue and the silent setting start empty and are
// put back afterwards.

#include "core/ErrorHandler.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

class ErrorServerSandbox {
protected:
  ErrorServerSandbox() {
    RegisterOutsideServers(AutoRegistry::Instance());
    ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
      reports.push_back(report);
      return ErrorLogServer::kIdOk;
    });
    SetMessageBoxHandler([this](HWND, const QString& text, const QString&, unsigned style) {
      news.push_back(text);
      return UnansweredMessageBox(style);
    });
    bSilentError = false;
    SilentError = {};
    ExtVoraError.Done();
  }
  ~ErrorServerSandbox() {
    ErrorLogServer::SetMessageBox({});
    SetMessageBoxHandler({});
    TErrorHandlerFactory::ReleaseFactory();
    TSilentErrorFactory::ReleaseFactory();
    bSilentError = false;
    ExtVoraError.Done();
  }
  ErrorServerSandbox(const ErrorServerSandbox&) = delete;
  ErrorServerSandbox& operator=(const ErrorServerSandbox&) = delete;

  // Reports shown in a message box (silent reports are not among them).
  std::vector<ErrorReport> reports;
  // The texts of the program's own message boxes, in order.
  std::vector<QString> news;
  // The ids of those reports, in order.
  std::vector<qint32> reportedIds() const {
    std::vector<qint32> ids;
    for (const ErrorReport& report : reports)
      ids.push_back(report.id);
    return ids;
  }
};
