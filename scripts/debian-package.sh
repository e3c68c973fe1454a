#!/usr/bin/env bash
# Unpacks one Debian package of another release into a build tree, for building against it
# without installing it: fetched by an apt of the build's own (scripts/private-apt.sh) from the
# host's archive, the host's apt configuration left as it is.
#   scripts/debian-package.sh SUITE PACKAGE DIR     e.g. trixie libfast-float-dev build-x/trixie
# The package's files land under DIR/root (DIR/root/usr/include/...); DIR/version says which.
set -euo pipefail
suite=$1 package=$2
dir=$(mkdir -p "$3" && cd "$3" && pwd)
. "$(dirname "$0")/private-apt.sh"
[ -f "$dir/root/.complete" ] && exit 0

private_apt_init "$dir/apt"
host_archive deb "$suite" >"$dir/apt/sources.list"
[ -s "$dir/apt/sources.list" ] || no_archive debian-package.sh
"${apt[@]}" update >/dev/null
rm -rf "$dir/root" "$dir/download"
mkdir -p "$dir/download"
(cd "$dir/download" && "${apt[@]}" download "$package" >/dev/null)
deb=$(find "$dir/download" -name "${package}_*.deb")
dpkg-deb -x "$deb" "$dir/root"
dpkg-deb -f "$deb" Version >"$dir/version"
touch "$dir/root/.complete"
echo "debian-package.sh: $package $(cat "$dir/version") from $suite unpacked in $dir/root"
