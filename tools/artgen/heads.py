"""Whole amp heads (face, knobs and carrying handle), for the general pictures."""

import ampfaces
import materials as m

WIDTH, HEIGHT = 440, 165
_FACE_SCALE = WIDTH / ampfaces.WIDTH
_TOP = HEIGHT - ampfaces.HEIGHT * _FACE_SCALE


def draw(cr, face_index, seed):
    # A leather handle on the top of the head, with chrome end caps.
    m.soft_shadow(cr, lambda c: m.rounded_rect(c, WIDTH / 2 - 70, 3, 140, 12, 6), 1.5, 0, 1.5, 0.5)
    m.rounded_rect(cr, WIDTH / 2 - 70, 3, 140, 12, 6)
    m.fill(cr, m.vertical(3, 15, [(0, 0x4A4A4A), (0.4, 0x232323), (1, 0x0C0C0C)]))
    m.rounded_rect(cr, WIDTH / 2 - 64, 6, 128, 1.0, 0.5)
    m.fill(cr, (1, 1, 1, 0.12))
    for x in (WIDTH / 2 - 78, WIDTH / 2 + 62):
        m.rounded_rect(cr, x, 7, 16, 10, 2.5)
        m.fill(cr, m.vertical(7, 17, [(0, 0xE8ECEA), (1, 0x5A6060)]))
    cr.save()
    cr.translate(0, _TOP)
    cr.scale(_FACE_SCALE, _FACE_SCALE)
    ampfaces.draw_with_knobs(cr, ampfaces.FACES[face_index], seed, face_index)
    cr.restore()
