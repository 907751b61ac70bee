#include "platform/InProcessHost.h"

#include "platform/AutoError.h"
#include "platform/AutoRegistry.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QVariant>

#include <memory>

namespace {

constexpr const char* kFormsProperty = "tandrelServerForms";
constexpr const char* kLogSinkName = "tandrelServerLog";
constexpr const char* kLineProperty = "line";
constexpr const char* kObjectSourceName = "tandrelServerObjects";
constexpr const char* kProgIdProperty = "progId";
constexpr const char* kMadeProperty = "made";
constexpr const char* kFailureProperty = "failure";

// An end the program serves on the application object. A server's copy of this layer finds it by
// name and hands it a request by setting a property: Qt's own calls, which work across the copies,
// and which deliver the change at once, so that an answer can be read back right after.
class ServedEnd : public QObject {
public:
  ServedEnd(QObject* parent, const char* name, const char* requestProperty)
      : QObject(parent), requestProperty_(requestProperty) {
    setObjectName(QString::fromLatin1(name));
  }

protected:
  virtual void Serve(const QVariant& request) = 0;

  bool event(QEvent* event) override {
    if (event->type() != QEvent::DynamicPropertyChange)
      return QObject::event(event);
    const QVariant request = property(requestProperty_);
    if (request.isValid()) {
      // Removed at once: Qt reports no change for a value set twice, and a request may repeat.
      setProperty(requestProperty_, QVariant());
      Serve(request);
    }
    return true;
  }

private:
  const char* requestProperty_;
};

class LogSink : public ServedEnd {
public:
  explicit LogSink(QObject* parent) : ServedEnd(parent, kLogSinkName, kLineProperty) {}

protected:
  void Serve(const QVariant& line) override { PlatformLog::Write(line.toByteArray()); }
};

// Makes an object of the program's registry and leaves it as "made": the address of a new
// AutoObjectPtr, which the asking copy takes over at once. A failure leaves its code and text.
class ObjectSource : public ServedEnd {
public:
  explicit ObjectSource(QObject* parent) : ServedEnd(parent, kObjectSourceName, kProgIdProperty) {}

protected:
  void Serve(const QVariant& progId) override {
    try {
      auto made = std::make_unique<AutoObjectPtr>(AutoRegistry::Instance().Create(progId.toString()));
      setProperty(kMadeProperty, QVariant::fromValue(reinterpret_cast<quintptr>(made.release())));
    } catch (const AutoError& error) {
      setProperty(kFailureProperty, QVariantList{int(error.Code()), error.Text()});
    }
  }
};

QObject* FindServed(const char* name) {
  QCoreApplication* application = QCoreApplication::instance();
  return application ? application->findChild<QObject*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)
                     : nullptr;
}

// The property's value, removed from the object.
QVariant TakeProperty(QObject& object, const char* name) {
  const QVariant value = object.property(name);
  object.setProperty(name, QVariant());
  return value;
}

}  // namespace

namespace InProcessHost {

void SetFormsAllowed(bool allowed) {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->setProperty(kFormsProperty, allowed);
}

bool FormsAllowed() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application && application->property(kFormsProperty).toBool();
}

void ServeLog() {
  if (QCoreApplication* application = QCoreApplication::instance(); application && !FindServed(kLogSinkName))
    new LogSink(application);
}

void Log(const QByteArray& line) {
  if (QObject* sink = FindServed(kLogSinkName))
    sink->setProperty(kLineProperty, line);
}

void ServeObjects() {
  if (QCoreApplication* application = QCoreApplication::instance(); application && !FindServed(kObjectSourceName))
    new ObjectSource(application);
}

AutoObjectPtr CreateObject(const QString& progId) {
  QObject* source = FindServed(kObjectSourceName);
  if (!source)
    throw AutoError(AutoErrorCode::ClassNotRegistered,
                    QStringLiteral("No program makes the objects of \"%1\".").arg(progId));
  source->setProperty(kProgIdProperty, progId);
  const QVariant made = TakeProperty(*source, kMadeProperty);
  const QVariantList failure = TakeProperty(*source, kFailureProperty).toList();
  if (made.isValid())
    return *std::unique_ptr<AutoObjectPtr>(reinterpret_cast<AutoObjectPtr*>(made.value<quintptr>()));
  throw AutoError(AutoErrorCode(failure.value(0, int(AutoErrorCode::ClassNotRegistered)).toInt()),
                  failure.value(1, QStringLiteral("\"%1\" was not made.").arg(progId)).toString());
}

}  // namespace InProcessHost
