#pragma once
// The binding convention of the client proxies: bind by ProgID, and write a failure to the run
// log before passing it on.

#include "platform/TAutoProxy.h"

// Binds the proxy; on failure logs ".....Bind error for <ProgID>: <reason>" and rethrows.
void BindOrLog(TAutoProxy& proxy, const QString& progId);
