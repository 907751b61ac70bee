// The GS1 application identifier table (APPI.DEF) read as the program starts, in German so that the
// language's description keys and their fallback are both read; then every entry looked up by ID,
// description and code, and every group walked from its head copy to its members and back.
#include "functions/TAppID.h"
#include "harness/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitAppIDList(fuzz::WriteScratchFile(QByteArrayView(data, qsizetype(size)), QStringLiteral("APPI.DEF")), "GER");
  for (const auto& app : AppIDList) {
    (void)FindAppID(app->ID);
    (void)FindAppID(app->Description);
    (void)FindAppIDbyAppID(app->AppID);
    for (const std::int32_t member : app->Members)
      if (const TAppID* found = FindAppID(member); found && found->Parent)
        (void)found->Parent->Description.size();
  }
  AppIDList.clear();
  return 0;
}
