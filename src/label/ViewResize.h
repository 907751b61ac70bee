#pragma once
// What the label does when its design view changes its size.

class TLabel;

// The work area is laid out again around the zoom origin (as LabelZoom::ArrangeWorkPlace does
// without a fit). Unless the zoom had to be raised to fill the view, the objects keep their layout
// and the label does not ask the view to draw it anew: what the view shows moves with the scroll
// position, and the view keeps its drawing across the resize.
void ViewResized(TLabel& label);
