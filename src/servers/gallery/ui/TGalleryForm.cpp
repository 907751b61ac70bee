/*
 * Shows the clip-art gallery as a modal dialog and gives back the path of the picked picture.
 * InstallGalleryForm registers the function that builds the form, fills the category tree through
 * LoadCategories and runs it. A change of the tree's current node goes through GroupsChange to
 * ShowFolderThumbnails, and LoadSlice then makes the thumbnails in short turns of the event loop.
 * A click puts the file's path into fileName_, from which OK and a double click take chosenPath_.
 * fileList_, panels_ and the thumbnails' tags share one numbering, so they have to grow and be
 * cleared together.
 */
#include "servers/gallery/ui/TGalleryForm.h"

#include "platform/IniFile.h"
#include "platform/PlatformLog.h"
#include "platform/Registry.h"
#include "platform/ui/WidgetHandles.h"
#include "servers/common/OemRows.h"
#include "servers/common/ServerHelp.h"
#include "servers/common/ServerLanguages.h"
#include "servers/gallery/GalleryPicture.h"
#include "servers/gallery/ThumbnailLayout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTreeWidget>

const QSize TGalleryForm::kDesignedClientSize(550, 438);

namespace {

enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };

// Where a control sits in the designed window, and which sides of the window it keeps its distance to.
QRect Anchored(const QRect& designed, int anchors, const QSize& delta) {
  // Two opposite anchors stretch a control; the right or bottom one alone moves it. In a window
  // 100 wider, the thumbnail area grows from 385 to 485 and OK moves from 304 to 404.
  QRect placed = designed;
  if (anchors & Right) {
    if (anchors & Left)
      placed.setWidth(designed.width() + delta.width());
    else
      placed.moveLeft(designed.left() + delta.width());
  }
  if (anchors & Bottom) {
    if (anchors & Top)
      placed.setHeight(designed.height() + delta.height());
    else
      placed.moveTop(designed.top() + delta.height());
  }
  return placed;
}

constexpr int kSectionRole = Qt::UserRole;

// A missing value and one of another type both read as 0, which the callers treat as not set.
// Numbers above the signed range turn negative.
qint32 SettingNumber(const RegistryKey& key, const char* name) {
  const std::optional<RegistryValue> value = key.value(QString::fromLatin1(name));
  return value && value->type == RegistryType::DWord ? qint32(value->number) : 0;
}

// A picture scaled to the size it is shown at, in the screen's pixels.
QImage ShownAt(const QImage& picture, const QSize& size, qreal pixelRatio) {
  // Proportions are ignored because the callers fitted the size beforehand. At a ratio of 2, a
  // size of 50 by 25 gives 100 by 50 pixels that still lay out as 50 by 25.
  QImage scaled = picture.scaled(size * pixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(pixelRatio);
  return scaled;
}

}  // namespace

// The tag is the picture's index in the form's fileList_. The picture is kept for ThumbsClick to
// fall back on when the file can no longer be read.
TGalleryThumb::TGalleryThumb(QWidget* panel, const QImage& picture, int tag)
    : QLabel(panel), picture_(picture), tag_(tag) {
  setObjectName(QStringLiteral("Thumb"));
  setScaledContents(true);
  setPixmap(QPixmap::fromImage(picture));
}

void TGalleryThumb::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    emit Clicked(this);
}

// Qt sends an ordinary press before the double click, so Clicked has already been emitted for this
// thumbnail.
void TGalleryThumb::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    emit DoubleClicked(this);
}

TGalleryForm::TGalleryForm(QWidget* owner, const GalleryRequest& request)
    : TMultiLangForm(owner, request.dictionary), request_(request) {
  // The controls have to exist before they are translated. createdSize_ is set last, once the
  // stored size is in force; while it is invalid, resizeEvent does not call FormResize.
  BuildControls();
  TranslateForm();
  ok_->setEnabled(false);
  ReadSettings();
  createdSize_ = size();
}

