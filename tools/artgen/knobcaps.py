"""Knob caps: square pictures with transparent corners, pointer at 12 o'clock.

The editor turns the whole picture with the knob's value, so the shading here is round about
the centre (a highlight to one side would swing round with the knob). The editor draws a dark
seat and a shadow under the cap; the cap fills the square edge to edge.
"""

import math

import materials as m

AMP_SIZE = 46    # 0.88 x the 52-pixel amp knobs
PEDAL_SIZE = 43  # 0.88 x the largest (48-pixel) pedal knob

# style: "skirt" (flat top over a wider fluted skirt), "dome" (chrome dome with a cap insert),
# "chicken" (pointer-shaped body), "knurl" (straight knurled barrel), "bell" (tapered barrel).
CAPS = [
    dict(name="ampknobcleanv1", style="skirt", body=0x1C1C1C, top=0xD8DBDA, skirt=0xC9CCCB,
         pointer=0x111111),
    dict(name="ampknobbritishv1", style="bell", body=0xD2B25E, top=0xE6CD84, skirt=0x2A2418,
         pointer=0x1A1408),
    dict(name="ampknob515rigv1", style="knurl", body=0x222426, top=0x34383A, skirt=0x111213,
         pointer=0xF2F2EE),
    dict(name="ampknob515redv1", style="knurl", body=0x201E1E, top=0x2E2A2A, skirt=0x100F0F,
         pointer=0xFF4A3A, ring=0xB8302C),
    dict(name="ampknob515bluev1", style="knurl", body=0x1E2026, top=0x2A3040, skirt=0x0F1014,
         pointer=0x7DB8FF, ring=0x3B74C2),
    dict(name="ampknobmegafourv1", style="skirt", body=0x141414, top=0x262626, skirt=0x8D9090,
         pointer=0xF0E6C8),
    dict(name="ampknobslow1000v1", style="dome", body=0xC9CED2, top=0x1C1A22, skirt=0x8E949A,
         pointer=0xF2F0F6),
    dict(name="ampknobsexiv1", style="bell", body=0x1B1614, top=0xC9A250, skirt=0x2A201A,
         pointer=0xF4E7C0),
    dict(name="ampknobsynthv1", style="knurl", body=0x1A2428, top=0x22343A, skirt=0x0E1416,
         pointer=0x6FF0EA, ring=0x38C8C0),
    dict(name="ampknobcrunchlabv1", style="chicken", body=0x1A1A16, top=0x2C2C26, skirt=0x121210,
         pointer=0xF0C040),
    dict(name="ampknobbluecurrentv1", style="skirt", body=0xE4E8EA, top=0xF4F6F7, skirt=0xB7C4CC,
         pointer=0x1C3148),
    dict(name="ampknobheavymetalv1", style="dome", body=0x2A2C2E, top=0x121212, skirt=0x505458,
         pointer=0xFF3A30),
]

PEDAL_CAP = dict(name="pedalknobcapv1", style="knurl", body=0x1C1C1E, top=0x2B2B2E,
                 skirt=0x0D0D0E, pointer=0xF4F4F0, ring=0x9A9A9E)


def draw(cr, cap, size):
    r = size / 2.0
    cr.translate(r, r)
    style = cap["style"]
    if style == "skirt":
        _skirt(cr, cap, r)
    elif style == "dome":
        _dome(cr, cap, r)
    elif style == "chicken":
        _chicken(cr, cap, r)
    elif style == "bell":
        _bell(cr, cap, r)
    else:
        _knurl(cr, cap, r)


def place(cr, cap, cx, cy, size, angle, drop, blur, alpha):
    """The cap drawn size across, centred on (cx, cy) and turned by angle, over a soft shadow
    dropped by drop (the pictures that show a whole amp or pedal with its knobs)."""
    m.soft_shadow(cr, lambda c: m.circle(c, cx, cy + drop, size / 2), blur, 0, 1, alpha)
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(angle)
    cr.translate(-size / 2, -size / 2)
    draw(cr, cap, size)
    cr.restore()


def _ring_shade(cr, radius, colour, depth=0.35):
    """A disc lit evenly all round: brighter towards its rim, darker in the middle."""
    m.circle(cr, 0, 0, radius)
    m.fill(cr, m.radial(0, 0, 0, 0, 0, radius, [(0, m.shade(colour, -depth * 0.4)), (0.7, colour),
                                               (0.92, m.shade(colour, depth)),
                                               (1, m.shade(colour, -depth))]))


def _spokes(cr, inner, outer, count, phase=0.0):
    """count radial lines from inner to outer radius, the first phase of a step past 12."""
    for i in range(count):
        a = 2 * math.pi * (i + phase) / count
        cr.move_to(inner * math.sin(a), -inner * math.cos(a))
        cr.line_to(outer * math.sin(a), -outer * math.cos(a))


def _flutes(cr, radius, inner, count, alpha):
    """Dark grooves with a lit ridge between each two."""
    _spokes(cr, inner, radius, count)
    m.stroke(cr, 0x000000, 0.5, alpha)
    _spokes(cr, inner, radius, count, 0.5)
    m.stroke(cr, 0xFFFFFF, 0.4, alpha * 0.6)


