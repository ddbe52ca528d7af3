"""Drawing materials shared by every picture: colours, paths, seeded textures, soft shadows,
bevels, screws, lamps and panel lettering.

Every picture is drawn on a surface of twice its drawn size through a context scaled by 2, so
coordinates here are in drawn (1x) pixels while textures and blurs work on device pixels.
One light for everything: from above, slightly left.

Textures are small seeded tiles repeated across an area. Gradients laid over a texture run
vertically only, so every row of a textured area repeats exactly and the PNG stays small.
"""

import math

import cairo
import numpy as np

SCALE = 2


def rgb(value, alpha=1.0):
    """0xRRGGBB to a cairo colour tuple."""
    return ((value >> 16 & 255) / 255.0, (value >> 8 & 255) / 255.0, (value & 255) / 255.0, alpha)


def mix(a, b, t):
    """Blend two 0xRRGGBB colours."""
    ca, cb = rgb(a), rgb(b)
    parts = [int(round(255 * (ca[i] + (cb[i] - ca[i]) * t))) for i in range(3)]
    return parts[0] << 16 | parts[1] << 8 | parts[2]


def shade(value, t):
    """Lighten (t > 0) towards white or darken (t < 0) towards black."""
    return mix(value, 0xFFFFFF, t) if t >= 0 else mix(value, 0x000000, -t)


