"""Microphones, upright on a transparent ground, drawn 48 x 76 (the editor fits them in that box
on the placement pad and turns two of them)."""

import math

import materials as m

WIDTH, HEIGHT = 48, 76
CX = WIDTH / 2

MICS = [
    dict(name="mic57v1", shape="ball", body=0x3A3D40, grille=0xB9BEC0, band=0x1A1B1C,
         head=(11.0, 9.5), length=58),
    dict(name="mic409v1", shape="disc", body=0x2A2C2E, grille=0x9EA4A8, band=0x101112,
         head=(17.5, 17.5)),
    dict(name="mic421v1", shape="long", body=0x1E2022, grille=0x8C9296, band=0xD8D2BE,
         head=(10.5, 20.0)),
    dict(name="mic184v1", shape="pencil", body=0xC6CBCE, grille=0xDDE1E2, band=0x7A8084,
         head=(5.6, 9.0)),
    dict(name="mic414v1", shape="box", body=0x1C1C1E, grille=0xC7B98E, band=0x3A3A3E,
         head=(15.5, 17.0)),
    dict(name="mic4006v1", shape="tip", body=0x1A1A1B, grille=0x8E9498, band=0x4A4E52,
         head=(5.8, 6.2)),
    dict(name="mic67v1", shape="bottle", body=0xC3B48C, grille=0xD8CFB2, band=0x8E7F58,
         head=(14.0, 16.0)),
    dict(name="mic121v1", shape="lozenge", body=0x2C2E31, grille=0xA8AEB2, band=0x121314,
         head=(12.0, 21.0)),
    dict(name="mic160v1", shape="ribbon", body=0x6B4A2E, grille=0x9C8566, band=0x2A1D12,
         head=(9.0, 22.0)),
]


def draw(cr, mic, seed):
    shape = mic["shape"]
    {"ball": _ball, "disc": _disc, "long": _long, "pencil": _pencil, "box": _box, "tip": _tip,
     "bottle": _bottle, "lozenge": _lozenge, "ribbon": _ribbon}[shape](cr, mic)


def _metal(colour, x0, x1):
    """A cylinder lit from the upper left: bright band left of centre, dark edges."""
    return m.linear(x0, 0, x1, 0, [(0, m.shade(colour, -0.5)), (0.3, m.shade(colour, 0.45)),
                                   (0.55, colour), (1, m.shade(colour, -0.6))])


def _mesh(cr, path, colour, step=1.6):
    """Grille mesh: a lit sphere or cylinder of fine crossing wires."""
    x0, y0, x1, y1 = m.path_extents(path)
    cr.save()
    path(cr)
    cr.clip()
    cr.rectangle(x0, y0, x1 - x0, y1 - y0)
    m.fill(cr, m.radial(x0 + (x1 - x0) * 0.38, y0 + (y1 - y0) * 0.35, 0,
                        (x0 + x1) / 2, (y0 + y1) / 2, max(x1 - x0, y1 - y0) * 0.62,
                        [(0, m.shade(colour, 0.5)), (0.55, colour), (1, m.shade(colour, -0.65))]))
    y = y0
    while y < y1:
        cr.rectangle(x0, y, x1 - x0, 0.45)
        y += step
    x = x0
    while x < x1:
        cr.rectangle(x, y0, 0.45, y1 - y0)
        x += step
    m.fill(cr, (0, 0, 0, 0.32))
    cr.restore()
    path(cr)
    m.stroke(cr, 0x000000, 0.6, 0.6)


def _cylinder(cr, x, y, w, h, colour, r=1.0):
    body = lambda c: m.rounded_rect(c, x, y, w, h, r)
    body(cr)
    m.fill(cr, _metal(colour, x, x + w))
    body(cr)
    m.stroke(cr, 0x000000, 0.5, 0.55)


def _connector(cr, y, w):
    _cylinder(cr, CX - w / 2, y, w, 4.5, 0x9A9FA2, 1.0)
    cr.rectangle(CX - w / 2 + 1, y + 1.5, w - 2, 0.6)
    m.fill(cr, (0, 0, 0, 0.35))


