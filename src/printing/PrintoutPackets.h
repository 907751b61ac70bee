#pragma once
// The payloads a label printout sends to the maker's driver besides the elements: the job start
// (escape 6143, here only its pure-print notice, since store and recall are not available) and the
// page header (escape 6098). Little-endian, zero-filled, of the sizes the driver expects.

#include <QByteArray>

namespace PrintoutPackets {

constexpr int kJobStartEscape = 6143;
constexpr int kJobStartSize = 522;
constexpr int kPageHeaderEscape = 6098;
constexpr int kPageHeaderSize = 22;

// The job start that tells the driver the job is a pure print: no kind, variant or name, flag
// bit 0 set.
QByteArray PurePrintNotice();

struct PageHeader {
  // Identical physical pages the page stands for.
  int nCopies = 1;
  // The driver print parameter to apply with this page (0 for none) and its value.
  int ParameterID = 0;
  int ParameterValue = 1;
  // The page does not hold a full, plain grid of labels.
  bool bIncomplete = false;
  bool bRFIDRead = false;

  QByteArray ToBytes() const;
};

} // namespace PrintoutPackets
