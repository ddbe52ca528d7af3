"""Amplifier faces: the front of each amp head, drawn 1100 x 367 (stored at 2x).

The editor draws the face fitted into 1100 x 367, writes the model's logo over the grille at
(325..775, 101..183) and puts the live knobs on the control panel: seven (nine for the heavy
voice) 52-pixel knobs with centres spread evenly from x = 140 to 960, their centres 48 pixels
above the panel's bottom edge. The panel's top and bottom edges are fractions of the face height.
"""

import math

import knobcaps
import materials as m

WIDTH, HEIGHT = 1100, 367

STANDARD_KNOBS = ["GAIN", "BASS", "MIDDLE", "TREBLE", "PRESENCE", "RESONANCE", "MASTER"]
HEAVY_KNOBS = ["GAIN", "TIGHT", "BASS", "MIDDLE", "TREBLE", "MASTER", "PRESENCE", "RESONANCE",
               "LEVEL"]

# One identity per face. grille: "weave", "basket", "mesh" or "glass". The logo plate colour
# sits behind the editor's lettering: faces 0 and 10 get dark lettering, so a light grille.
FACES = [
    dict(name="ampcleanv3", edges=(0.638, 0.85), tolex=0xE3D6B8, pebble=0.16, piping=0x5B4630,
         grille=("weave", 0xCDBB94), panel=("brushed", 0xCFD2D0), legend=0x1E1E1C,
         model="SV-22  PARLOR CLEAN", badge=0x2A2420, lamp=0xE83A2A, corners=0x2A2420),
    dict(name="ampbritishv3", edges=(0.632, 0.867), tolex=0x1D1C1B, pebble=0.20, piping=0xD9C27A,
         grille=("basket", 0x3B2F25), panel=("brushed", 0xC7A14F), legend=0x1A1408,
         model="SV-50  KINGSWAY HEAD", badge=0xD4B466, lamp=0xE8A52A, corners=0xB8BCBA),
    dict(name="amp515rigv3", edges=(0.622, 0.856), tolex=0x1A1B1C, pebble=0.22, piping=0x9DA3A6,
         grille=("mesh", 0x26292B), panel=("anodised", 0x1F2224), legend=0xE6E8E4,
         model="SV-515  STACK RIG", badge=0xC8CCCC, lamp=0x3AD06A, corners=0xB8BCBA),
    dict(name="amp515redv3", edges=(0.642, 0.851), tolex=0x1B1A1A, pebble=0.22, piping=0xB8302C,
         grille=("weave", 0x2B2828), panel=("anodised", 0x8C1C1C), legend=0xF4EEE8,
         model="SV-515R  CRIMSON", badge=0xE2D9D2, lamp=0xFF3B2A, corners=0xB8BCBA),
    dict(name="amp515bluev3", edges=(0.647, 0.856), tolex=0x1B2230, pebble=0.20, piping=0x7FA8D8,
         grille=("weave", 0x232B38), panel=("anodised", 0x2A5896), legend=0xEEF3FA,
         model="SV-515B  COBALT", badge=0xD8E2EE, lamp=0x4AA0FF, corners=0xB8BCBA),
    dict(name="ampmegafourv3", edges=(0.619, 0.824), tolex=0x161616, pebble=0.24, piping=0xC9B37A,
         grille=("basket", 0x3A2E21), panel=("anodised", 0x151617), legend=0xE9DDB8,
         model="SV-4  QUADRANT", badge=0xD9C48A, lamp=0x3AD06A, corners=0xB8BCBA, frame=0xB7B9B4),
    dict(name="ampslow1000v3", edges=(0.625, 0.849), tolex=0x2B2035, pebble=0.20, piping=0xB9B3C6,
         grille=("weave", 0x1F1B24), panel=("brushed", 0xB8BEC4), legend=0x1C1A22,
         model="SV-1K  NOCTURNE", badge=0xD2D0DA, lamp=0xA46BFF, corners=0xB8BCBA),
    dict(name="ampsexiv3", edges=(0.642, 0.862), tolex=0x4B171B, pebble=0.20, piping=0xE6D7B0,
         grille=("basket", 0x2E2522), panel=("brushed", 0xBC9442), legend=0x1C1408,
         model="SV-100  VELVET LEAD", badge=0xE3CD92, lamp=0xE8A52A, corners=0xC8CCCC),
    dict(name="ampsynthv3", edges=(0.625, 0.861), tolex=0x24282C, pebble=0.14, piping=0x46C8C4,
         grille=("glass", 0x121A1E), panel=("anodised", 0x1C2A2F), legend=0x79E6E2,
         model="SV-X  WAVEFORM ENGINE", badge=0x79E6E2, lamp=0x38E0D8, corners=0x7F8A8E),
    dict(name="ampcrunchlabv3", edges=(0.621, 0.835), tolex=0x4A5031, pebble=0.22, piping=0xD9A93A,
         grille=("weave", 0x2A2A22), panel=("brushed", 0xD3A53A), legend=0x1B1A12,
         model="SV-9  WORKSHOP", badge=0xE4BE5C, lamp=0xFF7A1A, corners=0x8C8F88, stripes=True),
    dict(name="ampbluecurrentv3", edges=(0.626, 0.861), tolex=0xA6C3D3, pebble=0.16,
         piping=0x2B4A63, grille=("weave", 0xD1DADD), panel=("brushed", 0xD6DBDE),
         legend=0x1C3148, model="SV-30  TIDEWATER", badge=0x1F3A55, lamp=0x3C8CFF,
         corners=0x2B4A63),
    dict(name="ampheavymetalv3", edges=(0.63, 0.844), tolex=0x121212, pebble=0.24, piping=0xC0282A,
         grille=("mesh", 0x1E1F20), panel=("plate", 0x8B9196), legend=0x111111,
         model="SV-666  IRONCLAD", badge=0xE04040, lamp=0xFF2A20, corners=0xC8CCCC, heavy=True),
]