def _top_sheen(cr, radius, colour, rings=5):
    """A flat machined top: concentric turning marks and a soft centred sheen."""
    m.circle(cr, 0, 0, radius)
    m.fill(cr, m.radial(0, 0, 0, 0, 0, radius, [(0, m.shade(colour, 0.22)), (0.6, colour),
                                               (1, m.shade(colour, -0.25))]))
    for i in range(1, rings + 1):
        m.circle(cr, 0, 0, radius * i / (rings + 1))
    m.stroke(cr, 0xFFFFFF, 0.25, 0.10)


def _pointer_line(cr, cap, r0, r1, width):
    cr.move_to(0, -r0)
    cr.line_to(0, -r1)
    cr.set_line_cap(1)
    m.stroke(cr, cap["pointer"], width)
    cr.set_line_cap(0)


def _skirt(cr, cap, r):
    _ring_shade(cr, r - 0.3, cap["skirt"], 0.3)
    _flutes(cr, r - 0.6, r * 0.78, 36, 0.35)
    # The pointer is printed on the skirt.
    cr.move_to(0, -r + 1)
    cr.line_to(-2.2, -r * 0.74)
    cr.line_to(2.2, -r * 0.74)
    cr.close_path()
    m.fill(cr, cap["pointer"])
    m.circle(cr, 0, 0, r * 0.72)
    m.fill(cr, m.shade(cap["body"], -0.4))
    _ring_shade(cr, r * 0.68, cap["body"], 0.3)
    _top_sheen(cr, r * 0.52, cap["top"])
    _pointer_line(cr, cap, r * 0.08, r * 0.5, 1.6)


def _dome(cr, cap, r):
    m.circle(cr, 0, 0, r - 0.3)
    m.fill(cr, m.radial(0, 0, 0, 0, 0, r, [(0, m.shade(cap["body"], 0.55)), (0.55, cap["body"]),
                                          (0.85, m.shade(cap["body"], -0.35)),
                                          (0.95, m.shade(cap["body"], 0.2)),
                                          (1, m.shade(cap["body"], -0.5))]))
    _spokes(cr, r * 0.86, r - 0.6, 48)
    m.stroke(cr, 0x000000, 0.45, 0.35)
    m.circle(cr, 0, 0, r * 0.5)
    m.fill(cr, m.shade(cap["top"], -0.2))
    m.circle(cr, 0, 0, r * 0.46)
    m.fill(cr, m.radial(0, 0, 0, 0, 0, r * 0.46, [(0, m.shade(cap["top"], 0.25)), (1, cap["top"])]))
    _pointer_line(cr, cap, r * 0.2, r * 0.9, 2.0)


def _knurl(cr, cap, r):
    if cap.get("ring"):
        m.circle(cr, 0, 0, r - 0.3)
        m.fill(cr, m.shade(cap["ring"], -0.2))
        m.circle(cr, 0, 0, r - 1.6)
        m.fill(cr, cap["skirt"])
    else:
        m.circle(cr, 0, 0, r - 0.3)
        m.fill(cr, cap["skirt"])
    _ring_shade(cr, r - 2.2, cap["body"], 0.4)
    _flutes(cr, r - 2.3, r * 0.8, 44, 0.7)
    m.circle(cr, 0, 0, r * 0.78)
    m.stroke(cr, 0x000000, 0.8, 0.6)
    _top_sheen(cr, r * 0.76, cap["top"], rings=6)
    _pointer_line(cr, cap, r * 0.22, r * 0.92, 2.2)
    m.circle(cr, 0, 0, r * 0.1)
    m.fill(cr, m.shade(cap["top"], 0.25))


def _bell(cr, cap, r):
    _ring_shade(cr, r - 0.3, cap["skirt"], 0.35)
    _spokes(cr, r * 0.72, r - 0.8, 30)
    m.stroke(cr, 0x000000, 0.6, 0.4)
    m.circle(cr, 0, 0, r * 0.74)
    m.fill(cr, m.radial(0, 0, r * 0.3, 0, 0, r * 0.74, [(0, m.shade(cap["body"], 0.25)),
                                                       (0.8, cap["body"]),
                                                       (1, m.shade(cap["body"], -0.45))]))
    _top_sheen(cr, r * 0.48, cap["top"], rings=4)
    _pointer_line(cr, cap, r - 0.8, r * 0.3, 2.0)


def _chicken(cr, cap, r):
    """A pointer-shaped body over a round base; the point reaches 12 o'clock."""
    m.circle(cr, 0, 0, r * 0.7)
    m.fill(cr, m.shade(cap["skirt"], 0.1))
    cr.new_path()
    cr.move_to(0, -r + 0.6)
    cr.curve_to(r * 0.22, -r * 0.7, r * 0.52, -r * 0.2, r * 0.5, r * 0.25)
    cr.arc(0, r * 0.25, r * 0.5, 0, math.pi)
    cr.curve_to(-r * 0.52, -r * 0.2, -r * 0.22, -r * 0.7, 0, -r + 0.6)
    cr.close_path()
    path = cr.copy_path()
    m.fill(cr, m.radial(0, 0, 0, 0, 0, r, [(0, m.shade(cap["body"], 0.35)), (0.7, cap["body"]),
                                          (1, m.shade(cap["body"], -0.4))]))
    cr.append_path(path)
    m.stroke(cr, 0x000000, 0.8, 0.7)
    m.circle(cr, 0, r * 0.12, r * 0.3)
    m.fill(cr, m.radial(0, r * 0.12, 0, 0, r * 0.12, r * 0.3, [(0, m.shade(cap["top"], 0.3)),
                                                              (1, cap["top"])]))
    _pointer_line(cr, cap, r * 0.5, r * 0.9, 1.8)
