// The settings record of a label: a run of values in the main stream, then the numbered streams
// that later versions added, each read on its own so that a missing or damaged one takes its
// defaults and the rest of the record is still read (docs/label-settings.md).
#include "label/TLabelSettings.h"

#include "core/PasswordScrambler.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "label/TLabelDocument.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "platform/CodePages.h"
#include "platform/TDocument.h"
#include "printer/TSVisor.h"

#include <QDateTime>

#include <algorithm>
#include <memory>


namespace {

// Read sizes of the texts, terminator included, and the most a written text of streams 16, 17 and
// 24 holds.
constexpr int kTextReadSize = 255;
constexpr int kStreamTextLimit = 255;
// Revision texts are short lines; a longer stored one is taken for damage.
constexpr int kMaxRevisionText = 4096;
// The version the revision descriptions of a loaded file are compared with.
constexpr const char* kNewestKnownRevision = "5.4.1.6940";

// The values are the stream numbers in stored files, so an existing entry must keep its number and
// a new stream needs one not yet used.
enum Stream {
  kFormStream = 1,
  kPartsStream = 2,
  kDesignLockStream = 7,
  kPrintOrderStream = 9,
  kObsoleteStream = 13,
  kPasswordStream = 16,
  kBatchStream = 17,
  kRevisionStream = 18,
  kStockStream = 19,
  kSidesStream = 20,
  kCutterStream = 24,
  kSavedByStream = 26,
  kVariableSizeStream = 34,
  kGuideLineStream = 43,
};

// The buffer starts out zeroed and the result ends at the first zero byte, so a text with zero
// bytes inside cannot be carried this way.
QByteArray ReadText(TIO& io, int size = kTextReadSize) {
  std::vector<char> buffer(size, '\0');
  io.Read(buffer.data(), size);
  return QByteArray(buffer.data());
}

void WriteText(TIO& io, const QByteArray& text, int limit = -1) {
  // The limit counts bytes, not characters; a negative one writes the whole text. The shortened
  // copy lives until the call has returned.
  io.Write((limit < 0 ? text : text.left(limit)).constData(), nullptr, 1);
}

QByteArray ReadString(TIO& io) {
  // Takes no size from the caller, unlike ReadText.
  std::string value;
  io.Read(value);
  return QByteArray::fromStdString(value);
}

TVoraContents ReadWideText(TIO& io) {
  TVoraContents value;
  value.SetWide(CodePages::toWide(ReadText(io)));
  return value;
}

// The cast picks the long form of Write, the counterpart of the ReadLong used when loading.
void WriteLong(TIO& io, int32_t value, const char* key = nullptr) { io.Write(static_cast<long>(value), key); }

// A 16-bit value written as short and read as int: its low 16 bits.
int16_t ReadShortAsInt(TIO& io) { return static_cast<int16_t>(ReadInt(io) & 0xFFFF); }

// A label offset, within 0 and the largest label coordinate as it is read.
int32_t ReadOffset(TIO& io) { return std::clamp(ReadLong(io), 0, kLargestLabelCoordinate); }

// A unit value read as its double; negative margins become 0.
TUnit ReadUnit(TIO& io, int unit, int res, bool notNegative = false) {
  const double value = ReadDouble(io);
  return TUnit(unit, notNegative && value < 0.0 ? 0.0 : value, res);
}

// The program version a file without stream 17 was written by, from the streams it has.
QByteArray InferredProgramVersion(const TIO& io) {
  // Sorted from the highest stream number down, because the first stream found decides. A file
  // with streams 9 and 7 gives "2.6"; a new entry must be put at its place in this order.
  static const std::pair<int, const char*> kByStream[] = {
      {16, "3.2.2"}, {13, "3.2"}, {11, "3.1"}, {10, "3.0"}, {9, "2.6"}, {7, "2.1.6"},
      {6, "2.1.2"},  {5, "2.0.5"}, {4, "2.0.4"}, {2, "2.0.3"}, {1, "2.0"},
  };
  for (const auto& [stream, version] : kByStream)
    if (io.HasInStream(stream))
      return version;
  return "< 2.0";
}

// The summary texts live in the property sets of a label document's file; the result does not matter.
void SummaryProperties(TLabel* label, bool save) {
  // A label whose document is of another type has no such property sets, and nothing happens.
  if (auto* document = dynamic_cast<TLabelDocument*>(label->GetDocument()))
    document->LoadSaveProperties(save);
}

// Each form but TextFormIO counts as binary here. The revision and saved-by histories are kept in
// the binary form alone.
bool IsBinaryForm(const TIO& io) { return dynamic_cast<const TextFormIO*>(&io) == nullptr; }

// In the text form, a list of items of n values each between StartCounter and StopCounter; the
// counter is closed also when a read of the list throws.
class ItemList {
public:
  // Does nothing for forms other than the profile text, so callers can create it without asking
  // which form they have.
  ItemList(TIO& io, int valuesPerItem) : text_(dynamic_cast<TProfileIO*>(&io)) {
    if (text_)
      text_->StartCounter(valuesPerItem);
  }
  ~ItemList() {
    if (text_)
      text_->StopCounter();
  }
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

private:
  TProfileIO* text_;
};

// The text form keeps the record in a section of its own, over the same file; none for the others.
std::unique_ptr<TProfileIO> SettingsSection(TIO& io) {
  auto* text = dynamic_cast<TProfileIO*>(&io);
  if (!text)
    return nullptr;
  // The section is set on a copy, so the caller's object stays at its own section.
  auto section = std::make_unique<TProfileIO>(*text);
  section->SetSection("SETTINGS", "labelset");
  return section;
}

}  // namespace

