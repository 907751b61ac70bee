/*
 * Keeps one converter library loaded for the life of the object. The constructor opens the file
 * under the plug-in rules and loads it through the open descriptor; on failure Handle stays null,
 * which Symbol and the destructor test.
 */
#include "shell/ConverterLibrary.h"

#include "core/RunLog.h"
#include "platform/Folders.h"
#include "platform/TrustedPlugin.h"

#include <dlfcn.h>

ConverterLibrary::ConverterLibrary(const QString& file) {
  // The preferences name a file of the plug-in folder, never a path.
  if (file.isEmpty() || file.contains(QLatin1Char('/')) || file == QLatin1String("..") || file == QLatin1String("."))
    return;
  QString why;
  Descriptor = OpenTrustedPlugin(Folders::pluginFolder(), file, why);
  if (!Descriptor.isOpen()) {
    WriteLog("....Converter %s not loaded: %s\r\n", file.toLocal8Bit().constData(), why.toLocal8Bit().constData());
    return;
  }
  // Descriptor 7 gives "/proc/self/fd/7": the loader maps the file already opened, even if its
  // name has since come to mean another file.
  const QByteArray loadName = "/proc/self/fd/" + QByteArray::number(Descriptor.get());
  Handle = dlopen(loadName.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!Handle)
    WriteLog("....Converter %s not loaded: %s\r\n", file.toLocal8Bit().constData(), dlerror());
}

ConverterLibrary::~ConverterLibrary() {
  if (Handle)
    dlclose(Handle);
}

void* ConverterLibrary::Symbol(const char* name) const { return Handle ? dlsym(Handle, name) : nullptr; }
