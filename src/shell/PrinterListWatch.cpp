#include "shell/PrinterListWatch.h"

#include "platform/Spooler.h"

PrinterListWatch::PrinterListWatch(std::function<void()> changed) : Changed(std::move(changed)) {
  QObject::connect(&Timer, &QTimer::timeout, [this] { Compare(); });
}

void PrinterListWatch::Start(int intervalMs) {
  Seen = CurrentList();
  Timer.start(intervalMs);
}

QStringList PrinterListWatch::CurrentList() {
  QStringList list{QString::number(Spooler::generation())};
  for (const PrinterInfo& printer : Spooler::EnumPrinters())
    list.append(printer.name);
  return list;
}

void PrinterListWatch::Compare() {
  QStringList now = CurrentList();
  if (now == Seen)
    return;
  Seen = std::move(now);
  Changed();
}
