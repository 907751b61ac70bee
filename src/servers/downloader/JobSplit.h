#pragma once
// The split of the exported printer job (LabelName + ".pnl") into what the terminal stores: the
// fixed bytes of the job, sent as they are, and the record list (".cnt") that tells the terminal's
// program how many fixed bytes to send before each field and which value goes there.
//
// A field in the job is ESC ESC "#", three digits of header length L, three digits of field code
// and L - 3 bytes of description (byte layout in docs/servers.md). Codes 998 and 999 are no field:
// the bytes after the code stay fixed bytes. The job is scanned twice: the first scan gives the
// prompted and generated variables their barcode facts, the second writes the records, which then
// know those facts. ESC bytes are held back until it is clear whether a field starts; a third ESC in
// a row sends the oldest on as a fixed byte, and ESC bytes left at the end are fixed bytes too.
//
// A job whose header is cut short or holds a non-digit where a number belongs is refused whole:
// Split returns nothing and the reason, and no record is kept.

#include "servers/downloader/LvrFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the terminal's program must be able to do for this job.
struct DownloadMarks {
  bool Ean13 = false;
  bool Ean8 = false;
  bool UpcA = false;
  bool UpcE = false;
  bool Code39 = false;
  bool Subsets = false;
  bool Lengths = false;
  bool Unicode = false;
  bool QuantityWidth = false;
};

struct SplitJob {
  QByteArray FixedBytes;
  // The ".cnt" text: one record a line, each ended by CR LF.
  QByteArray Records;
  DownloadMarks Marks;
};

class TJobSplit {
public:
  // A count record is written after at most this many fixed bytes.
  static constexpr int kMaxCount = 990;
  static constexpr qsizetype kMaxJobSize = 64 * 1024 * 1024;
  static constexpr const char* kDamagedJob = "The printer job is damaged.";

  explicit TJobSplit(DownloaderTables& tables) : tables_(tables) {}

  // Both scans over the job; clears and then sets the variables' barcode facts.
  std::optional<SplitJob> BuildDatAndCnt(const QByteArray& job);

private:
  enum class Scan { First, Second };
  struct Header {
    int FieldCode = 0;
    QByteArray Description;
  };

  bool ProcessJobByte(char byte, Scan scan);
  bool ScanFieldMarker();
  bool WriteFieldMarker();
  void FlushPendingMarkerBytes();

  void AddFixedByte(char byte);
  void WritePendingCount();
  void WriteRecord(const QByteArray& record);
  std::optional<Header> ReadHeader();
  std::optional<int> ReadDigits(int count);
  void SetBarcodeFacts(TVarProperty& variable, const QByteArray& facts);
  std::optional<QByteArray> VariableRecord(const Header& header);
  std::optional<QByteArray> FunctionRecord(const Header& header);
  std::optional<QByteArray> QuantityRecord(const Header& header);

  DownloaderTables& tables_;
  QByteArrayView job_;
  qsizetype at_ = 0;
  Scan scan_ = Scan::First;
  int heldEscapes_ = 0;
  int count_ = 0;
  SplitJob out_;
};

// The download header that precedes a file's bytes on the terminal: DOWNLOAD "NAME",size,
QByteArray DownloadHeader(const QByteArray& name, qsizetype size);
