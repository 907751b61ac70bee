#include "platform/StandardStreams.h"

#include <QString>
#include <QtGlobal>

#include <csignal>

namespace {

QtMessageHandler g_passOn = nullptr;

// Warnings of Qt that tell of the environment the program was started in, not of its work.
bool IsEnvironmentWarning(QtMsgType type, const QString& message) {
  return type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!IsEnvironmentWarning(type, message))
    g_passOn(type, context, message);
}

}  // namespace

void StandardStreams::Prepare() {
  std::signal(SIGPIPE, SIG_IGN);
  g_passOn = qInstallMessageHandler(FilterMessage);
}
