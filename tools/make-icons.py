#!/usr/bin/env python3
"""Draws the pictures of the bars' buttons into data/icons: one SVG file per picture on a 24-unit
square, in one style (a dark outline around coloured shapes, strokes no thinner than a pixel at 16
pixels), legible at 16, 22 and 32 pixels. The pictures named as the freedesktop icon theme names them
stand in where the desktop has no theme; the others are our own. The program's icon (tandrel.svg) is
the picture that tools/make-setup-pictures.py draws as 1002.png, as rectangles on its 32-pixel grid.
Run from the repository's top folder."""

import importlib.util
import os

INK = "#2e3436"
PAPER = "#ffffff"
GREY = "#babdb6"
BLUE = "#3465a4"
SKY = "#729fcf"
GREEN = "#4e9a06"
LEAF = "#8ae234"
ORANGE = "#f57900"
YELLOW = "#fce94f"
GOLD = "#c4a000"
RED = "#cc0000"
PURPLE = "#75507b"



def svg(body, size=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            f"{body}</svg>\n")


def shape(element, fill, outline=True, width=1.5, colour=INK, extra=""):
    """An element filled and, unless outline is false, drawn round in the outline's colour and width."""
    edge = f'stroke="{colour}" stroke-width="{width}" stroke-linejoin="round"' if outline else 'stroke="none"'
    return f'  <{element} fill="{fill}" {edge}{extra}/>\n'


def path(d, fill, outline=True, width=1.5, extra=""):
    return shape(f'path d="{d}"', fill, outline, width, extra=extra)


def stroke(d, colour, width=2.0):
    return (f'  <path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>\n')


def rect(x, y, w, h, fill, outline=True):
    return shape(f'rect x="{x}" y="{y}" width="{w}" height="{h}"', fill, outline)


def group(body, transform):
    return f'  <g transform="{transform}">\n{body}  </g>\n'


# --- Pieces that several pictures share --------------------------------------------------------------

def page():
    return path("M5 2.5 H14 L19 7.5 V21.5 H5 Z", PAPER) + path("M14 2.5 V7.5 H19", "none")


def letter_a(fill):
    """A capital A filling the square."""
    return path("M3.5 21 L10 3 H14 L20.5 21 H16.5 L15 16.5 H9 L7.5 21 Z M10 13.5 H14 L12 7.5 Z", fill,
                width=1, extra=' fill-rule="evenodd"')


def letter_t(fill):
    return path("M3 3 H21 V7 H14 V21 H10 V7 H3 Z", fill, width=1)


def magnifier(sign):
    lens = shape('circle cx="10" cy="10" r="6.5"', "#dbe6f3", width=2)
    handle = stroke("M15 15 L21 21", INK, 3.5)
    marks = {"+": "M7 10 H13 M10 7 V13", "-": "M7 10 H13", "": ""}[sign]
    return lens + handle + (stroke(marks, INK, 2) if marks else "")


def curved_arrow(colour):
    """A half turn to the left with its head on the left: undo; mirrored, redo."""
    return stroke("M8 9 H14 A5.5 5.5 0 0 1 14 20 H9", colour, 3) + path("M2.5 9 L9 3.5 V14.5 Z", colour, width=1)


def printer_body():
    return (rect(6.5, 2.5, 11, 7, PAPER) + rect(2.5, 9.5, 19, 8, GREY) + rect(6.5, 15, 11, 6.5, PAPER)
            + stroke("M9 18 H15", SKY, 1.5) + shape('circle cx="18.5" cy="12" r="1"', GREEN, outline=False))


def cylinder(fill):
    return (path("M4 6 V18 A8 3 0 0 0 20 18 V6", fill)
            + shape('ellipse cx="12" cy="6" rx="8" ry="3"', SKY)
            + stroke("M4 12 A8 3 0 0 0 20 12", INK, 1.5))


def badge(colour, mark):
    return shape('circle cx="17.5" cy="17.5" r="5"', colour, width=1) + stroke(mark, PAPER, 2)


PLUS = "M15 17.5 H20 M17.5 15 V20"
CROSS = "M15.5 15.5 L19.5 19.5 M19.5 15.5 L15.5 19.5"


def text_lines(lines):
    """Lines of text as bars: (x, length) a line from the top down."""
    return "".join(stroke(f"M{x} {4 + 4 * row} H{x + length}", INK, 2) for row, (x, length) in enumerate(lines))


def two_blocks(first, second, line):
    """Two objects (x, y, w, h) and the line they are aligned on or spaced by."""
    return stroke(line, RED, 1.5) + rect(*first, SKY) + rect(*second, ORANGE)


# --- The pictures ------------------------------------------------------------------------------------

def document_new():
    return page() + badge(GREEN, PLUS)


def document_open():
    return (path("M2.5 5 H9 L11 7 H19.5 V20 H2.5 Z", GOLD)
            + path("M2.5 20 L5.5 11 H22.5 L19.5 20 Z", YELLOW))