def new_surface(width, height):
    """A transparent ARGB surface of twice the drawn size and a context in drawn pixels."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * SCALE, height * SCALE)
    cr = cairo.Context(surface)
    cr.scale(SCALE, SCALE)
    return surface, cr


# ---------------------------------------------------------------------------------------------
# Paths and fills

def rounded_rect(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    cr.close_path()


def circle(cr, cx, cy, r):
    cr.new_sub_path()
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.close_path()


def _with_stops(gradient, stops):
    """Adds stops (offset, 0xRRGGBB[, alpha]) to a cairo gradient."""
    for stop in stops:
        gradient.add_color_stop_rgba(stop[0], *rgb(stop[1], stop[2] if len(stop) > 2 else 1.0))
    return gradient


def linear(x0, y0, x1, y1, stops):
    """A linear gradient; stops are (offset, 0xRRGGBB[, alpha])."""
    return _with_stops(cairo.LinearGradient(x0, y0, x1, y1), stops)


def radial(cx0, cy0, r0, cx1, cy1, r1, stops):
    """A radial gradient; stops as for linear."""
    return _with_stops(cairo.RadialGradient(cx0, cy0, r0, cx1, cy1, r1), stops)


def vertical(y0, y1, stops):
    return linear(0, y0, 0, y1, stops)


def fill(cr, source, keep=False):
    if isinstance(source, int):
        cr.set_source_rgba(*rgb(source))
    elif isinstance(source, tuple):
        cr.set_source_rgba(*source)
    else:
        cr.set_source(source)
    if keep:
        cr.fill_preserve()
    else:
        cr.fill()


def stroke(cr, colour, width, alpha=1.0, keep=False):
    cr.set_source_rgba(*rgb(colour, alpha))
    cr.set_line_width(width)
    if keep:
        cr.stroke_preserve()
    else:
        cr.stroke()


def bevel(cr, path, width=1.0, light=0.55, dark=0.5):
    """A light edge on top and a dark edge below, drawn inside a closed path."""
    x0, y0, x1, y1 = path_extents(path)
    cr.save()
    path(cr)
    cr.clip()
    cr.set_line_width(width * 2)
    path(cr)
    cr.set_source(linear(0, y0, 0, y1, [(0, 0xFFFFFF, light), (0.4, 0xFFFFFF, 0.0),
                                        (0.6, 0x000000, 0.0), (1, 0x000000, dark)]))
    cr.stroke()
    cr.restore()


def path_extents(path):
    """The user-space bounding box (x0, y0, x1, y1) of what path draws."""
    surface = cairo.ImageSurface(cairo.FORMAT_A8, 1, 1)
    cr = cairo.Context(surface)
    path(cr)
    return cr.path_extents()


# ---------------------------------------------------------------------------------------------
# Seeded textures (device-pixel tiles)

def _rng(seed):
    return np.random.default_rng(seed)


def _periodic_blur(field, sx, sy):
    """Gaussian blur with wrap-around edges, so the tile stays seamless."""
    h, w = field.shape
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.fftfreq(w)[None, :]
    kernel = np.exp(-2 * (math.pi ** 2) * ((fx * sx) ** 2 + (fy * sy) ** 2))
    return np.real(np.fft.ifft2(np.fft.fft2(field) * kernel))


def _normalise(field):
    field = field - field.mean()
    peak = np.abs(field).max()
    return field / peak if peak > 0 else field


def _tile_surface(rgba):
    """A cairo surface from an (h, w, 4) float array of straight RGBA in 0..1."""
    h, w, _ = rgba.shape
    a = np.clip(rgba[..., 3], 0, 1)
    out = np.empty((h, w, 4), dtype=np.uint8)
    # cairo wants premultiplied BGRA in native (little-endian) order.
    out[..., 0] = np.round(np.clip(rgba[..., 2], 0, 1) * a * 255)
    out[..., 1] = np.round(np.clip(rgba[..., 1], 0, 1) * a * 255)
    out[..., 2] = np.round(np.clip(rgba[..., 0], 0, 1) * a * 255)
    out[..., 3] = np.round(a * 255)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surface.get_stride()
    buf = surface.get_data()
    arr = np.ndarray(shape=(h, stride // 4, 4), dtype=np.uint8, buffer=buf)
    arr[:, :w, :] = out
    surface.mark_dirty()
    return surface


def _relief_tile(value, levels, strength):
    """A tile from a relief value per pixel: quantised to levels steps, white where it is
    positive and black where negative, as opaque as strength times its size."""
    value = np.round(value * levels) / levels
    rgba = np.zeros(value.shape + (4,))
    rgba[..., :3] = (value > 0)[..., None] * 1.0
    rgba[..., 3] = np.clip(np.abs(value), 0, 1) * strength
    return _tile_surface(rgba)


def _lit(height):
    """Light a height field from above-left: positive where it faces the light, negative away."""
    gy, gx = np.gradient(height)
    return _normalise(-(gx * 0.55 + gy * 0.85))


def pebble_tile(seed, size=96, grain=1.6, strength=0.22):
    """Pebbled vinyl covering (tolex)."""
    r = _rng(seed)
    height = _periodic_blur(r.standard_normal((size, size)), grain, grain)
    height += 0.5 * _periodic_blur(r.standard_normal((size, size)), grain * 3, grain * 3)
    return _relief_tile(_lit(height), 6, strength)


def weave_tile(seed, thread=3, strength=0.30, size=192):
    """Grille cloth: over-under threads with a seeded brightness per thread."""
    r = _rng(seed)
    n = size // thread
    rows = r.uniform(-1, 1, n)
    cols = r.uniform(-1, 1, n)
    yy, xx = np.mgrid[0:size, 0:size]
    ty, tx = yy // thread, xx // thread
    over = (ty + tx) % 2 == 0
    # Position inside a thread: bright along its middle, dark at its edges.
    py = (yy % thread + 0.5) / thread
    px = (xx % thread + 0.5) / thread
    ridge_h = np.sin(py * math.pi)
    ridge_v = np.sin(px * math.pi)
    value = np.where(over, 0.15 + 0.55 * ridge_h + 0.22 * rows[ty % n],
                     -0.15 + 0.55 * ridge_v + 0.10 * cols[tx % n])
    value = value - 0.35
    return _relief_tile(value, 6, strength)


def basket_tile(seed, cell=8, strength=0.35, size=96):
    """Basket-weave grille cloth: blocks of three threads alternating direction."""
    r = _rng(seed)
    yy, xx = np.mgrid[0:size, 0:size]
    by, bx = yy // cell, xx // cell
    horizontal = (by + bx) % 2 == 0
    strand = cell / 3.0
    py = ((yy % cell) % strand) / strand
    px = ((xx % cell) % strand) / strand
    jitter = r.uniform(-0.25, 0.25, (size // cell + 1, size // cell + 1))
    value = np.where(horizontal, np.sin(py * math.pi), np.sin(px * math.pi)) - 0.55
    value += jitter[by, bx]
    edge = np.minimum(np.minimum(yy % cell, cell - 1 - yy % cell),
                      np.minimum(xx % cell, cell - 1 - xx % cell))
    value -= (edge == 0) * 0.4
    return _relief_tile(value, 6, strength)


def brushed_tile(seed, width=256, height=128, strength=0.12):
    """Brushed metal: fine horizontal streaks, almost constant along a row."""
    r = _rng(seed)
    field = _periodic_blur(r.standard_normal((height, width)), 60.0, 0.35)
    field += 0.35 * _periodic_blur(r.standard_normal((height, width)), 14.0, 0.25)
    return _relief_tile(_normalise(field), 5, strength)


def paint_tile(cr, tile, alpha=1.0):
    """Fill the current clip with a device-pixel tile, repeated."""
    pattern = cairo.SurfacePattern(tile)
    pattern.set_extend(cairo.EXTEND_REPEAT)
    pattern.set_filter(cairo.FILTER_NEAREST)
    cr.save()
    cr.identity_matrix()
    cr.set_source(pattern)
    cr.paint_with_alpha(alpha)
    cr.restore()


def textured(cr, path, base, tile, alpha=1.0, light=None):
    """Fill a path with a base colour or gradient, then the texture, clipped to the path."""
    cr.save()
    path(cr)
    cr.clip()
    cr.rectangle(-10000, -10000, 20000, 20000)
    fill(cr, base)
    if tile is not None:
        paint_tile(cr, tile, alpha)
    if light is not None:
        cr.rectangle(-10000, -10000, 20000, 20000)
        fill(cr, light)
    cr.restore()


# ---------------------------------------------------------------------------------------------
# Soft shadows and glows

def _blur_a8(arr, radius):
    """Three box blurs of the given radius (device pixels) approximate a Gaussian."""
    out = arr.astype(np.float64)
    r = max(1, int(round(radius / 1.7)))
    for _ in range(3):
        for axis in (0, 1):
            pad = [(0, 0), (0, 0)]
            pad[axis] = (r + 1, r)
            p = np.pad(out, pad, mode="constant")
            c = np.cumsum(p, axis=axis)
            if axis == 0:
                out = (c[2 * r + 1:, :] - c[:-2 * r - 1, :]) / (2 * r + 1)
            else:
                out = (c[:, 2 * r + 1:] - c[:, :-2 * r - 1]) / (2 * r + 1)
    return out


def soft_shadow(cr, path, radius, dx=0.0, dy=0.0, alpha=0.5, colour=0x000000):
    """A blurred shape (of path) offset by (dx, dy), painted under whatever comes next."""
    target = cr.get_target()
    tw, th = target.get_width(), target.get_height()
    cr.save()
    cr.new_path()
    cr.translate(dx, dy)
    path(cr)
    x0, y0, x1, y1 = cr.path_extents()
    cr.new_path()
    cr.restore()
    # Work on the shape's neighbourhood only, in device pixels.
    pad = radius * SCALE * 3 + 4
    dx0, dy0 = cr.user_to_device(x0 + dx, y0 + dy)
    dx1, dy1 = cr.user_to_device(x1 + dx, y1 + dy)
    left = int(max(0, math.floor(min(dx0, dx1) - pad)))
    top = int(max(0, math.floor(min(dy0, dy1) - pad)))
    right = int(min(tw, math.ceil(max(dx0, dx1) + pad)))
    bottom = int(min(th, math.ceil(max(dy0, dy1) + pad)))
    if right <= left or bottom <= top:
        return
    w, h = right - left, bottom - top
    mask = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    mc = cairo.Context(mask)
    mc.translate(-left, -top)
    mc.transform(cr.get_matrix())
    mc.translate(dx, dy)
    path(mc)
    mc.set_source_rgba(0, 0, 0, 1)
    mc.fill()
    mask.flush()
    stride = mask.get_stride()
    arr = np.ndarray(shape=(h, stride), dtype=np.uint8, buffer=mask.get_data())
    blurred = _blur_a8(arr[:, :w], radius * SCALE)
    arr[:, :w] = np.clip(np.round(blurred), 0, 255).astype(np.uint8)
    mask.mark_dirty()
    cr.save()
    cr.identity_matrix()
    cr.set_source_rgba(*rgb(colour, alpha))
    cr.mask_surface(mask, left, top)
    cr.restore()


# ---------------------------------------------------------------------------------------------
# Hardware details

def screw(cr, cx, cy, r, angle, metal=0xB8BCBA):
    """A countersunk slotted screw head with its contact shadow."""
    soft_shadow(cr, lambda c: circle(c, cx, cy, r), 1.2, 0.3, 0.8, 0.55)
    circle(cr, cx, cy, r)
    fill(cr, radial(cx - r * 0.4, cy - r * 0.5, 0, cx, cy, r * 1.1,
                    [(0, shade(metal, 0.5)), (0.6, metal), (1, shade(metal, -0.45))]))
    circle(cr, cx, cy, r)
    stroke(cr, 0x000000, 0.5, 0.5)
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(angle)
    cr.rectangle(-r * 0.82, -r * 0.14, r * 1.64, r * 0.28)
    fill(cr, shade(metal, -0.6))
    cr.rectangle(-r * 0.82, r * 0.06, r * 1.64, r * 0.1)
    fill(cr, (1, 1, 1, 0.35))
    cr.restore()


def jewel(cr, cx, cy, r, colour, lit=True):
    """A faceted jewel pilot lamp in a chrome bezel."""
    soft_shadow(cr, lambda c: circle(c, cx, cy, r * 1.35), 1.5, 0.4, 1.2, 0.6)
    circle(cr, cx, cy, r * 1.35)
    fill(cr, linear(cx - r, cy - r, cx + r, cy + r, [(0, 0xF2F4F2), (0.5, 0x9AA0A0), (1, 0x3A3F40)]))
    circle(cr, cx, cy, r * 1.05)
    fill(cr, 0x1A1A1A)
    base = colour if lit else shade(colour, -0.6)
    circle(cr, cx, cy, r)
    fill(cr, radial(cx - r * 0.3, cy - r * 0.35, 0, cx, cy, r,
                    [(0, shade(base, 0.6)), (0.45, base), (1, shade(base, -0.55))]))
    for i in range(8):
        a = i * math.pi / 4 + math.pi / 8
        cr.move_to(cx, cy)
        cr.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
    stroke(cr, 0x000000, 0.4, 0.25)
    circle(cr, cx - r * 0.35, cy - r * 0.4, r * 0.28)
    fill(cr, (1, 1, 1, 0.85 if lit else 0.35))


def _hexagon(cr, r, turn=0.0):
    """A nut's outline round the origin: corners at radius r, the first turn from 3 o'clock."""
    cr.new_path()
    for i in range(6):
        a = i * math.pi / 3 + turn
        cr.line_to(r * math.cos(a), r * math.sin(a))
    cr.close_path()


def jack(cr, cx, cy, r):
    """A chrome jack socket nut with its hole."""
    soft_shadow(cr, lambda c: circle(c, cx, cy, r), 1.2, 0.3, 1.0, 0.6)
    cr.save()
    cr.translate(cx, cy)
    _hexagon(cr, r, math.pi / 6)
    fill(cr, linear(-r, -r, r, r, [(0, 0xF4F6F5), (0.5, 0xA6ACAC), (1, 0x4A5050)]))
    circle(cr, 0, 0, r * 0.62)
    fill(cr, linear(0, -r, 0, r, [(0, 0x5A6060), (1, 0xE0E4E2)]))
    circle(cr, 0, 0, r * 0.42)
    fill(cr, 0x0B0C0C)
    cr.restore()


def toggle_switch(cr, cx, cy, size, up=True):
    """A bat-handle toggle switch seen from the front."""
    r = size * 0.5
    soft_shadow(cr, lambda c: circle(c, cx, cy, r), 1.5, 0.4, 1.2, 0.6)
    circle(cr, cx, cy, r)
    fill(cr, linear(cx - r, cy - r, cx + r, cy + r, [(0, 0xF0F2F1), (0.5, 0xA0A6A6), (1, 0x424848)]))
    circle(cr, cx, cy, r * 0.55)
    fill(cr, 0x2A2E2E)
    tip = cy - size * 0.95 if up else cy + size * 0.95
    cr.save()
    soft_shadow(cr, lambda c: _bat(c, cx, cy, tip, size), 1.0, 1.2, 1.4, 0.5)
    _bat(cr, cx, cy, tip, size)
    fill(cr, linear(cx - size * 0.2, 0, cx + size * 0.2, 0, [(0, 0xFFFFFF), (0.45, 0xB8BEBE), (1, 0x505656)]))
    cr.restore()


def _bat(cr, cx, cy, tip, size):
    w0, w1 = size * 0.13, size * 0.2
    cr.new_path()
    cr.move_to(cx - w0, cy)
    cr.line_to(cx - w1, tip)
    cr.arc(cx, tip, w1, math.pi, 2 * math.pi) if tip < cy else cr.arc_negative(cx, tip, w1, math.pi, 0)
    cr.line_to(cx + w0, cy)
    cr.close_path()


# ---------------------------------------------------------------------------------------------
# Lettering

SANS = "Roboto"
CONDENSED = "Roboto Condensed"
DISPLAY = "Bebas Neue"
GEOMETRIC = "League Spartan"
SERIF = "DejaVu Serif"
MONO = "DejaVu Sans Mono"


def text(cr, s, x, y, size, colour, family=CONDENSED, bold=True, italic=False, align="centre",
         spacing=0.0, alpha=1.0, emboss=0.0):
    """Panel lettering: centred (or left/right aligned) on x, baseline at y."""
    cr.save()
    cr.select_font_face(family, cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    options = cairo.FontOptions()
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    cr.set_font_options(options)
    widths = [cr.text_extents(ch).x_advance for ch in s]
    total = sum(widths) + spacing * size * max(len(s) - 1, 0)
    if align == "centre":
        x0 = x - total / 2
    elif align == "right":
        x0 = x - total
    else:
        x0 = x
    cr.new_path()
    pos = x0
    for ch, wch in zip(s, widths):
        cr.move_to(pos, y)
        cr.text_path(ch)
        pos += wch + spacing * size
    path = cr.copy_path()
    if emboss > 0:
        cr.new_path()
        cr.save()
        cr.translate(0, 0.6)
        cr.append_path(path)
        cr.set_source_rgba(0, 0, 0, emboss)
        cr.fill()
        cr.restore()
    cr.new_path()
    cr.append_path(path)
    if isinstance(colour, int):
        cr.set_source_rgba(*rgb(colour, alpha))
    else:
        cr.set_source(colour)
    cr.fill()
    cr.restore()
    return total


def text_width(cr, s, size, family=CONDENSED, bold=True, spacing=0.0):
    cr.save()
    cr.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    w = sum(cr.text_extents(ch).x_advance for ch in s) + spacing * size * max(len(s) - 1, 0)
    cr.restore()
    return w


def ticks(cr, cx, cy, inner, major, minor, sweep, colour, width, alpha):
    """A knob's scale: eleven ticks from inner out to major (every fifth) or minor radius,
    spread over sweep degrees either side of 12 o'clock round (cx, cy)."""
    step = sweep / 5.0
    for i in range(11):
        a = math.radians(-sweep + step * i)
        r1 = major if i % 5 == 0 else minor
        cr.move_to(cx + inner * math.sin(a), cy - inner * math.cos(a))
        cr.line_to(cx + r1 * math.sin(a), cy - r1 * math.cos(a))
    stroke(cr, colour, width, alpha)


