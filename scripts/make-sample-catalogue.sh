#!/usr/bin/env bash
# Rebuilds the pictures of the sample catalogue (tools/picture-server/catalogue) with ImageMagick
# and gifsicle. Every picture is synthetic: seeded plasma fields shaped into satellite views,
# weather maps, a radar loop and a numbered series. The catalogue file and the HTML pages are
# written by hand and are not touched. Run from anywhere: bash scripts/make-sample-catalogue.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/tools/picture-server/catalogue"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in convert gifsicle; do
  command -v "$tool" >/dev/null || { echo "make-sample-catalogue: $tool is missing" >&2; exit 1; }
done
[ -f "$font" ] && [ -f "$bold" ] || { echo "make-sample-catalogue: DejaVu fonts are missing" >&2; exit 1; }
mkdir -p "$out/pictures" "$out/series"

# Pictures carry no dates or comments, so a rebuild changes no bytes.
im() { convert "$@"; }
save_opts=(-strip -define png:exclude-chunks=date,time)

# field SEED BLUR FILE: a normalised grey noise field, 800x600.
field() {
  im -seed "$1" -size 800x600 plasma:fractal -colorspace gray -blur "0x$2" -normalize "$3"
}

# The shared land mask (white land, black sea) and its coast line.
field 7 14 "$work/landfield.png"
im "$work/landfield.png" -threshold 50% "$work/land.png"
im "$work/land.png" -morphology EdgeIn Diamond:1 "$work/coast.png"

# title IMAGE TEXT: a caption band along the top edge.
title() {
  im "$1" -fill '#000000a0' -draw 'rectangle 0,0 2000,26' -font "$bold" -pointsize 15 \
     -fill white -annotate +10+19 "$2" "$1"
}

# overlay_coast IMAGE COLOUR: draws the coast line in COLOUR.
overlay_coast() {
  local w h
  read -r w h <<<"$(im "$1" -format '%w %h' info:)"
  im "$1" \( -size "${w}x${h}" "xc:$2" \) \( "$work/coast.png" -resize "${w}x${h}!" \) \
     -composite "$1"
}

# grid IMAGE: latitude and longitude lines every 100 pixels.
grid() {
  local w h args=()
  read -r w h <<<"$(im "$1" -format '%w %h' info:)"
  for ((x = 100; x < w; x += 100)); do args+=(-draw "line $x,0 $x,$h"); done
  for ((y = 100; y < h; y += 100)); do args+=(-draw "line 0,$y $w,$y"); done
  im "$1" -stroke '#ffffff38' -strokewidth 1 "${args[@]}" "$1"
}

# legend IMAGE CLUT LABEL_LOW LABEL_HIGH UNIT: a colour bar in the lower right corner.
legend() {
  im "$1" \( "$2" -rotate -90 -resize '220x14!' -bordercolor black -border 1 \) \
     -gravity southeast -geometry +20+34 -composite -gravity northwest \
     -font "$font" -pointsize 13 -fill black -stroke '#ffffff' -strokewidth 3 \
     -annotate +556+570 "$3" -annotate +740+570 "$4" -annotate +640+570 "$5" \
     -stroke none -fill white \
     -annotate +556+570 "$3" -annotate +740+570 "$4" -annotate +640+570 "$5" "$1"
}

# clut FILE COLOUR...: a 1x256 colour table of equal bands.
clut() {
  local file=$1; shift
  local n=$# h args=()
  h=$(( (256 + n - 1) / n ))
  for c in "$@"; do args+=(-size "1x$h" "xc:$c"); done
  im "${args[@]}" -append -crop 1x256+0+0 +repage "$file"
}

# --- Visible satellite composite (JPEG) ---
make_visible() {
  field 21 3 "$work/cloud.png"
  im "$work/land.png" +level-colors '#13263a,#56613f' "$work/vis_base.png"
  im "$work/vis_base.png" \( "$work/landfield.png" -level 40%,100% \) \
     -compose softlight -composite "$work/vis_base.png"
  im "$work/vis_base.png" \( -size 800x600 xc:white \) \
     \( "$work/cloud.png" -level 42%,88% \) -compose over -composite "$work/vis.png"
  overlay_coast "$work/vis.png" '#d8c040'
  grid "$work/vis.png"
  title "$work/vis.png" 'VIS 0.6 um composite   Europe   12:00 UTC   (synthetic sample)'
  im "$work/vis.png" "${save_opts[@]}" -quality 78 "$out/pictures/europe_visible.jpg"
}

# ir_colour GREY OUT: infrared look, cold (bright) cloud tops coloured.
ir_colour() {
  im -size 1x150 gradient:'#101010-#e8e8e8' -size 1x40 gradient:'#00e0ff-#0030ff' \
     -size 1x36 gradient:'#00ff40-#ffff00' -size 1x30 gradient:'#ff8000-#ff0000' \
     -append -resize '1x256!' "$work/ir_clut.png"
  im "$1" "$work/ir_clut.png" -clut "$2"
}