def knob_centres(face):
    count = len(HEAVY_KNOBS) if face.get("heavy") else len(STANDARD_KNOBS)
    _, bottom = face["edges"]
    cy = HEIGHT * bottom - 48
    return [(140 + 820 * i / (count - 1), cy) for i in range(count)]


def draw(cr, face, seed):
    """Draws one face in 1100 x 367 drawn pixels."""
    top = HEIGHT * face["edges"][0]
    bottom = HEIGHT * face["edges"][1]
    _body(cr, face, seed)
    _grille(cr, face, seed, top)
    _panel(cr, face, seed, top, bottom)
    _bottom_band(cr, face, bottom)
    _corners(cr, face)


def _body(cr, face, seed):
    body = lambda c: m.rounded_rect(c, 0, 0, WIDTH, HEIGHT, 16)
    tolex = face["tolex"]
    m.textured(cr, body, m.vertical(0, HEIGHT, [(0, m.shade(tolex, 0.10)), (0.5, tolex),
                                               (1, m.shade(tolex, -0.25))]),
               m.pebble_tile(seed, strength=face["pebble"]))
    # The covering wraps round the edges: darker at the ends, a soft highlight on the top edge.
    m.side_walls(cr, body, 0, 0, WIDTH, HEIGHT, 26, 0.45)
    cr.save()
    body(cr)
    cr.clip()
    cr.rectangle(0, 0, WIDTH, 10)
    m.fill(cr, m.vertical(0, 10, [(0, 0xFFFFFF, 0.18), (1, 0xFFFFFF, 0)]))
    cr.restore()
    m.rounded_rect(cr, 0.75, 0.75, WIDTH - 1.5, HEIGHT - 1.5, 15.5)
    m.stroke(cr, 0x000000, 1.5, 0.6)


