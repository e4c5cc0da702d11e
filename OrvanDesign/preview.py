#!/usr/bin/env python3
"""Composes a preview of the editor from the rendered images, for looking at the artwork at 100 %:
the background with every control's image at its rectangle (knobs and switches in the states of a
typical setting, the trigger lit), stand-ins for what the code draws (the curve and history traces,
the value texts under the knobs, the model names beside the selectors) and, in a second picture,
the about page open over the panel with its two lines of text. rsvg-convert renders both.

usage: preview.py [IMAGE_ROOT [OUT_DIR]]   (defaults: this folder, build/ of the project)
writes OUT_DIR/art-preview.png and OUT_DIR/art-preview-about.png
"""
import base64
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT = "#555555"
TRACE = "#404040"
EMBEDDED = {}
# The code draws its texts in a 13-px Verdana cell, which DejaVu Sans stands in for at about 11 px.
TEXT_STYLE = 'font-family="DejaVu Sans" font-size="11" fill="%s"' % TEXT


def embedded(path):
    # rsvg-convert loads no files from outside the SVG's folder, so the images travel inside it.
    if path not in EMBEDDED:
        with open(path, "rb") as f:
            EMBEDDED[path] = "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")
    return EMBEDDED[path]


def strip(root, name, x, y, width, frame_height, frames, index):
    """Frame `index` (0-based) of a stacked strip of `frames` frames, at (x, y)."""
    path = embedded(os.path.join(root, name))
    return (
        '<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 %d %d %d">'
        '<image width="%d" height="%d" xlink:href="%s"/></svg>'
        % (x, y, width, frame_height, frame_height * index, width, frame_height, width, frame_height * frames, path)
    )


def knob(root, colour, left, top, value, text):
    index = int(64 * value + 0.5)
    name = "img/knob_left_%s_48.png" % colour
    return strip(root, name, left, top, 48, 48, 65, index) + (
        '<text x="%d" y="%d" text-anchor="middle" %s>%s</text>' % (left + 24, top + 58, TEXT_STYLE, text)
    )


def curve(rect, points):
    left, top, right, bottom = rect
    w, h = right - left - 1, bottom - top - 1
    xy = ["%.2f %.2f" % (left + w * x + 0.5, top + h * y + 0.5) for x, y in points]
    if len(xy) == 2:
        return '<path d="M %s L %s" stroke="%s" fill="none"/>' % (xy[0], xy[1], TRACE)
    return '<path d="M %s Q %s %s" stroke="%s" fill="none"/>' % (xy[0], xy[1], xy[2], TRACE)


def history():
    # A few notes: attack, decay to sustain, release, drawn over the 256 columns.
    left, top, right, bottom = 43, 315, 299, 369
    values = []
    for i in range(256):
        t = i % 96
        if t < 6:
            v = t / 6
        elif t < 20:
            v = 1 - 0.3 * (t - 6) / 14
        elif t < 60:
            v = 0.7
        else:
            v = 0.7 * max(0.0, 1 - (t - 60) / 25) ** 2
        values.append(v)
    pts = " ".join("%d,%.2f" % (left + i, (bottom - 1) - (bottom - top - 1) * v + 0.5) for i, v in enumerate(values))
    return '<polyline points="%s" stroke="%s" fill="none"/>' % (pts, TRACE)


def panel(root):
    parts = [strip(root, "backgrounds/QxQuorvitan_Background.png", 0, 0, 406, 388, 1, 0)]
    parts.append(curve((43, 51, 105, 113), [(0.790872, 1), (0.869713, 0.262), (1, 0)]))
    parts.append(curve((129, 51, 191, 113), [(0, 0), (0.0398107, 0.1), (0.398107, 0.1)]))
    parts.append(curve((215, 51, 277, 113), [(0, 0.1), (1, 0.1)]))
    parts.append(curve((301, 51, 363, 113), [(0, 0.1), (0.0503627, 1), (0.503627, 1)]))
    parts.append(knob(root, "darkblue", 50, 140, 0.209, "20ms"))
    parts.append(knob(root, "darkblue", 136, 140, 0.398, "100ms"))
    parts.append(knob(root, "darkblue", 222, 140, 0.9, "0.90"))
    parts.append(knob(root, "darkblue", 308, 140, 0.504, "180ms"))
    parts.append(knob(root, "red", 26, 224, 0.0, "-Inf dB"))
    red, blue = "img/button_red_20.png", "img/button_blue_32.png"
    for i in range(3):
        parts.append(strip(root, red, 259 + 20 * i, 228, 20, 20, 2, 1 if i == 1 else 0))
        parts.append(strip(root, red, 259 + 20 * i, 248, 20, 20, 2, 1 if i == 0 else 0))
    parts.append('<text x="320" y="242" %s>[analog 2]</text>' % TEXT_STYLE)
    parts.append('<text x="320" y="262" %s>[analog 1]</text>' % TEXT_STYLE)
    parts.append(strip(root, blue, 144, 232, 32, 32, 2, 1))
    parts.append(strip(root, blue, 108, 232, 32, 32, 2, 0))
    parts.append(strip(root, blue, 180, 232, 32, 32, 2, 0))
    parts.append(strip(root, red, 98, 140, 20, 20, 2, 0))
    parts.append(strip(root, red, 184, 140, 20, 20, 2, 0))
    parts.append(strip(root, red, 356, 140, 20, 20, 2, 1))
    parts.append(strip(root, "img/trio_button_blue_48.png", 308, 318, 48, 48, 3, 1))
    parts.append(strip(root, red, 356, 346, 20, 20, 2, 0))
    parts.append(history())
    return parts


def about(root):
    parts = panel(root)
    parts.append(strip(root, "backgrounds/QxQuorvitan_About.png", 0, 0, 406, 288, 1, 0))
    # The code's two lines: the version and the maker's addresses, as the default build settings give them.
    parts.append('<text x="203" y="268" text-anchor="middle" %s>Quorvitan version 1.0.0</text>' % TEXT_STYLE)
    parts.append(
        '<text x="203" y="283" text-anchor="middle" %s>https://www.example.com \u00b7 info@example.com</text>'
        % TEXT_STYLE
    )
    return parts


def render(parts, out):
    svg = out[:-4] + ".svg"
    with open(svg, "w", encoding="utf-8") as f:
        f.write(
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="406" height="388" viewBox="0 0 406 388">\n%s\n</svg>\n' % "\n".join(parts)
        )
    subprocess.run(["rsvg-convert", "--unlimited", svg, "-o", out], check=True)
    os.remove(svg)


def main(argv):
    root = os.path.abspath(argv[0]) if argv else HERE
    out_dir = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.join(HERE, "..", "build")
    os.makedirs(out_dir, exist_ok=True)
    render(panel(root), os.path.join(out_dir, "art-preview.png"))
    render(about(root), os.path.join(out_dir, "art-preview-about.png"))
    print(os.path.join(out_dir, "art-preview.png"))
    print(os.path.join(out_dir, "art-preview-about.png"))


if __name__ == "__main__":
    main(sys.argv[1:])
