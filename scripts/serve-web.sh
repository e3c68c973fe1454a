#!/bin/sh
# Serves the page's folder on this machine only, as a static host would: Debian's Caddy, with
# compression, in the foreground until stopped.
#   scripts/serve-web.sh PAGE [PORT]    (PORT: 8000)
set -eu
page=$(cd "$1" && pwd)
port=${2:-8000}
# Caddy keeps its state (an autosaved configuration) in the user's folders: a folder of its own.
state=$(mktemp -d "${TMPDIR:-/tmp}/planets-serve.XXXXXX")
trap 'rm -rf "$state"' EXIT
PLANETS_PAGE=$page PLANETS_ADDRESS=127.0.0.1:$port HOME=$state XDG_CONFIG_HOME=$state \
  XDG_DATA_HOME=$state caddy run --adapter caddyfile --config "$(dirname "$0")/Caddyfile"