def _grille(cr, face, seed, panel_top):
    x, y, w, h = 24, 16, WIDTH - 48, panel_top - 16 - 10
    area = lambda c: m.rounded_rect(c, x, y, w, h, 7)
    kind, colour = face["grille"]
    # Recess: the baffle sits behind the covering, with piping round it.
    m.soft_shadow(cr, lambda c: m.rounded_rect(c, x - 3, y - 3, w + 6, h + 6, 9), 2.5, 0, 1, 0.6)
    m.rounded_rect(cr, x - 3, y - 3, w + 6, h + 6, 9)
    m.fill(cr, m.vertical(y - 3, y + h + 3, [(0, m.shade(face["piping"], 0.3)),
                                             (1, m.shade(face["piping"], -0.45))]))
    light = m.vertical(y, y + h, [(0, 0xFFFFFF, 0.10), (0.12, 0xFFFFFF, 0.0), (0.6, 0x000000, 0.0),
                                  (0.8, 0x000000, 0.05), (0.92, 0x000000, 0.13),
                                  (1, 0x000000, 0.24)])
    if kind == "weave":
        m.textured(cr, area, colour, m.weave_tile(seed + 1), light=light)
    elif kind == "basket":
        m.textured(cr, area, colour, m.basket_tile(seed + 1), light=light)
        _fleck(cr, area, face["piping"], seed)
    elif kind == "mesh":
        m.textured(cr, area, colour, None, light=light)
        _mesh(cr, area, x, y, w, h)
    else:
        _glass(cr, area, x, y, w, h, colour, face["legend"])
    if face.get("frame"):
        m.rounded_rect(cr, x + 6, y + 6, w - 12, h - 12, 5)
        m.stroke(cr, face["frame"], 2.0, 0.85)
        m.rounded_rect(cr, x + 7, y + 7.5, w - 14, h - 14, 4.5)
        m.stroke(cr, 0x000000, 0.8, 0.5)
    if face.get("stripes"):
        _hazard(cr, x, y, w, h)
    # Inner shadow under the top edge of the recess.
    cr.save()
    area(cr)
    cr.clip()
    cr.rectangle(x, y, w, 8)
    m.fill(cr, m.vertical(y, y + 8, [(0, 0x000000, 0.55), (1, 0x000000, 0)]))
    cr.restore()
    _badge(cr, face, x + w - 18, y + h - 16)


def _fleck(cr, area, colour, seed):
    """Thin light threads woven through dark cloth, every few rows."""
    cr.save()
    area(cr)
    cr.clip()
    for i in range(0, 400, 6):
        cr.rectangle(0, 16 + i + 0.5, WIDTH, 0.5)
    m.fill(cr, m.rgb(colour, 0.10))
    cr.restore()


def _mesh(cr, area, x, y, w, h):
    """Perforated steel: staggered round holes with a lit upper rim."""
    cr.save()
    area(cr)
    cr.clip()
    step = 7.0
    holes = [(x + (row % 2) * step / 2 + col * step, y + 3 + row * step * 0.866)
             for row in range(int(h / (step * 0.866)) + 2) for col in range(int(w / step) + 2)]
    for hx, hy in holes:
        m.circle(cr, hx, hy, 2.3)
    m.fill(cr, (0, 0, 0, 0.85))
    for hx, hy in holes:
        cr.new_sub_path()
        cr.arc(hx, hy, 2.3, 0.15 * math.pi, 0.85 * math.pi)
    m.stroke(cr, 0xFFFFFF, 0.6, 0.22)
    cr.restore()


