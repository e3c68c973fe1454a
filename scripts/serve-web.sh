#!/bin/sh
# Serves the page's folder on this machine only, as a static host would: Debian's Caddy, with
# compression, until stopped (Ctrl+C, or a TERM to this script, which stops Caddy too).
#   scripts/serve-web.sh PAGE [PORT]    (PORT: 8000)
set -eu
page=$(cd "$1" && pwd)
port=${2:-8000}
config=$(cd "$(dirname "$0")" && pwd)/Caddyfile
# Caddy keeps its state (an autosaved configuration) in the user's folders: a folder of its own.
state=$(mktemp -d "${TMPDIR:-/tmp}/planets-serve.XXXXXX")
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || :; wait "$server" || :; fi
      rm -rf "$state"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
PLANETS_PAGE=$page PLANETS_ADDRESS=127.0.0.1:$port HOME=$state XDG_CONFIG_HOME=$state \
  XDG_DATA_HOME=$state caddy run --adapter caddyfile --config "$config" &
server=$!
wait "$server"
