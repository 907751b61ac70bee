#pragma once
// An outside library that the program opens the first time it is used rather than at start-up, so that
// a job that never reads a database, a TIFF picture or a CUPS queue neither loads nor relocates it, nor
// the libraries it brings along. A library of the system is named by its exact soname, so that the
// loader takes the one the program was built against from the system's folders; a module of the
// program's own by its full path, and a module cut short is refused with that reason before the
// loader maps it (platform/ElfHeaders.h).
//
// A source that uses such a library includes its list of calls (CupsCalls.h, SqliteCalls.h, ...) in
// place of the library's header, which turns each call into a call through the address the library
// gives for that name. The feature's entry points call Open() or Require() first and report a missing
// library through their own error path; a call that comes in anyway stops the program with the
// library's name rather than jumping through a null address.

#include <QByteArray>
#include <QString>

#include <mutex>

class OnDemandLibrary {
public:
  // `file`: the library's soname ("libsqlite3.so.0") or a module's full path; `title`: what the user
  // knows it as.
  OnDemandLibrary(QByteArray file, QString title) : file_(std::move(file)), title_(std::move(title)) {}
  OnDemandLibrary(const OnDemandLibrary&) = delete;
  OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

  // The full path of the program's module `file` in the program's own folder (not in a folder the
  // environment names).
  static QByteArray BesideProgram(const char* file);

  // Opens the library on the first call; false when it cannot be loaded, which the first call writes to
  // the platform log with the message `error` gets.
  bool Open(QString* error = nullptr);
  // Why the library cannot be loaded ("The SQLite library (libsqlite3.so.0) cannot be loaded: ..."),
  // empty once it is loaded.
  QString Require();
  // The address of a function of the library; stops the program with a clear message when the
  // library or the function is missing.
  void* Function(const char* name);

private:
  QByteArray file_;
  QString title_;
  std::once_flag opened_;
  void* handle_ = nullptr;
  QString error_;
};

// Defines `OnDemandLibrary& accessor()`, the program's one handle on the library of that file.
#define TANDREL_ON_DEMAND_LIBRARY(accessor, file, title)                                 \
  inline OnDemandLibrary& accessor() {                                                   \
    static OnDemandLibrary library(QByteArrayLiteral(file), QStringLiteral(title)); \
    return library;                                                                      \
  }

// The address of `name` in `library` as the pointer type of the header's declaration.
template <typename Pointer>
Pointer OnDemandFunction(OnDemandLibrary& library, const char* name) {
  return reinterpret_cast<Pointer>(library.Function(name));
}

// The address of `function`, declared by the library's header, looked up once per place of call. A calls
// header defines each name it lists as TANDREL_ON_DEMAND(library, name), so that the calls after it go
// through the library opened on demand; the header's declaration still gives the type, and nothing
// refers to the symbol itself, so the program does not link the library.
#define TANDREL_ON_DEMAND(library, function)                                                  \
  ([]() {                                                                                     \
    static const auto address = OnDemandFunction<decltype(&::function)>(library, #function); \
    return address;                                                                           \
  }())
