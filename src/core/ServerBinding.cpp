/*
 * Binds a proxy by ProgID, logging an AutoError before rethrowing it to the caller.
 */
#include "core/ServerBinding.h"

#include "core/RunLog.h"

void BindOrLog(TAutoProxy& proxy, const QString& progId) {
  try {
    proxy.Bind(progId);
  } catch (const AutoError& error) {
    WriteLog(".....Bind error for %s: %s\n", progId.toUtf8().constData(), error.Text().toUtf8().constData());
    throw;
  }
}
