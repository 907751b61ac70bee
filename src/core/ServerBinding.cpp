#include "core/ServerBinding.h"

void BindOrLog(TAutoProxy& proxy, const QString& progId) {
  try {
    proxy.Bind(progId);
  } catch (const AutoError&) {
    throw;
  }
}
