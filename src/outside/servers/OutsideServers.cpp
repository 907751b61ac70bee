/*
 * Enters the automation servers in the registry under the ProgIDs clients ask for. Servers built
 * into the program get a factory that makes the object, while those in libraries are entered by
 * file name. The log and object services for the libraries are started after the last entry.
 */
#include "outside/servers/OutsideServers.h"

#include "outside/servers/DatabaseSessionServer.h"
#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/QuickPrintDialogServer.h"
#include "outside/servers/RichTextEditorServer.h"
#include "outside/servers/StockManagerServer.h"
#include "outside/servers/UtilitiesServer.h"
#include "platform/InProcessHost.h"

namespace {

template <class Server>
AutoRegistry::Factory FactoryOf() {
  // Each call makes a new object, so state such as the detail list of an ErrorLogServer belongs to
  // one creation and is not shared.
  return [] { return std::make_shared<Server>(); };
}

} // namespace

AutoRegistry::Factory NotAvailableServer(const QString& what) {
  // The text is captured by value because the factory runs after this function has returned. The
  // return type is spelled out because a body that only throws would be deduced as void.
  return [what]() -> AutoObjectPtr {
    throw AutoError(AutoErrorCode::NotAvailable, QStringLiteral("The %1 is not available.").arg(what));
  };
}

void RegisterOutsideServers(AutoRegistry& registry) {
  registry.RegisterFactory(QStringLiteral("VLog5.ErrorHandler"), FactoryOf<ErrorLogServer>());
  registry.RegisterFactory(QStringLiteral("VLog5.SilentError"), FactoryOf<SilentErrorObject>());
  registry.RegisterFactory(QStringLiteral("VStockManager5.StockManager"), FactoryOf<StockManagerServer>());
  registry.RegisterFactory(QStringLiteral("VUtilities5.QuickPrintDialog"), FactoryOf<QuickPrintDialogServer>());
  registry.RegisterFactory(QStringLiteral("VUtilities5.Utilities"), FactoryOf<UtilitiesServer>());
  registry.RegisterFactory(QStringLiteral("QDDS5.DBSession"), FactoryOf<DatabaseSessionServer>());
  registry.RegisterFactory(QStringLiteral("vRichEdit5.RichTextEditor"), FactoryOf<RichTextEditorServer>());
  // The servers shipped as libraries beside the program; what they log goes to the run log, and the
  // objects they make by ProgID (the error handler) come from this registry.
  registry.RegisterLibrary(QStringLiteral("pondrel.ClipArtBrowser"), QStringLiteral("libpondrel.so"));
  registry.RegisterLibrary(QStringLiteral("gantrel.Downloader"), QStringLiteral("libgantrel.so"));
  registry.RegisterLibrary(QStringLiteral("morvane.Morvane"), QStringLiteral("libmorvane.so"));
  InProcessHost::ServeLog();
  InProcessHost::ServeObjects();
}