def _ball(cr, mic):
    rx, ry = mic["head"]
    top = 4.0
    # Tapered handle.
    cr.new_path()
    cr.move_to(CX - 7.5, top + 2 * ry - 2)
    cr.line_to(CX + 7.5, top + 2 * ry - 2)
    cr.line_to(CX + 4.8, 70)
    cr.line_to(CX - 4.8, 70)
    cr.close_path()
    m.fill(cr, _metal(mic["body"], CX - 7.5, CX + 7.5))
    _connector(cr, 69.5, 9.6)
    _cylinder(cr, CX - 8.2, top + 2 * ry - 4, 16.4, 5.0, mic["band"], 1.5)
    _mesh(cr, lambda c: _ellipse(c, CX, top + ry, rx, ry), mic["grille"])


def _disc(cr, mic):
    rx, _ = mic["head"]
    cy = 6 + rx
    _cylinder(cr, CX - 3.2, cy + rx - 3, 6.4, 70 - (cy + rx - 3), mic["body"], 1.2)
    _connector(cr, 69.5, 8.0)
    m.circle(cr, CX, cy, rx + 1.2)
    m.fill(cr, _metal(mic["band"], CX - rx, CX + rx))
    _mesh(cr, lambda c: m.circle(c, CX, cy, rx - 1.2), mic["grille"], 1.4)
    for i in range(-3, 4):
        cr.rectangle(CX - rx * 0.7, cy + i * 3.4 - 0.5, rx * 1.4, 1.0)
    m.fill(cr, (0, 0, 0, 0.35))


def _long(cr, mic):
    rx, ry = mic["head"]
    top = 3.0
    _cylinder(cr, CX - 7.2, top + ry * 1.6, 14.4, 70 - (top + ry * 1.6), mic["body"], 2.0)
    _connector(cr, 69.5, 9.6)
    head = lambda c: m.rounded_rect(c, CX - rx, top, 2 * rx, ry * 1.75, rx * 0.8)
    _mesh(cr, head, mic["grille"], 1.3)
    for i in range(7):
        cr.rectangle(CX - rx + 2.5, top + 5 + i * 4.0, 2 * rx - 5, 1.2)
    m.fill(cr, (0, 0, 0, 0.45))
    _cylinder(cr, CX - 7.6, top + ry * 1.75 + 2, 15.2, 4.5, mic["band"], 1.0)


def _pencil(cr, mic):
    rx, ry = mic["head"]
    top = 3.0
    _cylinder(cr, CX - rx, top + ry, 2 * rx, 70 - (top + ry), mic["body"], 1.0)
    _connector(cr, 69.5, 2 * rx)
    _mesh(cr, lambda c: m.rounded_rect(c, CX - rx, top, 2 * rx, ry + 1, 2.2), mic["grille"], 1.1)
    cr.rectangle(CX - rx, top + ry + 1, 2 * rx, 1.6)
    m.fill(cr, mic["band"])
    cr.rectangle(CX - rx, 40, 2 * rx, 0.7)
    m.fill(cr, (0, 0, 0, 0.3))


def _box(cr, mic):
    rx, ry = mic["head"]
    top = 2.5
    _cylinder(cr, CX - 9.5, top + 30, 19, 70 - (top + 30), mic["body"], 3.0)
    _connector(cr, 69.5, 9.0)
    head = lambda c: m.rounded_rect(c, CX - rx, top, 2 * rx, 2 * ry, 7)
    m.rounded_rect(cr, CX - rx - 1, top - 0.5, 2 * rx + 2, 2 * ry + 1.5, 7.5)
    m.fill(cr, _metal(mic["band"], CX - rx, CX + rx))
    _mesh(cr, head, mic["grille"], 1.2)
    cr.rectangle(CX - rx, top + ry - 0.6, 2 * rx, 1.2)
    m.fill(cr, (0, 0, 0, 0.4))
    m.circle(cr, CX, top + 40, 1.6)
    m.fill(cr, 0x2F80FF)