def ribs(cr, path, x, w, top, bottom, thickness, pitch, shadow):
    """Ribbed rubber inside path: from top while above bottom, every pitch, a lit strip of
    thickness over a dark one, across x to x + w."""
    cr.save()
    path(cr)
    cr.clip()
    y = top
    while y < bottom:
        cr.rectangle(x, y, w, thickness)
        fill(cr, (1, 1, 1, 0.07))
        cr.rectangle(x, y + thickness, w, thickness)
        fill(cr, (0, 0, 0, shadow))
        y += pitch
    cr.restore()


def side_walls(cr, path, x, y, w, h, depth, alpha):
    """Darkens the left and right ends of a covered box, where its sides turn away."""
    cr.save()
    path(cr)
    cr.clip()
    for x0, x1 in ((x, x + depth), (x + w, x + w - depth)):
        cr.rectangle(min(x0, x1), y, depth, h)
        fill(cr, linear(x0, 0, x1, 0, [(0, 0x000000, alpha), (1, 0x000000, 0)]))
    cr.restore()


def corner_caps(cr, x, y, w, h, size, radius, colour):
    """Pressed-metal corner protectors over the four corners of a box with rounded corners."""
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        cr.save()
        cr.translate(x + (w if sx else 0), y + (h if sy else 0))
        cr.scale(-1 if sx else 1, -1 if sy else 1)
        cr.new_path()
        cr.move_to(0, size)
        cr.line_to(0, radius)
        cr.arc(radius, radius, radius, math.pi, 1.5 * math.pi)
        cr.line_to(size, 0)
        cr.curve_to(size * 0.62, size * 0.18, size * 0.18, size * 0.62, 0, size)
        cr.close_path()
        outline = cr.copy_path()
        # Mirrored corners keep the light from the top: lit where the cap faces up.
        top, bottom = (shade(colour, 0.35), shade(colour, -0.55))
        if sy:
            top, bottom = bottom, shade(colour, 0.1)
        fill(cr, linear(0, 0, size * 0.6, size * 0.6, [(0, top), (1, bottom)]))
        cr.append_path(outline)
        stroke(cr, 0x000000, 0.7, 0.7)
        circle(cr, size * 0.3, size * 0.3, size * 0.09)
        fill(cr, shade(colour, -0.6))
        circle(cr, size * 0.28, size * 0.27, size * 0.04)
        fill(cr, (1, 1, 1, 0.5))
        cr.restore()


def stomp_switch(cr, cx, cy, r):
    """A chrome stomp switch seen from above: hex nut, threaded collar and domed cap."""
    soft_shadow(cr, lambda c: circle(c, cx, cy, r * 0.94), r * 0.16, r * 0.04, r * 0.16, 0.6)
    cr.save()
    cr.translate(cx, cy)
    _hexagon(cr, r)
    fill(cr, linear(-r, -r, r, r, [(0, 0xF5F7F6), (0.5, 0x9EA4A4), (1, 0x3E4444)]))
    circle(cr, 0, 0, r * 0.78)
    fill(cr, linear(0, -r, 0, r, [(0, 0x4A5050), (1, 0xDADEDC)]))
    for i in range(4):
        circle(cr, 0, 0, r * (0.75 - i * 0.055))
    stroke(cr, 0x000000, 0.3, 0.25)
    circle(cr, 0, 0, r * 0.6)
    fill(cr, radial(-r * 0.16, -r * 0.22, 0, 0, 0, r * 0.6, [(0, 0xFFFFFF), (0.45, 0xC4CAC9),
                                                             (1, 0x5E6464)]))
    circle(cr, 0, 0, r * 0.6)
    stroke(cr, 0x000000, 0.6, 0.5)
    cr.restore()
