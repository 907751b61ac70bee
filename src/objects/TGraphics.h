#pragma once
// TGraphics: the picture object (kind 303). It shows a raster picture (held as a DIB), a Windows
// metafile, an enhanced metafile or a graphic stored on the printer's memory card (printed as 308).
// The picture comes from a file, the clipboard, a linked variable (a file name or a database image)
// or from the label file, where it can be embedded.
//
// ImageType alone says which picture is current: 0 none, 1 and 3 raster, 2 Windows metafile, 4
// enhanced metafile. PixelSize is the natural size in printer dots (pixels of a raster picture).
// The transformed and 1-bit print DIBs are caches that Update rebuilds; copies do not carry them.
//
// Names with "?" are placeholder marks: a variable-fed picture without a usable value shows
// "unknown.bmp" of the system folder; a memory-card graphic without a file of its name shows
// "download.bmp". A name that comes from a variable value only names a file inside the picture
// folders (PictureFolders.h); anything else counts as missing. A name stored in the label is opened
// as it stands (a web location is fetched as Get2ndFileNameEx does).
//
// Loading (GraphicsLoading.cpp) raises TXGraphLoad for a missing (1064) or empty (1513) picture and a
// plain TXOwl with code 1013 (unknown format), 1014 (nothing usable on the clipboard) or 32761 (no
// metafile can be made). The record (GraphicsRecord.cpp) and its embedded pictures are in
// docs/objects.md; values (GraphicsValues.cpp), sizing and drawing (GraphicsDrawing.cpp) and
// printing (GraphicsPrinting.cpp) have files of their own.

#include "objects/TObject.h"
#include "objects/TXGraphLoad.h"
#include "platform/TDib.h"
#include "platform/TEnhMetaFilePict.h"
#include "platform/TMetaFilePict.h"
#include "printer/MemoryCardRecords.h"

#include <functional>
#include <memory>

class TClipboard;
class TIO;
class TPrintDC;

class TGraphics : public TObject {
public:
  enum ImageKind { NoImage = 0, RasterImage = 1, MetaFileImage = 2, OtherRasterImage = 3, EnhMetaFileImage = 4 };
  enum FitMode { NaturalSize = 0, FitInside = 1, FillFrame = 2 };
  // Status values of pictures beside those of every object.
  static constexpr int kStatusCardGraphicMissing = 3;
  static constexpr int kStatusFileIgnored = 4;
  // Clipboard format selectors.
  static constexpr int kAnyFormat = 0;
  static constexpr int kRasterFormat = 1;
  static constexpr int kMetaFileFormat = 2;
  static constexpr int kEnhMetaFileFormat = 4;
  // Class-library failures.
  static constexpr int kUnknownFormat = 1013;
  static constexpr int kNothingOnClipboard = 1014;
  static constexpr int kNoMetaFile = 32761;

  TGraphics(TLabel* label, int id);
  // At (x, y) with the file's picture at its natural size; a file that cannot be loaded leaves an
  // empty name, no picture and the load error's code in ConstructError.
  TGraphics(TLabel* label, int id, int32_t x, int32_t y, const QString& fileName);
  // At (x, y) with the clipboard's picture (CreateFromClipboard).
  TGraphics(TLabel* label, int id, int32_t x, int32_t y, TClipboard& clipboard, int formatSelector);
  TGraphics(const TGraphics& other);
  // The picture members only (not the object's), this object's pictures freed first.
  TGraphics& operator=(const TGraphics& other);
  ~TGraphics() override;

  TObject* Clone() const override { return new TGraphics(*this); }
  QString GetInfoString() override;
  bool IsInternal() const override { return false; }
  bool IsInvalid() override;
  void SetDefaultValue(int) override {}
  int GetPrintKind() override { return bMemoryCard ? KindCardPicture : KindPicture; }
  QString GetSettingsFile() const override;
  MemoryHandle GetSettingsHandle(bool create) override;
  AutoObjectPtr GetUnknown() override;

  // Record (GraphicsRecord.cpp).
  void Save(TIO& io, bool defaults) override;
  void Load(TIO& io, bool defaults, bool keepNames) override;

  // Loading (GraphicsLoading.cpp). keepSize false gives the object the picture's natural size.
  void CreateFromFile(bool keepSize);
  void CreateFromClipboard(TClipboard& clipboard, int formatSelector);
  // Writes the picture: a raster picture as BMP, a Windows metafile as a placeable file of 200 units
  // per inch, an enhanced metafile as EMF (TXOwl 1013 when that fails). A metafile file that cannot
  // be written is silently skipped.
  void SaveToFile(const QString& path);
  // Puts the raster picture (turned as shown) or the Windows metafile on the clipboard; always true.
  bool ToClipboard(TClipboard& clipboard);
  // Gives the object a "CUT_" name when FileName holds an item of the GraphicsCutFolder preference.
  void CheckForObjectNameChange(bool keepReferences);

  // Variable values (GraphicsValues.cpp).
  bool SetCurrentValue(const TVoraContents& value, int key, int slot) override;
  void SetFixed() override;
  bool IsCompatibleWith(TVar* var, bool checkValue) override;
  void SaveVarData() override;
  void RestoreVarData() override;

  // Sizing and drawing (GraphicsDrawing.cpp).
  void GetLimits() override;
  void SetupSizes();
  void Update() override;
  void Rotate(const TLRect& area) override;
  void ResizeBy(const TLSize& offset) override;
  void Show(TDC& dc, const TLRect& area) override;
  bool NeedExtraDisplay() const { return bHorzMirror || bVertMirror || Rotation != 0; }

