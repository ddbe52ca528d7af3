"""The review sheet: every picture at its drawn size on the editor's background, labelled."""

import cairo

import knobcaps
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


# How the editor letters each face (its typography table as it resolves on Debian), so the
# sheet shows the logo over the grille: text, family, bold, italic, height, colours.
DARK = (0x34433E, 0x111B19, 0xC7CFC2)
GOLD = (0xF3E3B9, 0xA58B59, 0x131B17)
SILVER = (0xF1F2EB, 0x9DA9A4, 0x131B17)
LOGOS = [
    ("Clean Tube", m.SERIF, False, False, 64, DARK),
    ("British", m.SERIF, False, True, 58, GOLD),
    ("515 / V30", m.CONDENSED, True, False, 58, SILVER),
    ("515 RED", "DejaVu Sans", False, False, 58, SILVER),
    ("515 BLUE", "DejaVu Sans", True, False, 58, SILVER),
    ("MEGA IV", m.SERIF, True, False, 58, GOLD),
    ("Slow 1000", m.SERIF, False, False, 58, SILVER),
    ("Sexi Super Lead", "DejaVu Sans", False, True, 58, GOLD),
    ("GUITAR SYNTH", m.MONO, False, False, 58, SILVER),
    ("CRUNCH LAB", m.SERIF, True, False, 58, SILVER),
    ("Blue Current", m.SERIF, True, False, 64, DARK),
    ("Heavy Metal", m.SERIF, False, False, 60, SILVER),
]


def logo(cr, px, py, index):
    """The editor's logo lettering, fitted in (325, 101, 450, 82) of the face."""
    text, family, bold, italic, height, (top, bottom, outline) = LOGOS[index]
    cr.save()
    cr.translate(px, py)
    cr.select_font_face(family, cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    size = height / 1.164
    cr.set_font_size(size)
    ext = cr.text_extents(text)
    squeeze = min(1.0, max(0.7, 450.0 / ext.x_advance))
    if ext.x_advance * squeeze > 450:
        size *= 450.0 / (ext.x_advance * squeeze)
        cr.set_font_size(size)
        ext = cr.text_extents(text)
    fe = cr.font_extents()
    baseline = 101 + 41 + (fe[0] - fe[1]) / 2
    cr.translate(550, baseline)
    cr.scale(squeeze, 1)
    cr.move_to(-ext.x_advance / 2, 0)
    cr.text_path(text)
    path = cr.copy_path()
    cr.new_path()
    cr.save()
    cr.translate(0, 3)
    cr.append_path(path)
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.fill()
    cr.restore()
    cr.append_path(path)
    cr.set_source(m.vertical(-fe[0] * 0.8, fe[1], [(0, top), (1, bottom)]))
    cr.fill_preserve()
    m.stroke(cr, outline, 1.5 / squeeze)
    cr.restore()


def _cap(cr, px, py, cx, cy, d, ring_scale, cap):
    """A live knob as the image-knob look draws it: shadow, dark seat disc, then the cap."""
    e = d * ring_scale
    cr.save()
    cr.translate(px + cx, py + cy)
    m.circle(cr, 2, 3 + 2, e / 2 + 2)
    m.fill(cr, (0, 0, 0, 0.28))
    m.circle(cr, 0, 0, e / 2 - 2)
    m.fill(cr, 0x101512)
    cr.rotate(0.5)
    cr.translate(-d / 2, -d / 2)
    cr.scale(d / 92.0, d / 92.0)
    surface, c2 = m.new_surface(46, 46)
    knobcaps.draw(c2, cap, 46)
    pattern = cairo.SurfacePattern(surface)
    pattern.set_filter(cairo.FILTER_GOOD)
    cr.set_source(pattern)
    cr.paint()
    cr.restore()


def _mark(cr, px, py, mark):
    kind = mark[0]
    if kind == "logo":
        logo(cr, px, py, mark[1])
        return
    if kind == "cap":
        _cap(cr, px, py, *mark[1:])
        return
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
