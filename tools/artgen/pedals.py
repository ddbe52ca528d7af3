"""Stomp boxes of the pedal board, drawn 145 x 242 (the editor draws them 242 high).

The editor puts the live knobs, the status lamp and the click area of the footswitch on the
picture at fractions of its size: knob k at (x[k], y), the lamp at (0.5, lamp), the footswitch
at (0.5, switch). The knobs are 48, 44 or 38 pixels for one, two or three knobs. Here each
knob position gets a blank seat (a recessed ring with a scale), the lamp a bezel hole, and the
footswitch is drawn.
"""

import math

import knobcaps
import materials as m

WIDTH, HEIGHT = 145, 242

# Geometry per pedal picture: knob x fractions (those in use), knob row y, lamp y, switch y.
PEDALS = [
    dict(name="pedalgoldv3", title="GOLD GRIT", mark="+", knobs=(0.293, 0.71), y=0.208,
         lamp=0.679, switch=0.808, paint=0xC9A54C, flake=0.20, ink=0x20180A, plate=0x1D1A14,
         plate_ink=0xE6CB7A, font=m.DISPLAY, sub="OVERDRIVE"),
    dict(name="pedalboostv3", title="LIFT", mark="BOOST", knobs=(0.293, 0.706), y=0.183,
         lamp=0.687, switch=0.808, paint=0xE9E4D6, flake=0.08, ink=0x1C1C1C, plate=0xC8342C,
         plate_ink=0xFFF6EA, font=m.GEOMETRIC, sub="CLEAN BOOST"),
    dict(name="pedalwahv3", title="SWEEP", mark="WAH", knobs=(0.5,), y=0.234, lamp=0.688,
         switch=0.808, paint=0x2C2F31, flake=0.16, ink=0xE8E8E2, plate=0x151617,
         plate_ink=0xE8E8E2, font=m.DISPLAY, sub="FILTER SWEEP", tread=True),
    dict(name="pedalgreen9v3", title="GREEN TRAIL", mark="9", knobs=(0.225, 0.5, 0.776),
         y=0.236, lamp=0.675, switch=0.797, paint=0x3F8A4E, flake=0.14, ink=0xEAF2E4,
         plate=0x1E3F25, plate_ink=0xCFEBC8, font=m.DISPLAY, sub="MID DRIVE"),
    dict(name="pedalsun1v3", title="SUN DRIVE", mark="1", knobs=(0.225, 0.5, 0.776), y=0.208,
         lamp=0.66, switch=0.77, paint=0xE7862B, flake=0.14, ink=0x2A1404, plate=0xF7D36A,
         plate_ink=0x3A1C04, font=m.GEOMETRIC, sub="HOT DRIVE", sun=True),
    dict(name="pedalcompressorv3", title="SOFT", mark="SQUEEZE", knobs=(0.218, 0.5, 0.786),
         y=0.213, lamp=0.67, switch=0.791, paint=0x8FB6CF, flake=0.10, ink=0x14222C,
         plate=0x1B2B36, plate_ink=0xD8EAF4, font=m.GEOMETRIC, sub="COMPRESSOR"),
    dict(name="pedaloctavev3", title="ORBIT", mark="OCTAVE", knobs=(0.225, 0.5, 0.776), y=0.261,
         lamp=0.671, switch=0.793, paint=0x3B2A5C, flake=0.18, ink=0xE6DEFA, plate=0x17112A,
         plate_ink=0xC9B8F5, font=m.DISPLAY, sub="OCTAVE DIVIDER", orbit=True),
]

# The brand's own pedal, for the general pictures.
HOUSE = dict(name="pedalv1", title="STUDIO", mark="DRIVE", knobs=(0.293, 0.71), y=0.208,
             lamp=0.679, switch=0.808, paint=0x1E2621, flake=0.14, ink=0xB6E8CF, plate=0x101512,
             plate_ink=0xB6E8CF, font=m.GEOMETRIC, sub="HOUSE OVERDRIVE")

# The status lamp's hole, a little wider than the lamp the editor draws in it.
LAMP_RADIUS = 1.08 * 0.034 * WIDTH


def knob_size(pedal):
    return {1: 48, 2: 44, 3: 38}[len(pedal["knobs"])]


def seat_radius(pedal):
    return 0.44 * knob_size(pedal)


