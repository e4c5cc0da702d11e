#!/usr/bin/env python3
"""Writes the SVG of a knob's filmstrip: FRAMES copies of the one-frame knob source stacked top to
bottom, the pointer of frame k turned to -135 + 270 * k / (FRAMES - 1) degrees (the minimum at the
lower left, the maximum at the lower right, equal steps), the light and the body left as they are.

usage: knob_strip.py SOURCE.svg OUT.svg [FROM=TO ...]
Each FROM=TO replaces one colour of the source (e.g. #2F5684=#B2392F) to make another knob colour.
"""
import re
import sys

FRAMES = 65
SWEEP = 270.0


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    with open(argv[0], encoding="utf-8") as f:
        source = f.read()
    for pair in argv[2:]:
        old, new = pair.split("=")
        source = re.sub(re.escape(old), new, source, flags=re.IGNORECASE)
    size = int(re.search(r'<svg[^>]*\bwidth="(\d+)"', source).group(1))
    defs = re.search(r"<defs>.*?</defs>", source, re.S).group(0)
    pointer = re.search(r'<use id="pointer" xlink:href="(#[^"]+)"', source).group(1)
    centre = size / 2.0
    frames = []
    for k in range(FRAMES):
        angle = -SWEEP / 2 + SWEEP * k / (FRAMES - 1)
        frames.append(
            '  <g transform="translate(0 %d)"><use xlink:href="#knob-body"/>'
            '<use xlink:href="%s" transform="rotate(%.4f %g %g)"/></g>' % (size * k, pointer, angle, centre, centre)
        )
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n' % (size, size * FRAMES, size, size * FRAMES)
        )
        f.write(defs + "\n" + "\n".join(frames) + "\n</svg>\n")


if __name__ == "__main__":
    main(sys.argv[1:])
