#pragma once
// Kestra's media-layout printers as virtual label printers: one profile per printer (the shipped
// 203-dpi profile, its driver "KESTRA KR-403" named in its DEVMODE, and a [MediaLayouts] section)
// in a folder beside the media-layout library, and "kestra.ini" in the system folder naming the
// drivers it supports. The library is loaded once a process, from the first folder it is asked for,
// and keeps each printer's layouts while the process lives: every fixture names its printers anew.

#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/Folders.h"
#include "platform/Spooler.h"
#include "printer/InstalledPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

class KestraPrinters {
public:
  static constexpr const char* kSupportedDriver = "KESTRA KR-403";

  struct Printer {
    QString base;     // the name, to which the fixture adds a number of its own
    QString layouts;  // the lines of [MediaLayouts]
    QString driver = QString::fromLatin1(kSupportedDriver);
  };

  // The printers, in a folder of the test home (made once a process) with the library given.
  explicit KestraPrinters(const std::vector<Printer>& printers, const QString& folderName = QStringLiteral("kestra"),
                          const QString& library = QStringLiteral(TANDREL_KESTRA_LIBRARY_PATH))
      : folder_(qEnvironmentVariable("TANDREL_TEST_HOME") + QLatin1Char('/') + folderName) {
    QDir().mkpath(folder_);
    if (!library.isEmpty() && !QFile::exists(folder_ + QStringLiteral("/K_BKRSET32.so"))) {
      EXPECT_TRUE(QFile::copy(library, folder_ + QStringLiteral("/K_BKRSET32.so")));
    }
    writeSupportedPrinters();
    static int serial = 0;
    for (const Printer& printer : printers) {
      names_ << QStringLiteral("%1 %2").arg(printer.base).arg(++serial);
      writeProfile(names_.last(), printer);
    }
    source_ = std::make_shared<VirtualPrinters>(folder_, folder_ + QStringLiteral("/output"));
    Spooler::addSource(source_);
    GetNCX();  // the list is built again, with the new printers' checks
  }
  ~KestraPrinters() {
    for (const QString& path : profiles_)
      QFile::remove(path);
    Spooler::removeSource(source_);
  }
  KestraPrinters(const KestraPrinters&) = delete;
  KestraPrinters& operator=(const KestraPrinters&) = delete;

  const QString& name(int index) const { return names_.at(index); }
  const QString& folder() const { return folder_; }
  DevMode devMode(int index) const { return *GetCXDevMode(name(index)); }

  // How many connections the library has open on the printer.
  int connections(int index) const {
    void* module = dlopen(QFile::encodeName(folder_ + QStringLiteral("/K_BKRSET32.so")).constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_TRUE(module) << "the library is loaded";
    if (!module)
      return -1;
    using Count = int32_t (*)(const char*);
    const auto count = reinterpret_cast<Count>(dlsym(module, "KestraTestConnections"));
    const int open = count(name(index).toLocal8Bit().constData());
    dlclose(module);
    return open;
  }

private:
  static void write(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
  }

  static void writeSupportedPrinters() {
    QDir().mkpath(Folders::systemFolder());
    write(Folders::systemFolder() + QStringLiteral("/kestra.ini"),
          QStringLiteral("[SupportedPrinters]\nNumPrinters=1\nPrinter1=%1\n").arg(QString::fromLatin1(kSupportedDriver)));
  }

  void writeProfile(const QString& name, const Printer& printer) {
    QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-203.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(shipped.readAll());
    text.replace(QRegularExpression(QStringLiteral("(?m)^Name=.*$")), QStringLiteral("Name=") + name);
    text.replace(QRegularExpression(QStringLiteral("(?m)^Driver=.*$")), QStringLiteral("Driver=") + printer.driver);
    text.replace(QStringLiteral("[Driver]\n"), QStringLiteral("[Driver]\nNameInDevMode=1\n"));
    text += QStringLiteral("\n[MediaLayouts]\n") + printer.layouts + QLatin1Char('\n');
    profiles_ << folder_ + QStringLiteral("/") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".ini");
    write(profiles_.last(), text);
  }

  QString folder_;
  QStringList names_;
  QStringList profiles_;
  std::shared_ptr<VirtualPrinters> source_;
};
