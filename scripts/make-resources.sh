#!/usr/bin/env bash
# Draws the placeholder pictures of resources/pictures/ with ImageMagick: the not-available
# picture (800 x 600), the load-error picture (1024 x 768), the "pictures updated" notice
# (488 x 328) and pic_not_available.gif, the picture put over stale animation frames. Each says so
# in English and Italian. Run from anywhere; rewrites the files in place.
# Needs: imagemagick, fonts-dejavu-core.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/resources/pictures"
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
plain=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
mkdir -p "$out"

# card FILE WIDTH HEIGHT BACKGROUND POINTSIZE ENGLISH ITALIAN: a framed card with two centred lines
# of text, the English one bold above the Italian one.
card() {
  local w=$2 h=$3 pt=$5
  convert -size "${w}x${h}" "xc:$4" \
    -fill none -stroke '#d0d0d0' -strokewidth 4 -draw "rectangle 8,8 $((w - 9)),$((h - 9))" \
    -stroke none -fill white -gravity center \
    -font "$bold" -pointsize "$pt" -annotate "+0-$((pt * 4 / 5))" "$6" \
    -font "$plain" -pointsize "$pt" -annotate "+0+$((pt * 4 / 5))" "$7" \
    -depth 8 -strip "$out/$1"
}

card not_available.png 800 600 '#3a3f47' 34 \
  'Picture currently not available' 'Immagine al momento non disponibile'
card load_error.png 1024 768 '#5a1f1f' 36 \
  'Image or web resource not available' 'Immagine o risorsa web non disponibile'
card updated_notice.png 488 328 '#1f4e8c' 26 \
  'Pictures updated' 'Immagini aggiornate'
card pic_not_available.gif 400 300 '#3a3f47' 18 \
  'Picture not available' 'Immagine non disponibile'
