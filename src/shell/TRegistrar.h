#pragma once
// TRegistrar: reads the registration options of the command line and carries out a registration
// run. RegServer writes, per user, the application's desktop entry, the MIME package of the three
// document types and the session bus's service file, which starts the program with the automation
// command line when a client calls the bus name; UnregServer (also written Unregister) removes them. Both files go through a
// temporary name and a rename, so a link in their place is replaced, never written through. A file
// that cannot be written throws TXOwl with the path and the reason.
//
// Options are compared without regard to case, as a whole word or followed by "=" or ":" and a value.
// TypeLib also makes a registration run (this platform has no type library to write); Automation
// and Embedding mark a start by an automation client; Language, Debug, NoRegValidate and QuietReg
// are recognised and change nothing here.

#include "shell/ApplicationReg.h"

#include <QString>
#include <QStringList>

class TRegistrar {
public:
  enum TOption : unsigned {
    RegServer = 0x1,
    UnregServer = 0x2,
    TypeLib = 0x4,
    Automation = 0x8,
    Embedding = 0x10,
    Language = 0x20,
    Debug = 0x40,
    NoRegValidate = 0x80,
    QuietReg = 0x100,
  };

  // Parses the options and registers or unregisters as they ask; programPath is what the desktop
  // entry starts.
  TRegistrar(const TApplicationReg& application, const QStringList& arguments, const QString& programPath);

  bool IsOptionSet(TOption option) const { return (options & option) != 0; }
  // The options an option word (without its introducer) names; 0 for none of the registrar's.
  static unsigned OptionOf(const QString& token);
  // A registration run ends the program after the registrar.
  bool IsRegistrationRun() const { return IsOptionSet(RegServer) || IsOptionSet(UnregServer) || IsOptionSet(TypeLib); }

  // The three files below the desktop data folder.
  static QString DesktopEntryPath(const TApplicationReg& application);
  static QString MimePackagePath(const TApplicationReg& application);
  static QString BusServicePath(const TApplicationReg& application);
  static QString DesktopEntry(const TApplicationReg& application, const QString& programPath);
  static QString BusService(const TApplicationReg& application, const QString& programPath);
  static QString MimePackage();

private:
  void Register(const TApplicationReg& application, const QString& programPath) const;
  void Unregister(const TApplicationReg& application) const;

  unsigned options = 0;
};
