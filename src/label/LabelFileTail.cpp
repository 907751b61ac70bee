// The tail of the label record: the values later program versions added, each group in a numbered
// stream of its own (a stock keeps the groups of the streams 15 to 20 in its main stream). A group
// that cannot be read, as in a file written before it existed, takes its defaults as a whole;
// docs/label-document.md gives the rows and their defaults.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/PictureWrappers.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "objects/TGraphics.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TProfileIO.h"
#include "outside/image/vdibl.h"
#include "platform/CodePages.h"

#include <string>

namespace {

constexpr int kTailOldRFIDStream = 10;
constexpr int kTailBgPictureStream = 15;
constexpr int kTailOrientationStream = 17;
constexpr int kTailBgClipStream = 19;
constexpr int kTailRFIDStream = 20;
constexpr int kTailKeptTextsStream = 29;
constexpr int kTailBgCompressedStream = 37;
constexpr int kTailPrintStateStream = 41;
constexpr int kTailMediaLayoutStream = 52;
constexpr int kTailBgFileNameSize = 255;
constexpr int kTailPrintSlotSize = 260;
constexpr int kTailBadBgMetaFileText = 7501;
// Positions the text form keeps for the picture bytes it does not carry.
constexpr int kTailTextFormPictureBytes = 3;
// The kind, width and height plus the three kept byte positions: 3 + 3 = 6. A linked picture skips
// as many as an embedded one uses, so the rotation stands at the same position in both.
constexpr int kTailTextFormPictureValues = 6;

// Only for the text form: the cast to a reference throws when io is something else.
void SkipLabelFileTopics(TIO& io, int count) {
  auto& text = dynamic_cast<TProfileIO&>(io);
  for (int i = 0; i < count; ++i)
    text.GetNextTopic();
}

bool IsLabelFileBitmapKind(int kind) { return kind == TGraphics::RasterImage || kind == TGraphics::OtherRasterImage; }
bool HasLabelFilePictureBytes(int kind) { return IsLabelFileBitmapKind(kind) || kind == TGraphics::MetaFileImage; }


}  // namespace

// --- Saving --------------------------------------------------------------------------------------

void TLabelPrivate::saveTail(TIO& io) {
  if (!bStock) {
    // Written as false, so loadTail does not go on to read a tag with RFIDTag.Load.
    WriteSubStream(io, kTailOldRFIDStream, [&] { io.Write(false, "OldRFID"); });
  } else if (bTextForm) {
    dynamic_cast<TProfileIO&>(io).GetNextTopic();
  }
  saveBgPicture(io);
  // In a stock, tailStream sends these groups to the main stream one after the other, so their
  // order must match the order of reading in loadTail.
  WriteSubStream(io, tailStream(kTailOrientationStream), [&] { io.Write(Orientation, "Orientation"); });
  WriteSubStream(io, tailStream(kTailBgClipStream), [&] { io.Write(q().bBgClip, "BgClip"); });
  WriteSubStream(io, tailStream(kTailRFIDStream), [&] {
    io.Write(bRFIDRead, "RFIDRead");
    io.Write(bUseRFTagInLabel, "UseRFTag");
    // The narrow form goes ahead of the full one: loadTail falls back on it when the group breaks
    // off after it.
    io.Write(RFIDUniqueID.GetNarrow().constData(), "RFIDUniqueIDNarrow", 1);
    io.Write(RFIDUniqueID, "RFIDUniqueID");
    io.Write(bAspectRatio, "AspectRatio");
  });
  WriteSubStream(io, kTailKeptTextsStream, [&] {
    io.Write(KeptTexts[0], "KeptText1", 1);
    io.Write(KeptTexts[1], "KeptText2", 1);
  });
  WriteSubStream(io, kTailPrintStateStream, [&] {
    io.Write(LabelColor, "LabelColor");
    io.Write(q().PrintType, "PrintType");
    io.Write(q().PrintSlot.constData(), "PrintSlot", 1);
    io.Write(q().StoreVariant, "StoreVariant");
    io.Write(bSynchPrint, "SynchPrint");
  });
  saveMediaLayout(io);
}

