#pragma once
// The ProgID registry: which server creates the objects of a ProgID. A server is either a factory
// linked into the program or an in-process server library. Libraries are named by file name
// only and loaded from the program's own server folders, never searched for elsewhere.
//
// A server library exports, with C linkage,
//   AutoObject* TandrelCreateAutoObject(const char* progId);
// returning a new object of the ProgID (owned by the caller) or null for a ProgID it does not serve.

#include "platform/AutoObject.h"
#include "platform/FileDescriptor.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>

inline constexpr const char* kAutoServerEntryPoint = "TandrelCreateAutoObject";
using AutoServerEntry = AutoObject* (*)(const char* progId);

class AutoRegistry {
public:
  using Factory = std::function<AutoObjectPtr()>;

  // The registry of the program.
  static AutoRegistry& Instance();

  AutoRegistry();
  ~AutoRegistry();
  AutoRegistry(const AutoRegistry&) = delete;
  AutoRegistry& operator=(const AutoRegistry&) = delete;

  // ProgIDs are compared without regard to case. A new registration replaces an older one.
  void RegisterFactory(const QString& progId, Factory factory);
  // libraryFile is a bare file name ("libpondrel.so"); a name with a folder in it is refused.
  void RegisterLibrary(const QString& progId, const QString& libraryFile);
  void Unregister(const QString& progId);
  bool IsRegistered(const QString& progId) const;

  // The folders searched for server libraries, in order. By default the program's folder and
  // "../lib/tandrel" beside it.
  void SetServerFolders(const QStringList& folders);
  QStringList ServerFolders() const;

  // Creates a new object of the ProgID. Throws AutoError: ClassNotRegistered, ServerLoadFailed,
  // EntryPointMissing, or whatever the factory throws.
  AutoObjectPtr Create(const QString& progId);

  // The folder plug-ins are loaded from (Folders::pluginFolder unless set).
  void SetPluginFolder(const QString& folder);
  QString PluginFolder() const;
  // Creates an object of a plug-in: the library "<progId>.so" in the plug-in folder serves it. The
  // ProgID must be a plain name (letters, digits, "_", "-" and inner dots); folder and library must
  // be owned by root or by the user the program runs as, be no links and be writable by no one else,
  // and so must every folder above the plug-in folder up to the root, except that a sticky folder
  // (such as /tmp) may be writable by others when the folder below it is owned by root or the user.
  // The library is loaded through the descriptor that was checked. Throws AutoError
  // ServerLoadFailed when any of this fails, else as Create.
  AutoObjectPtr CreatePlugin(const QString& progId);

private:
  class Library;
  struct Entry {
    QString progId; // as registered; libraries are asked with this spelling
    Factory factory;
    QString libraryFile;
  };
  static AutoObjectPtr CreateFromLibrary(const std::shared_ptr<Library>& library, const QString& progId,
                                         const QString& libraryFile);
  std::shared_ptr<Library> LoadLibrary(const QString& libraryFile);
  // Loads the library at path, through descriptor when it is open (the descriptor that was checked).
  std::shared_ptr<Library> OpenLibrary(const QString& path, FileDescriptor descriptor);

  std::map<QString, Entry> entries_; // keyed by the ProgID in lower case
  std::map<QString, std::shared_ptr<Library>> libraries_; // keyed by full path
  QStringList serverFolders_;
  QString pluginFolder_;
};
