#!/usr/bin/env bash
# Makes the small GIFs the GIF control is checked against ImageMagick with, and ImageMagick's
# coalesced frames of each (the expected images used when ImageMagick is not installed):
#   tests/data/gif-oracle/NAME.gif and tests/data/gif-oracle/expected/NAME/frame-0001.png ...
# Needs ImageMagick's convert (gifsicle --info shows what the fixtures hold). Run it again after changing a fixture and commit the results.
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/data/gif-oracle
mkdir -p "$out/expected"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Three frames on an 8 x 6 red background: lime 4 x 3 at (2,1) with disposal $1, then blue 2 x 2
# at (5,3), so what the second frame leaves behind shows beside the third.
three_frames() {
  convert -size 8x6 xc:red -set dispose "$2" \
    \( -size 4x3 xc:lime -set page +2+1 -set dispose "$1" \) \
    \( -size 2x2 xc:blue -set page +5+3 -set dispose None \) \
    -set delay 10 -loop 0 "$3"
}
# ImageMagick's dispose names: Undefined 0, None 1 (keep), Background 2, Previous 3.
three_frames Undefined None "$tmp/disposal0.gif"
three_frames None None "$tmp/disposal1.gif"
three_frames Background None "$tmp/disposal2.gif"
three_frames Previous None "$tmp/disposal3.gif"
# Restore-to-previous on the first frame: this control keeps that frame (as if it were "None");
# the -as-none twin is what ImageMagick is compared with for it.
three_frames None Previous "$tmp/disposal3-first.gif"
three_frames None None "$tmp/disposal3-first-as-none.gif"

# Transparency on the first frame (its lower half) and on a later frame (a hole in the middle).
convert \( -size 8x6 xc:none -fill red -draw 'rectangle 0,0 7,2' \) \
  \( -size 3x3 xc:blue -set page +4+2 \) -set dispose None -delay 10 "$tmp/transparent-first.gif"
convert -size 8x6 xc:red \
  \( -size 8x6 xc:none -fill lime -draw 'rectangle 0,0 7,1' -draw 'rectangle 0,4 7,5' \) \
  \( -size 2x2 xc:none -fill blue -draw 'point 0,0' -set page +3+2 -set dispose Background \) \
  \( -size 2x2 xc:yellow -set page +6+0 \) \
  -set dispose None -delay 10 "$tmp/transparent-later.gif"

# Frames with colour tables of their own.
convert -size 16x8 gradient:red-yellow \( -size 16x8 gradient:blue-cyan \) \( -size 8x4 gradient:white-black -set page +4+2 \) \
  -set dispose None -delay 10 "$tmp/local-tables.gif"

# Interlaced frames, tall enough for all four passes, one of them offset.
convert -size 10x13 gradient:red-blue \( -size 10x13 gradient:lime-black -rotate 90 -crop 10x13+0+0 +repage \) \
  \( -size 5x11 gradient:yellow-navy -set page +3+1 \) \
  -set dispose None -delay 10 -interlace GIF "$tmp/interlaced.gif"

# Frames smaller than and offset inside a logical screen larger than they cover: this control's
# image is their bounding box from (0,0), 7 x 6, so only that part is compared.
convert -size 7x6 xc:red -set page 12x10+0+0 \( -size 3x2 xc:lime -set page 12x10+4+4 \) \
  \( -size 2x3 xc:blue -set page 12x10+1+1 \) -set dispose None -delay 10 "$tmp/offset-inside.gif"

convert -size 1x1 xc:blue "$tmp/one-pixel.gif"

for gif in "$tmp"/*.gif; do
  name=$(basename "$gif" .gif)
  cp "$gif" "$out/$name.gif"
  rm -rf "${out:?}/expected/$name"
  mkdir -p "$out/expected/$name"
  convert "$out/$name.gif" -coalesce -scene 1 "$out/expected/$name/frame-%04d.png"
done
echo "fixtures written to $out"