void TLabelPrivate::saveBgPicture(TIO& io) {
  // Null when there is no picture; an embedded record then gets zeros for the kind and the sizes,
  // and the rotation is zero too.
  const auto* picture = dynamic_cast<const TGraphics*>(q().BgPicture.get());
  io.SetCurrentStream(tailStream(kTailBgPictureStream));
  io.Write(q().bBgPicture, "BgPicture");
  io.Write(q().bBgPicEmbedded, "BgPictureEmbedded");
  io.Write(q().bPrintBgPicture, "PrintBgPicture");
  io.Write(q().BgPicPlacement, "BgPicturePlacement");
  // Cut to 254 bytes, so that the name and its closing zero fit the 255-byte buffer in
  // loadBgPicture.
  io.Write(q().BgPicFile.left(kTailBgFileNameSize - 1).constData(), "BgPictureFile", 1);
  if (q().bBgPicEmbedded) {
    io.Write(picture ? picture->ImageType : 0, "BgPictureKind");
    io.Write(static_cast<long>(picture ? picture->PixelSize.cx : 0), "BgPictureWidth");
    io.Write(static_cast<long>(picture ? picture->PixelSize.cy : 0), "BgPictureHeight");
    if (bTextForm)
      SkipLabelFileTopics(io, kTailTextFormPictureBytes);
    else if (picture && HasLabelFilePictureBytes(picture->ImageType))
      saveBgPictureBytes(io, *picture);
  } else if (bTextForm) {
    SkipLabelFileTopics(io, kTailTextFormPictureValues);
  }
  io.Write(picture ? picture->Rotation : 0, "BgPictureRotation");
  io.ResetCurrentStream();
}

// The compressed flag goes into its own stream; the size, the bytes and the rotation follow in the
// main stream.
void TLabelPrivate::saveBgPictureBytes(TIO& io, const TGraphics& picture) {
  // Stays empty when the picture holds no data of its kind; then a size of zero is written and no
  // block follows.
  QByteArray bytes;
  bool compressed = false;
  if (IsLabelFileBitmapKind(picture.ImageType) && picture.pDib) {
    MemoryHandle png;
    // PNG is used only when the setting asks for it and the conversion succeeds. Otherwise the
    // packed bitmap is written and the flag says so, since loadBgPictureBytes picks its decoder by
    // that flag.
    compressed = DeskTop.bCompressGraphics && vdibl4Dib2PNG(GetDibMemHandle(*picture.pDib), png) == kVdiblOk && png;
    bytes = compressed ? png->bytes() : picture.pDib->ToPacked();
  } else if (picture.ImageType == TGraphics::MetaFileImage && picture.pMetaFile) {
    bytes = picture.pMetaFile->Bits();
  }
  WriteSubStream(io, kTailBgCompressedStream, [&] { io.Write(compressed, "BgPictureCompressed"); });
  io.Write(static_cast<unsigned long>(bytes.size()), "BgPictureSize");
  // A read of no bytes takes no block: an empty block would stand in the way of the rotation.
  if (!bytes.isEmpty())
    io.Write(static_cast<const void*>(bytes.constData()), static_cast<long>(bytes.size()), "BgPictureBytes");
}

void TLabelPrivate::saveMediaLayout(TIO& io) {
  const std::unique_ptr<tag_KRDM_MediaLayoutInf> custom =
      KestraWrapper.GetCorvaneMediaLayoutInf(Printer.GetSetup().GetDeviceName());
  // Without a layout for this device the record is filled with zeros, so the stream has the same
  // number of values either way.
  const tag_KRDM_MediaLayoutInf record = custom ? *custom : tag_KRDM_MediaLayoutInf{};
  WriteSubStream(io, kTailMediaLayoutStream, [&] {
    for (int16_t value : record.Layout)
      io.Write(static_cast<short>(value), "MediaLayout");
    for (uint16_t value : record.Flags)
      io.Write(static_cast<unsigned short>(value), "MediaLayoutFlags");
  });
}

// --- Loading -------------------------------------------------------------------------------------