def _tip(cr, mic):
    rx, ry = mic["head"]
    top = 3.0
    _cylinder(cr, CX - rx, top + ry * 1.6, 2 * rx, 70 - (top + ry * 1.6), mic["body"], 1.0)
    _connector(cr, 69.5, 2 * rx)
    _mesh(cr, lambda c: m.circle(c, CX, top + ry, rx + 0.6), mic["grille"], 1.1)
    cr.rectangle(CX - rx, top + ry * 1.6, 2 * rx, 1.4)
    m.fill(cr, mic["band"])


def _bottle(cr, mic):
    rx, ry = mic["head"]
    top = 2.0
    body_top = top + ry * 1.6
    cr.new_path()
    cr.move_to(CX - rx + 2.5, body_top)
    cr.line_to(CX + rx - 2.5, body_top)
    cr.line_to(CX + 8.5, 62)
    cr.curve_to(CX + 8.5, 66, CX + 6, 68, CX + 5, 70)
    cr.line_to(CX - 5, 70)
    cr.curve_to(CX - 6, 68, CX - 8.5, 66, CX - 8.5, 62)
    cr.close_path()
    m.fill(cr, _metal(mic["body"], CX - rx, CX + rx))
    _connector(cr, 69.5, 10.0)
    cr.rectangle(CX - 8, 50, 16, 1.2)
    m.fill(cr, mic["band"])
    _mesh(cr, lambda c: _ellipse(c, CX, top + ry, rx, ry), mic["grille"], 1.3)
    cr.rectangle(CX - rx + 0.5, top + ry - 0.5, 2 * rx - 1, 1.0)
    m.fill(cr, (0, 0, 0, 0.3))


def _lozenge(cr, mic):
    rx, ry = mic["head"]
    top = 3.0
    # Yoke mount: a U round the capsule and a short stem.
    cr.new_path()
    cr.move_to(CX - rx - 4, top + ry)
    cr.line_to(CX - rx - 4, top + 2 * ry + 3)
    cr.curve_to(CX - rx - 4, top + 2 * ry + 9, CX + rx + 4, top + 2 * ry + 9, CX + rx + 4, top + 2 * ry + 3)
    cr.line_to(CX + rx + 4, top + ry)
    m.stroke(cr, 0x55595C, 2.4)
    _cylinder(cr, CX - 3, top + 2 * ry + 8, 6, 70 - (top + 2 * ry + 8), mic["body"], 1.0)
    _connector(cr, 69.5, 7.0)
    head = lambda c: m.rounded_rect(c, CX - rx, top, 2 * rx, 2 * ry, rx)
    m.rounded_rect(cr, CX - rx - 1, top - 1, 2 * rx + 2, 2 * ry + 2, rx + 1)
    m.fill(cr, _metal(mic["band"], CX - rx, CX + rx))
    _mesh(cr, head, mic["grille"], 1.2)
    cr.rectangle(CX - rx, top + ry - 0.8, 2 * rx, 1.6)
    m.fill(cr, mic["body"])
    for sx in (CX - rx - 4, CX + rx + 4):
        m.circle(cr, sx, top + ry, 2.0)
        m.fill(cr, 0xB4B8BA)


def _ribbon(cr, mic):
    rx, ry = mic["head"]
    top = 2.0
    _cylinder(cr, CX - rx, top, 2 * rx, 68, mic["body"], rx * 0.9)
    _connector(cr, 69.5, 2 * rx - 2)
    head = lambda c: m.rounded_rect(c, CX - rx + 2, top + 3, 2 * rx - 4, 2 * ry, rx * 0.7)
    _mesh(cr, head, mic["grille"], 1.2)
    for i in range(9):
        cr.rectangle(CX - rx + 3.5, top + 6 + i * 4.2, 2 * rx - 7, 1.3)
    m.fill(cr, (0, 0, 0, 0.4))
    cr.rectangle(CX - rx, top + 2 * ry + 6, 2 * rx, 1.6)
    m.fill(cr, mic["band"])


def _ellipse(cr, cx, cy, rx, ry):
    cr.save()
    cr.translate(cx, cy)
    cr.scale(rx, ry)
    cr.new_sub_path()
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.close_path()
    cr.restore()
