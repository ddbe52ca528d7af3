#!/usr/bin/python3
"""Draws the editor's 54 hardware pictures into resources/art/ (or --out DIR), or a labelled
contact sheet of all of them at their drawn size (--sheet OUT.png).

    tools/artgen/artgen.py                 write every picture
    tools/artgen/artgen.py --only amp      write the pictures whose name contains "amp"
    tools/artgen/artgen.py --sheet s.png   draw the contact sheet (add --marks to outline where
                                           the editor puts its live knobs, lamps and switches)

Needs python3-cairo, python3-numpy and the fonts of scripts/setup --tools. Everything is drawn
from one fixed seed: two runs write identical files.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue  # noqa: E402
import contactsheet  # noqa: E402
import materials  # noqa: E402
import pngout  # noqa: E402

SEED = 20261231


def render(picture, index):
    surface, cr = materials.new_surface(picture.width, picture.height)
    picture.draw(cr, SEED + 101 * index)
    return surface


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--out", default=os.path.join(root, "resources", "art"))
    parser.add_argument("--only", default="")
    parser.add_argument("--sheet", default="")
    parser.add_argument("--marks", action="store_true")
    args = parser.parse_args()

    pictures = [(i, p) for i, p in enumerate(catalogue.PICTURES) if args.only in p.file]
    if not pictures:
        sys.exit("artgen: no picture matches " + repr(args.only))
    if args.sheet:
        rendered = [(p, render(p, i)) for i, p in pictures]
        contactsheet.write(rendered, args.sheet, args.marks)
        print("artgen: sheet of %d pictures -> %s" % (len(rendered), args.sheet))
        return
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for i, p in pictures:
        path = os.path.join(args.out, p.file)
        pngout.write(render(p, i), path)
        size = os.path.getsize(path)
        total += size
        print("%-28s %5d x %-4d %7.1f KB" % (p.file, 2 * p.width, 2 * p.height, size / 1024.0))
    print("artgen: %d pictures, %.2f MB" % (len(pictures), total / 1048576.0))


if __name__ == "__main__":
    main()
