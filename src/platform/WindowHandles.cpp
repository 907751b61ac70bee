#include "platform/WindowHandles.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QVariant>

namespace {

constexpr const char* kRegistryName = "tandrelWindowHandles";
// Where an object keeps its handle: it goes with the object, so that a later object at the same
// address starts without one.
constexpr const char* kHandleProperty = "tandrelWindowHandle";
// Above the X window ids, below 2^31.
constexpr HWND kFirstHandle = HWND(1) << 29;
constexpr HWND kLastHandle = (HWND(1) << 31) - 1;

// The handles given in this process and their live objects. Its copy's code serves every copy:
// they call it by name.
class Registry : public QObject {
  Q_OBJECT
public:
  explicit Registry(QObject* parent) : QObject(parent) { setObjectName(QString::fromLatin1(kRegistryName)); }

  Q_INVOKABLE qulonglong give(QObject* window) {
    if (next_ > kLastHandle)
      return 0;
    const HWND handle = next_++;
    windows_.insert(handle, window);
    window->setProperty(kHandleProperty, QVariant::fromValue(qulonglong(handle)));
    connect(window, &QObject::destroyed, this, [this, handle] { windows_.remove(handle); });
    return handle;
  }

  Q_INVOKABLE QObject* find(qulonglong handle) const { return windows_.value(HWND(handle)); }

private:
  HWND next_ = kFirstHandle;
  QHash<HWND, QObject*> windows_;
};

QObject* FindRegistry() {
  QCoreApplication* application = QCoreApplication::instance();
  return application ? application->findChild<QObject*>(QString::fromLatin1(kRegistryName), Qt::FindDirectChildrenOnly)
                     : nullptr;
}

}  // namespace

namespace WindowHandles {

HWND Of(const QObject& window) {
  // Kept on the object: asked again, the handle is read without a call to the registry.
  if (const QVariant given = window.property(kHandleProperty); given.isValid())
    return HWND(given.value<qulonglong>());
  QObject* registry = FindRegistry();
  if (!registry) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
      return 0;
    registry = new Registry(application);
  }
  qulonglong handle = 0;
  // Giving a handle changes no state of the object a caller sees.
  QMetaObject::invokeMethod(registry, "give", Qt::DirectConnection, Q_RETURN_ARG(qulonglong, handle),
                            Q_ARG(QObject*, const_cast<QObject*>(&window)));
  return HWND(handle);
}

QObject* Find(HWND handle) {
  QObject* registry = handle >= kFirstHandle && handle <= kLastHandle ? FindRegistry() : nullptr;
  QObject* window = nullptr;
  if (registry)
    QMetaObject::invokeMethod(registry, "find", Qt::DirectConnection, Q_RETURN_ARG(QObject*, window),
                              Q_ARG(qulonglong, qulonglong(handle)));
  return window;
}

}  // namespace WindowHandles

#include "WindowHandles.moc"