void TLabelPrivate::loadTail(TIO& io) {
  if (!bStock) {
    bool oldRFID = false;
    if (!ReadSubStream(io, kTailOldRFIDStream, [&] { io.Read(oldRFID); }))
      oldRFID = false;
    if (oldRFID)
      RFIDTag.Load(io);
  }
  loadBgPicture(io);
  // A label linked to a stock takes the stock's background values here.
  StockLink.TakeStockBackground();
  const DevMode* devMode = Printer.GetSetup().GetDevMode();
  // Without a stored value the orientation comes from the printer's DevMode, or is portrait when
  // there is none. The stock link is asked after that, so it is handed the default too.
  if (!ReadSubStream(io, tailStream(kTailOrientationStream), [&] { io.Read(Orientation); }))
    Orientation = static_cast<short>(devMode ? devMode->orientation() : DevMode::DMORIENT_PORTRAIT);
  Orientation = StockLink.TakeStockOrientation(Orientation);
  if (!ReadSubStream(io, tailStream(kTailBgClipStream), [&] { io.Read(q().bBgClip); }))
    q().bBgClip = true;

  std::string narrowID;
  // Tells how far a failed read got. If it broke at the full ID, the narrow one is used; if it
  // broke earlier, the ID becomes empty.
  bool narrowRead = false;
  if (!ReadSubStream(io, tailStream(kTailRFIDStream), [&] {
        io.Read(bRFIDRead);
        io.Read(bUseRFTagInLabel);
        io.Read(narrowID);
        narrowRead = true;
        io.Read(RFIDUniqueID);
        io.Read(bAspectRatio);
      })) {
    bRFIDRead = false;
    // Derived from the RFID tag, so the OldRFID step above, which may load the tag, has to run
    // first.
    bUseRFTagInLabel = RFIDTag.GetID() != -1;
    RFIDUniqueID = narrowRead ? TVoraContents(QByteArray::fromStdString(narrowID)) : TVoraContents();
    bAspectRatio = false;
  }

  if (!ReadSubStream(io, kTailKeptTextsStream, [&] {
        io.Read(KeptTexts[0]);
        io.Read(KeptTexts[1]);
      }))
    KeptTexts = {};
  // A label linked to a stock takes the stock's clipping here; the temporary stock files go.
  StockLink.TakeStockClipping();

  char slot[kTailPrintSlotSize] = {};
  if (!ReadSubStream(io, kTailPrintStateStream, [&] {
        io.Read(LabelColor);
        io.Read(q().PrintType);
        io.Read(slot, kTailPrintSlotSize);
        io.Read(q().StoreVariant);
        io.Read(bSynchPrint);
      })) {
    LabelColor = DeskTop.clrLabel;
    q().PrintType = 0;
    slot[0] = '\0';
    q().StoreVariant = -1;
    bSynchPrint = false;
  }
  // Set after the block, so stored values and defaults go through the same setters.
  q().SetPrintSlot(QByteArray(slot));
  q().SetCurrentPrintType(q().PrintType);
  loadMediaLayout(io);
}

void TLabelPrivate::loadBgPicture(TIO& io) {
  const auto takeDefaults = [this] {
    q().bBgPicture = q().bBgPicEmbedded = q().bPrintBgPicture = false;
    q().BgPicPlacement = 0;
    q().BgPicFile.clear();
    q().BgPicture.reset();
  };
  // Cleared before reading, so a label read again keeps nothing of its earlier picture.
  takeDefaults();
  // The bytes of an embedded picture and the rotation after them stand in the main stream: a
  // failure there is damage, not a file without the record.
  bool inMain = false;
  // Kept aside because a linked picture is created only after the stream has been read; the value
  // is applied at the end.
  int rotation = 0;
  io.SetCurrentStream(tailStream(kTailBgPictureStream));
  try {
    io.Read(q().bBgPicture);
    io.Read(q().bBgPicEmbedded);
    io.Read(q().bPrintBgPicture);
    io.Read(q().BgPicPlacement);
    char file[kTailBgFileNameSize] = {};
    io.Read(file, kTailBgFileNameSize);
    q().BgPicFile = QByteArray(file);
    if (q().bBgPicEmbedded) {
      auto picture = std::make_unique<TGraphics>(&q(), TLabel::kBgPictureID);
      io.Read(picture->ImageType);
      // Read into a variable of its own, because C++ does not fix the order in which two calls in
      // one argument list run, and the width stands before the height.
      const int32_t width = ReadLong(io);
      picture->PixelSize = TSize(width, ReadLong(io));
      // The reference stays good after the move below, which hands over the pointer and leaves the
      // object in place.
      TGraphics& read = *picture;
      q().BgPicture = std::move(picture);
      if (bTextForm) {
        SkipLabelFileTopics(io, kTailTextFormPictureBytes);
      } else if (HasLabelFilePictureBytes(read.ImageType)) {
        // Set before the first byte is read, so a failure in loadBgPictureBytes or at the rotation
        // after it is passed on instead of being turned into defaults.
        inMain = true;
        loadBgPictureBytes(io, read);
      }
    } else if (bTextForm) {
      SkipLabelFileTopics(io, kTailTextFormPictureValues);
    }
    io.Read(rotation);
  } catch (const TIOError&) {
    // The stream is reset on this way out too, before the exception is passed on or the defaults
    // are taken.
    io.ResetCurrentStream();
    if (inMain)
      throw;
    takeDefaults();
    return;
  }
  io.ResetCurrentStream();
  if (!q().bBgPicEmbedded && q().bBgPicture)
    loadBgPictureFile();
  if (q().BgPicture)
    q().BgPicture->Rotation = rotation;
}

