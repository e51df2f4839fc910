#!/usr/bin/env bash
# Makes the GIF test fixtures with ImageMagick and gifsicle.
#   scripts/make-gif-fixtures.sh            small fixtures into tests/data/gif (committed)
#   scripts/make-gif-fixtures.sh --bench D  the four benchmark inputs into D (skips files present)
set -euo pipefail

need() { command -v "$1" >/dev/null || { echo "make-gif-fixtures: $1 is missing (scripts/install-deps.sh)" >&2; exit 1; }; }
need convert
need gifsicle

fixtures() {
  local out=$1
  mkdir -p "$out"
  cd "$out"
  # Stills: a global table of 16, a GIF87a file, one pixel, 256 colours of noise (fills the code table).
  convert -size 40x30 gradient:red-blue +dither -colors 16 still-gradient.gif
  convert -size 4x4 xc:red gif87:still-gif87a.gif
  convert -size 1x1 xc:'#336699' one-pixel.gif
  convert -seed 3 -size 128x96 xc: +noise Random +dither -colors 256 still-noise.gif
  # A logical screen of 500 x 500 around a single 10 x 20 frame at (5, 5).
  convert -size 10x20 xc:orange -repage 500x500+5+5 logical-screen-500.gif
  # Disposal 0..3 of a small frame offset inside the image, followed by another small frame;
  # and disposal 3 on the first frame, which the control treats as 0.
  local d method
  for d in 0 1 2 3; do
    method=$(echo undefined none background previous | cut -d' ' -f$((d + 1)))
    convert -dispose none -delay 10 -size 24x18 xc:navy \
      -dispose "$method" \( -size 8x6 xc:red -repage +3+2 \) \
      -dispose none \( -size 6x6 xc:yellow -repage +12+8 \) -loop 0 "disposal-$d.gif"
  done
  convert -dispose previous -delay 10 -size 10x8 xc:green -repage 20x16+2+2 \
    -dispose none \( -size 20x16 xc:none -fill blue -draw 'rectangle 0,0 5,5' \) -loop 0 disposal-3-first.gif
  # Transparency on the first frame, and only on a later frame.
  convert -delay 5 -size 20x16 xc:none -fill red -draw 'rectangle 2,2 10,10' \
    \( -size 20x16 xc:none -fill lime -draw 'rectangle 8,5 16,12' \) -loop 0 transparent-first.gif
  convert -delay 5 -size 20x16 xc:teal \
    \( -size 10x8 xc:none -fill yellow -draw 'rectangle 2,2 6,5' -repage +5+4 \) -loop 2 transparent-later.gif
  # Frames with palettes of their own (local colour tables).
  convert -delay 8 -size 16x12 gradient:red-blue +dither -colors 8 \
    \( -size 16x12 gradient:green-yellow +dither -colors 4 \) \
    \( -size 16x12 gradient:white-black +dither -colors 2 \) local-tables.gif
  # Interlaced frames, and interlaced frames of heights 1 to 8.
  convert -interlace GIF -delay 10 -size 33x21 gradient:blue-yellow +dither -colors 32 \
    \( -size 33x21 gradient:black-white +dither -colors 32 \) interlaced.gif
  local args=() h
  for h in 1 2 3 4 5 6 7 8; do
    args+=( \( -size 7x"$h" gradient:red-cyan +dither -colors 8 -repage 7x8+0+0 \) )
  done
  convert -interlace GIF -delay 10 "${args[@]}" interlaced-heights.gif
  # gifsicle's frame optimisation: cropped frames, transparency, disposals of its choice.
  convert -delay 10 -size 30x20 xc:white -fill black -draw 'circle 10,10 14,10' \
    \( -size 30x20 xc:white -fill black -draw 'circle 15,10 19,10' \) \
    \( -size 30x20 xc:white -fill black -draw 'circle 20,10 24,10' \) -loop 0 ball-raw.gif
  gifsicle -O3 ball-raw.gif -o ball-optimized.gif
  rm ball-raw.gif
}

bench() {
  local out=$1 i x y args
  mkdir -p "$out"
  cd "$out"
  if [ ! -f photo-still.gif ]; then
    convert -seed 7 -size 1000x800 plasma:fractal -colors 256 photo-still.gif
  fi
  if [ ! -f photo-anim.gif ]; then
    # A camera panning over one photo-like picture, each frame with its own 256-colour palette.
    convert -seed 11 -size 1000x760 plasma:fractal pan-source.png
    args=()
    for i in $(seq 0 199); do
      args+=( \( -clone 0 -crop 800x600+$((i % 200))+$((i * 3 / 4 % 160)) +repage \) )
    done
    convert pan-source.png "${args[@]}" -delete 0 -colors 256 -delay 10 -loop 0 photo-anim.gif
    rm pan-source.png
  fi
  if [ ! -f radar-loop.gif ]; then
    # Flat map areas in a few colours with echoes drifting across them.
    convert -seed 5 -size 800x600 plasma:fractal -blur 0x12 +dither -colors 5 radar-map.png
    args=()
    for i in $(seq 0 199); do
      x=$((100 + i * 2)); y=$((150 + i))
      args+=( \( -clone 0 -fill '#00c000' -draw "ellipse $x,$y 120,70 0,360"
                 -fill '#f0f000' -draw "ellipse $((x + 20)),$((y + 10)) 60,35 0,360"
                 -fill '#e00000' -draw "ellipse $((x + 30)),$((y + 15)) 20,12 0,360"
                 -fill '#00c000' -draw "ellipse $((700 - i * 2)),$((450 - i)) 90,50 0,360" \) )
    done
    convert radar-map.png +antialias "${args[@]}" -delete 0 +dither -colors 16 -delay 10 -loop 0 radar-loop.gif
    rm radar-map.png
  fi
  if [ ! -f noise.gif ]; then
    args=()
    for i in $(seq 1 20); do
      args+=( \( -size 800x600 xc: -seed "$i" +noise Random \) )
    done
    convert "${args[@]}" +dither -colors 256 -delay 10 -loop 0 noise.gif
  fi
}

root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--bench" ]; then
  [ -n "${2:-}" ] || { echo "usage: $0 [--bench OUTDIR]" >&2; exit 2; }
  bench "$2"
else
  fixtures "$root/tests/data/gif"
fi
