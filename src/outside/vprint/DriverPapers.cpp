/*
 * Asks the driver for three parallel byte arrays and cuts entry i of each into one paper.
 */
#include "outside/vprint/DriverPapers.h"

#include "platform/Spooler.h"

#include <QtEndian>

#include <algorithm>

std::vector<DriverPaper> DriverPapers(const QString& printer, const DevMode* devMode) {
  QByteArray ids, names, sizes;
  const int idCount = Spooler::DeviceCapabilities(printer, Spooler::DC_PAPERS, &ids, devMode);
  const int nameCount = Spooler::DeviceCapabilities(printer, Spooler::DC_PAPERNAMES, &names, devMode);
  Spooler::DeviceCapabilities(printer, Spooler::DC_PAPERSIZE, &sizes, devMode);
  const int count = std::min(idCount, nameCount);
  std::vector<DriverPaper> papers;
  // The array sizes are checked as well as the counts, so a short array ends the list early.
  for (int i = 0; i < count && (i + 1) * 2 <= ids.size() && (i + 1) * Spooler::kPaperNameLength <= names.size(); ++i) {
    DriverPaper paper;
    paper.id = qFromLittleEndian<uint16_t>(ids.constData() + i * 2);
    // A missing size does not end the list; the paper just goes without one.
    if ((i + 1) * 8 <= sizes.size()) {
      paper.hasSize = true;
      paper.width = qFromLittleEndian<int32_t>(sizes.constData() + i * 8);
      paper.length = qFromLittleEndian<int32_t>(sizes.constData() + i * 8 + 4);
    }
    paper.name = names.mid(i * Spooler::kPaperNameLength, Spooler::kPaperNameLength);
    // A name that fills its field has no closing zero, so the search stops at the field's end.
    paper.name.truncate(static_cast<int>(qstrnlen(paper.name.constData(), paper.name.size())));
    papers.push_back(paper);
  }
  return papers;
}