# --- World infrared mosaic (JPEG) ---
make_infrared() {
  field 33 2 "$work/ircloud.png"
  im "$work/land.png" -level 0,100% +level 18%,32% "$work/irground.png"
  im "$work/irground.png" "$work/ircloud.png" -compose lighten -composite -resize '800x400!' \
     "$work/irgrey.png"
  ir_colour "$work/irgrey.png" "$work/ir.png"
  grid "$work/ir.png"
  title "$work/ir.png" 'IR 10.8 um world mosaic   00:00 UTC   (synthetic sample)'
  im "$work/ir.png" "${save_opts[@]}" -quality 78 "$out/pictures/infrared_world.jpg"
}

# --- Numbered infrared series ir_01.jpg .. ir_06.jpg (JPEG) ---
make_series() {
  im -seed 44 -size 920x640 plasma:fractal -colorspace gray -blur 0x2 -normalize \
     "$work/seriescloud.png"
  im "$work/land.png" +level 15%,30% "$work/seriesground.png"
  for k in 1 2 3 4 5 6; do
    local n dx dy
    n=$(printf '%02d' "$k")
    dx=$(( (k - 1) * 18 )); dy=$(( (k - 1) * 5 ))  # clouds drift east and south
    im "$work/seriesground.png" \( "$work/seriescloud.png" -crop "800x600+$((100 - dx))+$((30 - dy))" +repage \) \
       -compose lighten -composite -resize 640x480 "$work/s.png"
    ir_colour "$work/s.png" "$work/s.png"
    title "$work/s.png" "IR series  frame $n of 06   T+$(( (k - 1) * 3 ))h   (synthetic)"
    im "$work/s.png" "${save_opts[@]}" -quality 72 "$out/series/ir_$n.jpg"
  done
}

# --- Water vapour channel (JPEG) ---
make_water_vapour() {
  field 45 6 "$work/wv.png"
  im -size 1x90 gradient:'#5a3a10-#c8a060' -size 1x80 gradient:'#d0d0d0-#ffffff' \
     -size 1x86 gradient:'#80b0ff-#1030a0' -append -resize '1x256!' "$work/wv_clut.png"
  im "$work/wv.png" "$work/wv_clut.png" -clut "$work/wvc.png"
  overlay_coast "$work/wvc.png" '#202020'
  grid "$work/wvc.png"
  title "$work/wvc.png" 'Water vapour 6.2 um   Europe   (synthetic sample)'
  im "$work/wvc.png" "${save_opts[@]}" -quality 78 "$out/pictures/water_vapour.jpg"
}

# north_south SEED BLUR NOISE_PERCENT FILE: a field that rises from north to south, with noise.
north_south() {
  field "$1" "$2" "$work/ns_noise.png"
  im -size 800x600 gradient:black-white "$work/ns_noise.png" -compose blend \
     -define compose:args="$3" -composite -normalize "$4"
}

# --- Temperature map (PNG, banded) ---
make_temperature() {
  north_south 52 20 35 "$work/tfield.png"
  clut "$work/t_clut.png" '#4b1f7a' '#2b3fbf' '#2f86e0' '#3fc7d9' '#55c46a' '#b7db4a' \
       '#f3d43a' '#f59a2e' '#e0462b' '#9e1b1b'
  im "$work/tfield.png" -interpolate integer "$work/t_clut.png" -clut "$work/t.png"
  overlay_coast "$work/t.png" black
  legend "$work/t.png" "$work/t_clut.png" '-20' '+35' 'deg C'
  title "$work/t.png" 'Temperature at 2 m   Europe   12:00 UTC   (synthetic sample)'
  im "$work/t.png" "${save_opts[@]}" -colors 64 "PNG8:$out/pictures/temperature_europe.png"
}

# --- Sea surface temperature (PNG, land grey) ---
make_sea_temperature() {
  north_south 53 25 25 "$work/sfield.png"
  im -size 1x256 gradient:'#1020a0-#20c0e0' "$work/s1.png"
  im -size 1x256 gradient:'#f0e040-#d02010' "$work/s2.png"
  im "$work/s1.png" "$work/s2.png" -append -resize '1x256!' "$work/s_clut.png"
  im "$work/sfield.png" "$work/s_clut.png" -clut \
     \( -size 800x600 xc:'#8c8c8c' \) "$work/land.png" -composite "$work/sst.png"
  overlay_coast "$work/sst.png" black
  legend "$work/sst.png" "$work/s_clut.png" '8' '28' 'deg C'
  title "$work/sst.png" 'Sea surface temperature   daily mean   (synthetic sample)'
  im "$work/sst.png" "${save_opts[@]}" -colors 64 "PNG8:$out/pictures/sea_temperature.png"
}

