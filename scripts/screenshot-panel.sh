#!/usr/bin/env bash
# Photographs the setup panel: every tab in every language, on a virtual 1024 x 768 display, into
# OUTDIR (default build/panel-shots) as panel-<language>-<tab>.png, the panel cut out of the screen.
# Needs: a build with the panel-shots target, Xvfb, ImageMagick (import, convert).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$repo/build}"
out="${1:-$build/panel-shots}"
shots="$build/tools/panel-shots/panel-shots"
mkdir -p "$out"
cmake --build "$build" --target panel-shots >/dev/null

# A display number of its own (Xvfb picks a free one), so that no other virtual display is used.
number="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$number"' EXIT
until [ -s "$number" ]; do sleep 0.1; done
display=":$(head -n 1 "$number")"

names=(x english italian french spanish)
for lang in 1 2 3 4; do
  for tab in 0 1 2 3 4; do
    DISPLAY="$display" QT_QPA_PLATFORM=xcb "$shots" "$lang" "$tab" &
    app=$!
    shot="$out/panel-${names[$lang]}-$tab.png"
    # The window starts its embedded browser before it shows: photograph the screen until it is no
    # longer empty (at most 20 seconds). The panel is 7095 x 5055 twips (473 x 337 pixels), centred
    # on the screen; a margin of 10 around it.
    for _ in $(seq 40); do
      sleep 0.5
      DISPLAY="$display" import -window root -crop 493x357+265+205 +repage "$shot"
      [ "$(convert "$shot" -format '%[fx:mean>0.2]' info:)" = 1 ] && break
    done
    sleep 0.5
    DISPLAY="$display" import -window root -crop 493x357+265+205 +repage "$shot"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  done
done
echo "screenshots in $out"
