#include "platform/InProcessHost.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QVariant>

namespace {

constexpr const char* kFormsProperty = "tandrelServerForms";
constexpr const char* kLogSinkName = "tandrelServerLog";
constexpr const char* kLineProperty = "line";

// The program's end of the log. A server's copy of this layer finds it by name and hands it a line
// by setting its "line" property: Qt's own calls, which work across the copies.
class LogSink : public QObject {
public:
  explicit LogSink(QObject* parent) : QObject(parent) { setObjectName(QString::fromLatin1(kLogSinkName)); }

protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::DynamicPropertyChange)
      return QObject::event(event);
    const QVariant line = property(kLineProperty);
    if (line.isValid()) {
      // Removed at once: Qt reports no change for a value set twice, and a line may repeat.
      setProperty(kLineProperty, QVariant());
      PlatformLog::Write(line.toByteArray());
    }
    return true;
  }
};

QObject* FindSink() {
  QCoreApplication* application = QCoreApplication::instance();
  return application ? application->findChild<QObject*>(QString::fromLatin1(kLogSinkName), Qt::FindDirectChildrenOnly)
                     : nullptr;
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
  if (QCoreApplication* application = QCoreApplication::instance(); application && !FindSink())
    new LogSink(application);
}

void Log(const QByteArray& line) {
  if (QObject* sink = FindSink())
    sink->setProperty(kLineProperty, line);
}

}  // namespace InProcessHost
