#pragma once
// TOcPart: an OLE part of a label document, held as a placeholder. Linux has no OLE container, so
// the part is never run: no server is started and no library is loaded for it. It keeps the part's
// sub-storage of the label's compound file whole, to write it back byte for byte, and offers what the
// label's OLE object needs of a part: its name (the storage's), its rectangle in tenths of a
// millimetre, drawing and selection. Drawing shows the picture the part's container cached
// (OlePresentation) stretched into the rectangle, or a frame with the part's name when the part has
// none that can be drawn. Activating the part answers that it cannot be edited on this system.
//
// The rectangle starts at (0, 0) with the cached picture's extent; the object that shows the part
// sets it. Close and Detach are the steps of letting the part go; after Close it draws nothing.

#include "platform/CompoundFile.h"
#include "platform/Geometry.h"
#include "platform/OlePresentation.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TDC;

class TOcPart {
public:
  // The message activation answers with.
  static const QString& kCannotEdit();

  // A copy of the part's storage; the storage itself is not kept.
  explicit TOcPart(const CompoundStorage& storage);
  TOcPart(const TOcPart&) = delete;
  TOcPart& operator=(const TOcPart&) = delete;
  ~TOcPart();

  // The parts of a document: its sub-storages that hold an embedded or linked object (an "\1Ole" or
  // "\1CompObj" stream).
  static std::vector<std::shared_ptr<TOcPart>> FindParts(const CompoundStorage& document);

  QString GetName() const { return storage_->name(); }
  // Tenths of a millimetre.
  TRect GetRect() const { return rect_; }
  void SetPos(const TPoint& topLeft);
  void SetSize(const TSize& size);
  // A link to a file rather than an embedded object (the "\1Ole" stream's link flag).
  bool IsLink() const { return link_; }
  // Never active in place: nothing runs the part.
  bool IsActive() const { return false; }
  bool IsSelected() const { return selected_; }
  void Select(bool on) { selected_ = on; }
  // Nothing is started; the answer is kCannotEdit().
  std::optional<QString> Activate() const { return kCannotEdit(); }
  // Draws into the logical rectangle: the cached picture, or a frame with the name.
  void Draw(TDC& dc, const TRect& dest) const;
  bool HasPresentation() const { return presentation_.has_value(); }

  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }
  void Detach() { attached_ = false; }
  bool IsAttached() const { return attached_; }

  // Writes the kept storage into the document under the part's name, as it was read.
  void SaveTo(CompoundStorage& document) const;

private:
  std::unique_ptr<CompoundStorage> storage_;
  std::optional<OlePresentation> presentation_;
  TRect rect_;
  bool link_ = false;
  bool selected_ = false;
  bool open_ = true;
  bool attached_ = true;
};