void TGalleryForm::BuildControls() {
  setObjectName(QStringLiteral("TGalleryForm"));
  setWindowTitle(QStringLiteral("Clip-art gallery"));
  // Qt's sizes are those of the client area: the designed one is also the smallest.
  setMinimumSize(kDesignedClientSize);
  resize(kDesignedClientSize);
  auto* label1 = new QLabel(QStringLiteral("Gallery categories"), this);
  label1->move(8, 8);
  groups_ = new QTreeWidget(this);
  groups_->setObjectName(QStringLiteral("Groups"));
  groups_->setHeaderHidden(true);
  groups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(groups_, &QTreeWidget::currentItemChanged, this, [this] { GroupsChange(); });
  auto* label2 = new QLabel(QStringLiteral("Clip preview:"), this);
  label2->move(8, 240);
  clipPanel_ = new QFrame(this);
  clipPanel_->setObjectName(QStringLiteral("ClipPanel"));
  clipPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  preview_ = new QLabel(clipPanel_);
  preview_->setObjectName(QStringLiteral("Preview"));
  preview_->setScaledContents(true);
  thumbs_ = new QScrollArea(this);
  thumbs_->setObjectName(QStringLiteral("Thumbs"));
  thumbsArea_ = new QWidget;
  thumbs_->setWidget(thumbsArea_);
  label3_ = new QLabel(QStringLiteral("Clip file name:"), this);
  fileName_ = new QLineEdit(this);
  fileName_->setObjectName(QStringLiteral("EFileName"));
  fileName_->setReadOnly(true);
  bevel_ = new QFrame(this);
  bevel_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("bOK"));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { bOKClick(); });
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("Button2"));
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  help_ = new QPushButton(QStringLiteral("&Help"), this);
  help_->setObjectName(QStringLiteral("Button3"));
  help_->setAutoDefault(false);
  connect(help_, &QPushButton::clicked, this, [this] { Button3Click(); });
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("Progress"));
  stop_ = new QPushButton(QStringLiteral("&Stop"), this);
  stop_->setObjectName(QStringLiteral("bStop"));
  stop_->setAutoDefault(false);
  connect(stop_, &QPushButton::clicked, this, [this] { StopLoading(); });
  progress_->hide();
  stop_->hide();
  PlaceAnchored();
}

QString TGalleryForm::SettingsKey() const { return GetOemSettingsKey(request_.oemRow); }

void TGalleryForm::ReadSettings() {
  const std::optional<RegistryKey> key =
      RegistryKey::open(RegistryRoot::CurrentUser, SettingsKey(), RegistryKey::Access::Read, false);
  if (!key)
    return;
  const qint32 width = SettingNumber(*key, "ClipArtW"), height = SettingNumber(*key, "ClipArtH");
  // A size kept on a larger screen, or written by hand, is no larger than this screen.
  const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
  // The designed size wins over a smaller screen, so the bound below never undercuts the window's
  // minimum.
  const QSize largest = shownOn ? shownOn->availableSize().expandedTo(kDesignedClientSize) : kDesignedClientSize;
  if (width > 0 && height > 0)
    resize(QSize(width, height).expandedTo(kDesignedClientSize).boundedTo(largest));
  currentCategory_ = SettingNumber(*key, "ClipArtGroup");
  ReadIgnoredName();
}

void TGalleryForm::ReadIgnoredName() {
  const std::optional<RegistryKey> key =
      RegistryKey::open(RegistryRoot::CurrentUser, SettingsKey(), RegistryKey::Access::Read, false);
  const std::optional<RegistryValue> ignored = key ? key->value(QStringLiteral("IgnoreEnding")) : std::nullopt;
  ignoredName_ = ignored && ignored->type == RegistryType::String ? ignored->text : QString();
}

void TGalleryForm::LoadCategories() {
  ReadIgnoredName();
  // No root names no folder: not the file system's own root.
  if (request_.rootFolder.isEmpty())
    return;
  QString root = request_.rootFolder;
  if (!root.endsWith(QLatin1Char('/')))
    root += QLatin1Char('/');
  // GroupsChange joins the root and a location without a separator, so the slash has to be there.
  // request_ is the form's own copy; the caller's root stays as it was.
  request_.rootFolder = root;
  const QString path = root + QLatin1String(GalleryCatalogue::kFileName);
  if (!QFileInfo(path).isFile())
    return;
  const IniFile file(path);
  // The catalogue reads all it needs in its constructor and keeps no reference to file, which ends
  // with this function.
  catalogue_ = std::make_unique<GalleryCatalogue>(file, GetLanguageSuffix(request_.languageIndex),
                                                  [](const QByteArray& line) { PlatformLog::Write(line); });
  if (!catalogue_->IsEmpty())
    AddGroupNodes(nullptr, 0);
}

