#pragma once
// A user at the program's windows: steps run one after another, each once the window it acts on is
// there. A step whose clicks open a modal window stays inside that window's own event loop, as a
// user's click would; the steps after it run from there, on the window now shown. A step that
// does not find its window in time (WaitBudget bounds how long) fails the journey with its name, and every modal window still
// open is closed (as by its Cancel button) so that the journey ends. So does a modal window still
// open a while after the last step: no step expected it, and nothing else would close it.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <functional>

// The time the failed steps of a program's run may wait in all. A step that does not find its
// window waits its patience before it fails; once the failures have used the budget up, a step
// waits only a short while, so that a run in which many journeys fail ends in ctest's time and
// reports each of them instead of a timeout.
class WaitBudget {
public:
  // total: ms the failures may wait; afterwards: ms a step waits once they have.
  WaitBudget(qint64 total, int afterwards) : left_(total), afterwards_(afterwards) {}

  // The budget of the steps of the program.
  static WaitBudget& Program() {
    static WaitBudget budget(180000, 3000);
    return budget;
  }

  // The patience a step has now, at most the one given.
  int Patience(int patience) const { return left_ > 0 ? patience : std::min(patience, afterwards_); }
  bool Spent() const { return left_ <= 0; }
  void Spend(qint64 waited) { left_ -= waited; }

private:
  qint64 left_;
  int afterwards_;
};

class UserSteps {
public:
  static constexpr int kPatience = 60000;  // ms a step may wait for its window

  // patience: ms a step waits for its window, and a window no step expected may stay open, while
  // the budget of failed waits lasts.
  explicit UserSteps(int patience = kPatience, WaitBudget& budget = WaitBudget::Program())
      : patience_(patience), budget_(budget) {}

  // act runs on the modal window of the class (or object name) once it is shown.
  void In(const char* window, std::function<void(QWidget&)> act) {
    const QString name = QString::fromLatin1(window);
    steps_.push_back({QStringLiteral("in %1").arg(name), [name]() -> QWidget* {
                        QWidget* modal = QApplication::activeModalWidget();
                        const bool named = modal && (modal->objectName() == name ||
                                                     QLatin1String(modal->metaObject()->className()) == name);
                        return named && modal->isVisible() ? modal : nullptr;
                      },
                      std::move(act)});
  }
  // act runs on the modal window of the type once it is shown (for windows of no class name of
  // their own).
  template <class Window>
  void InA(const QString& what, std::function<void(Window&)> act) {
    steps_.push_back({QStringLiteral("in %1").arg(what), []() -> QWidget* {
                        auto* modal = dynamic_cast<Window*>(QApplication::activeModalWidget());
                        return modal && modal->isVisible() ? modal : nullptr;
                      },
                      [act = std::move(act)](QWidget& window) { act(static_cast<Window&>(window)); }});
  }
  // act runs once no modal window is open, on the widget given.
  void At(QWidget& widget, const QString& what, std::function<void(QWidget&)> act) {
    QPointer<QWidget> target(&widget);
    steps_.push_back({what, [target]() -> QWidget* {
                        return target && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
                                   ? target.data()
                                   : nullptr;
                      },
                      std::move(act)});
  }
  // act runs once ready gives a widget.
  void When(const QString& what, std::function<QWidget*()> ready, std::function<void(QWidget&)> act) {
    steps_.push_back({what, std::move(ready), std::move(act)});
  }

  // Runs the steps; true when every one ran and no step is left inside a window. On failure the
  // step that did not find its window is in Failure().
  bool Go() {
    failure_.clear();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] { tick(); });
    clock_.start();
    poll.start();
    // Sleeps until an event comes, the poll's at the latest: a loop that only looked would take a
    // core from the program it waits for.
    while (!steps_.empty() || running_ > 0 || closing_ || QApplication::activeModalWidget())
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Posted commands of the last step run before the journey looks at the program.
    for (int round = 0; round < 3; ++round)
      QApplication::processEvents();
    return failure_.isEmpty();
  }
  const QString& Failure() const { return failure_; }

private:
  struct Step {
    QString what;
    std::function<QWidget*()> ready;
    std::function<void(QWidget&)> act;
  };

  void tick() {
    if (closing_) {
      closeModals();
      return;
    }
    if (starting_)
      return;
    if (steps_.empty()) {
      endUnexpectedWindow();
      return;
    }
    // The window is taken when a look finds it, however late the look: a busy program delays the
    // looks as much as the window.
    QWidget* target = steps_.front().ready();
    if (!target) {
      if (clock_.elapsed() > budget_.Patience(patience_))
        fail(QStringLiteral("the step \"%1\" did not find its window within %2; shown: %3")
                 .arg(steps_.front().what, waited(), describe(QApplication::activeModalWidget())));
      return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    clock_.restart();
    ++running_;
    starting_ = true;
    // From a timer of its own: a modal window the act opens runs its loop there, and this poll
    // goes on inside it.
    QTimer::singleShot(0, [this, step = std::move(step), window = QPointer<QWidget>(target)] {
      starting_ = false;
      if (window)
        step.act(*window);
      --running_;
    });
  }

  // After the last step a modal window may still close by itself (a step's work ending); one still
  // open after the patience is a box nobody expected.
  void endUnexpectedWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
      clock_.restart();
    else if (clock_.elapsed() > budget_.Patience(patience_))
      fail(QStringLiteral("after the last step a window nobody expected is open after %1: %2").arg(waited(), describe(modal)));
  }

  // How long the failing step could wait, and why no longer when the failures before it had used
  // the budget up.
  QString waited() const {
    return QStringLiteral("%1 ms%2").arg(budget_.Patience(patience_)).arg(
        QLatin1String(budget_.Spent() ? " (earlier failures used up the time for waits)" : ""));
  }

  void fail(const QString& why) {
    budget_.Spend(clock_.elapsed());
    failure_ = why;
    steps_.clear();
    closing_ = true;
  }

  // The window's class, title and the texts it shows, as a failure names it.
  static QString describe(QWidget* window) {
    if (!window)
      return QStringLiteral("no modal window");
    QStringList texts;
    for (QWidget* child : window->findChildren<QWidget*>()) {
      if (!child->isVisible())
        continue;
      if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty())
        texts << label->text();
      else if (auto* button = qobject_cast<QAbstractButton*>(child); button && !button->text().isEmpty())
        texts << button->text();
    }
    return QStringLiteral("%1 \"%2\" [%3]")
        .arg(QLatin1String(window->metaObject()->className()), window->windowTitle(),
             texts.join(QStringLiteral(" | ")));
  }

  // Ends every modal window as its Cancel would, the innermost first.
  void closeModals() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->QDialog::done(QDialog::Rejected);
      else
        modal->close();
      return;
    }
    if (running_ == 0)
      closing_ = false;
  }

  int patience_;
  WaitBudget& budget_;
  std::deque<Step> steps_;
  QString failure_;
  QElapsedTimer clock_;
  int running_ = 0;
  bool starting_ = false;
  bool closing_ = false;
};