def marks(pedal):
    r = seat_radius(pedal)
    out = [("knob", x * WIDTH, pedal["y"] * HEIGHT, r) for x in pedal["knobs"]]
    out.append(("lamp", WIDTH / 2, pedal["lamp"] * HEIGHT, LAMP_RADIUS))
    out.append(("switch", WIDTH / 2, pedal["switch"] * HEIGHT, 25))
    return out


def draw_with_knobs(cr, pedal, seed):
    """The pedal with its knob caps in place (for the general picture of a pedal)."""
    draw(cr, pedal, seed)
    d = 0.88 * knob_size(pedal)
    for i, x in enumerate(pedal["knobs"]):
        knobcaps.place(cr, knobcaps.PEDAL_CAP, x * WIDTH, pedal["y"] * HEIGHT, d, 0.9 - 1.6 * i,
                       1.5, 2.0, 0.55)


def _body(c):
    """The enclosure's outline."""
    m.rounded_rect(c, 1.5, 1.5, WIDTH - 3, HEIGHT - 3, 10)


def draw(cr, pedal, seed):
    paint = pedal["paint"]
    m.textured(cr, _body, m.vertical(0, HEIGHT, [(0, m.shade(paint, 0.18)), (0.5, paint),
                                               (1, m.shade(paint, -0.22))]),
               m.pebble_tile(seed, size=64, grain=0.8, strength=pedal["flake"]))
    # Cast enclosure: rounded side walls, darker at the far left and right.
    m.side_walls(cr, _body, 0, 0, WIDTH, HEIGHT, 9, 0.35)
    m.bevel(cr, _body, 1.6, 0.55, 0.6)
    _body(cr)
    m.stroke(cr, 0x000000, 0.8, 0.7)
    _jacks(cr)
    for sx, sy in ((9, 9), (WIDTH - 9, 9), (9, HEIGHT - 9), (WIDTH - 9, HEIGHT - 9)):
        m.screw(cr, sx, sy, 2.6, 0.9 + sx * 0.03 + sy * 0.01, metal=0x9EA3A4)
    if pedal.get("sun"):
        _sun(cr, pedal)
    if pedal.get("orbit"):
        _orbits(cr, pedal)
    for x in pedal["knobs"]:
        _seat(cr, x * WIDTH, pedal["y"] * HEIGHT, seat_radius(pedal), pedal)
    _name(cr, pedal)
    _lamp_seat(cr, WIDTH / 2, pedal["lamp"] * HEIGHT, pedal)
    m.stomp_switch(cr, WIDTH / 2, pedal["switch"] * HEIGHT, 16)


def _jacks(cr):
    """Input and output jack stubs on the top edge."""
    for x in (34, WIDTH - 34):
        cr.rectangle(x - 7, 0, 14, 3.5)
        m.fill(cr, m.linear(x - 7, 0, x + 7, 0, [(0, 0x6A7070), (0.5, 0xE4E8E6), (1, 0x50565A)]))


def _seat(cr, cx, cy, r, pedal):
    """A blank knob seat: a recessed ring and a scale, for the live knob to sit in."""
    ink = pedal["ink"]
    m.soft_shadow(cr, lambda c: m.circle(c, cx, cy, r + 2.5), 1.2, 0, -0.6, 0.35, 0xFFFFFF)
    m.circle(cr, cx, cy, r + 2.5)
    m.fill(cr, m.vertical(cy - r, cy + r, [(0, m.shade(pedal["paint"], -0.45)),
                                           (1, m.shade(pedal["paint"], -0.15))]))
    m.circle(cr, cx, cy, r + 2.5)
    m.stroke(cr, 0x000000, 0.6, 0.45)
    m.ticks(cr, cx, cy, r + 4.0, r + 6.5, r + 5.5, 144, ink, 0.9, 0.8)


