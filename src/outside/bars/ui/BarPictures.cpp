/*
 * Turns a command number into an icon by searching one constant table, whose rows pair the number
 * with a picture name and a theme flag. The name serves twice: it makes the path of the shipped
 * picture, and for a flagged row it is also what the desktop's icon theme is asked for. No icon is
 * kept here, so each call builds its own.
 */
#include "outside/bars/ui/BarPictures.h"

#include "outside/bars/ShippedPictures.h"

#include <algorithm>
#include <iterator>

namespace {

struct Picture {
  int command;
  const char* name;
  // The name is the freedesktop theme's, which the desktop's theme is asked for first.
  bool themed;
};

// Commands may share a name, as 413, 423 and 417 do, but a second row for the same command would
// never be reached, since the search stops at the first match.
constexpr Picture kPictures[] = {
    // The file and edit commands of the top bar.
    {24331, "document-new", true},
    {24332, "document-open", true},
    {24333, "document-save", true},
    {24337, "document-print", true},
    {24340, "document-print-preview", true},
    {24321, "edit-undo", true},
    {24329, "edit-redo", true},
    {103, "zoom-in", true},
    {104, "zoom-out", true},
    // The tool box and the object menu's tools.
    {201, "tool-select", false},
    {204, "tool-text", false},
    {211, "tool-paragraph", false},
    {213, "tool-rich-text", false},
    {221, "tool-curved-text", false},
    {202, "tool-barcode", false},
    {203, "tool-picture", false},
    {206, "tool-line", false},
    {220, "tool-diagonal-line", false},
    {207, "tool-box", false},
    {214, "tool-ellipse", false},
    {205, "tool-inverse", false},
    {413, "counter", false},
    {423, "counter", false},
    {417, "counter", false},
    {108, "object-align", false},
    {107, "object-rotate-right", true},
    // The text bar.
    {301, "format-text-bold", true},
    {302, "format-text-italic", true},
    {305, "format-text-underline", true},
    {306, "format-justify-left", true},
    {307, "format-justify-center", true},
    {308, "format-justify-right", true},
    {508, "font-smaller", false},
    {509, "font-larger", false},
    {510, "fonts-truetype", false},
    {511, "fonts-printer", false},
    // The align bar.
    {170, "align-tops", false},
    {171, "align-bottoms", false},
    {172, "align-middles", false},
    {173, "align-left-edges", false},
    {174, "align-right-edges", false},
    {175, "align-centres", false},
    {176, "space-across", false},
    {177, "space-down", false},
    // The database bar.
    {506, "database-new", false},
    {503, "database-delete", false},
};

// The result points into the constant table, so it stays valid and the caller does not own it.
const Picture* PictureOf(int command) {
  const auto found =
      std::find_if(std::begin(kPictures), std::end(kPictures), [command](const Picture& picture) { return picture.command == command; });
  return found == std::end(kPictures) ? nullptr : found;
}

}  // namespace

QIcon CommandPicture(int command) {
  const Picture* picture = PictureOf(command);
  if (!picture)
    return {};
  const QString name = QLatin1String(picture->name);
  // Built first because fromTheme takes it as the fallback. An unthemed row such as 201 skips the
  // theme, so a theme's picture of the same name cannot replace ours.
  const QIcon own(ShippedPicturePath(name));
  return picture->themed ? QIcon::fromTheme(name, own) : own;
}

QIcon ProgramPicture() { return QIcon(ProgramPicturePath()); }
