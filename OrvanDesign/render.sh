#!/usr/bin/env bash
# Renders the editor's seven images from the SVG sources in src/ into img/ and backgrounds/:
# the two knob strips (65 frames each, stacked from the one-frame knob), the three button strips,
# the background and the about page, then rewrites each as 8-bit RGBA. The PNGs are committed, so
# the build never needs this script; run it after changing a source, then look at the result with
# preview.py. Needs rsvg-convert (Debian's librsvg2-bin, installed here when missing), the fonts of
# fonts-dejavu-core and python3.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SRC="$HERE/src"

# The renderer is a tool of this script alone, not of the build.
if ! command -v rsvg-convert >/dev/null 2>&1 || ! command -v python3 >/dev/null 2>&1 \
   || [ ! -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ]; then
  as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  echo "render: installing librsvg2-bin, fonts-dejavu-core and python3"
  as_root apt-get update -q
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends \
    librsvg2-bin fonts-dejavu-core python3
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

python3 "$HERE/knob_strip.py" "$SRC/knob.svg" "$WORK/knob_left_darkblue_48.svg"
python3 "$HERE/knob_strip.py" "$SRC/knob.svg" "$WORK/knob_left_red_48.svg" \
  "#3F6A9C=#C2483C" "#2F5684=#B2392F" "#1F3A5F=#7E2320" "#14263E=#4E1412" "#0E1B2C=#3A0D0B"

render() { rsvg-convert --unlimited "$1" -o "$2"; }
render "$WORK/knob_left_darkblue_48.svg" "$HERE/img/knob_left_darkblue_48.png"
render "$WORK/knob_left_red_48.svg" "$HERE/img/knob_left_red_48.png"
for name in button_red_20 button_blue_32 trio_button_blue_48; do
  render "$SRC/$name.svg" "$HERE/img/$name.png"
done
render "$SRC/background.svg" "$HERE/backgrounds/QxQuorvitan_Background.png"
render "$SRC/about.svg" "$HERE/backgrounds/QxQuorvitan_About.png"

python3 "$HERE/png_rgba.py" "$HERE"/img/*.png
python3 "$HERE/png_rgba.py" --opaque "$HERE"/backgrounds/*.png
echo "render: wrote $(ls "$HERE"/img/*.png "$HERE"/backgrounds/*.png | wc -l) images"
