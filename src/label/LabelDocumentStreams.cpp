// The label's records as its document writes and reads them.
#include "label/TLabel.h"

#include "outside/common/TProfileIO.h"

namespace {

constexpr const char* kProductName = "Corvane";
constexpr int kProductNameReadSize = 20;

}  // namespace

void TLabel::SaveStreams(TIO& io) {
  // Only a profile carries this header; any other stream starts straight with the settings, and
  // LoadStreams makes the same distinction.
  if (auto* text = dynamic_cast<TProfileIO*>(&io)) {
    text->SetSection("GENERAL", "label");
    text->SetVersion(kCurrentVersion);
    io.Write(kProductName, "Magic", 1);
    io.Write(kCurrentVersion, "Version");
  }
  // LoadStreams reads settings, variables and operators in this same order, so a change here needs
  // the same change there.
  Settings.Save(io, this);
  SaveVars(io);
  SaveOperators(Operators, io, false);
}

void TLabel::LoadStreams(TIO& io) {
  if (auto* text = dynamic_cast<TProfileIO*>(&io)) {
    text->SetSection("GENERAL", "label");
    char product[kProductNameReadSize];
    io.Read(product, kProductNameReadSize);
    int version = 0;
    io.Read(version);
    // A version of 0 counts as 24.
    text->SetVersion(version == 0 ? 24 : version);
  }
  Settings.Load(io, this);
  LoadVars(io);
  LoadOperators(Operators, io, false);
}