void TLabelPrivate::loadBgPictureBytes(TIO& io, TGraphics& picture) {
  bool compressed = false;
  // Read first, as it was written first. Without a stored flag the bytes are taken as
  // uncompressed.
  if (!ReadSubStream(io, kTailBgCompressedStream, [&] { io.Read(compressed); }))
    compressed = false;
  unsigned long size = 0;
  io.Read(size);
  const QByteArray bytes = ReadRawBytes(io, size);
  if (picture.ImageType == TGraphics::MetaFileImage) {
    TMetaFilePict metaFile = TMetaFilePict::FromBits(bytes);
    if (metaFile.IsNull()) {
      const QString text = ResourceText(kTailBadBgMetaFileText);
      // The exception ends loadTail before it reaches TakeStockClipping, so the temporary stock
      // files are removed here.
      StockLink.RemoveTempStockFiles();
      throw TXGraphLoad(TXGraphLoad::kFileMissing, text);
    }
    picture.pMetaFile = std::make_unique<TMetaFilePict>(std::move(metaFile));
    return;
  }
  if (compressed) {
    picture.pDib = dibFromPng(bytes);
    return;
  }
  // Bytes that give no bitmap leave pDib empty; the picture object stays, with its kind and size.
  TDib dib = TDib::FromPacked(bytes);
  if (!dib.IsNull())
    picture.pDib = std::make_unique<TDib>(std::move(dib));
}

// A background picture linked by name: a file that gives no picture is reported and dropped.
void TLabelPrivate::loadBgPictureFile() {
  auto picture = std::make_unique<TGraphics>(&q(), TLabel::kBgPictureID, 0, 0, CodePages::toWide(q().BgPicFile));
  if (picture->pDib || picture->pMetaFile || picture->pEnhMetaFile) {
    q().BgPicture = std::move(picture);
    return;
  }
  // The file name is queued before ErrorHandler runs. BgPicture stays empty, but bBgPicture and
  // BgPicFile keep their values, so a later save writes the link again.
  ExtVoraError.AddError(kBgPictureNotLoaded, TVoraContents("FileName=" + q().BgPicFile));
  ErrorHandler(TLabel::kBgPictureMissing, ParentWindow, nullptr, q().BgPicFile.constData());
}

void TLabelPrivate::loadMediaLayout(TIO& io) {
  tag_KRDM_MediaLayoutInf record;
  // A read that breaks off gives false, and the half-filled record is not used.
  const bool read = ReadSubStream(io, kTailMediaLayoutStream, [&] {
    for (int16_t& value : record.Layout) {
      // Goes through a plain short, the type that saveMediaLayout writes.
      short stored = 0;
      io.Read(stored);
      value = stored;
    }
    for (uint16_t& value : record.Flags) {
      unsigned short stored = 0;
      io.Read(stored);
      value = stored;
    }
  });
  // A label saved on a printer without media layouts stored zeros: there is no layout to add.
  if (read && record != tag_KRDM_MediaLayoutInf{})
    KestraWrapper.LoadCorvaneMediaLayout(Printer.GetSetup().GetDeviceName(), record);
}