  // Printing (GraphicsPrinting.cpp).
  // The number of strips: 1, or on a full-colour driver as many as the picture's 24-bit PCX needs
  // (kept for the run while the value does not change).
  int GetPrintParts(TDC* dc) override;
  // The part's strip of the rectangle.
  TLRect GetPrintRect(int part) override;
  // A memory-card graphic as escape 6114; any other picture as a bitmap, or drawn into the page
  // for drivers before version 3. An empty variable-fed picture prints nothing (run-log warning).
  int Print(TVoraPrintDC& dc, const TRect& band, int part) override;
  // The 16-byte payload of escape 6114 that prints the memory-card graphic.
  QByteArray CardGraphicPayload() const;
  // Sends the memory-card graphic (escape 6114); the transport handles a failure. Answers 0.
  int PrintCardGraphic(TPrintDC& dc);

  // Automation ("IGraphics"). The setters record undo first.
  QString Get_FileName() const { return FileName.GetWide(); }
  bool Get_HorzMirror() const { return bHorzMirror; }
  void Set_HorzMirror(bool on);
  bool Get_VertMirror() const { return bVertMirror; }
  void Set_VertMirror(bool on);
  bool Get_OnMemoryCard() const { return bMemoryCard; }
  // Looks FileName up on the memory card; a name the card lacks reports 1176 and keeps the flag.
  void Set_OnMemoryCard(bool on);
  long Get_ResizeMode() const { return ResizeMode; }
  void Set_ResizeMode(long mode);
  long Get_ImageType() const { return ImageType; }
  // Loads another picture file at its natural size: 0, or -1 when it failed and the object went
  // back to its file. A variable-fed picture in the design view is left alone (0).
  long Load(const QString& fileName);

  // "[IMAGE ext=XXX...": a picture that a database field delivers through the linked variable.
  static bool IsDatabaseImage(const TVoraContents& name);
  static QString GetDatabaseImageExt(const TVoraContents& name);

  TVoraContents FileName;
  TVoraContents OrigFileName;
  TVoraContents SavedFileName;
  bool bWebFile = false;
  int ImageType = NoImage;
  std::unique_ptr<TDib> pDib;
  std::unique_ptr<TDib> pTransformedDib;
  std::unique_ptr<TDib> pPrintDib;
  std::unique_ptr<TMetaFilePict> pMetaFile;
  std::unique_ptr<TEnhMetaFilePict> pEnhMetaFile;
  TSize PixelSize;
  TSize TransformedSize;
  TSize DeviceSize;
  bool bHorzMirror = false;
  bool bVertMirror = false;
  int ResizeMode = FitInside;
  bool bMemoryCard = false;
  TMCGraphicInfo MCGraphic;
  bool bMCOption1 = false;
  bool bMCOption2 = false;
  bool bPlaceholder = false;
  int StripCount = 0;

private:
  void copyPictures(const TGraphics& other);
  void deletePictures();
  bool isRaster() const { return ImageType == RasterImage || ImageType == OtherRasterImage; }
  bool isMetaFile() const { return ImageType == MetaFileImage || ImageType == EnhMetaFileImage; }
  // The label is in the design view: it exists and no print run is going on.
  bool inDesignView() const;
  // The rotation in degrees: a free angle as it stands, quarter turns (taken modulo 4) times 90.
  int rotationDegrees() const;
  bool labelRefreshes() const;
  TLSize toLabelUnits(const TSize& dots) const;
  TSize toPrinterDots(const TLSize& size) const;

  // Loading steps (GraphicsLoading.cpp).
  void loadRaster(bool placeholder, bool keepSize);
  void readRasterFile();
  void takeRasterSize();
  // A metafile extent in thousandths of an inch as printer dots.
  TSize metaFileDots(const TSize& thousandths) const;
  void loadMetaFileKind(const std::function<TSize(const QByteArray&)>& read);
  void loadMetaFile();
  void loadEnhMetaFile();
  void loadCardPlaceholder();
  // Where FileName's file is: inside the picture folders for a value-fed name, else searched as
  // stored. Sets bWebFile.
  QString findFile();
  void takeNaturalSize();
  void takeDib(std::unique_ptr<TDib> dib);

  // Record steps (GraphicsRecord.cpp).
  void saveEmbedded(TIO& io);
  void loadEmbedded(TIO& io);
  void loadMissingFile();

  // Value steps (GraphicsValues.cpp).
  bool takeCardValue(const TVoraContents& old, const TVoraContents& value);
  bool takeFileValue(const TVoraContents& old);
  void fitCardPicture();
  // Shows "unknown.bmp" for a value that cannot be shown in the design view.
  void showPlaceholderFor(const TVoraContents& old);

  // Drawing steps (GraphicsDrawing.cpp).
  void buildPrintDib(const TDib& source);
  // The driver's draw-mode word for pictures (1 inverts, 2 copies, others mask).
  int pictureDrawModeWord() const;
  bool printDibStandsIn() const;
  void fitForDesignView(TLRect& frame, TRect& source);
  void drawMetaFile(TDC& dc, const TRect& dest);
  void showDesignMarks(TDC& dc);
};

// The number of strips in which a picture whose 24-bit PCX has that many bytes goes to a full-colour
// driver: 1 below 256 KB, else one for each 264 KB.
int StripCountOf(qsizetype pcxBytes);
// Strip part of count horizontal strips of rect; the last one ends at the rectangle's bottom.
TLRect StripOf(const TLRect& rect, int count, int part);

// The size a picture of natural size takes in frame, turned by rotation degrees: mode 0 its own
// size, 1 the largest size inside the frame with its proportions, 2 the frame's size. A natural
// size without area, or another mode, gives the frame's size.
TLSize ResizeGraphicsObject(int mode, TLSize natural, const TLRect& frame, int rotation);