def document_save():
    return (path("M3 3 H18 L21 6 V21 H3 Z", BLUE) + rect(6.5, 3, 10, 6, PAPER)
            + rect(13, 4.5, 2, 3, INK, outline=False) + rect(6, 13, 12, 8, PAPER) + stroke("M8.5 16 H15.5", GREY, 1.5))


def document_print():
    return printer_body()


def document_print_preview():
    return page() + group(magnifier(""), "translate(6 6) scale(0.75)")


def edit_undo():
    return curved_arrow(BLUE)


def edit_redo():
    return group(curved_arrow(BLUE), "matrix(-1 0 0 1 24 0)")


def zoom_in():
    return magnifier("+")


def zoom_out():
    return magnifier("-")


def select():
    return path("M6 2.5 V19 L10 15 L13 21.5 L16 20 L13 14 H18.5 Z", PAPER)


def text():
    return letter_a(BLUE)


def paragraph():
    return path("M11 3 H19.5 V5.5 H17.5 V21 H15 V5.5 H13.5 V21 H11 V13 A5 5 0 0 1 11 3 Z", BLUE, width=1)


def rich_text():
    return (group(letter_a(BLUE), "scale(0.6)") + stroke("M15 5 H21", RED, 2.5) + stroke("M15 10 H21", GREEN, 2.5)
            + stroke("M3 17 H21", ORANGE, 2.5) + stroke("M3 21 H16", PURPLE, 2.5))


def curved_text():
    letters = "".join(group(rect(-2, -3.5, 4, 7, BLUE), f"rotate({angle} 12 24) translate(12 11)")
                      for angle in (-48, -16, 16, 48))
    return stroke("M4.2 19.5 A9 9 0 0 1 19.8 19.5", GREY, 1.5) + letters


def barcode():
    bars = "".join(rect(x, 6, w, 10, INK, outline=False) for x, w in
                   ((5, 1), (7, 2), (10, 1), (12, 1), (14, 2.5), (17.5, 1), (19, 1)))
    return rect(2.5, 3.5, 19, 17, PAPER) + bars + stroke("M6 18.5 H18", GREY, 1.5)


def matrix_code():
    """A two-dimensional code: three finder squares in its corners and modules between them."""
    finders = "".join(rect(x, y, 5, 5, INK, outline=False) + rect(x + 1.5, y + 1.5, 2, 2, PAPER, outline=False)
                      for x, y in ((4, 4), (15, 4), (4, 15)))
    modules = "".join(rect(x, y, 2, 2, INK, outline=False) for x, y in
                      ((11, 5), (11, 9), (15, 11), (18, 11), (11, 13), (13, 15), (17, 15), (15, 18), (11, 18), (19, 19)))
    return rect(2.5, 2.5, 19, 19, PAPER) + finders + modules


def picture():
    return (rect(2.5, 4.5, 19, 15, SKY) + shape('circle cx="16.5" cy="9" r="2.5"', YELLOW, width=1)
            + path("M3.25 18.75 L9 11 L13 16 L15.5 13.5 L20.75 18.75 Z", LEAF, width=1))


def line():
    return stroke("M4 12 H20", INK, 3) + rect(2, 10, 4, 4, SKY) + rect(18, 10, 4, 4, SKY)


def diagonal_line():
    return stroke("M5 19 L19 5", INK, 3) + rect(3, 17, 4, 4, SKY) + rect(17, 3, 4, 4, SKY)


def box():
    return shape('rect x="3" y="5" width="18" height="14"', "#dbe6f3", width=2.5, colour=BLUE)


def ellipse():
    return shape('ellipse cx="12" cy="12" rx="9.5" ry="7"', "#fde4c8", width=2.5, colour=ORANGE)


def inverse():
    return rect(2.5, 2.5, 19, 19, INK) + group(letter_a(PAPER), "translate(4.5 4.5) scale(0.625)")


def align():
    return two_blocks((5, 4, 14, 5), (5, 13, 8, 7), "M3.5 2 V22")


def align_tops():
    return two_blocks((4, 5, 7, 14), (13, 5, 7, 8), "M2 4 H22")


def align_bottoms():
    return two_blocks((4, 5, 7, 14), (13, 11, 7, 8), "M2 20 H22")


def align_middles():
    return two_blocks((4, 4, 7, 16), (13, 8, 7, 8), "M2 12 H22")


def align_lefts():
    return two_blocks((5, 4, 14, 7), (5, 13, 8, 7), "M4 2 V22")


def align_rights():
    return two_blocks((5, 4, 14, 7), (11, 13, 8, 7), "M20 2 V22")


def align_centres():
    return two_blocks((4, 4, 16, 7), (8, 13, 8, 7), "M12 2 V22")


def space_across():
    return (rect(2.5, 6, 4, 9, SKY) + rect(10, 6, 4, 9, ORANGE) + rect(17.5, 6, 4, 9, SKY)
            + stroke("M7.5 19 H9 M15 19 H16.5", RED, 1.5) + stroke("M6.5 17 V21 M10 17 V21 M14 17 V21 M17.5 17 V21", RED, 1))


