#include "variables/TPicture.h"

#include "core/TDeskTop.h"
#include "outside/common/TIO.h"
#include "platform/CodePages.h"
#include "printing/PrintFlags.h"
#include "variables/TDefPicture.h"

#include <string>

bool TPicture::ShowsSample(bool sample) { return sample || DeskTop.nVariableViewMode == 1 || bTestPrint; }

int TPicture::FormatValue(TVoraContents /*value*/, TVoraContents& /*out*/) {
  bValueParsed = false;
  return kNotHandled;
}

int TPicture::SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* /*inputPicture*/) {
  out = in;
  return 0;
}

void TPicture::FillComboBoxData(QStringList& list, bool withOutputOnly) const {
  list.clear();
  for (const TDefPicture& def : DefPictures) {
    if (def.PictureType == Type && (withOutputOnly || !def.bJustOutput))
      list.append(def.Picture);
  }
}

bool TPicture::Load(TIO& io) {
  std::string text;
  io.Read(text);
  Picture = CodePages::toWide(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  io.Read(bAutoFill);
  return true;
}

bool TPicture::Save(TIO& io, bool input) {
  io.Write(static_cast<int>(Type), input ? "InPicType" : "OutPicType");
  io.Write(CodePages::toNarrow(Picture).toStdString(), input ? "InPicture" : "OutPicture", 1);
  io.Write(bAutoFill, input ? "InAutoFill" : "OutAutoFill");
  return true;
}
