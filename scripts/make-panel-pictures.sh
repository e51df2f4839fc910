#!/usr/bin/env bash
# Draws the setup panel's icons and page backgrounds of resources/panel/ with ImageMagick: round-cornered
# plates with a white symbol (drawn at twice the shown size, so they stay sharp at 45 pixels), the
# small index-column icons, and one light background per tab. Run from anywhere; rewrites the PNG
# files in place. Needs: imagemagick, fonts-dejavu-core.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/resources/panel"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mkdir -p "$out"

# tile NAME COLOUR SYMBOL POINTSIZE [FONT]: a 90 x 90 plate with a white rim and a centred symbol.
tile() {
  convert -size 90x90 xc:none -fill "$2" -stroke white -strokewidth 3 \
    -draw "roundrectangle 3,3 86,86 16,16" \
    -font "${5:-$font}" -pointsize "$4" -fill white -stroke none -gravity center -annotate +0+2 "$3" \
    -strip "$out/$1.png"
}

# index NAME COLOUR SYMBOL: a small 80 x 60 plate for the index column of a tab.
index() {
  convert -size 80x60 xc:none -fill "$2" -stroke white -strokewidth 2 \
    -draw "roundrectangle 2,2 77,57 10,10" \
    -font "$font" -pointsize 34 -fill white -stroke none -gravity center -annotate +0+1 "$3" \
    -strip "$out/$1.png"
}

# page NAME TOP BOTTOM: a light page background 473 x 303 with a soft band under the title.
page() {
  convert -size 473x303 gradient:"$2"-"$3" \
    -fill '#ffffff80' -draw "rectangle 0,0 473,26" \
    -strip "$out/$1.png"
}

blue='#1f4e8c'; green='#2e7d32'; red='#b71c1c'; grey='#8a8a8a'; teal='#00796b'
orange='#b36b00'; purple='#6a1b9a'; navy='#0b2a4a'

tile download_timer "$blue" '↓' 62
tile slide_timer "$teal" '▶' 52
tile display_mode "$purple" '▣' 60
tile help "$green" '?' 60 "$bold"
tile cleanup "$red" '✖' 52
tile clear_list "$red" '✕' 56
tile add_picture "$blue" '+' 72 "$bold"
tile remove_picture "$orange" '−' 72 "$bold"
tile backup "$teal" '⇩' 62
tile load "$purple" '⇧' 62
tile busy "$orange" '◔' 60
tile run "$green" '▶' 56
tile run_grey "$grey" '▶' 56
tile exit "$red" '✕' 58
tile exit_grey "$grey" '✕' 58
tile save "$blue" '✔' 58
tile about "$navy" 'i' 64 "$bold"
tile town "$orange" '⌂' 84
tile go_timers "$blue" '↻' 62
tile go_connection "$red" '⚙' 62
tile go_pictures "$teal" '☰' 58
tile go_run_exit "$green" '▶' 56
tile remote_help "$purple" '☎' 60
tile language "$navy" 'Aa' 44 "$bold"
tile to_tools "$navy" '◀' 56

index index0 "$blue" '↻'
index index1 "$red" '⚙'
index index2 "$teal" '☰'
index index3 "$green" '▶'

page page0 '#eaf1fb' '#c9daf2'
page page1 '#f8ecec' '#ecd0d0'
page page2 '#e8f5f2' '#c8e6df'
page page3 '#edf6ea' '#d1e8c9'
page page4 '#f1ecf7' '#dcd0ec'
