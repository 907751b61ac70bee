#pragma once
// The error-reporting service a crash report is handed to. This platform has none that a program
// reports to itself, so the wrapper stays unbound: Initialize fails and every member answers
// kUnbound, and the crash report keeps its own files.

#include <QString>

class TWerWrapper {
public:
  static constexpr long kUnbound = 1001;
  using HREPORT = quintptr;

  // Binds the service; false when it is absent.
  bool Initialize();
  bool IsInitialized() const { return bInitialized; }

  long WerReportCreate(const QString& eventType, int reportType, const QString& description, HREPORT* report);
  long WerReportSetParameter(HREPORT report, unsigned index, const QString& name, const QString& value);
  long WerReportAddFile(HREPORT report, const QString& path, int fileType, unsigned flags);
  long WerReportSetUIOption(HREPORT report, int option, const QString& value);
  long WerReportSubmit(HREPORT report, int consent, unsigned flags, int* result);
  long WerReportCloseHandle(HREPORT report);

private:
  bool bInitialized = false;
};
