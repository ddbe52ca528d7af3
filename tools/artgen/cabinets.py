"""Speaker cabinets and the full rig, drawn 236 x 197: the size the editor fits them to on the
microphone placement pad (a 66 x 55 thumbnail shows the same picture in the rig summary)."""

import math

import ampfaces
import materials as m

WIDTH, HEIGHT = 236, 197

# speakers: centres as fractions of the grille and the cone radius in drawn pixels.
QUAD = [(0.27, 0.27), (0.73, 0.27), (0.27, 0.73), (0.73, 0.73)]
CABINETS = [
    dict(name="cabgreenbackv2", tolex=0x1C1B1A, cloth=("basket", 0xB9B09A), piping=0xE8E0C8,
         speakers=QUAD, cone=44, badge=0xD4B466, corners=0xB8BCBA, label="4 x 12  GREENLINE"),
    dict(name="cabvintage30v2", tolex=0x1B1B1C, cloth=("weave", 0x2C2C2E), piping=0xBFC3C6,
         speakers=[(0.27, 0.56), (0.73, 0.56)], cone=46, badge=0xC8CCCC, corners=0xB8BCBA,
         label="2 x 12  CLASSIC THIRTY"),
    dict(name="cabmesav30v2", tolex=0x121212, cloth=("weave", 0x19191A), piping=0xE8E8E8,
         speakers=QUAD, cone=44, badge=0xE8E8E8, corners=0xD0D4D6, label="4 x 12  PLATEAU",
         frame=True),
    dict(name="cabevmv2", tolex=0x2E2219, cloth=("basket", 0x5A4630), piping=0xD2B888,
         speakers=QUAD, cone=45, badge=0xD9C48A, corners=0xB8BCBA, label="4 x 12  TWELVE L"),
    dict(name="cabcrunchv2", tolex=0x4A5031, cloth=("weave", 0x2A2A22), piping=0xD9A93A,
         speakers=[(0.27, 0.56), (0.73, 0.56)], cone=46, badge=0xE4BE5C, corners=0x8C8F88,
         label="2 x 12  WORKSHOP"),
    dict(name="cabbluev2", tolex=0x294A6B, cloth=("weave", 0xC7D0D4), piping=0x1C3148,
         speakers=[(0.5, 0.55)], cone=72, badge=0xC8D4DC, corners=0xC8CCCC,
         label="1 x 15  TIDEWATER"),
]


def draw(cr, cab, seed):
    box(cr, cab, seed, 0, 0, WIDTH, HEIGHT)


def box(cr, cab, seed, x, y, w, h):
    """One cabinet in (x, y, w, h)."""
    body = lambda c: m.rounded_rect(c, x, y, w, h, 9)
    tolex = cab["tolex"]
    m.textured(cr, body, m.vertical(y, y + h, [(0, m.shade(tolex, 0.12)), (0.5, tolex),
                                               (1, m.shade(tolex, -0.3))]),
               m.pebble_tile(seed, size=64, grain=1.2, strength=0.2))
    m.side_walls(cr, body, x, y, w, h, 12, 0.45)
    body(cr)
    m.stroke(cr, 0x000000, 1.0, 0.7)
    gx, gy, gw, gh = x + 13, y + 13, w - 26, h - 26
    grille = lambda c: m.rounded_rect(c, gx, gy, gw, gh, 4)
    m.rounded_rect(cr, gx - 2.5, gy - 2.5, gw + 5, gh + 5, 6)
    m.fill(cr, m.vertical(gy, gy + gh, [(0, m.shade(cab["piping"], 0.2)),
                                        (1, m.shade(cab["piping"], -0.45))]))
    kind, colour = cab["cloth"]
    tile = m.basket_tile(seed + 1, cell=6) if kind == "basket" else m.weave_tile(seed + 1, thread=2)
    m.textured(cr, grille, colour, tile)
    # The cones behind the cloth: a dark shadow ring and the lit lower rim.
    cr.save()
    grille(cr)
    cr.clip()
    scale = min(gw / 210.0, gh / 171.0)
    for fx, fy in cab["speakers"]:
        cx, cy = gx + fx * gw, gy + fy * gh
        r = cab["cone"] * scale
        m.circle(cr, cx, cy, r)
        m.fill(cr, m.radial(cx, cy, r * 0.2, cx, cy, r, [(0, 0x000000, 0.05), (0.75, 0x000000, 0.22),
                                                         (0.93, 0x000000, 0.38), (1, 0x000000, 0)]))
        m.circle(cr, cx, cy, r * 0.3)
        m.fill(cr, m.radial(cx - r * 0.08, cy - r * 0.1, 0, cx, cy, r * 0.3,
                            [(0, 0xFFFFFF, 0.10), (1, 0x000000, 0.2)]))
        cr.new_sub_path()
        cr.arc(cx, cy, r * 0.97, 0.15 * math.pi, 0.85 * math.pi)
        m.stroke(cr, 0xFFFFFF, 1.0 * scale + 0.3, 0.08)
    cr.rectangle(gx, gy, gw, gh)
    m.fill(cr, m.vertical(gy, gy + gh, [(0, 0xFFFFFF, 0.06), (0.2, 0xFFFFFF, 0.0), (0.8, 0x000000, 0.0),
                                        (1, 0x000000, 0.3)]))
    cr.rectangle(gx, gy, gw, 5)
    m.fill(cr, m.vertical(gy, gy + 5, [(0, 0x000000, 0.5), (1, 0x000000, 0)]))
    cr.restore()
    if cab.get("frame"):
        m.rounded_rect(cr, gx + 4, gy + 4, gw - 8, gh - 8, 3)
        m.stroke(cr, 0xD0D4D6, 1.2, 0.7)
    _badge(cr, cab, gx + gw / 2, gy + 5, scale)
    m.corner_caps(cr, x, y, w, h, 14 * scale + 4, 9, cab["corners"])


def _badge(cr, cab, cx, top, scale):
    w, h = 76 * scale + 8, 20 * scale + 3
    plate = lambda c: m.rounded_rect(c, cx - w / 2, top, w, h, 2.5)
    m.soft_shadow(cr, plate, 1.0, 0, 0.8, 0.6)
    plate(cr)
    m.fill(cr, m.vertical(top, top + h, [(0, 0x222222), (1, 0x0E0E0E)]))
    m.bevel(cr, plate, 0.6, 0.35, 0.5)
    m.text(cr, "STRUMVALE", cx, top + h * 0.55, 9.5 * scale + 1.0, cab["badge"], family=m.GEOMETRIC,
           spacing=0.2)
    m.text(cr, cab["label"], cx, top + h * 0.87, 5.2 * scale + 0.8, cab["badge"], spacing=0.06,
           alpha=0.9)


_RIG_CAB = dict(CABINETS[2], label="4 x 12  STUDIO RIG")


def draw_full_rig(cr, seed):
    """A head on its cabinet: the picture for amps whose capture includes the cabinet."""
    hw = WIDTH - 24
    hh = hw * ampfaces.HEIGHT / ampfaces.WIDTH
    cab_y = 4 + hh - 3
    box(cr, _RIG_CAB, seed, 4, cab_y, WIDTH - 8, HEIGHT - cab_y)
    m.soft_shadow(cr, lambda c: m.rounded_rect(c, 12, 4, hw, hh, 4), 2.0, 0, 2.0, 0.75)
    cr.save()
    cr.translate(12, 4)
    cr.scale(hw / ampfaces.WIDTH, hw / ampfaces.WIDTH)
    ampfaces.draw_with_knobs(cr, ampfaces.FACES[2], seed + 7, 2)
    cr.restore()