// Section 0 gets no node and passes null on, so its sub-groups become the top level of the tree.
void TGalleryForm::AddGroupNodes(QTreeWidgetItem* parent, int section) {
  const TGalleryEntry* entry = catalogue_->Entry(section);
  if (!entry)
    return;
  QTreeWidgetItem* node = nullptr;
  if (section >= 1) {
    node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(groups_);
    node->setText(0, entry->Name);
    node->setData(0, kSectionRole, section);
    // The section number has to be in the node by now: setCurrentItem runs GroupsChange at once,
    // which reads it and loads the thumbnails of the remembered category.
    if (section == currentCategory_)
      groups_->setCurrentItem(node);
  }
  for (int sub : entry->SubGroups)
    AddGroupNodes(node, sub);
}

void TGalleryForm::GroupsChange() {
  const QTreeWidgetItem* node = groups_->currentItem();
  if (!node || !catalogue_)
    return;
  currentCategory_ = node->data(0, kSectionRole).toInt();
  if (const TGalleryEntry* entry = catalogue_->Entry(currentCategory_)) {
    // Catalogues written on Windows separate their folders by backslashes.
    QString location = entry->Location;
    location.replace(QLatin1Char('\\'), QLatin1Char('/'));
    ShowFolderThumbnails(request_.rootFolder + location);
  }
  fileName_->clear();
  ok_->setEnabled(false);
}

void TGalleryForm::ShowFolderThumbnails(const QString& folder) {
  StopLoading();
  previewPicture_ = QImage();
  preview_->clear();
  // Direct children only: a thumbnail label is a QFrame too and goes with its panel, so a deep
  // search would delete it twice.
  qDeleteAll(thumbsArea_->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly));
  panels_.clear();
  fileList_.clear();
  const QString root = QFileInfo(request_.rootFolder).canonicalFilePath();
  const QString resolved = QFileInfo(folder).canonicalFilePath();
  // IsInsideFolder says no to the root itself, which a category with an empty location names, so
  // that case is tested apart. A folder that does not exist is passed over without a log line.
  const bool insideRoot = !resolved.isEmpty() && (resolved == root || IsInsideFolder(folder, request_.rootFolder));
  if (!resolved.isEmpty() && !insideRoot)
    PlatformLog::Write(QStringLiteral("%1: the folder %2 is not listed: it is not in the clip-art root %3")
                           .arg(QLatin1String(GalleryCatalogue::kFileName), folder, request_.rootFolder)
                           .toUtf8());
  pendingFolder_ = folder;
  pending_.clear();
  next_ = 0;
  // The cap comes before the filter, so files with the ignored name count towards kMaxFiles.
  if (insideRoot)
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase).mid(0, kMaxFiles))
      if (ignoredName_.isEmpty() || !file.fileName().toUpper().contains(ignoredName_.toUpper()))
        pending_.append(file);
  LoadSlice();
}

void TGalleryForm::LoadSlice() {
  QElapsedTimer slice;
  slice.start();
  // A slice ends between files, never inside one, so a slow picture can overrun it. next_ moves on
  // before the load, and an unreadable file is therefore skipped rather than tried again.
  while (IsLoading() && slice.elapsed() < kSliceMilliseconds) {
    const QFileInfo file = pending_[next_++];
    // Only the thumbnail is kept: the decoded picture goes as soon as it is scaled.
    if (const std::optional<GalleryPicture> picture = GalleryPictures::Load(file.filePath())) {
      const QSize panel = ThumbnailLayout::PanelSize(picture->image.size());
      if (!panel.isEmpty())
        AddThumbnail(QDir(pendingFolder_).filePath(file.fileName()), ShownAt(picture->image, panel, devicePixelRatioF()));
    }
  }
  // All panels are placed again, since one more picture can bring in the scroll bar and narrow the
  // rows.
  PlacePanels(panels_, ThumbnailLayout::UsableWidth(thumbs_->size(), int(panels_.size())));
  ShowProgress();
  // The zero timer lets waiting input, such as a click on Stop, be handled before the next slice.
  // The folder is captured so that a slice queued for a folder left since then does nothing.
  if (IsLoading())
    QTimer::singleShot(0, this, [this, folder = pendingFolder_] {
      if (folder == pendingFolder_)
        LoadSlice();
    });
}