# --- Precipitation (PNG) ---
make_precipitation() {
  field 58 5 "$work/rain.png"
  im "$work/land.png" +level-colors '#b9d4ea,#ece3cf' "$work/pbase.png"
  clut "$work/p_clut.png" '#a0e0a0' '#40c040' '#108010' '#f0f040' '#f0a020' '#e02020' '#a010a0'
  im "$work/rain.png" -level 55%,100% -interpolate integer "$work/p_clut.png" -clut "$work/prain.png"
  im "$work/pbase.png" "$work/prain.png" \( "$work/rain.png" -threshold 55% \) \
     -composite "$work/p.png"
  overlay_coast "$work/p.png" '#505050'
  legend "$work/p.png" "$work/p_clut.png" '1' '100' 'mm/24h'
  title "$work/p.png" 'Precipitation   24 h total   (synthetic sample)'
  im "$work/p.png" "${save_opts[@]}" -colors 48 "PNG8:$out/pictures/precipitation.png"
}

# --- Surface pressure chart (GIF): isobars around two highs and two lows ---
make_pressure() {
  local centres=("250 200 high" "620 420 high" "560 150 low" "180 470 low") parts=()
  for c in "${centres[@]}"; do
    read -r x y kind <<<"$c"
    local grad=white-black
    [ "$kind" = low ] && grad=black-white
    im -size 1200x1200 "radial-gradient:$grad" -crop "800x600+$((600 - x))+$((600 - y))" +repage \
       "$work/pc_$x.png"
    parts+=("$work/pc_$x.png")
  done
  im "${parts[@]}" -evaluate-sequence mean -normalize "$work/pfield.png"
  im "$work/pfield.png" -posterize 16 -morphology EdgeIn Diamond:1 -threshold 1% -negate \
     "$work/isobars.png"
  im "$work/land.png" +level-colors 'white,#f1ead8' "$work/isobars.png" -compose multiply \
     -composite "$work/pchart.png"
  overlay_coast "$work/pchart.png" '#7a7a7a'
  im "$work/pchart.png" -font "$bold" -pointsize 34 \
     -fill '#1030c0' -annotate +238+212 H -annotate +608+432 H \
     -fill '#c01010' -annotate +550+162 L -annotate +170+482 L "$work/pchart.png"
  title "$work/pchart.png" 'Surface pressure   isobars every 4 hPa   (synthetic sample)'
  im "$work/pchart.png" "${save_opts[@]}" -colors 32 "$out/pictures/pressure_chart.gif"
}

# --- Wind map (PNG): speed colours and arrows of a cyclone ---
make_wind() {
  field 61 30 "$work/wfield.png"
  im -size 1x256 gradient:'#203a80-#20a0a0' -size 1x256 gradient:'#40c040-#f0e040' -append \
     -resize '1x256!' "$work/w_clut.png"
  im "$work/wfield.png" "$work/w_clut.png" -clut "$work/w.png"
  overlay_coast "$work/w.png" '#f0f0f0'
  local arrows
  arrows=$(awk 'BEGIN {
    cx = 400; cy = 300
    for (y = 40; y < 600; y += 56) for (x = 40; x < 800; x += 56) {
      dx = x - cx; dy = y - cy; r = sqrt(dx * dx + dy * dy) + 1
      ux = -dy / r * 0.9 - dx / r * 0.3; uy = dx / r * 0.9 - dy / r * 0.3
      len = 16 + 10 * exp(-r / 260)
      x2 = x + ux * len; y2 = y + uy * len
      hx1 = x2 - ux * 7 - uy * 4; hy1 = y2 - uy * 7 + ux * 4
      hx2 = x2 - ux * 7 + uy * 4; hy2 = y2 - uy * 7 - ux * 4
      printf "line %d,%d %d,%d polygon %d,%d %d,%d %d,%d ", x, y, x2, y2, x2, y2, hx1, hy1, hx2, hy2
    } }')
  im "$work/w.png" -stroke black -strokewidth 2 -fill black -draw "$arrows" "$work/w.png"
  legend "$work/w.png" "$work/w_clut.png" '0' '30' 'm/s'
  title "$work/w.png" 'Wind at 10 m   speed and direction   (synthetic sample)'
  im "$work/w.png" "${save_opts[@]}" -colors 64 "PNG8:$out/pictures/wind_map.png"
}