// The whole list is written into each label's batch record, so that an older program can name the
// features it does not know. Versions are compared as text with kNewestKnownRevision: "5.4.2"
// counts as newer than "5.4.1.6940" because the fifth character is larger.
const std::vector<TLabelSettings::Revision>& TLabelSettings::KnownRevisions() {
  static const std::vector<Revision> kRevisions = {
      {"3.6.0", "Support for Unicode Contents implemented"},
      {"3.6.0", "New stock functionality implemented"},
      {"3.6.4", "Infoglyph barcode implemented"},
      {"3.6.4", "Multicolor and double side printing implemented"},
      {"3.6.4", "New RFID functionality implemented"},
      {"3.6.5", "Updated RFID EPC functionality"},
      {"4.0", "Major version update"},
      {"4.0", "Merge graphics objects option in label setup"},
      {"4.0", "Royal mail barcode implemented"},
      {"4.0", "Improved ActiveX interface"},
      {"4.0", "Updated Cutter support"},
      {"4.0", "Date roll-over variable type implemented"},
      {"4.0", "Code 128 manual encoding support"},
      {"4.0.1", "Updated RFID unique tag functionality"},
      {"4.0.3", "Grouping functionality implemented"},
      {"4.0.3", "Updated RFID functionality - detailed data read from the RFID tag"},
      {"4.1", "Updated RFID functionality - GEN 2 support"},
      {"4.1", "Barcode Functionality Update - Internal Barcode interpretation printed as Internal Texts"},
      {"4.1", "Pick List variable data entry changed, comma separated values format is now supported"},
      {"5.0.1", "Variable label size supported"},
      {"5.0.1", "Variable size text box supported"},
      {"5.0.3", "New ratios for barcodes supported"},
      {"5.0.3", "Saving of compressed embedded graphics supported (optional, enabled in program settings)"},
      {"5.0.3", "Date and time rollover options ware enhanced)"},
      {"5.1", "Maxi code functionality was updated."},
      {"5.1", "RFID read and store functionality was added."},
      {"5.1", "Store/recall printing was added."},
      {"5.2", "GuideLine support was implemented."},
      {"5.2", "Curved text was implemented."},
      {"5.2", "Diagonal line was implemented."},
      {"5.2", "Electronic Product Supervision Code support was implemented."},
      {"5.2.2", "USPS Intelligent mail barcode was implemented."},
      {"5.2.2", "Australian post 4-state barcode was implemented."},
      {"5.2.2", "GS1 Databar expanded stacked barcode was implemented."},
      {"5.2.2", "Variable height support for Rich Text Element was implemented."},
      {"5.4", "Kestra support implemented."},
  };
  return kRevisions;
}

// --- The whole record ----------------------------------------------------------------------------

void TLabelSettings::Save(TIO& io, TLabel* label) {
  // Writes the main values first, then the numbered streams. A stock label gets no streams of its
  // own from saveSubStreams, but its guide lines are written, and in the binary form its saved-by
  // history too.
  const std::unique_ptr<TProfileIO> section = SettingsSection(io);
  TIO& out = section ? *section : io;
  saveMain(out, label);
  if (!label->IsStock())
    saveSubStreams(out);
  if (IsBinaryForm(out))
    saveSavedBy(out);
  saveGuideLines(out);
}

