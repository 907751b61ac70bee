/*
 * Stands in for an error-reporting service: initialization fails and each report call returns
 * kUnbound without using its arguments.
 */
#include "core/TWerWrapper.h"

bool TWerWrapper::Initialize() {
  bInitialized = false;
  return false;
}

// The handle behind the last parameter is not written, so a caller must check the result before
// using it.
long TWerWrapper::WerReportCreate(const QString&, int, const QString&, HREPORT*) { return kUnbound; }
long TWerWrapper::WerReportSetParameter(HREPORT, unsigned, const QString&, const QString&) { return kUnbound; }
long TWerWrapper::WerReportAddFile(HREPORT, const QString&, int, unsigned) { return kUnbound; }
long TWerWrapper::WerReportSetUIOption(HREPORT, int, const QString&) { return kUnbound; }
long TWerWrapper::WerReportSubmit(HREPORT, int, unsigned, int*) { return kUnbound; }
long TWerWrapper::WerReportCloseHandle(HREPORT) { return kUnbound; }
