#!/usr/bin/env bash
# Photographs the setup panel: every tab in every language, on a virtual 1024 x 768 display, into
# OUTDIR (default build/panel-shots) as panel-<language>-<tab>.png, the panel cut out of the screen.
# Needs: a build with the panel-shots target, Xvfb, ImageMagick (import, convert).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$repo/build}"
out="${1:-$build/panel-shots}"
shots="$build/tools/panel-shots/panel-shots"
display=":${SHOT_DISPLAY:-97}"
mkdir -p "$out"
cmake --build "$build" --target panel-shots >/dev/null

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

names=(x english italian french spanish)
for lang in 1 2 3 4; do
  for tab in 0 1 2 3 4; do
    DISPLAY="$display" QT_QPA_PLATFORM=xcb "$shots" "$lang" "$tab" &
    app=$!
    sleep 3 # the window starts its embedded browser first
    # The panel is 7095 x 5055 twips (473 x 337 pixels), centred on the screen; a margin of 10 around it.
    DISPLAY="$display" import -window root -crop 493x357+265+205 +repage "$out/panel-${names[$lang]}-$tab.png"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  done
done
echo "screenshots in $out"
