// The picture object's data model: constructors and copies, the memory-card validity test, the
// status line, the default-settings block, "CUT_" names, database images and the automation members.

#include "objects/TGraphics.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/TMetaFilePict.h"
#include "printer/TSVisor.h"

namespace {

constexpr int kCardPictureText = 7828;
constexpr int kPictureText = 7613;
constexpr int kCardUnsupportedText = 15029;
constexpr int kCardRotationText = 15028;
constexpr int kNotOnCard = 1176;
const QString kDatabaseImagePrefix = QStringLiteral("[IMAGE ext=");
// The rotation mask's flag that makes it follow the null layout.
constexpr int kNullLayoutFollows = 0x10;

// The rotation mask of a printer that turns its layout by the null-layout value 1: the quarter
// bits move by two places.
int NullLayoutMask(int mask) {
  // The low four bits stand for rotations 0 to 3; the higher bits, the flag among them, pass
  // through unchanged.
  const int low = mask & 0x0F;
  // A mask without the flag does not depend on the layout, and one that allows all four quarter
  // turns would be the same after turning.
  if (!(mask & kNullLayoutFollows) || low == 0x0F)
    return mask;
  // A low value up to 3 moves up and a larger one moves down, so the result stays within four
  // bits: 0x11 becomes 0x14, and 0x18 becomes 0x12.
  const int turned = low > 3 ? low >> 2 : low * 4;
  return (mask & ~0x0F) | turned;
}

}  // namespace

TGraphics::TGraphics(TLabel* label, int id) : TObject(label, id) {
  Kind = KindPicture;
  RotateFlag = 0;
  AssignNewName();
  CheckForObjectNameChange(false);
}

TGraphics::TGraphics(TLabel* label, int id, int32_t x, int32_t y, const QString& fileName)
    : TObject(label, id, x, y, 0, 0) {
  Kind = KindPicture;
  RotateFlag = 0;
  // CreateFromFile takes no name; it loads what FileName holds, so the name is set first.
  FileName = TVoraContents(fileName);
  try {
    CreateFromFile(false);
  } catch (const TXOwl& failure) {
    // The exception ends here, so the caller still gets an object and has to look at
    // ConstructError to learn of the failure.
    ConstructError = failure.Code();
    FileName.Clear();
    // A load can fail halfway; pictures and ImageType are reset together because ImageType alone
    // tells which picture is current.
    deletePictures();
    ImageType = NoImage;
  }
  // Taken after the load, so a failed one leaves this name empty too.
  OrigFileName = FileName;
  AssignNewName();
  // Runs after AssignNewName because a match replaces the name just given with a "CUT_" one.
  CheckForObjectNameChange(false);
}

TGraphics::TGraphics(TLabel* label, int id, int32_t x, int32_t y, TClipboard& clipboard, int formatSelector)
    : TObject(label, id, x, y, 0, 0) {
  Kind = KindPicture;
  RotateFlag = 0;
  // Nothing is caught here, unlike in the file constructor: a TXOwl from the clipboard load
  // reaches the caller and no object comes into being.
  CreateFromClipboard(clipboard, formatSelector);
  AssignNewName();
  CheckForObjectNameChange(false);
}

TGraphics::TGraphics(const TGraphics& other) : TObject(other) {
  copyPictures(other);
  // The caches are not copied, so a source that had built one marks the copy for an update.
  if (other.pTransformedDib || other.pPrintDib)
    bNeedsUpdate = true;
}

TGraphics& TGraphics::operator=(const TGraphics& other) {
  // Without this test, assigning an object to itself would free the very pictures it is about to
  // copy.
  if (this != &other) {
    deletePictures();
    copyPictures(other);
  }
  return *this;
}

TGraphics::~TGraphics() = default;

void TGraphics::copyPictures(const TGraphics& other) {
  FileName = other.FileName;
  OrigFileName = other.OrigFileName;
  ImageType = other.ImageType;
  PixelSize = other.PixelSize;
  bHorzMirror = other.bHorzMirror;
  bVertMirror = other.bVertMirror;
  bMemoryCard = other.bMemoryCard;
  MCGraphic = other.MCGraphic;
  ResizeMode = other.ResizeMode;
  bMCOption1 = other.bMCOption1;
  bMCOption2 = other.bMCOption2;
  bPlaceholder = other.bPlaceholder;
  bWebFile = other.bWebFile;
  // Each object owns its pictures, hence the deep copies. A picture the source lacks leaves this
  // object's pointer as it was, which is why the assignment frees the old ones beforehand.
  if (other.pDib)
    pDib = std::make_unique<TDib>(*other.pDib);
  if (other.pMetaFile)
    pMetaFile = std::make_unique<TMetaFilePict>(*other.pMetaFile);
  if (other.pEnhMetaFile)
    pEnhMetaFile = std::make_unique<TEnhMetaFilePict>(*other.pEnhMetaFile);
}

void TGraphics::deletePictures() {
  pDib.reset();
  pTransformedDib.reset();
  pPrintDib.reset();
  pMetaFile.reset();
  pEnhMetaFile.reset();
}

QString TGraphics::GetInfoString() {
  QString info = ResourceText(bMemoryCard ? kCardPictureText : kPictureText);
  // The file name is shown only for a picture without a linked variable.
  if (!GetVariable())
    info += QStringLiteral(": ") + FileName.GetWide();
  return info + QLatin1Char(' ') + TObject::GetInfoString();
}