// Reads in the order Save writes. The main values must come first, since later records use the
// unit, the default-printer choice and the version-dependent values found there.
void TLabelSettings::Load(TIO& io, TLabel* label) {
  const std::unique_ptr<TProfileIO> section = SettingsSection(io);
  TIO& in = section ? *section : io;
  try {
    loadMain(in, label);
  } catch (...) {
    // A record that ends early still leaves a page the drawing can hold.
    BoundLayout();
    // Passed on, so the caller still learns that the record could not be read; the streams are not
    // tried after that.
    throw;
  }
  if (!label->IsStock())
    loadSubStreams(in, label);
  // The text form carries no history, so one left from an earlier load must not stay in the
  // settings.
  SavedBy.clear();
  if (IsBinaryForm(in))
    loadSavedBy(in);
  loadGuideLines(in);
}

// --- Main stream ---------------------------------------------------------------------------------

void TLabelSettings::saveMain(TIO& io, TLabel* label) {
  // The label's version decides which groups are written. The order and the limits 8, 20, 23 and
  // 29 must match loadMain exactly, because these values follow each other with nothing to mark
  // them.
  const int v = label->GetVersion();
  WriteText(io, Title);
  WriteText(io, Description);
  WriteText(io, Author);
  SummaryProperties(label, true);
  WriteLong(io, PageSizeX);
  WriteLong(io, PageSizeY);
  WriteLong(io, LabelSizeX);
  WriteLong(io, LabelSizeY);
  // The file holds the front side's offsets; the label goes on showing its back side.
  const bool backSide = IsLabelBackSide();
  // The answer is kept in a local, so that the same decision governs both taking the front side's
  // offsets and returning to the back side.
  if (backSide)
    RestoreSettings();
  WriteLong(io, LabelOffsetX);
  WriteLong(io, LabelOffsetY);
  if (backSide) {
    StoreSettings();
    CalculateLabelOffset();
  }
  io.Write(WebX, nullptr);
  io.Write(WebY, nullptr);
  WriteLong(io, GapX);
  WriteLong(io, GapY);
  WriteLong(io, RadiusX);
  WriteLong(io, RadiusY);
  io.Write(PrintQuality, nullptr);
  io.Write(PaperFormat, nullptr);
  WriteLong(io, PaperSizeX);
  WriteLong(io, PaperSizeY);
  if (v >= 8) {
    // Goes before the ten unit values, since loadMain needs the unit to build them.
    io.Write(LabelDimensions, nullptr);
    for (const TUnit* unit : {&ULabelSizeX, &ULabelSizeY, &ULabelOffsetX, &ULabelOffsetY, &UGapX, &UGapY,
                              &UPaperSizeX, &UPaperSizeY, &URadiusX, &URadiusY})
      io.Write(unit->GetValue(), nullptr);
  }
  if (v >= 20) {
    io.Write(DefaultQuantity, nullptr);
    io.Write(bPrnPages, nullptr);
  }
  // With a Vora printer true is written whatever the setting says; loadMain applies the same rule
  // when reading.
  if (v >= 23)
    io.Write(label->GetSupervisor().IsVoraPrinter() || bEnableCopies, nullptr);
  if (v >= 29) {
    io.Write(bUseDefaultPrinter, nullptr);
    io.Write(bSheetLayout, nullptr);
  }
}

