/*
 * Makes automation objects from registered factories or from libraries loaded at run time. Create
 * looks the ProgID up without regard to case and runs the entry's factory or loads its library
 * from the server folders; CreatePlugin needs no entry and takes the file name from the ProgID.
 * Both library routes meet in OpenLibrary, which keeps one loaded library per path, and in
 * CreateFromLibrary, which ties the object to its library. Unregister drops the entry but leaves a
 * loaded library in place.
 */
#include "platform/AutoRegistry.h"

#include "platform/FileDescriptor.h"
#include "platform/Folders.h"
#include "platform/TrustedPlugin.h"

#include <QDir>
#include <QFileInfo>

#include <QRegularExpression>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A loaded server library; closed when the registry and the last object made by it are gone,
// so that no object outlives its code. A plug-in keeps the descriptor it was loaded through open
// until the library is closed: the loader knows it by the name "/proc/self/fd/N", which no other
// library may take while this one is loaded.
class AutoRegistry::Library {
public:
  // Takes over the handle: the destructor closes it, so nothing else may.
  Library(void* handle, AutoServerEntry entry, FileDescriptor descriptor)
      : handle_(handle), entry_(entry), descriptor_(std::move(descriptor)) {}
  ~Library() { dlclose(handle_); }
  AutoServerEntry Entry() const { return entry_; }

private:
  void* handle_;
  AutoServerEntry entry_;
  FileDescriptor descriptor_;  // closed after the library: members go after the destructor's body
};

namespace {

QString Key(const QString& progId) { return progId.toLower(); }

// A name with a folder part could lead out of the server folders when LoadLibrary joins the two.
bool IsBareFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
         name != QLatin1String("..");
}

// The ProgID becomes a file name, so it may hold no slash and no empty part: "a.b-1" passes,
// "a..b" and "../a" do not.
bool IsPluginName(const QString& progId) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*$"));
  return plain.match(progId).hasMatch();
}

} // namespace

AutoRegistry& AutoRegistry::Instance() {
  static AutoRegistry registry;
  return registry;
}

AutoRegistry::AutoRegistry() {
  const QString program = Folders::programFolder();
  // The program's own folder is searched first. cleanPath resolves the ".." in the text, so
  // /opt/x/bin leads to a folder under /opt/x/lib.
  serverFolders_ = {program, QDir::cleanPath(program + QStringLiteral("/../lib/tandrel"))};
}

AutoRegistry::~AutoRegistry() = default;

void AutoRegistry::RegisterFactory(const QString& progId, Factory factory) {
  entries_[Key(progId)] = Entry{progId, std::move(factory), QString()};
}

void AutoRegistry::RegisterLibrary(const QString& progId, const QString& libraryFile) {
  if (!IsBareFileName(libraryFile))
    throw AutoError(AutoErrorCode::ServerLoadFailed,
                    QStringLiteral("The server library of %1 must be a file name without a folder: %2")
                        .arg(progId, libraryFile));
  // The empty factory marks a library entry for Create. Whether the file exists shows only when an
  // object is made.
  entries_[Key(progId)] = Entry{progId, Factory(), libraryFile};
}

void AutoRegistry::Unregister(const QString& progId) { entries_.erase(Key(progId)); }

bool AutoRegistry::IsRegistered(const QString& progId) const {
  return entries_.count(Key(progId)) != 0;
}

void AutoRegistry::SetServerFolders(const QStringList& folders) { serverFolders_ = folders; }

QStringList AutoRegistry::ServerFolders() const { return serverFolders_; }

AutoObjectPtr AutoRegistry::Create(const QString& progId) {
  const auto found = entries_.find(Key(progId));
  if (found == entries_.end())
    throw AutoError(AutoErrorCode::ClassNotRegistered,
                    QStringLiteral("No automation server is registered for %1.").arg(progId));
  // Copy the entry: a factory may register or unregister servers while it runs.
  const Entry entry = found->second;
  // The library gets the ProgID as it was registered, not as this caller spelled it.
  AutoObjectPtr object = entry.factory
                             ? entry.factory()
                             : CreateFromLibrary(LoadLibrary(entry.libraryFile), entry.progId, entry.libraryFile);
  if (!object)
    throw AutoError(AutoErrorCode::ClassNotRegistered,
                    QStringLiteral("The server of %1 made no object.").arg(progId));
  return object;
}