bool TGraphics::IsInvalid() {
  if (TObject::IsInvalid())
    return true;
  // Pictures that are not on the card, or have no label to ask for a printer, need no card test.
  if (!bMemoryCard || !Label)
    return false;
  const TSVisor& visor = Label->GetSupervisor();
  const TMCCapabilities card = visor.GetMCGraphInfo();
  if (!card.Supported()) {
    Status = kStatusInvalid;
    ErrorText = ResourceText(kCardUnsupportedText).toUtf8();
    return true;
  }
  int mask = card.RotationMask();
  if (visor.bNullLayout() && visor.GetNullLayout() == 1)
    mask = NullLayoutMask(mask);
  // Bit n of the mask allows Rotation n. With 0x11 turned to 0x14, Rotation 2 passes and Rotation
  // 0 is refused. The range test keeps the shift within the positive bits of an int.
  if (Rotation >= 0 && Rotation < 31 && (mask & (1 << Rotation)))
    return false;
  Status = kStatusInvalid;
  ErrorText = ResourceText(kCardRotationText).toUtf8();
  return true;
}

QString TGraphics::GetSettingsFile() const { return QString::fromLatin1(TDeskTop::DefaultObjectFile(TDeskTop::Picture)); }

MemoryHandle TGraphics::GetSettingsHandle(bool create) {
  return DeskTop.DefaultObjectBlock(TDeskTop::Picture, create);
}

void TGraphics::CheckForObjectNameChange(bool keepReferences) {
  if (DeskTop.sGraphicsCutFolder.isEmpty())
    return;
  const QString name = FileName.GetWide();
  // Empty parts must be skipped: every name contains the empty string, so a stray semicolon would
  // rename all pictures.
  for (const QString& item : DeskTop.sGraphicsCutFolder.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // A case-sensitive match anywhere in the name, folder part included; the first hit ends the
    // search.
    if (name.contains(item)) {
      AssignNewName("CUT_", keepReferences);
      return;
    }
  }
}

bool TGraphics::IsDatabaseImage(const TVoraContents& name) { return name.GetWide().startsWith(kDatabaseImagePrefix); }

QString TGraphics::GetDatabaseImageExt(const TVoraContents& name) {
  // Takes the three characters after the prefix: "[IMAGE ext=BMP" gives "BMP". Other names give an
  // empty string.
  return IsDatabaseImage(name) ? name.GetWide().mid(kDatabaseImagePrefix.size(), 3) : QString();
}

int TGraphics::rotationDegrees() const { return RotateFlag == kFreeAngle ? Rotation : (Rotation % 4) * 90; }

bool TGraphics::inDesignView() const { return Label && !Label->GetProduction(); }

bool TGraphics::labelRefreshes() const { return Label && Label->GetUpdateFlag(); }

TLSize TGraphics::toLabelUnits(const TSize& dots) const {
  // Without a label there is no printer transform, and dots count one to one as label units.
  return Label ? Label->GetPrinterXY().DPtoLP(dots) : TLSize(dots);
}

TSize TGraphics::toPrinterDots(const TLSize& size) const {
  return Label ? Label->GetPrinterXY().LPtoDP(size) : TSize(size.cx, size.cy);
}

// --- Automation ------------------------------------------------------------------------------

void TGraphics::Set_HorzMirror(bool on) {
  recordUndo();
  // Invalidated before and after the change, since Update may alter the area the picture covers.
  Invalidate();
  bHorzMirror = on;
  Update();
  Invalidate();
}

void TGraphics::Set_VertMirror(bool on) {
  recordUndo();
  Invalidate();
  bVertMirror = on;
  Update();
  Invalidate();
}

void TGraphics::Set_ResizeMode(long mode) {
  recordUndo();
  Invalidate();
  // Stored without a range check; ResizeGraphicsObject answers an unlisted mode with the frame's
  // size.
  ResizeMode = static_cast<int>(mode);
  Update();
  Invalidate();
}

void TGraphics::Set_OnMemoryCard(bool on) {
  recordUndo();
  // The card is asked only when the flag is switched on and a label exists; switching off always
  // succeeds.
  if (on && Label && !Label->GetSupervisor().GetMCInfo(FileName.GetNarrow(), MCGraphic)) {
    ErrorHandler(kNotOnCard);
    return;
  }
  bMemoryCard = on;
}

long TGraphics::Load(const QString& fileName) {
  if (Label && !Label->IsPrinterTransformCurrent() && GetVariable())
    return 0;
  recordUndo();
  Invalidate();
  // Name and rectangle are kept before the load, which overwrites the one and may resize the
  // other.
  const TVoraContents keptName = FileName;
  const TLRect keptRect = Rect;
  long answer = 0;
  try {
    FileName = TVoraContents(fileName);
    CreateFromFile(false);
  } catch (const TXOwl&) {
    // Stays -1 even when the old picture is loaded again successfully.
    answer = -1;
    FileName = keptName;
    Rect = keptRect;
    try {
      // Passing true keeps the rectangle just restored instead of giving the object the old
      // picture's natural size.
      CreateFromFile(true);
    } catch (const TXOwl&) {
      // The old file is gone as well: the object keeps what it had.
    }
  }
  Invalidate();
  return answer;
}
