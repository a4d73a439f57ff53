#!/usr/bin/env bash
# Every file and folder docs/ARCHITECTURE.md names in backticks exists, so the map follows the code
# when it moves. A backticked word is taken for a path when it holds a slash and nothing but path
# characters; include names are written with their #include or angle brackets, which keeps them out.
# Usage: check-architecture-paths.sh SOURCE_DIR
set -euo pipefail
root=$1
doc=docs/ARCHITECTURE.md
mapfile -t paths < <(grep -o '`[^`]*`' "$root/$doc" | tr -d '`' |
  grep -E '^[A-Za-z0-9_.-]+/([A-Za-z0-9_.+-]+/?)*$' | sort -u)
# No path at all means the extraction broke, not that the map is right.
if ((${#paths[@]} == 0)); then
  echo "$doc: no paths found" >&2
  exit 1
fi
missing=0
for path in "${paths[@]}"; do
  if [[ ! -e $root/$path ]]; then
    echo "$doc names $path, which does not exist" >&2
    missing=1
  fi
done
exit $missing
