#pragma once
// The gallery window: the categories of the clip-art catalogue as a tree ("Groups"), the pictures
// of the chosen category's folder as thumbnails ("Thumbs"), a preview of the clicked picture
// ("ClipPanel" holding "Preview") and its path ("EFileName"). OK ("bOK") or a double-click on a
// thumbnail chooses the picture; only OK stores the window's size (of its client area, which is
// never smaller than designed) and the category under the OEM row's settings key ("ClipArtW",
// "ClipArtH", "ClipArtGroup"). "IgnoreEnding" there hides every file whose name holds it, in any
// case. Help ("Button3", or F1) shows context 790 of the server's
// help, else its default topic.
//
// A category's folder is the root with its "Location" below it; one that leads out of the root
// (through ".." or a link) is not listed; an empty root has no catalogue. Pictures that cannot be read, or have no width or no
// height, get no thumbnail. At most kMaxFiles files of a folder are looked at.
//
// A thumbnail keeps only its picture scaled to its panel; the picture itself is read again for the
// preview when it is clicked. A folder's pictures are read a slice at a time between the window's
// events, with the count read shown ("Progress") and a button that stops the reading ("bStop"),
// which is shown only while it goes on. The size kept in the settings is bounded by the screen.

#include "servers/common/ui/TMultiLangForm.h"
#include "servers/gallery/GalleryCatalogue.h"
#include "servers/gallery/TClipArtBrowser.h"

#include <QFileInfoList>
#include <QImage>
#include <QLabel>

#include <memory>

class QFrame;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

// One thumbnail: its picture scaled to its panel, and its place in the form's file list.
class TGalleryThumb : public QLabel {
  Q_OBJECT
public:
  TGalleryThumb(QWidget* panel, const QImage& picture, int tag);
  const QImage& Picture() const { return picture_; }
  int Tag() const { return tag_; }

signals:
  void Clicked(TGalleryThumb* thumb);
  void DoubleClicked(TGalleryThumb* thumb);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  QImage picture_;
  int tag_;
};

class TGalleryForm : public TMultiLangForm {
  Q_OBJECT
public:
  static constexpr int kHelpContext = 790;
  static constexpr int kMaxFiles = 5000;
  static const QSize kDesignedClientSize;

  TGalleryForm(QWidget* owner, const GalleryRequest& request);

  // The longest one slice of reading may take before the window takes its events again.
  static constexpr int kSliceMilliseconds = 40;

  void LoadCategories();
  // Lists the folder's pictures and reads the first slice of them; the rest follow.
  void ShowFolderThumbnails(const QString& folder);
  // Whether pictures of the folder are still to be read.
  bool IsLoading() const { return next_ < pending_.size(); }
  // Stops reading the folder; the thumbnails read so far stay.
  void StopLoading();

  const QString& ChosenPath() const { return chosenPath_; }
  const QStringList& FileList() const { return fileList_; }
  QList<TGalleryThumb*> Thumbnails() const;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildControls();
  void ReadSettings();
  void ReadIgnoredName();
  void AddGroupNodes(QTreeWidgetItem* parent, int section);
  void GroupsChange();
  void ThumbsClick(TGalleryThumb* thumb);
  void ThumbsDblClick(TGalleryThumb* thumb);
  void bOKClick();
  void Button3Click();
  void FormResize();
  void PlaceAnchored();
  void PlacePanels(const QList<QWidget*>& panels, int usableWidth);
  // Reads pictures of the folder for one slice of time; schedules the next while some are left.
  void LoadSlice();
  void AddThumbnail(const QString& path, const QImage& thumbnail);
  void ShowProgress();
  QString SettingsKey() const;

  GalleryRequest request_;
  std::unique_ptr<GalleryCatalogue> catalogue_;
  QStringList fileList_;
  QString chosenPath_;
  QString ignoredName_;
  int currentCategory_ = 0;
  QSize createdSize_;
  // The files of the folder being shown, and the next one to read.
  QString pendingFolder_;
  QFileInfoList pending_;
  qsizetype next_ = 0;
  QList<QWidget*> panels_;

  QTreeWidget* groups_;
  QFrame* clipPanel_;
  QLabel* preview_;
  QScrollArea* thumbs_;
  QWidget* thumbsArea_;
  QLabel* label3_;
  QLineEdit* fileName_;
  QFrame* bevel_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* help_;
  QLabel* progress_;
  QPushButton* stop_;
  QImage previewPicture_;
};

// The window's icon of an OEM row: every row shows the program's icon.
void SetOemIcon(QWidget& form, int oemRow);

// Makes TClipArtBrowser show this window.
void InstallGalleryForm();
