"""The review sheet: every picture at its drawn size on the editor's background, labelled."""

import cairo

import materials as m

BACKGROUND = 0x171E19  # the editor's background (ui/Palette.h)
MUTED = 0xA6B3A2
ACCENT = 0xB6E8CF
SHEET_WIDTH = 2300
GAP = 24


def write(rendered, path, marks):
    # Lay pictures out in rows, left to right, grouped.
    placed = []
    x, y, row_h = GAP, GAP + 30, 0
    group = None
    for picture, surface in rendered:
        w, h = picture.width, picture.height
        if picture.group != group:
            if group is not None:
                x, y, row_h = GAP, y + row_h + 64, 0
            placed.append(("heading", picture.group, GAP, y - 8))
            group = picture.group
        if x + max(w, 150) > SHEET_WIDTH - GAP:
            x, y, row_h = GAP, y + row_h + 40, 0
        placed.append(("picture", (picture, surface), x, y))
        x += max(w, 150) + GAP
        row_h = max(row_h, h)
    height = int(y + row_h + 50)
    sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, SHEET_WIDTH, height)
    cr = cairo.Context(sheet)
    cr.rectangle(0, 0, SHEET_WIDTH, height)
    m.fill(cr, BACKGROUND)
    for kind, item, px, py in placed:
        if kind == "heading":
            m.text(cr, item.upper(), px, py, 14, ACCENT, family=m.SANS, align="left", spacing=0.1)
            continue
        picture, surface = item
        cr.save()
        cr.translate(px, py)
        cr.scale(0.5, 0.5)
        pattern = cairo.SurfacePattern(surface)
        pattern.set_filter(cairo.FILTER_GOOD)
        cr.set_source(pattern)
        cr.paint()
        cr.restore()
        if marks:
            for mark in picture.marks:
                _mark(cr, px, py, mark)
        m.text(cr, picture.file, px, py + picture.height + 16, 11, MUTED, family=m.SANS,
               bold=False, align="left")
    sheet.write_to_png(path)


def _mark(cr, px, py, mark):
    kind = mark[0]
    cr.save()
    cr.translate(px, py)
    cr.set_dash([3, 3])
    if kind in ("knob", "lamp", "switch"):
        _, x, y, r = mark
        m.circle(cr, x, y, r)
    else:
        _, x, y, w, h = mark
        cr.rectangle(x, y, w, h)
    m.stroke(cr, {"knob": ACCENT, "lamp": 0xE9B768, "switch": 0xB3A0EF}.get(kind, 0xED7878), 1.0, 0.9)
    cr.restore()