def _glass(cr, area, x, y, w, h, colour, accent):
    """Smoked glass over a faint grid, for the modern face."""
    cr.save()
    area(cr)
    cr.clip()
    cr.rectangle(x, y, w, h)
    m.fill(cr, m.vertical(y, y + h, [(0, m.shade(colour, 0.12)), (1, m.shade(colour, -0.3))]))
    for gx in range(int(x) + 12, int(x + w), 24):
        cr.rectangle(gx, y, 0.5, h)
    for gy in range(int(y) + 12, int(y + h), 24):
        cr.rectangle(x, gy, w, 0.5)
    m.fill(cr, m.rgb(accent, 0.07))
    cr.rectangle(x, y + h - 5, w, 2)
    m.fill(cr, m.rgb(accent, 0.55))
    cr.new_path()
    cr.move_to(x, y)
    cr.line_to(x + w * 0.42, y)
    cr.line_to(x + w * 0.30, y + h)
    cr.line_to(x, y + h)
    cr.close_path()
    m.fill(cr, (1, 1, 1, 0.035))
    cr.restore()


def _hazard(cr, x, y, w, h):
    """Short warning stripes at the lower left of the grille."""
    cr.save()
    cr.rectangle(x, y + h - 18, 70, 10)
    cr.clip()
    cr.rectangle(x, y + h - 18, 70, 10)
    m.fill(cr, 0xD9A93A)
    for i in range(-2, 10):
        cr.move_to(x + i * 12, y + h - 8)
        cr.line_to(x + i * 12 + 6, y + h - 8)
        cr.line_to(x + i * 12 + 16, y + h - 18)
        cr.line_to(x + i * 12 + 10, y + h - 18)
        cr.close_path()
    m.fill(cr, 0x1A1A14)
    cr.restore()


def _badge(cr, face, right, baseline):
    """The maker's name plate at the lower right of the grille."""
    w = 168
    x = right - w
    plate = lambda c: m.rounded_rect(c, x, baseline - 22, w, 28, 4)
    m.soft_shadow(cr, plate, 1.5, 0, 1.2, 0.6)
    plate(cr)
    dark = face["badge"] if m.rgb(face["badge"])[0] < 0.4 else 0x141414
    m.fill(cr, m.vertical(baseline - 22, baseline + 6, [(0, m.shade(dark, 0.12)),
                                                         (1, m.shade(dark, -0.2))]))
    m.bevel(cr, plate, 0.8, 0.35, 0.6)
    ink = face["badge"] if dark != face["badge"] else 0xE8E4DA
    m.text(cr, "STRUMVALE", x + w / 2, baseline - 8.5, 12, ink, family=m.GEOMETRIC,
           spacing=0.22)
    m.text(cr, face["model"], x + w / 2, baseline + 2.8, 8, ink, spacing=0.1, alpha=0.9)


def _panel(cr, face, seed, top, bottom):
    x, w = 24, WIDTH - 48
    y, h = top, bottom - top
    plate = lambda c: m.rounded_rect(c, x, y, w, h, 5)
    kind, colour = face["panel"]
    m.soft_shadow(cr, plate, 2.0, 0, 1.5, 0.7)
    if kind == "brushed":
        m.textured(cr, plate, m.vertical(y, y + h, [(0, m.shade(colour, 0.25)), (0.45, colour),
                                                    (1, m.shade(colour, -0.28))]),
                   m.brushed_tile(seed + 2, strength=0.16))
    elif kind == "anodised":
        m.textured(cr, plate, m.vertical(y, y + h, [(0, m.shade(colour, 0.16)), (0.5, colour),
                                                    (1, m.shade(colour, -0.3))]),
                   m.brushed_tile(seed + 2, strength=0.07))
    else:
        m.textured(cr, plate, m.vertical(y, y + h, [(0, m.shade(colour, 0.2)), (1, m.shade(colour, -0.3))]),
                   m.brushed_tile(seed + 2, strength=0.10))
        _tread(cr, plate, x, y, w, h)
    m.bevel(cr, plate, 1.0, 0.6, 0.55)
    plate(cr)
    m.stroke(cr, 0x000000, 0.8, 0.55)
    legend = face["legend"]
    for sx in (x + 9, x + w - 9):
        m.screw(cr, sx, y + h / 2, 3.6, 0.6 + sx * 0.01)
    # Inputs at the left end, the pilot lamp and the power switch at the right end.
    names = HEAVY_KNOBS if face.get("heavy") else STANDARD_KNOBS
    centres = knob_centres(face)
    cy = centres[0][1]
    m.jack(cr, 50, cy, 8.5)
    m.jack(cr, 92, cy, 8.5)
    m.text(cr, "INPUT", 71, cy - 15, 8.5, legend, spacing=0.12)
    m.text(cr, "HI", 50, cy + 21, 8, legend)
    m.text(cr, "LO", 92, cy + 21, 8, legend)
    m.jewel(cr, 1010, cy - 2, 6.2, face["lamp"])
    m.text(cr, "ON", 1010, cy + 21, 8, legend)
    m.toggle_switch(cr, 1052, cy + 2, 12, up=True)
    m.text(cr, "POWER", 1052, cy + 21, 8, legend, spacing=0.04)
    if face.get("heavy"):
        _legend_strip(cr, face, centres)
    for (kx, ky), label in zip(centres, names):
        # The scale over the knob's travel, 144 degrees either side of 12.
        m.ticks(cr, kx, ky, 26.0, 31.0, 29.0, 144, legend, 1.3, 0.9)
        m.text(cr, label, kx, ky + 37, 10.5, legend if not face.get("heavy") else 0xF2F2F2,
               spacing=0.09)


