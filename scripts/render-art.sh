#!/bin/sh
# Regenerates every committed PNG under resources/, and the Windows installer's BMP, from the SVG
# drawings in resources/art. The build reads only what this writes, so run it after editing a
# drawing and commit what it writes.
#   scripts/render-art.sh          write the PNGs (and the scalable icon) in place
#   scripts/render-art.sh --check  render into a scratch folder and fail if a committed PNG is stale
# Needs rsvg-convert (librsvg2-bin) and convert (imagemagick).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
art=$root/resources/art
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

case "${1:-}" in
  "") out=$root/resources ;;
  --check) out=$scratch/out ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
mkdir -p "$out/images" "$out/icons"

# Left to right, this order is the image index the tool buttons use.
tools="tool-0-lexenta tool-1-google-compact tool-2-google-dictionary tool-3-naver
       tool-4-daum tool-5-yahoo tool-6-translate tool-7-unused"

# Dates and times are kept out of the files so that re-rendering an unchanged drawing changes no bytes.
png32() {
  convert "$1" -strip -define png:exclude-chunks=date,time PNG32:"$2"
}

render() {
  rsvg-convert --width "$2" --height "$2" "$art/$1.svg" --output "$scratch/raw.png"
  png32 "$scratch/raw.png" "$3"
}

# One strip per screen density: 16-pixel images for one device pixel per pixel, and the same
# drawings rendered at 24 and 32 pixels for screens scaled by 1.5 and 2, so that the faces there
# are drawn at the screen's own pixels instead of enlarged.
tool_strip() {
  strip=""
  for tool in $tools; do
    render "$tool" "$1" "$scratch/$tool-$1.png"
    strip="$strip $scratch/$tool-$1.png"
  done
  # shellcheck disable=SC2086 # the list of frames is meant to split into arguments
  convert $strip +append +repage "$scratch/strip.png"
  png32 "$scratch/strip.png" "$2"
}
tool_strip 16 "$out/images/istTool.png"
tool_strip 24 "$out/images/istTool@1.5x.png"
tool_strip 32 "$out/images/istTool@2x.png"

# 16 and 32 pixels are drawn on their own pixel grids; every other size renders the detailed
# drawing at that size. The 32-pixel grid does not divide into 22 or 24 pixels: snapped down to
# them it loses whole rows and columns and the label's letters break apart.
render tool-0-lexenta 16 "$out/icons/lexenta-16.png"
render lexenta-32 32 "$out/icons/lexenta-32.png"
for size in 22 24 48 64 128 256; do
  render lexenta "$size" "$out/icons/lexenta-$size.png"
done
cp "$art/lexenta.svg" "$out/icons/lexenta.svg"

# The Windows installer's last page shows a 164 x 314 picture, as a 24-bit BMP.
rsvg-convert "$art/installer-finish.svg" --output "$scratch/installer-finish.png"
convert "$scratch/installer-finish.png" -alpha off -type TrueColor BMP3:"$out/images/installer-finish.bmp"

if [ "$out" = "$root/resources" ]; then
  exit 0
fi

stale=0
for file in images/istTool.png images/istTool@1.5x.png images/istTool@2x.png images/installer-finish.bmp icons/lexenta-16.png icons/lexenta-22.png icons/lexenta-24.png \
            icons/lexenta-32.png icons/lexenta-48.png icons/lexenta-64.png icons/lexenta-128.png \
            icons/lexenta-256.png; do
  committed=$root/resources/$file
  if [ ! -f "$committed" ] ||
     [ "$(identify -format '%wx%h %[channels]' "$committed")" != "$(identify -format '%wx%h %[channels]' "$out/$file")" ] ||
     [ "$(compare -metric AE "$committed" "$out/$file" null: 2>&1)" != "0" ]; then
    echo "stale: resources/$file (run scripts/render-art.sh)" >&2
    stale=1
  fi
done
if ! cmp -s "$art/lexenta.svg" "$root/resources/icons/lexenta.svg"; then
  echo "stale: resources/icons/lexenta.svg (run scripts/render-art.sh)" >&2
  stale=1
fi
exit "$stale"
