#!/usr/bin/env bash
# Builds what is missing and plays Trilane. Extra arguments go to the game (see README).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display found, running headless with auto-play" >&2
  exec "$root/build/trilane" --headless --autoplay --until result "$@"
fi
exec "$root/build/trilane" "$@"
