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
