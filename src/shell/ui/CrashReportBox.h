#pragma once
// The box that tells the user, at the start after a crash, where the crash report is and asks
// whether to open it.

#include <QMessageBox>

class CrashReportBox : public QMessageBox {
  Q_OBJECT
public:
  static constexpr int kCaption = 96760, kQuestion = 96761;

  explicit CrashReportBox(const QString& reportPath, QWidget* parent = nullptr);
};

// Makes the crash-report offer ask with CrashReportBox.
void InstallCrashReportBox();