// Reads the values in the order of saveMain. Groups that the label's version does not have take
// defaults, so each setting gets a value whatever the age of the file.
void TLabelSettings::loadMain(TIO& io, TLabel* label) {
  const int v = label->GetVersion();
  Title = ReadText(io);
  Description = ReadText(io);
  Author = ReadText(io);
  SummaryProperties(label, false);
  PageSizeX = ReadLong(io);
  PageSizeY = ReadLong(io);
  LabelSizeX = ReadLong(io);
  LabelSizeY = ReadLong(io);
  // An offset outside the permitted range is brought to the nearest limit, so -50 becomes 0.
  LabelOffsetX = ReadOffset(io);
  LabelOffsetY = ReadOffset(io);
  WebX = ReadInt(io);
  WebY = ReadInt(io);
  GapX = ReadLong(io);
  GapY = ReadLong(io);
  RadiusX = ReadLong(io);
  RadiusY = ReadLong(io);
  PrintQuality = ReadInt(io);
  PaperFormat = ReadInt(io);
  PaperSizeX = ReadLong(io);
  PaperSizeY = ReadLong(io);
  if (v >= 8) {
    LabelDimensions = ReadInt(io);
    const int unit = LabelDimensions;
    const int h = label->GetResX(), vres = label->GetResY();
    ULabelSizeX = ReadUnit(io, unit, h);
    ULabelSizeY = ReadUnit(io, unit, vres);
    // The two offsets are margins and may not be negative, while the sizes, gaps and radii are
    // taken as stored.
    ULabelOffsetX = ReadUnit(io, unit, h, true);
    ULabelOffsetY = ReadUnit(io, unit, vres, true);
    UGapX = ReadUnit(io, unit, h);
    UGapY = ReadUnit(io, unit, vres);
    UPaperSizeX = ReadUnit(io, unit, h);
    UPaperSizeY = ReadUnit(io, unit, vres);
    URadiusX = ReadUnit(io, unit, h);
    URadiusY = ReadUnit(io, unit, vres);
  } else {
    // Older records have no unit values; they are worked out from the sizes read above, so this
    // cannot move further up.
    SetUnits(label);
  }
  DefaultQuantity = v >= 20 ? ReadInt(io) : 1;
  bPrnPages = v >= 20 ? ReadBool(io) : false;
  if (v >= 23) {
    // Read into a variable first. Inside the condition below, a Vora printer would skip the read,
    // and the values that follow would be taken from the wrong place.
    const bool stored = ReadBool(io);
    bEnableCopies = label->GetSupervisor().IsVoraPrinter() || stored;
  } else {
    bEnableCopies = DeskTop.bEnableCopies;
  }
  bUseDefaultPrinter = v >= 29 ? ReadBool(io) : false;
  bSheetLayout = v >= 29 ? ReadBool(io) : false;
  // Done once all values are in. When a read above throws, Load makes this call instead.
  BoundLayout();
  // The summary texts from the document's property sets have priority; the texts of the record
  // fill in only those left empty.
  if (SummaryTitle.IsEmpty() && !Title.isEmpty())
    SummaryTitle = TVoraContents(Title);
  if (SummaryAuthor.IsEmpty() && !Author.isEmpty())
    SummaryAuthor = TVoraContents(Author);
  if (SummaryComments.IsEmpty() && !Description.isEmpty())
    SummaryComments = TVoraContents(Description);
}

// --- The numbered streams of a label -------------------------------------------------------------

void TLabelSettings::saveSubStreams(TIO& io) {
  // Each group has a stream of its own, and loadSubStreams must read the same values in the same
  // order. Values added to an existing group would be unknown to its reader, so new settings are
  // better put into a new stream.
  WriteSubStream(io, kFormStream, [&] {
    io.Write(bFormPrinting, nullptr);
    WriteText(io, FormFileName);
  });
  WriteSubStream(io, kPartsStream, [&] { io.Write(nLabelParts, nullptr); });
  WriteSubStream(io, kDesignLockStream, [&] { io.Write(bDesignLocked, nullptr); });
  WriteSubStream(io, kPrintOrderStream, [&] { io.Write(PrintOrder, nullptr); });
  // Two placeholder pairs keep the layout of this stream. The loader reads them and drops them.
  WriteSubStream(io, kObsoleteStream, [&] {
    for (int i = 0; i < 2; ++i) {
      io.Write(false, nullptr);
      WriteText(io, "obsolete");
    }
  });
  WriteSubStream(io, kPasswordStream, [&] { savePasswordRecord(io); });
  WriteSubStream(io, kBatchStream, [&] { saveBatchRecord(io); });
  if (IsBinaryForm(io))
    WriteSubStream(io, kRevisionStream, [&] { saveRevisions(io); });
  WriteSubStream(io, kStockStream, [&] {
    io.Write(StockType.toStdString(), nullptr, 1);
    io.Write(StockName.toStdString(), nullptr, 1);
    io.Write(bLinkedToStock, nullptr);
    io.Write(bMergeDevMode, nullptr);
  });
  WriteSubStream(io, kSidesStream, [&] {
    io.Write(bDoubleSided, nullptr);
    io.Write(CurrentSide, nullptr);
  });
  WriteSubStream(io, kCutterStream, [&] { saveCutterRecord(io); });
  WriteSubStream(io, kVariableSizeStream, [&] {
    io.Write(bVariableLabelSize, nullptr);
    io.Write(UVariableMargin.GetValue(), nullptr);
    WriteLong(io, VariableMargin);
  });
}