# --- Radar loop (animated GIF): a base map with a transparent surround, then echo frames cut to
# their bounding boxes, disposed of in several ways (restore previous, keep, clear to background).
make_radar() {
  local r=$work/radar
  mkdir -p "$r"
  im -size 400x400 xc:none -fill white -draw 'circle 200,200 200,10' "$r/disc.png"
  im "$work/land.png" -crop 400x400+250+120 +repage +level-colors '#0b1626,#27331f' \
     -fill none -stroke '#5a6a7a' -draw 'circle 200,200 200,140' -draw 'circle 200,200 200,80' \
     -draw 'line 200,10 200,390' -draw 'line 10,200 390,200' \
     "$r/disc.png" -compose copy-opacity -composite "$r/base.png"
  im "$r/base.png" -fill '#0b1626' -draw 'rectangle 0,0 118,20' -font "$bold" -pointsize 12 \
     -fill '#c8d8e8' -annotate +6+15 'RADAR  sample' "$r/base.png"
  im "$r/base.png" -colors 32 "$r/base.gif"
  field 71 4 "$r/rain.png"
  clut "$r/clut.png" '#30c030' '#30c030' '#f0e030' '#f07020' '#d01818'
  local frames=()
  for k in 1 2 3 4 5 6; do
    im "$r/rain.png" -roll "+$((k * 24))+$((k * 8))" -crop 400x400+200+100 +repage \
       -level 42%,72% "$r/clut.png" -clut \
       \( "$r/rain.png" -roll "+$((k * 24))+$((k * 8))" -crop 400x400+200+100 +repage \
          -threshold 42% \( "$r/disc.png" -alpha extract \) -compose multiply -composite \) \
       -compose copy-opacity -composite "$r/echo.png"
    im "$r/echo.png" -fill '#0b1626' -draw 'rectangle 300,380 399,399' -font "$font" -pointsize 12 \
       -fill '#e8e8e8' -annotate +306+394 "$(printf '12:%02d UTC' $((k * 5)))" -trim -colors 16 "$r/e$k.gif"
    frames+=("$r/e$k.gif")
  done
  gifsicle --no-warnings --loopcount=forever \
    --disposal=asis -d 60 "$r/base.gif" \
    --disposal=previous -d 45 "${frames[0]}" "${frames[1]}" "${frames[2]}" "${frames[3]}" \
    --disposal=none -d 45 "${frames[4]}" \
    --disposal=background -d 90 "${frames[5]}" >"$out/pictures/radar_loop.gif"
}

# --- Lightning (animated GIF): a cloud scene, bolts that restore or clear, a sheet flash ---
make_lightning() {
  local l=$work/lightning
  mkdir -p "$l"
  im -seed 81 -size 240x180 plasma:fractal -colorspace gray -blur 0x3 -normalize +level 5%,35% \
     -font "$bold" -pointsize 11 -fill '#d0d0e0' -annotate +6+14 'Lightning  sample' \
     -colors 32 "$l/base.gif"
  im -size 240x180 xc:none -fill none -stroke '#fff8b0' -strokewidth 3 \
     -draw 'polyline 120,30 108,70 126,78 100,130 114,134 96,170' -trim -colors 8 "$l/a.gif"
  im -size 240x180 xc:none -fill none -stroke '#ffffff' -strokewidth 2 \
     -draw 'polyline 60,40 72,80 58,88 80,140' -trim -colors 8 "$l/b.gif"
  im "$l/base.gif" -level 0%,55% -colors 32 "$l/flash.gif"
  # A cleared bolt is always followed by a whole frame, so no hole ever shows.
  gifsicle --no-warnings --loopcount=forever \
    --disposal=none -d 80 "$l/base.gif" \
    --disposal=previous -d 10 "$l/a.gif" -d 6 "$l/flash.gif" \
    --disposal=background -d 12 "$l/b.gif" \
    --disposal=none -d 100 "$l/base.gif" >"$out/pictures/lightning.gif"
}

# --- Cloud-top temperature (interlaced animated GIF, the image of the page-image entry) ---
make_cloud_top() {
  local c=$work/cloudtop frames=()
  mkdir -p "$c"
  field 91 2 "$c/f.png"
  for k in 1 2 3; do
    im "$c/f.png" -crop "320x240+$((260 - k * 20))+180" +repage -level 0,80% "$c/g.png"
    ir_colour "$c/g.png" "$c/g.png"
    im "$c/g.png" -font "$bold" -pointsize 12 -fill white -annotate +6+16 "Cloud tops  T+${k}h" \
       -colors 64 "$c/$k.gif"
    frames+=("$c/$k.gif")
  done
  gifsicle --no-warnings --loopcount=forever --interlace --disposal=none -d 70 "${frames[@]}" \
    >"$out/pictures/cloud_top.gif"
}

make_visible
make_infrared
make_series
make_water_vapour
make_temperature
make_sea_temperature
make_precipitation
make_pressure
make_wind
make_radar
make_lightning
make_cloud_top
du -ch "$out/pictures" "$out/series" | tail -1
