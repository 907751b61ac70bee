#include "shell/ui/HelpWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The frame the window manager has drawn around the window; none before it has drawn one.
QMargins DrawnFrame(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

// The frame the window has or will have: under X a window manager draws it, and says its size, only
// once the window shows, and it draws the program's other windows alike.
QMargins ExpectedFrame(const QWidget& window) {
  if (const QMargins own = DrawnFrame(window); !own.isNull())
    return own;
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != &window && other->isVisible())
      if (const QMargins drawn = DrawnFrame(*other); !drawn.isNull())
        return drawn;
  return {};
}

}  // namespace

// The help window's browser: it reads files of the help folder alone, each up to a bound
// (ReadHelpFile). A page it may not read shows why in its place; a picture is left out.
class HelpBrowser : public QTextBrowser {
public:
  explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}

  QString Folder;

  QVariant loadResource(int type, const QUrl& name) override {
    const QUrl url = source().resolved(name);
    QByteArray bytes;
    QString error;
    if (ReadHelpFile(Folder, url, bytes, &error))
      return bytes;
    // Not a null answer, on which the document would read the file itself.
    if (type != QTextDocument::HtmlResource && type != QTextDocument::MarkdownResource)
      return QByteArray();
    return QStringLiteral("<p>%1 cannot be shown: %2.</p>")
        .arg(url.toDisplayString().toHtmlEscaped(), error.toHtmlEscaped());
  }
};

HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), pBrowser(new HelpBrowser(this)), pContents(new QPushButton(tr("&Contents"), this)),
      pBack(new QPushButton(tr("&Back"), this)), pForward(new QPushButton(tr("&Forward"), this)) {
  // Closed by the user, the window only hides: the next request shows it again with its history.
  setAttribute(Qt::WA_QuitOnClose, false);
  pBrowser->setOpenExternalLinks(true);
  pBack->setEnabled(false);
  pForward->setEnabled(false);
  connect(pContents, &QPushButton::clicked, this, [this] { pBrowser->setSource(Contents); });
  connect(pBack, &QPushButton::clicked, pBrowser, &QTextBrowser::backward);
  connect(pForward, &QPushButton::clicked, pBrowser, &QTextBrowser::forward);
  connect(pBrowser, &QTextBrowser::backwardAvailable, pBack, &QPushButton::setEnabled);
  connect(pBrowser, &QTextBrowser::forwardAvailable, pForward, &QPushButton::setEnabled);
  connect(pBrowser, &QTextBrowser::sourceChanged, this, &HelpWindow::showTitle);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pContents);
  buttons->addWidget(pBack);
  buttons->addWidget(pForward);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(pBrowser);
  resize(640, 560);
}

void HelpWindow::ShowPage(const QUrl& page, const QUrl& contents) {
  Contents = contents;
  pBrowser->Folder = QFileInfo(contents.toLocalFile()).absolutePath();
  pBrowser->setSource(page);
  fitFreeArea();
  show();
  raise();
  activateWindow();
}

QTextBrowser& HelpWindow::Browser() const { return *pBrowser; }

void HelpWindow::fitFreeArea() {
  if (const QScreen* shownOn = screen())
    resize(size().boundedTo((shownOn->availableGeometry() - ExpectedFrame(*this)).size()));
}

void HelpWindow::showTitle() {
  const QString title = pBrowser->documentTitle();
  setWindowTitle(title.isEmpty() ? tr("Help") : tr("%1 - Help").arg(title));
}

QPointer<HelpWindow>& HelpWindowViewer::window() {
  static QPointer<HelpWindow> shown;
  return shown;
}

HelpWindow* HelpWindowViewer::Shown() { return window(); }

bool HelpWindowViewer::ShowPage(const QString& page, const QString& anchor, const QString& contents) {
  QPointer<HelpWindow>& shown = window();
  QWidget* owner = QApplication::activeModalWidget();
  if (shown && shown->parentWidget() != owner)
    shown->setParent(owner, Qt::Window);
  if (!shown)
    shown = new HelpWindow(owner);
  QUrl url = QUrl::fromLocalFile(page);
  if (!anchor.isEmpty())
    url.setFragment(anchor);
  shown->ShowPage(url, QUrl::fromLocalFile(contents));
  return shown->isVisible();
}

void HelpWindowViewer::CloseAll() {
  if (HelpWindow* shown = window().data()) {
    window() = nullptr;
    shown->close();
    shown->deleteLater();
  }
}

void InstallHelpWindow() { HtmlHelpLib = std::make_unique<THtmlHelpDll>(std::make_unique<HelpWindowViewer>()); }
