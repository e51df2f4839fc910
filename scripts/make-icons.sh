#!/usr/bin/env bash
# Draws the status-bar icons of resources/icons/ (setup, help, wait, quit, animation sign, logo,
# connected, disconnected) and the start-up logo picture with ImageMagick. Run from anywhere; rewrites the PNG files in place.
# Needs: imagemagick, fonts-dejavu-core.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/resources/icons"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mkdir -p "$out"

# plate NAME WIDTH HEIGHT COLOUR TEXT POINTSIZE: a rounded plate with centred white text.
plate() {
  convert -size "$2x$3" xc:none -fill "$4" -stroke white -strokewidth 2 \
    -draw "roundrectangle 2,2 $(($2 - 3)),$(($3 - 3)) 10,10" \
    -font "$font" -pointsize "$6" -fill white -stroke none -gravity center -annotate +0+0 "$5" \
    -strip "$out/$1.png"
}

# disc NAME COLOUR: a round status lamp with a white rim.
disc() {
  convert -size 64x64 xc:none -fill "$2" -stroke white -strokewidth 3 -draw "circle 32,32 32,6" \
    -strip "$out/$1.png"
}

plate setup 188 64 '#1f4e8c' 'SETUP' 26
plate wait 188 64 '#b36b00' 'WAIT...' 26
plate help 64 64 '#2e7d32' '?' 40
plate quit 64 64 '#b71c1c' 'X' 36
plate animation 64 64 '#6a1b9a' 'GIF' 20
plate logo 420 64 '#0b2a4a' 'Cirrolux' 40
disc connected '#2ecc40'
disc disconnected '#e53935'
convert "$out/disconnected.png" -stroke white -strokewidth 6 -draw "line 16,48 48,16" -strip \
  "$out/disconnected.png"

# The start-up logo, shown full screen while the program starts: a 4:3 picture, so that the
# full-screen placement keeps its proportions.
convert -size 800x600 gradient:'#0b2a4a'-'#1f4e8c' \
  -font "$font" -pointsize 96 -fill white -gravity center -annotate +0-30 'Cirrolux' \
  -pointsize 28 -fill '#c8d8f0' -annotate +0+60 'weather pictures slide show' \
  -strip "$out/logo_portable.png"
