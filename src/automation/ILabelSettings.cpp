/*
 * Builds a member table over the label's own settings object: the constructor ties names and ids
 * to closures that read a field when a client asks, so a later read sees later changes. Small
 * helpers cover texts, numbers and unit texts, and the two flags are bound directly. SetLabelSize
 * is the one member that changes the settings; it passes six measures on together and turns a
 * refusal into a recorded error.
 */
#include "automation/ILabelSettings.h"

#include "label/TLabel.h"
#include "label/TLabelSettings.h"
#include "outside/common/TVoraContents.h"
#include "platform/AutoVariant.h"

ILabelSettings::ILabelSettings(TLabel& label) : ModelInterface(label, "ILabelSettings") {
  TLabelSettings& s = label.GetSettings();
  // The inner closure refers to the field itself, so what is passed here must be a member of the
  // settings; a temporary would be gone before the first read.
  const auto text = [this](const char* name, int id, const QByteArray& value) {
    AddText(name, id, [&value] { return TVoraContents(value).GetWide(); });
  };
  // The field has to be an int32_t. One of another arithmetic type would bind to a converted
  // temporary and leave the closure with a dangling reference.
  const auto length = [this](const char* name, int id, const int32_t& value) {
    AddLong(name, id, [&value] { return static_cast<long>(value); });
  };
  const auto unitText = [this](const char* name, int id, const TUnit& value) {
    AddText(name, id, [&value] { return QString::fromLatin1(TLabelSettings::GetStringValue(value)); });
  };
  text("Title", 1, s.Title);
  text("Description", 2, s.Description);
  text("Author", 3, s.Author);
  length("LabelDimensionsUnit", 4, s.LabelDimensions);
  length("PhysPageSizeX", 5, s.PhysPageSizeX);
  length("PhysPageSizeY", 6, s.PhysPageSizeY);
  length("PageSizeX", 7, s.PageSizeX);
  length("PageSizeY", 8, s.PageSizeY);
  length("PageOffsetX", 9, s.PageOffsetX);
  length("PageOffsetY", 10, s.PageOffsetY);
  length("LabelSizeX", 11, s.LabelSizeX);
  length("LabelSizeY", 12, s.LabelSizeY);
  unitText("ULabelSizeX", 13, s.ULabelSizeX);
  unitText("ULabelSizeY", 14, s.ULabelSizeY);
  length("LabelOffsetX", 15, s.LabelOffsetX);
  length("LabelOffsetY", 16, s.LabelOffsetY);
  unitText("ULabelOffsetX", 17, s.ULabelOffsetX);
  unitText("ULabelOffsetY", 18, s.ULabelOffsetY);
  unitText("ULabelOffsetR", 19, s.ULabelOffsetR);
  unitText("ULabelOffsetB", 20, s.ULabelOffsetB);
  length("GapX", 21, s.GapX);
  length("GapY", 22, s.GapY);
  unitText("UGapX", 23, s.UGapX);
  unitText("UGapY", 24, s.UGapY);
  length("WebX", 25, s.WebX);
  length("WebY", 26, s.WebY);
  length("NumberOfBands", 27, s.nBands);
  length("Overlap", 28, s.Overlap);
  unitText("UOverlap", 29, s.UOverlap);
  AddFlag("IsMultiband", 30, [&s] { return s.bMultiband; });
  length("RadiusX", 31, s.RadiusX);
  length("RadiusY", 32, s.RadiusY);
  unitText("URadiusX", 33, s.URadiusX);
  unitText("URadiusY", 34, s.URadiusY);
  length("PaperSizeX", 35, s.PaperSizeX);
  length("PaperSizeY", 36, s.PaperSizeY);
  unitText("UPaperSizeX", 37, s.UPaperSizeX);
  unitText("UPaperSizeY", 38, s.UPaperSizeY);
  length("PaperFormat", 39, s.PaperFormat);
  const auto dimension = [](const char* name) { return AutoIn(AutoType::Long, QString::fromLatin1(name)); };
  AddMethod("SetLabelSize", 40,
            {dimension("LabelWidth"), dimension("LabelHeight"), dimension("LeftOffset"), dimension("TopOffset"),
             dimension("RightOffset"), dimension("BottomOffset")},
            [&s](AutoArgs& a) {
              // Receives the reason from SetLabelSize and is used only when the call answers 0.
              QByteArray refusal;
              const bool set = s.SetLabelSize(a[0].ToLong(), a[1].ToLong(), a[2].ToLong(), a[3].ToLong(),
                                               a[4].ToLong(), a[5].ToLong(), &refusal) != 0;
              if (!set)
                Refuse(refusal);
              // The client gets 1 for a size that was taken and 0 for a refused one, whose reason
              // has been recorded by then.
              return AutoVariant(static_cast<qint32>(set ? 1 : 0));
            });
  AddFlag("PrintPages", 41, [&s] { return s.bPrnPages; });
  length("DefaultQuantity", 42, s.DefaultQuantity);
}