def space_down():
    return group(space_across(), "matrix(0 1 1 0 0 0)")


def rotate():
    return (rect(4, 7, 11, 14, PAPER) + stroke("M11 4 A8 8 0 0 1 19.5 12.5", GREEN, 2.5)
            + path("M16.5 12 H22.5 L19.5 16.5 Z", GREEN, width=1))


def counter():
    return (stroke("M7 4 L5 20 M14 4 L12 20 M3 9 H17 M2 15 H16", BLUE, 2.5)
            + path("M19 3 L23 8 H20.5 V13 H17.5 V8 H15 Z", GREEN, width=1))


def font_smaller():
    return (group(letter_a(BLUE), "translate(0 6) scale(0.75)")
            + path("M17.5 14 L22.5 14 L20 19 Z M19 6 H21 V14 H19 Z", RED, width=1))


def font_larger():
    return (group(letter_a(BLUE), "translate(0 2) scale(0.9)")
            + path("M17.5 8 L22.5 8 L20 3 Z M19 8 H21 V16 H19 Z", GREEN, width=1))


def font_truetype():
    return group(letter_t(GREY), "translate(1 1) scale(0.75)") + group(letter_t(BLUE), "translate(7 7) scale(0.7)")


def font_printer():
    return group(printer_body(), "translate(6 8) scale(0.75)") + group(letter_t(BLUE), "translate(1 1) scale(0.55)")


def format_text_bold():
    return stroke("M7.5 4.5 V19.5 H13.5 A4.25 4.25 0 0 0 13.5 11 H7.5 M7.5 4.5 H12.5 A3.25 3.25 0 0 1 12.5 11", INK, 3.5)


def format_text_italic():
    return stroke("M14.5 4 L9.5 20 M10 4 H19 M5 20 H14", INK, 3)


def format_text_underline():
    return stroke("M7 3.5 V11 A5 5 0 0 0 17 11 V3.5", INK, 3) + stroke("M5 20.5 H19", BLUE, 2.5)


def format_justify_left():
    return text_lines(((3, 18), (3, 12), (3, 18), (3, 9), (3, 15)))


def format_justify_center():
    return text_lines(((3, 18), (6, 12), (3, 18), (7.5, 9), (4.5, 15)))


def format_justify_right():
    return text_lines(((3, 18), (9, 12), (3, 18), (12, 9), (6, 15)))


def database_new():
    return cylinder(BLUE) + badge(GREEN, PLUS)


def database_delete():
    return cylinder(BLUE) + badge(RED, CROSS)


PICTURES = {
    # The freedesktop names: the theme's picture where it has one, this one where not.
    "document-new": document_new, "document-open": document_open, "document-save": document_save,
    "document-print": document_print, "document-print-preview": document_print_preview,
    "edit-undo": edit_undo, "edit-redo": edit_redo, "zoom-in": zoom_in, "zoom-out": zoom_out,
    "format-text-bold": format_text_bold, "format-text-italic": format_text_italic,
    "format-text-underline": format_text_underline, "format-justify-left": format_justify_left,
    "format-justify-center": format_justify_center, "format-justify-right": format_justify_right,
    "object-rotate-right": rotate,
    # Our own.
    "tool-select": select, "tool-text": text, "tool-paragraph": paragraph, "tool-rich-text": rich_text,
    "tool-curved-text": curved_text, "tool-barcode": barcode, "barcode-2d": matrix_code, "tool-picture": picture, "tool-line": line,
    "tool-diagonal-line": diagonal_line, "tool-box": box, "tool-ellipse": ellipse, "tool-inverse": inverse,
    "object-align": align, "align-tops": align_tops, "align-bottoms": align_bottoms, "align-middles": align_middles,
    "align-left-edges": align_lefts, "align-right-edges": align_rights, "align-centres": align_centres,
    "space-across": space_across, "space-down": space_down, "counter": counter,
    "font-smaller": font_smaller, "font-larger": font_larger, "fonts-truetype": font_truetype,
    "fonts-printer": font_printer, "database-new": database_new, "database-delete": database_delete,
}


def program_icon():
    """The rectangles of 1002.png, each a shape of its own on the same 32-unit grid."""
    here = os.path.dirname(os.path.abspath(__file__))
    spec = importlib.util.spec_from_file_location("setup_pictures", os.path.join(here, "make-setup-pictures.py"))
    setup_pictures = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(setup_pictures)
    shapes = "".join(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="#{r:02x}{g:02x}{b:02x}"/>\n'
                     for x0, y0, x1, y1, (r, g, b) in setup_pictures.ICON_RECTANGLES)
    return svg(shapes, 32)


if __name__ == "__main__":
    folder = os.path.join("data", "icons")
    os.makedirs(folder, exist_ok=True)
    for name, draw in PICTURES.items():
        with open(os.path.join(folder, name + ".svg"), "w") as picture_file:
            picture_file.write(svg(draw()))
    with open(os.path.join(folder, "tandrel.svg"), "w") as icon_file:
        icon_file.write(program_icon())
