// Writes the shipped sample label anew: tandrel_sample_label data/labels/sample.lbl (from the
// repository's folder). The label is made as tests/support/SampleLabel.h says, on the shipped
// virtual printers, without a display.

#include "core/Globals.h"
#include "core/ResourceModule.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/Spooler.h"
#include "support/SampleLabel.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Sets up the outside servers, language module, bar server and virtual printers, makes the label
// with them and takes them down again. The exit status is 2 for a wrong command line and 1 when
// the module or the label fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tandrel_sample_label FILE.lbl\n");
    return 2;
  }
  // Has to precede QApplication, which picks its platform when constructed; a value already set is
  // kept.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QTemporaryDir output;
  RegisterOutsideServers(AutoRegistry::Instance());
  if (!LoadResourceModule(QStringLiteral("LANGMOD32.DLL"))) {
    std::fprintf(stderr, "tandrel_sample_label: no language module\n");
    return 1;
  }
  BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  Spooler::addSource(std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"), output.path()));
  bool made = false;
  {
    // The inner block destroys the document before the printers, bar server and language module
    // go.
    voraDocument document;
    made = samplelabel::MakeSampleLabel(document, QString::fromLocal8Bit(argv[1]));
  }
  Spooler::clearSources();
  BarServerBase.reset();
  FreeResourceModule();
  if (!made)
    std::fprintf(stderr, "tandrel_sample_label: %s was not written\n", argv[1]);
  return made ? 0 : 1;
}
