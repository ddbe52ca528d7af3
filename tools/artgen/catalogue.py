"""The 54 pictures: file name, group, drawn size and drawing function, in resource order.

File names follow the embedded-resource naming: "ampcleanv3.png" is looked up as
"ampcleanv3_png". Sizes are the drawn (1x) sizes; files hold twice as many pixels each way.
"""

import collections

import ampfaces
import cabinets
import heads
import knobcaps
import mics
import pedals
import spacepedals

Picture = collections.namedtuple("Picture", "file group width height draw marks")


def _picture(module, item, group, marks=()):
    """One model of a drawing module: its file, the module's size and module.draw(cr, item, seed)."""
    return Picture(item["name"] + ".png", group, module.WIDTH, module.HEIGHT,
                   lambda cr, seed: module.draw(cr, item, seed), list(marks))


def _face(index, face):
    return _picture(ampfaces, face, "amp faces",
                    [("logo", index)] + [("cap", x, y, 45.76, 0.78, knobcaps.CAPS[index])
                                        for x, y in ampfaces.knob_centres(face)])


def _pedal(pedal):
    return _picture(pedals, pedal, "pedals",
                    [("cap", x, y, 2 * r, 1.0, knobcaps.PEDAL_CAP) if kind == "knob" else (kind, x, y, r)
                     for kind, x, y, r in pedals.marks(pedal)])


def _cap(cap, size):
    return Picture(cap["name"] + ".png", "knob caps", size, size,
                   lambda cr, seed: knobcaps.draw(cr, cap, size), [])


GENERAL = [
    Picture("ampheadv1.png", "general", heads.WIDTH, heads.HEIGHT,
            lambda cr, seed: heads.draw(cr, 0, seed), []),
    # The full-rig picture: a head on its cabinet, at the cabinet pictures' size.
    Picture("cabinetv1.png", "general", cabinets.WIDTH, cabinets.HEIGHT, cabinets.draw_full_rig, []),
    Picture("pedalv1.png", "general", pedals.WIDTH, pedals.HEIGHT,
            lambda cr, seed: pedals.draw_with_knobs(cr, pedals.HOUSE, seed), []),
    Picture("heavymetalv1.png", "general", heads.WIDTH, heads.HEIGHT,
            lambda cr, seed: heads.draw(cr, 11, seed), []),
]

PICTURES = (GENERAL
            + [_picture(cabinets, c, "cabinets") for c in cabinets.CABINETS]
            + [_face(i, f) for i, f in enumerate(ampfaces.FACES)]
            + [_pedal(p) for p in pedals.PEDALS]
            + [_cap(knobcaps.PEDAL_CAP, knobcaps.PEDAL_SIZE)]
            + [_cap(c, knobcaps.AMP_SIZE) for c in knobcaps.CAPS]
            + [_picture(mics, m, "microphones") for m in mics.MICS]
            + [_picture(spacepedals, p, "effect pedals", spacepedals.marks(p))
               for p in spacepedals.SPACE])