def _tread(cr, plate, x, y, w, h):
    """Raised diamond tread on a steel plate."""
    cr.save()
    plate(cr)
    cr.clip()
    step = 14
    for row in range(int(h / step) + 2):
        for col in range(int(w / step) + 2):
            px = x + col * step + (row % 2) * step / 2
            py = y + row * step
            ang = 0.6 if (row + col) % 2 == 0 else -0.6
            cr.save()
            cr.translate(px, py)
            cr.rotate(ang)
            m.rounded_rect(cr, -4.5, -1.1, 9, 2.2, 1.1)
            cr.restore()
    path = cr.copy_path()
    m.fill(cr, (1, 1, 1, 0.22))
    cr.translate(0.4, 0.8)
    cr.append_path(path)
    m.fill(cr, (0, 0, 0, 0.25))
    cr.restore()


def _legend_strip(cr, face, centres):
    """Black legend tabs under the knobs of the plate face, so legends read on the tread."""
    for kx, ky in centres:
        tab = lambda c, kx=kx, ky=ky: m.rounded_rect(c, kx - 38, ky + 27, 76, 14, 3)
        tab(cr)
        m.fill(cr, 0x151515)
        m.bevel(cr, tab, 0.6, 0.25, 0.5)


def _bottom_band(cr, face, bottom):
    """Below the panel: the covering again, with a piping line and two rubber feet."""
    cr.rectangle(30, bottom + 9, WIDTH - 60, 1.2)
    m.fill(cr, m.rgb(face["piping"], 0.55))
    for fx in (120, WIDTH - 120):
        foot = lambda c, fx=fx: m.rounded_rect(c, fx - 34, HEIGHT - 11, 68, 11, 3)
        cr.save()
        m.rounded_rect(cr, 0, 0, WIDTH, HEIGHT, 16)
        cr.clip()
        foot(cr)
        m.fill(cr, m.vertical(HEIGHT - 11, HEIGHT, [(0, 0x2A2A2A), (1, 0x0C0C0C)]))
        cr.restore()


def _corners(cr, face):
    m.corner_caps(cr, 0, 0, WIDTH, HEIGHT, 30, 16, face["corners"])


def draw_with_knobs(cr, face, seed, cap_index):
    """The face with its knob caps in place (for pictures that show a whole amp)."""
    draw(cr, face, seed)
    for i, (kx, ky) in enumerate(knob_centres(face)):
        knobcaps.place(cr, knobcaps.CAPS[cap_index], kx, ky, knobcaps.AMP_SIZE,
                       math.radians(-60 + 37 * ((i * 5) % 7)), 2, 2.5, 0.5)
