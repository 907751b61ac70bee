#include "platform/OnDemandLibrary.h"

#include "platform/ElfHeaders.h"
#include "platform/PlatformLog.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <dlfcn.h>

namespace {

// Why the module named by its full path is cut short; empty for a whole one and for a library the
// loader finds by its name.
QString ModuleCutShort(const QByteArray& file) {
  QFile module(QFile::decodeName(file));
  if (!file.startsWith('/') || !module.open(QIODevice::ReadOnly))
    return QString();
  return ElfCutShort(module);
}

}  // namespace

QByteArray OnDemandLibrary::BesideProgram(const char* file) {
  const QString folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
  return QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(file));
}

bool OnDemandLibrary::Open(QString* error) {
  std::call_once(opened_, [this] {
    // A module of the program's own is looked at first: the loader would read past the end of one
    // cut short.
    QString reason = ModuleCutShort(file_);
    if (reason.isEmpty()) {
      // Bound at once and kept apart: its calls are all resolved here, and its names stand in for
      // no other library's.
      handle_ = dlopen(file_.constData(), RTLD_NOW | RTLD_LOCAL);
      if (handle_)
        return;
      reason = QString::fromLocal8Bit(dlerror());
    }
    error_ = QStringLiteral("%1 (%2) cannot be loaded: %3").arg(title_, QString::fromLocal8Bit(file_), reason);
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
