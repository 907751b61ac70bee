/*
 * Wraps the stock manager's members as typed calls by id and looks after the one program-wide
 * proxy. Its state is the pair IStockManager and stockManagerReady: no proxy, a bound proxy whose
 * Init has not succeeded, or a ready one. InitializeStockManager moves between these states and
 * ReleaseStockManager returns to the first. ReachStockManager is the entry that also reports a
 * failure to the user's error handling, using the proxy kept for that purpose.
 */
#include "core/StockManagerProxy.h"

#include "core/ErrorHandler.h"
#include "core/OutsideServerSettings.h"
#include "core/TExtVoraError.h"
#include "core/ServerBinding.h"

std::unique_ptr<TIStockManagerProxy> IStockManager;

namespace {
constexpr const char* kProgId = "VStockManager5.StockManager";
constexpr qint32 kInitSucceeded = 1;
// Whether IStockManager passed its Init.
bool stockManagerReady = false;
} // namespace

QString TIStockManagerProxy::GetStockData(const QString& type, const QString& name, const QString& devModeFile,
                                          const QString& pictureFile) const {
  return Call(1, {AutoVariant(type), AutoVariant(name), AutoVariant(devModeFile), AutoVariant(pictureFile)})
      .ToString();
}

// The object is taken by value and moved into the argument, so this method holds no reference to
// it of its own during the call.
qint32 TIStockManagerProxy::ManageStocks(HWND owner, AutoObjectPtr unknown) const {
  return Call(2, {AutoVariant(qint32(owner)), AutoVariant(std::move(unknown))}).ToLong();
}

qint32 TIStockManagerProxy::GetAllStockTypes(QString& types) const { return CallWithText(3, {}, types).ToLong(); }

qint32 TIStockManagerProxy::GetAllStockNamesOfType(const QString& type, QString& names) const {
  return CallWithText(4, {AutoVariant(type)}, names).ToLong();
}

qint32 TIStockManagerProxy::Init(qint32 product, qint32 languageId, const QString& helpFile,
                                 const QString& systemDir, const QString& registryRoot) const {
  return Call(5, {AutoVariant(product), AutoVariant(languageId), AutoVariant(helpFile), AutoVariant(systemDir),
                  AutoVariant(registryRoot)})
      .ToLong();
}

qint32 TIStockManagerProxy::ImportStocks(const QString& file, AutoObjectPtr unknown) const {
  return Call(6, {AutoVariant(file), AutoVariant(std::move(unknown))}).ToLong();
}

qint32 TIStockManagerProxy::UpdateQuantityOnStock(const QString& type, const QString& name, qint32 quantity) const {
  return Call(7, {AutoVariant(type), AutoVariant(name), AutoVariant(quantity)}).ToLong();
}

qint32 TIStockManagerProxy::PerformActionOnMinReached(HWND owner, const QString& type, const QString& name) const {
  return Call(8, {AutoVariant(qint32(owner)), AutoVariant(type), AutoVariant(name)}).ToLong();
}

qint32 TIStockManagerProxy::LastErrorID() const { return Get(9).ToLong(); }
QString TIStockManagerProxy::LastErrorMessage() const { return Get(10).ToString(); }
QString TIStockManagerProxy::LastDetailedErrorMessage() const { return Get(11).ToString(); }

// The call's result is dropped; a failure shows in data itself, as kStockDataError.
void TIStockManagerProxy::GetStockDataEx(const QString& type, const QString& name, const QString& devModeFile,
                                         const QString& pictureFile, QString& data) const {
  CallWithText(201, {AutoVariant(type), AutoVariant(name), AutoVariant(devModeFile), AutoVariant(pictureFile)},
               data);
}

void TIStockManagerProxy::LastErrorMessageEx(QString& text) const { CallWithText(202, {}, text); }
void TIStockManagerProxy::LastDetailedErrorMessageEx(QString& text) const { CallWithText(203, {}, text); }

int InitializeStockManager() {
  if (IStockManager && stockManagerReady)
    return 0;
  try {
    // A proxy left from a failed Init is already bound, so only Init is repeated for it.
    if (!IStockManager) {
      IStockManager = std::make_unique<TIStockManagerProxy>();
      BindOrLog(*IStockManager, QString::fromLatin1(kProgId));
    }
    const OutsideServerSettings& settings = ServerSettings();
    const qint32 result = IStockManager->Init(OutsideServerSettings::kProduct, settings.languageId,
                                              settings.helpFile, settings.systemDir,
                                              QString::fromLatin1(kPreferencesRoot));
    // A result of 1 sets the flag and gives 0; a result of 5 leaves it false and gives 5.
    stockManagerReady = result == kInitSucceeded;
    return stockManagerReady ? 0 : result;
  } catch (const AutoError&) {
    // An AutoError from Init ends here as well as one from the bind. The proxy has to go, because
    // the next call binds only when IStockManager is empty.
    ReleaseStockManager();
    return kStockManagerBindFailed;
  }
}

void ReleaseStockManager() {
  // Both are cleared together, so that a later proxy cannot pass as ready on its predecessor's
  // flag.
  IStockManager.reset();
  stockManagerReady = false;
}

void ReportStockManagerError(TIStockManagerProxy& manager) {
  ExtVoraError.Done();
  QString detail;
  // Detail and id are both read from the server first; the message is added before ErrorHandler
  // runs with the id.
  manager.LastDetailedErrorMessageEx(detail);
  const int id = manager.LastErrorID();
  ExtVoraError.AddMessage(TVoraContents(detail), TVoraContents("Stock Management Module"));
  ErrorHandler(id);
}

bool ReachStockManager() {
  if (InitializeStockManager() == 0)
    return true;
  // After a caught AutoError the pointer is empty and there is no server to ask, so nothing is
  // reported here.
  if (IStockManager) {
    ReportStockManagerError(*IStockManager);
    // Must follow the report, which still calls the proxy that this destroys.
    ReleaseStockManager();
  }
  return false;
}
