#include "variables/TPicture.h"

#include "variables/TDefPicture.h"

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
