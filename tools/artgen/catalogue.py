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


def _face(index, face):
    return Picture(face["name"] + ".png", "amp faces", ampfaces.WIDTH, ampfaces.HEIGHT,
                   lambda cr, seed, face=face: ampfaces.draw(cr, face, seed),
                   [("logo", index)] + [("cap", x, y, 45.76, 0.78, knobcaps.CAPS[index])
                                       for x, y in ampfaces.knob_centres(face)])


def _pedal(pedal, group="pedals"):
    return Picture(pedal["name"] + ".png", group, pedals.WIDTH, pedals.HEIGHT,
                   lambda cr, seed, pedal=pedal: pedals.draw(cr, pedal, seed),
                   [("cap", x, y, 2 * r, 1.0, knobcaps.PEDAL_CAP) if kind == "knob" else (kind, x, y, r)
                    for kind, x, y, r in pedals.marks(pedal)])


def _cap(cap, size):
    return Picture(cap["name"] + ".png", "knob caps", size, size,
                   lambda cr, seed, cap=cap: knobcaps.draw(cr, cap, size), [])


def _cabinet(cab):
    return Picture(cab["name"] + ".png", "cabinets", cabinets.WIDTH, cabinets.HEIGHT,
                   lambda cr, seed, cab=cab: cabinets.draw(cr, cab, seed), [])


def _mic(mic):
    return Picture(mic["name"] + ".png", "microphones", mics.WIDTH, mics.HEIGHT,
                   lambda cr, seed, mic=mic: mics.draw(cr, mic, seed), [])


def _space(pedal):
    return Picture(pedal["name"] + ".png", "effect pedals", spacepedals.WIDTH, spacepedals.HEIGHT,
                   lambda cr, seed, pedal=pedal: spacepedals.draw(cr, pedal, seed),
                   spacepedals.marks(pedal))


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
            + [_cabinet(c) for c in cabinets.CABINETS]
            + [_face(i, f) for i, f in enumerate(ampfaces.FACES)]
            + [_pedal(p) for p in pedals.PEDALS]
            + [_cap(knobcaps.PEDAL_CAP, knobcaps.PEDAL_SIZE)]
            + [_cap(c, knobcaps.AMP_SIZE) for c in knobcaps.CAPS]
            + [_mic(m) for m in mics.MICS]
            + [_space(p) for p in spacepedals.SPACE])
