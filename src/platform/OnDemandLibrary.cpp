#include "platform/OnDemandLibrary.h"

#include "platform/PlatformLog.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <dlfcn.h>

QByteArray OnDemandLibrary::BesideProgram(const char* file) {
  const QString folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
  return QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(file));
}

bool OnDemandLibrary::Open(QString* error) {
  std::call_once(opened_, [this] {
    // Bound at once and kept apart: its calls are all resolved here, and its names stand in for no
    // other library's.
    handle_ = dlopen(file_.constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle_)
      return;
    error_ = QStringLiteral("%1 (%2) cannot be loaded: %3")
                 .arg(title_, QString::fromLocal8Bit(file_), QString::fromLocal8Bit(dlerror()));
    PlatformLog::Write(error_.toUtf8());
  });
  if (error)
    *error = error_;
  return handle_ != nullptr;
}

QString OnDemandLibrary::Require() {
  QString error;
  Open(&error);
  return error;
}

void* OnDemandLibrary::Function(const char* name) {
  QString error;
  if (!Open(&error))
    qFatal("%s", qPrintable(error));
  void* address = dlsym(handle_, name);
  if (!address)
    qFatal("%s (%s) has no function %s", qPrintable(title_), file_.constData(), name);
  return address;
}
