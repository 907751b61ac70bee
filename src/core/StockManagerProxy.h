#pragma once
// Client proxy of the outside stock manager "VStockManager5.StockManager" and the program-wide
// instance IStockManager, made ready by InitializeStockManager.

#include "platform/TAutoProxy.h"
#include "platform/WindowHandle.h"

#include <memory>

class TIStockManagerProxy : public TAutoProxy {
public:
  QString GetStockData(const QString& type, const QString& name, const QString& devModeFile,
                       const QString& pictureFile) const;
  qint32 ManageStocks(HWND owner, AutoObjectPtr unknown) const;
  qint32 GetAllStockTypes(QString& types) const;
  qint32 GetAllStockNamesOfType(const QString& type, QString& names) const;
  qint32 Init(qint32 product, qint32 languageId, const QString& helpFile, const QString& systemDir,
              const QString& registryRoot) const;
  qint32 ImportStocks(const QString& file, AutoObjectPtr unknown) const;
  qint32 UpdateQuantityOnStock(const QString& type, const QString& name, qint32 quantity) const;
  qint32 PerformActionOnMinReached(HWND owner, const QString& type, const QString& name) const;
  qint32 LastErrorID() const;
  QString LastErrorMessage() const;
  QString LastDetailedErrorMessage() const;
  void GetStockDataEx(const QString& type, const QString& name, const QString& devModeFile,
                      const QString& pictureFile, QString& data) const;
  void LastErrorMessageEx(QString& text) const;
  void LastDetailedErrorMessageEx(QString& text) const;
};

// The program's stock-manager proxy; empty until InitializeStockManager binds it.
extern std::unique_ptr<TIStockManagerProxy> IStockManager;

inline constexpr int kStockManagerBindFailed = -666;
// The stock data that GetStockDataEx gives for a stock it cannot hand over.
inline constexpr const char* kStockDataError = "*ERROR*";

// 0 when the stock manager is ready. A failed bind is logged, leaves IStockManager empty and
// gives -666. A failed Init keeps the proxy (so that its error can be read) and gives Init's
// result; the next call initialises it again instead of reporting success.
int InitializeStockManager();
// Starts the stock manager when needed. A proxy kept after a failed start tells why: it is
// reported and let go, so that the next call binds anew. False when the manager is not ready.
bool ReachStockManager();
// Reports the server's last error id with its detailed message queued under "Stock Management
// Module".
void ReportStockManagerError(TIStockManagerProxy& manager);
// Releases IStockManager (shut-down, or a caller giving up on a failed server).
void ReleaseStockManager();
