#include "printer/TKestraWrapper.h"

const tag_KRDM_MediaLayoutInf* TKestraWrapper::GetCorvaneMediaLayoutInf(const QString& printer) const {
  auto found = Layouts.find(printer);
  return found == Layouts.end() ? nullptr : &found->second;
}

bool TKestraWrapper::GetMinExtent(const QString&, const DevMode*, TPoint&) const { return false; }

bool TKestraWrapper::GetMaxExtent(const QString&, const DevMode*, TPoint&) const { return false; }

bool TKestraWrapper::IsCustomCorvaneLayout(int, const QString&, const DevMode*) const { return false; }

void TKestraWrapper::LoadCorvaneMediaLayout(const QString& printer, const tag_KRDM_MediaLayoutInf& record) {
  Layouts[printer] = record;
}

TKestraLibrary& TKestraLibrary::Instance() {
  static TKestraLibrary library;
  return library;
}

void TKestraLibrary::InitializeModule(const QString& printer) {
  throw std::runtime_error("the media-layout library K_BKRSET32 is not available for " + printer.toStdString());
}

quintptr TKestraWrapper::CreateDCA(const QString&, const DevMode*) { return 0; }

void TKestraWrapper::DeleteDC(quintptr) {}

bool TKestraWrapper::InitializeCorvaneMediaLayout(const QString&) { return false; }

bool TKestraWrapper::UpdateCorvaneMediaLayout(const QString&, int, int) { return false; }

bool TKestraWrapper::SetCorvaneMediaLayoutID(const QString&, DevMode&) { return false; }
