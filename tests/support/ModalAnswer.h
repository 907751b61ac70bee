#pragma once
// Runs an answer on the modal window of a given object name once it shows, from the event loop of
// its exec; several answers may wait for windows that open one inside another.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalAnswer {
public:
  ModalAnswer(const char* windowName, std::function<void(QWidget& window)> answer)
      : name_(QLatin1String(windowName)), answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->objectName() != name_)
        return;
      timer_.stop();
      answered_ = true;
      answer_(*modal);
    });
    timer_.start(10);
  }
  bool Answered() const { return answered_; }

private:
  QString name_;
  std::function<void(QWidget&)> answer_;
  QTimer timer_;
  bool answered_ = false;
};