// Each ReadSubStream that fails is followed by defaults for all values of its group. Values set
// before the failure are thus overwritten, and no group is left half read.
void TLabelSettings::loadSubStreams(TIO& io, TLabel* label) {
  if (!ReadSubStream(io, kFormStream, [&] {
        bFormPrinting = ReadBool(io);
        FormFileName = ReadText(io);
        // Form printing without a file name makes no sense, so it is switched off even if the
        // stored flag was on.
        if (FormFileName.isEmpty())
          bFormPrinting = false;
      }))
    bFormPrinting = false;
  // A label has at least one part: a stored 0 or negative number becomes 1.
  if (!ReadSubStream(io, kPartsStream, [&] { nLabelParts = std::max(ReadInt(io), 1); }))
    nLabelParts = 1;
  if (!ReadSubStream(io, kDesignLockStream, [&] { bDesignLocked = ReadBool(io); }))
    bDesignLocked = false;
  if (!ReadSubStream(io, kPrintOrderStream, [&] {
        const int order = ReadInt(io);
        // Orders 0 to 7 exist; a stored 8 or -1 becomes 0.
        PrintOrder = order >= 0 && order <= 7 ? order : 0;
      }))
    PrintOrder = 0;
  // The result is ignored, since nothing from this stream is kept.
  ReadSubStream(io, kObsoleteStream, [&] {
    for (int i = 0; i < 2; ++i) {
      ReadBool(io);
      ReadText(io);
    }
  });
  loadPasswordRecord(io);
  loadBatchRecord(io);
  if (IsBinaryForm(io))
    loadRevisions(io);
  if (!ReadSubStream(io, kStockStream, [&] {
        StockType = ReadString(io);
        StockName = ReadString(io);
        bLinkedToStock = ReadBool(io);
        bMergeDevMode = ReadBool(io);
      })) {
    StockType.clear();
    StockName.clear();
    bLinkedToStock = false;
    // The default follows bUseDefaultPrinter, which loadMain has already read: a label tied to its
    // own printer merges the DevMode, one that follows the default printer does not.
    bMergeDevMode = !bUseDefaultPrinter;
  }
  if (!ReadSubStream(io, kSidesStream, [&] {
        bDoubleSided = ReadBool(io);
        CurrentSide = ReadInt(io);
      })) {
    bDoubleSided = false;
    CurrentSide = 0;
  }
  loadCutterRecord(io);
  if (!ReadSubStream(io, kVariableSizeStream, [&] {
        bVariableLabelSize = ReadBool(io);
        // The value takes the label's current unit and horizontal resolution; the default below is
        // built the same way with 0.
        UVariableMargin = TUnit(label->GetUnit(), ReadDouble(io), label->GetResX());
        VariableMargin = ReadLong(io);
      })) {
    bVariableLabelSize = false;
    UVariableMargin = TUnit(label->GetUnit(), 0.0, label->GetResX());
    VariableMargin = 0;
  }
}

// --- Stream 16: the password -----------------------------------------------------------------------
// A label of this program writes an empty text where older programs wrote the scrambled password,
// and the hash after it: its iteration count, salt and hash. An old scrambled text is never empty,
// so the two forms cannot be taken for each other.

void TLabelSettings::savePasswordRecord(TIO& io) {
  io.Write(bPassword, nullptr);
  WriteText(io, QByteArray());
  // Without a password the record ends after the empty text, and the loader stops reading at the
  // same place.
  if (!bPassword)
    return;
  io.Write(Password.GetIterations(), nullptr);
  // Salt and hash are raw bytes and may contain zeros, at which ReadText would end. As Base64 they
  // pass through as plain text.
  WriteText(io, Password.GetSalt().toBase64());
  WriteText(io, Password.GetHash().toBase64());
}

// Works on locals and sets the two members together at the end, so bPassword is true only along
// with a password that is not empty.
void TLabelSettings::loadPasswordRecord(TIO& io) {
  bool protectedLabel = false;
  LabelPassword password;
  const bool read = ReadSubStream(io, kPasswordStream, [&] {
    protectedLabel = ReadBool(io);
    // Read before the flag is looked at, because the writer puts this text there for labels
    // without a password too.
    const QByteArray scrambled = ReadText(io);
    if (!protectedLabel)
      return;
    if (!scrambled.isEmpty()) {
      // Written by an older program: accepted once, and from now on held as a hash only.
      std::vector<char> clear(scrambled.size() + 1, '\0');
      DecryptStr(LabelPasswordKey().c_str(), scrambled.constData(), clear.data());
      password = LabelPassword::Make(QByteArray(clear.data()));
      std::fill(clear.begin(), clear.end(), '\0');
      return;
    }
    const int iterations = ReadInt(io);
    const QByteArray salt = QByteArray::fromBase64(ReadText(io));
    const QByteArray hash = QByteArray::fromBase64(ReadText(io));
    // Values that do not make a valid password count as damage, so the record is treated as
    // unread.
    if (!password.Assign(iterations, salt, hash))
      throw TIOError("damaged password record");
  });
  bPassword = read && protectedLabel && !password.IsEmpty();
  Password = bPassword ? password : LabelPassword();
}

// --- Stream 17: batch, parts, bands, margins and the format revisions --------------------------------