void AutoRegistry::SetPluginFolder(const QString& folder) { pluginFolder_ = folder; }

QString AutoRegistry::PluginFolder() const {
  return pluginFolder_.isEmpty() ? Folders::pluginFolder() : pluginFolder_;
}

AutoObjectPtr AutoRegistry::CreatePlugin(const QString& progId) {
  if (!IsPluginName(progId))
    throw AutoError(AutoErrorCode::ServerLoadFailed,
                    QStringLiteral("\"%1\" is not the name of a plug-in.").arg(progId));
  const QString folder = PluginFolder();
  const QString libraryFile = progId + QStringLiteral(".so");
  QString why;
  // The library is loaded through this descriptor, so a file put at the path in the meantime is
  // not the one loaded. When the path is already loaded, OpenLibrary returns the earlier library
  // and the new descriptor goes unused.
  FileDescriptor descriptor = OpenTrustedPlugin(folder, libraryFile, why);
  if (!descriptor.isOpen())
    throw AutoError(AutoErrorCode::ServerLoadFailed,
                    QStringLiteral("The plug-in %1 is not loaded: %2.").arg(progId, why));
  return CreateFromLibrary(OpenLibrary(QDir(folder).absoluteFilePath(libraryFile), std::move(descriptor)), progId, libraryFile);
}

AutoObjectPtr AutoRegistry::CreateFromLibrary(const std::shared_ptr<Library>& library, const QString& progId,
                                              const QString& libraryFile) {
  // The text passed is a temporary that ends with this statement, so a server that needs the name
  // later must copy it. The object must come from new, as the deleter below uses delete.
  AutoObject* raw = library->Entry()(progId.toUtf8().constData());
  if (!raw)
    throw AutoError(AutoErrorCode::ClassNotRegistered,
                    QStringLiteral("%1 does not serve %2.").arg(libraryFile, progId));
  // The deleter keeps the library loaded for as long as the object lives.
  return AutoObjectPtr(raw, [library](AutoObject* object) { delete object; });
}

std::shared_ptr<AutoRegistry::Library> AutoRegistry::LoadLibrary(const QString& libraryFile) {
  for (const QString& folder : serverFolders_) {
    const QString path = QDir(folder).absoluteFilePath(libraryFile);
    // The first folder that has the file decides; if loading fails there, the later folders are
    // not tried.
    if (QFileInfo(path).isFile())
      return OpenLibrary(path, FileDescriptor());
  }
  throw AutoError(AutoErrorCode::ServerLoadFailed,
                  QStringLiteral("The server library %1 is not in the program's server folders (%2).")
                      .arg(libraryFile, serverFolders_.join(QStringLiteral(", "))));
}

std::shared_ptr<AutoRegistry::Library> AutoRegistry::OpenLibrary(const QString& path, FileDescriptor descriptor) {
  if (const auto loaded = libraries_.find(path); loaded != libraries_.end())
    return loaded->second;
  const QByteArray loadName = descriptor.isOpen() ? "/proc/self/fd/" + QByteArray::number(descriptor.get())
                                                  : QFile::encodeName(path);
  // RTLD_NOW makes an unresolved function fail here rather than in the middle of a member call;
  // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
  void* handle = dlopen(loadName.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    throw AutoError(AutoErrorCode::ServerLoadFailed,
                    QStringLiteral("Cannot load the server library %1: %2")
                        .arg(path, QString::fromLocal8Bit(dlerror())));
  auto entry = reinterpret_cast<AutoServerEntry>(dlsym(handle, kAutoServerEntryPoint));
  // No Library owns the handle yet, so it is closed by hand before the throw.
  if (!entry) {
    dlclose(handle);
    throw AutoError(AutoErrorCode::EntryPointMissing,
                    QStringLiteral("The library %1 is not an automation server (no %2).")
                        .arg(path, QLatin1String(kAutoServerEntryPoint)));
  }
  auto library = std::make_shared<Library>(handle, entry, std::move(descriptor));
  libraries_[path] = library;
  return library;
}
