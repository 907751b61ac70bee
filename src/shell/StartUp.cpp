#include "shell/StartUp.h"

#include "core/RunLog.h"
#include "core/TRegProfile.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

namespace {

// An option word is a token introduced by "-" or "/"; its text is compared without the introducer.
bool isOptionWord(const QString& token, QStringView word) {
  return token.size() > 1 && (token[0] == '-' || token[0] == '/') &&
         QStringView(token).sliced(1).compare(word, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool HasLogSwitch(const QStringList& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const QString& a) { return isOptionWord(a, u"log"); });
}

void StartUp(const QStringList& arguments) {
  if (HasLogSwitch(arguments))
    OpenRunLogFromSwitch(Folders::programFolder(), Folders::stateFolder());
  bWriteToHKLM = IsRegKeyWritable("MACHINE");
  crOk = bWriteToHKLM ? 0 : 1;
}