void TLabelSettings::saveBatchRecord(TIO& io) {
  // The order here is the order loadBatchRecord reads in. The texts are cut to the stream's limit,
  // and the two wide values are stored in their narrow form.
  io.Write(BatchMode, nullptr);
  io.Write(BatchCount, nullptr);
  WriteText(io, BatchTextA, kStreamTextLimit);
  io.Write(bBatchFlag, nullptr);
  WriteText(io, BatchValue.GetNarrow(), kStreamTextLimit);
  WriteText(io, BatchTextB, kStreamTextLimit);
  io.Write(BatchSize, nullptr);
  io.Write(bPartFlagA, nullptr);
  io.Write(bPartFlagB, nullptr);
  io.Write(bPartFlagC, nullptr);
  io.Write(bHeaderLabel, nullptr);
  io.Write(HeaderQuantity, nullptr);
  io.Write(bTailLabel, nullptr);
  io.Write(TailQuantity, nullptr);
  io.Write(bMultiband, nullptr);
  io.Write(nBands, nullptr);
  WriteLong(io, Overlap);
  io.Write(UOverlap.GetValue(), nullptr);
  io.Write(ULabelOffsetR.GetValue(), nullptr);
  io.Write(ULabelOffsetB.GetValue(), nullptr);
  io.Write(bReserved, nullptr);
  WriteText(io, ProgramVersion, kStreamTextLimit);
  const std::vector<Revision>& revisions = KnownRevisions();
  // The number of pairs goes before the list is opened, so it is not counted as one of the two
  // values of an item.
  io.Write(static_cast<int>(revisions.size()), nullptr);
  const ItemList list(io, 2);
  for (const Revision& revision : revisions) {
    io.Write(std::string(revision.Version), nullptr, 1);
    io.Write(std::string(revision.Description), nullptr, 1);
  }
}

void TLabelSettings::loadBatchRecord(TIO& io) {
  // The unit comes from loadMain, which must have run. Without an owning label the device
  // resolution stands in for the label's.
  const int unit = LabelDimensions;
  const int h = OwnerLabel ? OwnerLabel->GetResX() : TUnit::kDeviceRes;
  const int v = OwnerLabel ? OwnerLabel->GetResY() : TUnit::kDeviceRes;
  const bool read = ReadSubStream(io, kBatchStream, [&] {
    BatchMode = ReadInt(io);
    BatchCount = ReadInt(io);
    BatchTextA = ReadText(io);
    bBatchFlag = ReadBool(io);
    BatchValue = ReadWideText(io);
    BatchTextB = ReadText(io);
    // Just the low 16 bits count and they are taken with a sign, so a stored 65535 is read as -1.
    BatchSize = ReadShortAsInt(io);
    bPartFlagA = ReadBool(io);
    bPartFlagB = ReadBool(io);
    bPartFlagC = ReadBool(io);
    bHeaderLabel = ReadBool(io);
    HeaderQuantity = ReadShortAsInt(io);
    bTailLabel = ReadBool(io);
    TailQuantity = ReadShortAsInt(io);
    bMultiband = ReadBool(io);
    nBands = ReadInt(io);
    Overlap = ReadLong(io);
    UOverlap = ReadUnit(io, unit, h);
    ULabelOffsetR = ReadUnit(io, unit, h, true);
    ULabelOffsetB = ReadUnit(io, unit, v, true);
    bReserved = ReadBool(io);
    ProgramVersion = ReadString(io);
    NewerFeaturesText.clear();
    const int pairs = ReadInt(io);
    const ItemList list(io, 2);
    // Each pair is read from the stream before the next: a damaged count ends at the stream's end.
    for (int i = 0; i < pairs; ++i) {
      const QByteArray version = ReadString(io);
      const QByteArray description = ReadString(io);
      // Descriptions of versions this program does not know are collected, one to a line. For a
      // file that lists nothing above "5.4.1.6940" the text stays empty.
      if (version > kNewestKnownRevision) {
        if (!NewerFeaturesText.isEmpty())
          NewerFeaturesText += "\r\n";
        NewerFeaturesText += description;
      }
    }
  });
  if (read) {
    // Cleared when the record was there; otherwise the flag keeps its value.
    bNoBatchCutRecord = false;
  } else {
    // Resets the whole group, since a read that broke off may have set some of it. The batch count
    // and the number of bands start at 1, the other numbers at 0.
    BatchMode = 0, BatchCount = 1;
    BatchTextA.clear(), BatchTextB.clear(), BatchValue.Clear();
    bBatchFlag = false;
    BatchSize = 0;
    bPartFlagA = bPartFlagB = bPartFlagC = bHeaderLabel = bTailLabel = false;
    HeaderQuantity = TailQuantity = 0;
    bMultiband = false;
    nBands = 1;
    Overlap = 0;
    UOverlap = TUnit(unit, 0.0, h);
    ULabelOffsetR = TUnit(unit, 0.0, h);
    ULabelOffsetB = TUnit(unit, 0.0, v);
    bReserved = false;
    NewerFeaturesText.clear();
    // The version is normally stored in this very stream, so without it the other streams present
    // must give the answer.
    ProgramVersion = InferredProgramVersion(io);
  }
  // The part shown first follows the preference "Label View Mode".
  if (DeskTop.nLabelViewMode == 1 && bHeaderLabel)
    CurrentPart = 2;
  else if (DeskTop.nLabelViewMode == 2 && bTailLabel)
    CurrentPart = 3;
}

