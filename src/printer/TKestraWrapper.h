#pragma once
// The media layouts of Kestra's label printers. Their driver keeps named media layouts (the media's
// kind, width and length); the program keeps one of its own on each such printer, the custom layout
// "Corvane custom layout", rewrites it whenever a label's page is applied, selects it in DEVMODEs and
// lets labels carry a copy of it. Everything goes through the maker's library, loaded from the
// printer driver's folder (docs/printers.md).

#include "platform/Geometry.h"
#include "platform/TrustedPlugin.h"
#include "printer/KestraRecords.h"

#include <QString>

#include <memory>

class DevMode;

// The loaded library and its nine entry points; one for the whole program (Instance), though a test
// may load one of its own.
class TKestraLibrary {
public:
  TKestraLibrary() = default;
  virtual ~TKestraLibrary();
  TKestraLibrary(const TKestraLibrary&) = delete;
  TKestraLibrary& operator=(const TKestraLibrary&) = delete;
  static TKestraLibrary& Instance();
  // Loads the library from the folder of the printer's driver and binds the entry points; nothing
  // when it is loaded already. Throws TXOwl when the library or an entry point is missing; a library
  // that lacks an entry point is not kept, so that no call can reach the missing one.
  void InitializeModule(const QString& printer);
  bool IsLoaded() const { return Module != nullptr; }

  KRDM_OpenFn KRDM_Open = nullptr;
  KRDM_CloseFn KRDM_Close = nullptr;
  KRDM_CreateDCFn KRDM_CreateDC = nullptr;
  KRDM_ResetDCFn KRDM_ResetDC = nullptr;
  KRDM_DeleteDCFn KRDM_DeleteDC = nullptr;
  KRDM_GetRangeFn KRDM_GetRange = nullptr;
  KRDM_GetDataFn KRDM_GetData = nullptr;
  KRDM_AddDataFn KRDM_AddData = nullptr;
  KRDM_SetDataFn KRDM_SetData = nullptr;

private:
  void BindEntryPoints();
  void Unload();

  void* Module = nullptr;
  FileDescriptor Descriptor;  // the library's file, open while it is loaded
};

// One connection to one printer with the media-layout operations. Operations on a named printer
// do nothing (false, null or 0) unless the installed-printer list flags it as a media-layout
// printer. The queries are const: the connection they open is a cache of the printer.
class TKestraWrapper {
public:
  TKestraWrapper() = default;
  virtual ~TKestraWrapper();
  // A connection has one owner.
  TKestraWrapper(const TKestraWrapper&) = delete;
  TKestraWrapper& operator=(const TKestraWrapper&) = delete;

  // Makes sure a connection is open on the printer; throws TXOwl "Open printer failed.", after
  // which nothing is open.
  void Initialize(const QString& printer, const DevMode* devMode) const;
  void ClearPrinter() const;
  bool IsKestraPrinter(const QString& printer) const;

  // A device context through the library, and giving it back (the library's answer; 1 for none).
  KRDM_DeviceContext* CreateDCA(const QString& printer, const DevMode* devMode);
  int DeleteDC(KRDM_DeviceContext* dc);

  static QString GetCorvaneLayoutName();
  tag_KRDM_MediaLayoutInf GetCurrentMediaLayoutInf() const;
  // The custom layout's id on the connection's printer; 0 when it has none.
  int GetCorvaneMediaLayoutID() const;
  // The custom layout's record, which also becomes the connection's current layout; null when the
  // printer has none (or, for a named printer, is no media-layout printer).
  std::unique_ptr<tag_KRDM_MediaLayoutInf> GetCorvaneMediaLayoutInf() const;
  std::unique_ptr<tag_KRDM_MediaLayoutInf> GetCorvaneMediaLayoutInf(const QString& printer) const;
  // The media kind record of that kind code; all zero when there is none.
  KRDM_MediaKindInf GetMediaTypeInfo(uint16_t kind) const;

  // Adds the custom layout with the record's values, or replaces it; a failure is reported.
  void AddMediaLayout(tag_KRDM_MediaLayoutInf record) const;
  // The custom layout as a copy of the printer's current layout; no media-layout test (the printer
  // list asks it for the printers it flags).
  void InitializeCorvaneMediaLayout(const QString& printer) const;
  // The custom layout from a record a label stored.
  void LoadCorvaneMediaLayout(const QString& printer, const tag_KRDM_MediaLayoutInf& stored) const;
  // Rewrites the custom layout to a width and length (0.1 mm).
  void UpdateCorvaneMediaLayout(const QString& printer, int16_t width, int16_t length) const;
  // Takes the layout's margins out of the DEVMODE's paper size.
  void UpdateDevModeDimensions(const QString& printer, DevMode& devMode) const;
  // Selects the custom layout in the DEVMODE; unchanged when the printer has none.
  void SetCorvaneMediaLayoutID(const QString& printer, DevMode& devMode) const;
  bool IsCustomCorvaneLayout(int paperId, const QString& printer, const DevMode* devMode) const;
  // The smallest and largest media size (0.1 mm) of the current media kind.
  bool GetMinExtent(const QString& printer, const DevMode* devMode, TPoint& extent) const;
  bool GetMaxExtent(const QString& printer, const DevMode* devMode, TPoint& extent) const;

private:
  bool CurrentKindExtent(const QString& printer, const DevMode* devMode, bool maximum, TPoint& extent) const;
  std::unique_ptr<tag_KRDM_MediaLayoutInf> CustomOrCurrentLayout() const;
  QString LayoutName(uint16_t id) const;

  mutable uint32_t Handle = 0;
  mutable bool Open = false;
  mutable QString PrinterName;
};