def _name(cr, pedal):
    """The pedal's name on a printed plate between the knobs and the lamp."""
    top = pedal["y"] * HEIGHT + seat_radius(pedal) + 10
    bottom = pedal["lamp"] * HEIGHT - 12
    x, w = 14, WIDTH - 28
    h = bottom - top
    plate = lambda c: m.rounded_rect(c, x, top, w, h, 5)
    if pedal.get("tread"):
        _tread(cr, x, top, w, h)
    else:
        m.soft_shadow(cr, plate, 1.0, 0, 0.8, 0.45)
        plate(cr)
        m.fill(cr, m.vertical(top, bottom, [(0, m.shade(pedal["plate"], 0.1)),
                                            (1, m.shade(pedal["plate"], -0.15))]))
        m.bevel(cr, plate, 0.7, 0.3, 0.5)
    ink = pedal["plate_ink"]
    mid = top + h / 2
    title = pedal["title"]
    size = 25 if pedal["font"] == m.DISPLAY else 19
    while m.text_width(cr, title, size, pedal["font"], spacing=0.04) > w - 12 and size > 10:
        size -= 0.5
    if pedal["mark"] and len(pedal["mark"]) <= 2:
        # A short mark ("+", "9", "1") follows the title on the same line.
        m.text(cr, title + " " + pedal["mark"], WIDTH / 2, mid + size * 0.22, size, ink,
               family=pedal["font"], spacing=0.04, emboss=0.4)
    elif pedal["mark"]:
        m.text(cr, title, WIDTH / 2, mid - 1, size, ink, family=pedal["font"], spacing=0.04,
               emboss=0.4)
        m.text(cr, pedal["mark"], WIDTH / 2, mid + size * 0.62, size * 0.62, ink,
               family=pedal["font"], spacing=0.18, emboss=0.4)
    else:
        m.text(cr, title, WIDTH / 2, mid + size * 0.22, size, ink, family=pedal["font"],
               spacing=0.06, emboss=0.4)
    m.text(cr, "STRUMVALE", WIDTH / 2, top + 10.5, 7.5, ink, family=m.SANS, spacing=0.26,
           alpha=0.85)
    m.text(cr, pedal["sub"], WIDTH / 2, bottom - 4.5, 7.5, ink, family=m.CONDENSED, spacing=0.14,
           alpha=0.85)


def _tread(cr, x, y, w, h):
    """Ribbed rubber pad."""
    pad = lambda c: m.rounded_rect(c, x, y, w, h, 6)
    m.soft_shadow(cr, pad, 1.2, 0, 1.0, 0.55)
    pad(cr)
    m.fill(cr, m.vertical(y, y + h, [(0, 0x26282A), (1, 0x121314)]))
    m.ribs(cr, pad, x, w, y + 3, y + h, 1.1, 4.0, 0.4)
    m.bevel(cr, pad, 0.8, 0.2, 0.6)


def _lamp_seat(cr, cx, cy, pedal):
    """The hole and chrome ring the editor's status lamp sits in."""
    r = LAMP_RADIUS
    m.circle(cr, cx, cy, r + 1.6)
    m.fill(cr, m.linear(cx - r, cy - r, cx + r, cy + r, [(0, 0xE6EAE8), (1, 0x4A5050)]))
    m.circle(cr, cx, cy, r + 0.3)
    m.fill(cr, 0x0C0E0D)
    m.text(cr, "ON", cx + r + 5, cy + 2.6, 7.5, pedal["ink"], family=m.CONDENSED, align="left",
           alpha=0.85)


def _sun(cr, pedal):
    """Rays behind the name plate."""
    cx, cy = WIDTH / 2, (pedal["y"] * HEIGHT + pedal["lamp"] * HEIGHT) / 2 + 4
    cr.save()
    _body(cr)
    cr.clip()
    for i in range(18):
        a0 = 2 * math.pi * i / 18
        a1 = a0 + math.pi / 30
        cr.move_to(cx, cy)
        cr.line_to(cx + 200 * math.cos(a0), cy + 200 * math.sin(a0))
        cr.line_to(cx + 200 * math.cos(a1), cy + 200 * math.sin(a1))
        cr.close_path()
    m.fill(cr, (1, 0.93, 0.6, 0.16))
    cr.restore()


def _orbits(cr, pedal):
    """Thin elliptical orbits round the name plate."""
    cx, cy = WIDTH / 2, (pedal["y"] * HEIGHT + pedal["lamp"] * HEIGHT) / 2 + 6
    cr.save()
    _body(cr)
    cr.clip()
    for i, (rx, ry, rot) in enumerate(((66, 22, -0.35), (70, 28, 0.3), (60, 40, 0.0))):
        cr.save()
        cr.translate(cx, cy)
        cr.rotate(rot)
        cr.scale(rx, ry)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
        m.stroke(cr, 0xC9B8F5, 0.7, 0.35)
    cr.restore()
