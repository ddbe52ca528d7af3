"""The three effect pedals of the effects workspace, drawn 280 x 406 (the editor stretches them
to exactly that). The editor draws the knobs (radius 24), their captions above and values below,
the status light and a frame over the footswitch; the picture gives each knob a seat, the light a
bezel and draws the footswitch."""

import math

import materials as m

WIDTH, HEIGHT = 280, 406

SPACE = [
    dict(name="spacedelayv1", body=0x173540, flake=0.16, ink=0xF0F1E7, accent=0x68DDF4,
         knobs=[(71, 64), (209, 64), (71, 158), (209, 158)], lamp=0.07, light=0xFF4936,
         switch="bar", title="NIGHTWAKE", sub="ANALOG-VOICED DELAY", motif="echo"),
    dict(name="spacechorusv1", body=0xBFE2D8, flake=0.08, ink=0x102E34, accent=0x2E7F86,
         knobs=[(71, 64), (209, 64), (140, 158)], lamp=0.075, light=0xFF4936, switch="bar",
         title="TIDEPOOL", sub="STEREO CHORUS", motif="wave"),
    dict(name="spacereverbv1", body=0x1B2236, flake=0.14, ink=0xF0F1E7, accent=0x438DFF,
         knobs=[(88, 72), (192, 72), (88, 166), (192, 166)], lamp=0.1, light=0x438DFF,
         switch="round", title="HIGH VAULT", sub="STUDIO REVERB", motif="arch"),
]

KNOB_RADIUS = 24


def marks(pedal):
    out = [("knob", x, y, KNOB_RADIUS) for x, y in pedal["knobs"]]
    out.append(("lamp", WIDTH / 2, HEIGHT * pedal["lamp"], 3.5))
    margin = 80 if pedal["switch"] == "round" else 8
    out.append(("rect", 17 + margin, 285, 246 - 2 * margin, 88))
    return out


def draw(cr, pedal, seed):
    body = lambda c: m.rounded_rect(c, 3, 2, WIDTH - 6, HEIGHT - 6, 16)
    m.soft_shadow(cr, body, 2.0, 0, 2.0, 0.55)
    colour = pedal["body"]
    m.textured(cr, body, m.vertical(0, HEIGHT, [(0, m.shade(colour, 0.16)), (0.55, colour),
                                               (1, m.shade(colour, -0.25))]),
               m.pebble_tile(seed, size=64, grain=0.8, strength=pedal["flake"]))
    m.side_walls(cr, body, 3, 0, WIDTH - 6, HEIGHT, 15, 0.35)
    m.bevel(cr, body, 2.2, 0.5, 0.6)
    body(cr)
    m.stroke(cr, 0x000000, 1.0, 0.7)
    for sx, sy in ((16, 15), (WIDTH - 16, 15), (16, HEIGHT - 18), (WIDTH - 16, HEIGHT - 18)):
        m.screw(cr, sx, sy, 4.0, 0.7 + sx * 0.02 + sy * 0.003, metal=0xA8ADAE)
    {"echo": _echo, "wave": _wave, "arch": _arch}[pedal["motif"]](cr, pedal)
    for x, y in pedal["knobs"]:
        _seat(cr, x, y, pedal)
    _bezel(cr, WIDTH / 2, HEIGHT * pedal["lamp"])
    _lettering(cr, pedal)
    if pedal["switch"] == "bar":
        _bar_switch(cr, pedal)
    else:
        _round_switch(cr, pedal)


def _seat(cr, cx, cy, pedal):
    r = KNOB_RADIUS + 3
    m.soft_shadow(cr, lambda c: m.circle(c, cx, cy, r), 1.5, 0, -0.8, 0.3, 0xFFFFFF)
    m.circle(cr, cx, cy, r)
    m.fill(cr, m.vertical(cy - r, cy + r, [(0, m.shade(pedal["body"], -0.45)),
                                           (1, m.shade(pedal["body"], -0.1))]))
    m.circle(cr, cx, cy, r)
    m.stroke(cr, 0x000000, 0.8, 0.45)
    m.ticks(cr, cx, cy, r + 1.5, r + 5, r + 3.5, 135, pedal["ink"], 1.1, 0.75)


def _bezel(cr, cx, cy):
    """The chrome ring and dark lens socket under the editor's status light."""
    m.soft_shadow(cr, lambda c: m.circle(c, cx, cy, 6.2), 1.0, 0, 0.8, 0.6)
    m.circle(cr, cx, cy, 6.2)
    m.fill(cr, m.linear(cx - 6, cy - 6, cx + 6, cy + 6, [(0, 0xF2F4F3), (0.5, 0x9CA2A2), (1, 0x3A4040)]))
    m.circle(cr, cx, cy, 4.3)
    m.fill(cr, 0x0A0C0C)


