#pragma once
// Painting the label page: which layers are drawn for which device, and in which order, and the
// switches of the previews and the print simulation that painting follows. The label is built on this
// part, which keeps no state of its own (the switches are the label's, in its private part); the
// steps are in LabelPainting.cpp, the page background's layers in LabelBackground.cpp.

#include "core/LabelGeometry.h"
#include "platform/Geometry.h"

class TDC;
class TObject;

class LabelPainting {
public:
  // Paint draws the label page into dc under the current transform; clip is the area to repaint in
  // its device units with the scroll offset added. On the screen: the page, the background
  // picture, the grid, the objects, the text edited in place, the inverse areas, the objects being
  // dragged, the selection marks, the multiband lines and the guide lines. For the printer (the
  // printer transform current) only the background picture and the object layers. The layers
  // below take the clip in label units.
  void Paint(TDC& dc, const TRect& clip);
  // The objects of the current part and side, except inverse areas and those being dragged or
  // edited; through MaxCutOnlyShow for a printer that only cuts outlines. While copying only the
  // selected ones.
  void PaintAllObjects(TDC& dc, const TLRect& clip);
  void PaintInverses(TDC& dc, const TLRect& clip);
  // The objects being moved or resized: their drag bitmap, then the objects themselves.
  void PaintMovingObjects(TDC& dc, const TLRect& clip);
  void PaintSels(TDC& dc, const TLRect& clip);
  // The text object being edited in place.
  void PaintOSE(TDC& dc, const TLRect& clip);
  // The preview and clipboard pictures: no grid, selection marks, guide lines or stock lines.
  // The label's GetPreviewFlag is that flag. The single-label preview draws neither paper nor guide lines.
  bool IsSingleLabelPreview() const;
  void SetSingleLabelPreview(bool on);
  // The print simulation's stages: 0 ordinary painting, 1 the page stage (page and outlines only,
  // at most the simulation limit of labels), 2 the label stage (objects only), 3 stopped.
  int GetViewMode() const;
  void SetViewMode(int mode);
  void SetSimulationLimit(int labels);
  // Repaints the object in the view that shows the label; nothing while no view shows it.
  void InvalidateObject(TObject* object);

protected:
  LabelPainting() = default;
  ~LabelPainting() = default;
};
