#pragma once
// The data module of one text-file wizard object: the OEM row, the language index and the help file
// that Init gives, the translation dictionary "morvane.mld" through which every text the wizard shows
// passes, the pictures of the wizard's pages, and the error handler through which it reports. Each
// automation object has its own, so that freeing one object leaves another's intact.

#include "platform/AutoObject.h"
#include "platform/WindowHandle.h"
#include "servers/common/TDictionary.h"

#include <QImage>
#include <QList>

#include <functional>

namespace morvane {

// The outside error handler "VLog5.ErrorHandler": made on the first report and initialised with the
// data module's values; its details are cleared before every report. Released with the data module.
class TErrorHandlerFactory {
public:
  static constexpr const char* kProgId = "VLog5.ErrorHandler";
  static constexpr int kInitId = 201, kErrorHandlerId = 203, kClearDetailedErrorsId = 204;

  // How the handler is made; by default through the ProgID registry.
  using Creator = std::function<AutoObjectPtr()>;
  static void SetCreator(Creator creator);

  // The handler, or null when it cannot be made.
  AutoObjectPtr GetFactory(int oemRow, int languageIndex, const QString& helpFile);
  void ReleaseFactory() { handler_.reset(); }

private:
  AutoObjectPtr handler_;
};

}  // namespace morvane

class TdmData {
public:
  static constexpr const char* kDictionaryFile = "morvane.mld";
  // The error ids the wizard reports.
  static constexpr qint32 kFileUnreadable = 100005;
  static constexpr qint32 kNameTaken = 1178;

  // The shipped pictures, by index: the side panel of the first and last page, and the header of
  // the inner pages.
  enum LargePicture { kStartPicture, kEndPicture };
  enum SmallPicture { kFilePicture, kColumnsPicture, kNamesPicture, kSummaryPicture };
  static constexpr QSize kLargeSize{162, 310};
  static constexpr QSize kSmallSize{50, 50};

  TdmData();
  ~TdmData() { errorHandlers_.ReleaseFactory(); }
  TdmData(const TdmData&) = delete;
  TdmData& operator=(const TdmData&) = delete;

  int oemRow = 0;
  int languageIndex = 0;
  QString helpFile;
  TDictionary Dictionary;
  // Drawn from the images in the shipped data folder's "morvane"; a picture whose image is missing
  // is empty.
  QList<QImage> WizardImageList;       // kLargeSize, by LargePicture
  QList<QImage> WizardImageListSmall;  // kSmallSize, by SmallPicture

  QString TranslateText(const QString& text) const { return Dictionary.Translate(text); }
  // Reports an error through the error handler: its answer, or -1 when there is no handler.
  qint32 ShowError(HWND parent, qint32 id, const QString& text, const QString& additional);

private:
  morvane::TErrorHandlerFactory errorHandlers_;
};