void TGalleryForm::AddThumbnail(const QString& path, const QImage& thumbnail) {
  const QSize panelSize = thumbnail.deviceIndependentSize().toSize();
  auto* panel = new QFrame(thumbsArea_);
  panel->setObjectName(QStringLiteral("ThumbPanel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->resize(panelSize);
  auto* thumb = new TGalleryThumb(panel, thumbnail, int(fileList_.size()));
  // The frame takes 2 pixels on each side, so a panel of 50 by 25 shows its picture at 46 by 21.
  thumb->setGeometry(panel->contentsRect());
  connect(thumb, &TGalleryThumb::Clicked, this, [this](TGalleryThumb* t) { ThumbsClick(t); });
  connect(thumb, &TGalleryThumb::DoubleClicked, this, [this](TGalleryThumb* t) { ThumbsDblClick(t); });
  fileList_.append(path);
  panels_.append(panel);
  // A child added to a parent that is already visible stays hidden until it is shown.
  panel->show();
}

void TGalleryForm::ShowProgress() {
  const bool loading = IsLoading();
  progress_->setText(loading ? QStringLiteral("%1 / %2").arg(next_).arg(pending_.size()) : QString());
  progress_->setVisible(loading);
  stop_->setVisible(loading);
}

// Serves both the Stop button and a change of folder. Moving next_ to the end drops the files not
// yet read; the thumbnails made so far stay usable.
void TGalleryForm::StopLoading() {
  next_ = pending_.size();
  ShowProgress();
}

QList<TGalleryThumb*> TGalleryForm::Thumbnails() const { return thumbsArea_->findChildren<TGalleryThumb*>(); }

// The size given to the area sets how far it scrolls: 31 panels in a width of 365 make six rows,
// the last starting at 280, so the area is 335 high.
void TGalleryForm::PlacePanels(const QList<QWidget*>& panels, int usableWidth) {
  const QList<QPoint> cells = ThumbnailLayout::CellOrigins(int(panels.size()), usableWidth);
  int bottom = 0;
  for (qsizetype i = 0; i < panels.size(); ++i) {
    panels[i]->move(cells[i] + ThumbnailLayout::PanelOffset(panels[i]->size()));
    bottom = cells[i].y() + ThumbnailLayout::kPitch;
  }
  thumbsArea_->resize(usableWidth, bottom);
}

// A double click and FormResize come through here as well, which keeps the sunken panel, the
// preview and fileName_ in step.
void TGalleryForm::ThumbsClick(TGalleryThumb* thumb) {
  for (QFrame* panel : thumbsArea_->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
    panel->setFrameShadow(panel == thumb->parentWidget() ? QFrame::Sunken : QFrame::Raised);
  // The preview is read from the picture itself, and kept at the size it is shown at.
  const std::optional<GalleryPicture> picture = GalleryPictures::Load(fileList_.value(thumb->Tag()));
  const QImage original = picture ? picture->image : thumb->Picture();
  const QRect shown = ThumbnailLayout::PreviewRect(clipPanel_->contentsRect().size(), original.size());
  previewPicture_ = shown.isEmpty() ? QImage() : ShownAt(original, shown.size(), devicePixelRatioF());
  preview_->setPixmap(QPixmap::fromImage(previewPicture_));
  // PreviewRect counts from the inside of the frame, while preview_ is placed in the whole panel,
  // hence the shift.
  preview_->setGeometry(shown.translated(clipPanel_->contentsRect().topLeft()));
  fileName_->setText(fileList_.value(thumb->Tag()));
  ok_->setEnabled(true);
}

void TGalleryForm::ThumbsDblClick(TGalleryThumb* thumb) {
  // Sets fileName_, from which the path is taken. The window size and the category are stored by
  // bOKClick, not here.
  ThumbsClick(thumb);
  if (fileName_->text().isEmpty())
    return;
  chosenPath_ = fileName_->text();
  accept();
}

void TGalleryForm::bOKClick() {
  chosenPath_ = fileName_->text();
  // If the key cannot be opened only the settings are lost; the choice is still accepted. The
  // width and height are those of the client area, as ReadSettings passes them back to resize.
  if (std::optional<RegistryKey> key =
          RegistryKey::open(RegistryRoot::CurrentUser, SettingsKey(), RegistryKey::Access::ReadWrite, true)) {
    key->setValue(QStringLiteral("ClipArtW"), RegistryValue::fromDWord(quint32(width())));
    key->setValue(QStringLiteral("ClipArtH"), RegistryValue::fromDWord(quint32(height())));
    key->setValue(QStringLiteral("ClipArtGroup"), RegistryValue::fromDWord(quint32(currentCategory_)));
  }
  accept();
}

void TGalleryForm::Button3Click() { ShowServerHelp(request_.helpFile, kHelpContext); }

void TGalleryForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1)
    Button3Click();
  else
    TMultiLangForm::keyPressEvent(event);
}

void TGalleryForm::resizeEvent(QResizeEvent* event) {
  TMultiLangForm::resizeEvent(event);
  PlaceAnchored();
  if (createdSize_.isValid() && size() != createdSize_)
    FormResize();
}

void TGalleryForm::PlaceAnchored() {
  // Placement starts from the designed rectangles each time, not from the last result, so repeated
  // resizing adds up no drift. The minimum size keeps delta from going negative.
  const QSize delta = size() - kDesignedClientSize;
  groups_->setGeometry(8, 32, 145, 193);
  clipPanel_->setGeometry(8, 256, 145, 137);
  thumbs_->setGeometry(Anchored(QRect(160, 32, 385, 313), Left | Top | Right | Bottom, delta));
  label3_->move(Anchored(QRect(160, 352, 1, 1), Left | Bottom, delta).topLeft());
  fileName_->setGeometry(Anchored(QRect(160, 368, 385, 21), Left | Right | Bottom, delta));
  bevel_->setGeometry(Anchored(QRect(8, 398, 537, 9), Left | Right | Bottom, delta));
  ok_->setGeometry(Anchored(QRect(304, 404, 75, 25), Right | Bottom, delta));
  cancel_->setGeometry(Anchored(QRect(387, 404, 75, 25), Right | Bottom, delta));
  help_->setGeometry(Anchored(QRect(470, 404, 75, 25), Right | Bottom, delta));
  progress_->setGeometry(Anchored(QRect(8, 408, 150, 17), Left | Bottom, delta));
  stop_->setGeometry(Anchored(QRect(160, 404, 75, 25), Left | Bottom, delta));
}

void TGalleryForm::FormResize() {
  PlacePanels(panels_, ThumbnailLayout::UsableWidth(thumbs_->size(), int(panels_.size())));
  // Selects the chosen picture again by its path. The test for an empty name matters because
  // value() gives an empty string for a tag outside the list.
  for (TGalleryThumb* thumb : Thumbnails())
    if (!fileName_->text().isEmpty() && fileList_.value(thumb->Tag()) == fileName_->text()) {
      ThumbsClick(thumb);
      return;
    }
}

// The row is not used: the application's own icon serves for every row.
void SetOemIcon(QWidget& form, int) { form.setWindowIcon(QApplication::windowIcon()); }

void InstallGalleryForm() {
  // The form lives for one call, and its path is copied out before it is destroyed. Categories are
  // loaded before exec, so the window opens with its tree filled.
  TClipArtBrowser::SetGallery([](const GalleryRequest& request) -> std::optional<QString> {
    TGalleryForm form(OwnerWidget(request.owner), request);
    SetOemIcon(form, request.oemRow);
    form.LoadCategories();
    if (form.exec() != QDialog::Accepted)
      return std::nullopt;
    return form.ChosenPath();
  });
}