// --- Stream 18: the revision history (binary form only) ----------------------------------------------

void TLabelSettings::saveRevisions(TIO& io) {
  io.Write(static_cast<int>(RevisionHistory.size()), nullptr);
  for (const QByteArray& entry : RevisionHistory) {
    // Includes the closing zero: "abc" is written with length 4. The same length is used for the
    // block that follows, which lets the loader compare the two.
    const int length = static_cast<int>(entry.size()) + 1;
    io.Write(length, nullptr);
    io.Write(static_cast<const void*>(entry.constData()), length, nullptr);
  }
}

void TLabelSettings::loadRevisions(TIO& io) {
  std::vector<QByteArray> entries;
  // Entries are taken one by one as the stream holds them, so no stored count or length decides
  // what is allocated: a block longer than the bytes left is refused before it is read.
  const bool read = ReadSubStream(io, kRevisionStream, [&] {
    const int count = ReadInt(io);
    if (count < 0)
      throw TIOError("negative revision count");
    for (int i = 0; i < count; ++i) {
      const int length = ReadInt(io);
      MemoryHandle block;
      // Takes the block with the size the stream gives it, apart from the length read just before.
      io.ReadHandle(block);
      const qsizetype size = block ? block->size() : 0;
      // Both lengths must agree and lie between 1 and 4096. A missing block counts as size 0 and
      // is refused here too, before its data is used.
      if (length < 1 || length > kMaxRevisionText || size != length)
        throw TIOError("damaged revision entry");
      const QByteArray bytes(reinterpret_cast<const char*>(block->data()), size);
      // Built from the character pointer, so it ends at the first zero: a block of 4 bytes holding
      // "abc" gives an entry of 3.
      entries.emplace_back(bytes.constData());
    }
  });
  // One damaged entry drops the whole history, the entries read before it included, so a partial
  // history is not taken for the full one.
  RevisionHistory = read ? std::move(entries) : std::vector<QByteArray>();
  // Kept equal to the length of the list on both outcomes.
  nRevisions = static_cast<int>(RevisionHistory.size());
}

// --- Stream 24: merge, driver and cutter -------------------------------------------------------------

void TLabelSettings::saveCutterRecord(TIO& io) {
  // Holds the cutter settings that UpdateFromPrinterBatchCutSettings may have taken from the
  // driver, along with the graphics and driver choices.
  io.Write(bMergeGraphics, nullptr);
  io.Write(bUseLabelDriver, nullptr);
  io.Write(bCutter, nullptr);
  io.Write(CutMode, nullptr);
  io.Write(CutCount, nullptr);
  WriteText(io, CutTextA, kStreamTextLimit);
  io.Write(bCutFlag, nullptr);
  WriteText(io, CutValue.GetNarrow(), kStreamTextLimit);
  WriteText(io, CutTextB, kStreamTextLimit);
  io.Write(bCutMultiple, nullptr);
}

// Returns early when the stream was read whole. Otherwise the group is reset, with the label
// driver on and a cut count of 1, also after a read that broke off in the middle.
void TLabelSettings::loadCutterRecord(TIO& io) {
  if (ReadSubStream(io, kCutterStream, [&] {
        bMergeGraphics = ReadBool(io);
        bUseLabelDriver = ReadBool(io);
        bCutter = ReadBool(io);
        CutMode = ReadInt(io);
        CutCount = ReadInt(io);
        CutTextA = ReadText(io);
        bCutFlag = ReadBool(io);
        CutValue = ReadWideText(io);
        CutTextB = ReadText(io);
        bCutMultiple = ReadBool(io);
      }))
    return;
  bMergeGraphics = false, bUseLabelDriver = true, bCutter = false;
  CutMode = 0, CutCount = 1;
  CutTextA.clear(), CutTextB.clear(), CutValue.Clear();
  bCutFlag = false, bCutMultiple = false;
}