def _lettering(cr, pedal):
    ink = pedal["ink"]
    top = 214
    m.text(cr, "STRUMVALE", WIDTH / 2, top + 10, 9.5, ink, family=m.SANS, spacing=0.42, alpha=0.85)
    m.text(cr, pedal["title"], WIDTH / 2, top + 44, 34, ink, family=m.DISPLAY, spacing=0.06,
           emboss=0.35)
    cr.rectangle(WIDTH / 2 - 80, top + 51, 160, 1.2)
    m.fill(cr, m.rgb(pedal["accent"], 0.9))
    m.text(cr, pedal["sub"], WIDTH / 2, top + 63, 8.5, ink, family=m.CONDENSED, spacing=0.24,
           alpha=0.85)


def _bar_switch(cr, pedal):
    """A wide stomp bar across the bottom: chrome frame round a ribbed rubber pad."""
    x, y, w, h = 33, 292, 214, 74
    frame = lambda c: m.rounded_rect(c, x, y, w, h, 10)
    m.soft_shadow(cr, frame, 3.0, 0, 3.0, 0.6)
    frame(cr)
    m.fill(cr, m.vertical(y, y + h, [(0, 0xEEF1F0), (0.5, 0x9AA0A0), (1, 0x4A5050)]))
    pad = lambda c: m.rounded_rect(c, x + 6, y + 6, w - 12, h - 12, 6)
    pad(cr)
    m.fill(cr, m.vertical(y, y + h, [(0, 0x2A2C2E), (1, 0x121314)]))
    m.ribs(cr, pad, x + 6, w - 12, y + 9, y + h - 6, 1.4, 5, 0.45)
    m.bevel(cr, frame, 1.0, 0.6, 0.5)
    m.bevel(cr, pad, 1.0, 0.15, 0.6)


def _round_switch(cr, pedal):
    """A chrome stomp switch on a small plate, centred under the lettering."""
    cx, cy = WIDTH / 2, 329
    plate = lambda c: m.rounded_rect(c, cx - 38, cy - 38, 76, 76, 12)
    m.soft_shadow(cr, plate, 1.5, 0, 1.2, 0.5)
    plate(cr)
    m.fill(cr, m.vertical(cy - 38, cy + 38, [(0, m.shade(pedal["body"], -0.3)),
                                             (1, m.shade(pedal["body"], -0.55))]))
    m.bevel(cr, plate, 1.0, 0.2, 0.5)
    m.stomp_switch(cr, cx, cy, 27)


def _echo(cr, pedal):
    """Repeats fading away, between the two knob columns."""
    cx, cy = WIDTH / 2, 111
    for i in range(5):
        cr.new_sub_path()
        cr.arc(cx, cy, 8 + i * 7, -0.6 * math.pi, -0.4 * math.pi)
        m.stroke(cr, pedal["accent"], 1.6, 0.8 - i * 0.14)
        cr.new_sub_path()
        cr.arc(cx, cy, 8 + i * 7, 0.4 * math.pi, 0.6 * math.pi)
        m.stroke(cr, pedal["accent"], 1.6, 0.8 - i * 0.14)
    m.circle(cr, cx, cy, 3)
    m.fill(cr, m.rgb(pedal["accent"], 0.9))


def _wave(cr, pedal):
    """Two detuned sine waves across the face."""
    for k, (phase, alpha) in enumerate(((0.0, 0.7), (1.3, 0.4))):
        cr.new_path()
        for i in range(0, 241):
            x = 20 + i
            y = 111 + 9 * math.sin((i / 240.0) * 4 * math.pi + phase)
            cr.line_to(x, y)
        m.stroke(cr, pedal["accent"], 1.6, alpha)


def _arch(cr, pedal):
    """A vaulted arch outline behind the centre column."""
    cx = WIDTH / 2
    for i, alpha in enumerate((0.55, 0.3)):
        w = 16 + i * 7
        cr.new_path()
        cr.move_to(cx - w, 200)
        cr.line_to(cx - w, 110)
        cr.curve_to(cx - w, 80 - i * 8, cx, 62 - i * 8, cx, 58 - i * 8)
        cr.curve_to(cx, 62 - i * 8, cx + w, 80 - i * 8, cx + w, 110)
        cr.line_to(cx + w, 200)
        m.stroke(cr, pedal["accent"], 1.3, alpha)
