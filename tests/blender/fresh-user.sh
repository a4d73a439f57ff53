#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs fresh_user.py in Blender against that copy, with
# Blender's user folders in the scratch space too. Usage: fresh-user.sh BUILD_DIR BLENDER
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$1" --prefix "$scratch/prefix" >/dev/null
env -u PIGMO_LIBRARY -u PIGMO_INSTALL_LOCATION HOME="$scratch" BLENDER_USER_CONFIG="$scratch/config" \
  BLENDER_USER_SCRIPTS="$scratch/scripts" "$2" --background --factory-startup --python-exit-code 1 \
  --python "$(dirname "$0")/fresh_user.py" -- "$scratch/prefix"