// --- Stream 26: the saved-by history (binary form only) ----------------------------------------------

void TLabelSettings::saveSavedBy(TIO& io) {
  // Describes this program and the present time. It is added to the member list, so saving also
  // changes the settings in memory.
  const OEMInfo own(kProductRow, kProductName, kProgramVersion,
                    static_cast<int32_t>(QDateTime::currentSecsSinceEpoch()));
  // One entry for each run of saves by one product version.
  if (SavedBy.empty() || !SavedBy.back().SameProduct(own))
    SavedBy.push_back(own);
  WriteSubStream(io, kSavedByStream, [&] {
    io.Write(static_cast<int>(SavedBy.size()), nullptr);
    for (const OEMInfo& entry : SavedBy) {
      io.Write(entry.ProductRow, nullptr);
      io.Write(entry.ProductName, nullptr, 1);
      io.Write(entry.ProductVersion, nullptr, 1);
      WriteLong(io, entry.SaveTime);
    }
  });
}

void TLabelSettings::loadSavedBy(TIO& io) {
  std::vector<OEMInfo> entries;
  const bool read = ReadSubStream(io, kSavedByStream, [&] {
    const int count = ReadInt(io);
    // A negative count is taken for damage rather than for an empty history.
    if (count < 0)
      throw TIOError("negative saved-by count");
    for (int i = 0; i < count; ++i) {
      OEMInfo entry;
      entry.ProductRow = ReadInt(io);
      // Name and version are read into fields of fixed size, so their sizes are passed as the
      // limit.
      io.Read(entry.ProductName, OEMInfo::kNameSize);
      io.Read(entry.ProductVersion, OEMInfo::kVersionSize);
      entry.SaveTime = ReadLong(io);
      // Added after all its values were read, so the list grows with what the stream really holds
      // and not with the count.
      entries.push_back(entry);
    }
  });
  SavedBy = read ? std::move(entries) : std::vector<OEMInfo>();
}

// --- Stream 43: the guide lines ------------------------------------------------------------------------

void TLabelSettings::saveGuideLines(TIO& io) {
  // Null for the other forms, in which case the element around the list is left out.
  auto* xml = dynamic_cast<TXmlIO*>(&io);
  WriteSubStream(io, kGuideLineStream, [&] {
    // The names are given for the forms that store values by key. The count stands outside the
    // GuideLines element, and the loader reads it before opening that element.
    io.Write(static_cast<unsigned>(GuideLines.size()), "nGuideLines");
    if (xml)
      xml->Createtag("GuideLines");
    {
      // The inner block ends the list before the element around it is closed; the loader nests the
      // two the same way.
      const ItemList list(io, 3);
      for (const TGuideLine& line : GuideLines) {
        io.Write(line.bHorizontal, "GuideLineHor");
        WriteLong(io, line.Position(), "GuideLinePos");
        io.Write(line.UPos.GetValue(), "UGuideLinePos");
      }
    }
    if (xml)
      xml->CloseCurrentTag();
  });
}

void TLabelSettings::loadGuideLines(TIO& io) {
  auto* xml = dynamic_cast<TXmlIO*>(&io);
  // Remembers whether the element is open, because a read that throws inside the list skips the
  // regular closing below.
  bool inElement = false;
  std::vector<TGuideLine> lines;
  const bool read = ReadSubStream(io, kGuideLineStream, [&] {
    const int count = ReadInt(io);
    if (xml) {
      xml->Createtag("GuideLines");
      inElement = true;
    }
    {
      const ItemList list(io, 3);
      // A negative count reads no lines and leaves an empty list.
      for (int i = 0; i < count; ++i) {
        TGuideLine line;
        line.bHorizontal = ReadBool(io);
        const int32_t position = ReadLong(io);
        // The position is the coordinate across the line: 250 gives the point 0,250 for a
        // horizontal line and 250,0 for a vertical one.
        line.Point = line.bHorizontal ? TLPoint(0, position) : TLPoint(position, 0);
        line.UPos = TUnit(LabelDimensions, ReadDouble(io), OwnerLabel ? OwnerLabel->GetResX() : TUnit::kDeviceRes);
        lines.push_back(line);
      }
    }
    if (xml) {
      // Cleared before the closing call, so that a failure in it does not lead to a second one
      // after the read.
      inElement = false;
      xml->CloseCurrentTag();
    }
  });
  // Without this, whatever is read next from the XML would be looked for inside the GuideLines
  // element.
  if (!read && inElement)
    xml->CloseCurrentTag();
  // A failed read leaves no guide lines at all, not the part read so far.
  GuideLines = read ? std::move(lines) : std::vector<TGuideLine>();
}
