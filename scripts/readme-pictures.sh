#!/usr/bin/env bash
# Makes the README's pictures from the shipped books: the editor panel and the sample sphere of a
# Color Map on the CIE test-color book with TCS08 picked, the pigmo-editor browser and the Blender
# add-on's panel with the same pick, both photographed in real windows under Xvfb.
# Usage: scripts/readme-pictures.sh [BUILD_DIR] (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
pigmo=$build/apps/cli/pigmo
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$pigmo" map new "$scratch/scene.json" --book "palettes/Test Color Samples.cxf" --pick 8
"$pigmo" map rollout "$scratch/scene.json" -o docs/panel.png
"$pigmo" map render "$scratch/scene.json" -o docs/sphere.png --sphere --size 160
# The layers and libraries of docs/ARCHITECTURE.md, from their Graphviz source (package graphviz).
dot -Tpng docs/architecture.dot -o docs/architecture.png

# The browser at a modest size, on the copy of the book that palette discovery lists (so the sidebar
# highlights it), the swatch after the pick selected so the comparison shows.
"$pigmo" map new "$scratch/browser.json" --book "$build/share/pigmo/Resources/System Palettes/Test Color Samples.cxf" --pick 8
mkdir -p "$scratch/config/pigmo"
printf 'size 900 700\n' >"$scratch/config/pigmo/editor-window"
cat >"$scratch/browser.sh" <<'EOF'
set -eu
"$EDITOR" "$SCENE" >"$LOG" 2>&1 &
editor=$!
trap 'kill $editor 2>/dev/null || true' EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --name ' - pigmo-editor$' | head -n 1)
sleep 1.5
# Without a window manager the keyboard goes where the pointer is; it then leaves the swatches.
xdotool mousemove --window "$window" 200 8
sleep 0.3
xdotool key Right
xdotool mousemove 1279 1023
sleep 0.5
import -window "$window" "$OUT"
EOF
EDITOR=$build/apps/editor/pigmo-editor SCENE=$scratch/browser.json LOG=$scratch/browser.log OUT=$scratch/browser.png \
  XDG_CONFIG_HOME=$scratch/config GSETTINGS_BACKEND=memory GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none \
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" sh "$scratch/browser.sh" || { cat "$scratch/browser.log" >&2; exit 1; }
convert "$scratch/browser.png" -strip docs/browser.png

# Blender in a fresh user folder, given only the add-on's zip. The scene is saved beside the shipped
# books, so the Book field shows a short path relative to it; a file on the command line keeps the
# splash screen away.
export HOME=$scratch/home TMPDIR=$scratch BLENDER_USER_CONFIG=$scratch/config BLENDER_USER_SCRIPTS=$scratch/scripts
export PIGMO_INSTALL_LOCATION=$scratch/pigmo/
books="$scratch/pigmo/Resources/System Palettes"
mkdir -p "$HOME" "$books"
cp palettes/*.cxf "$books"
blender --background --factory-startup --python-expr \
  "import bpy, sys; bpy.ops.wm.save_as_mainfile(filepath=sys.argv[-1])" -- "$books/scene.blend" >/dev/null
LIBGL_ALWAYS_SOFTWARE=1 timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" \
  blender "$books/scene.blend" --window-geometry 0 0 400 900 --python scripts/blender-panel-picture.py -- \
  "$build/share/pigmo/blender/pigmo_colormap.zip" "Test Color Samples.cxf" 8 "$scratch/screen.png" "$scratch/region" \
  >"$scratch/blender.log" 2>&1 || { cat "$scratch/blender.log" >&2; exit 1; }
read -r width height left bottom <"$scratch/region"
top=$(($(identify -format %h "$scratch/screen.png") - bottom - height))
convert "$scratch/screen.png" -crop "${width}x$height+$left+$top" +repage "$scratch/region.png"
# Down to the end of the panel: the region's empty background below it is trimmed away.
bottom=$(convert "$scratch/region.png" -trim -format "%[fx:page.y+h]" info:)
convert "$scratch/region.png" -crop "x$((bottom + 6))+0+0" +repage -strip docs/blender-panel.png
