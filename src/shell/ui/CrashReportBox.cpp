/*
 * Asks whether to open a crash report and hands the answer to the crash-report prompt as true for
 * Yes.
 */
#include "shell/ui/CrashReportBox.h"

#include "core/ResourceModule.h"
#include "shell/CrashReport.h"

#include <QDir>

CrashReportBox::CrashReportBox(const QString& reportPath, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, ResourceText(kCaption),
                  ResourceText(kQuestion).replace(QLatin1String("%s"), QDir::toNativeSeparators(reportPath)),
                  QMessageBox::Yes | QMessageBox::No, parent) {
  // Pressing Enter without choosing leaves the report unopened.
  setDefaultButton(QMessageBox::No);
}

void InstallCrashReportBox() {
  InstallCrashReportPrompt([](const QString& reportPath) {
    CrashReportBox box(reportPath);
    return box.exec() == QMessageBox::Yes;
  });
}
