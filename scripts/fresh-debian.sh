#!/usr/bin/env bash
# Runs a command of the README on a brand-new minimal Debian, as a newcomer would: in a chroot
# made with debootstrap (minbase) from the host's own Debian archive, holding a clone of this
# repository's HEAD, with nothing installed but what minbase has and make.
#   sudo scripts/fresh-debian.sh SUITE [COMMAND]     e.g. trixie "make test"
# The root is made in a folder of its own under build-fresh/ and removed afterwards, with
# everything still running in it; a host with no debootstrap or git gets them installed. COMMAND
# (make test by default) runs as root in the clone, with a clean environment: no DISPLAY, unless
# DISPLAY is given for it.
# FRESH_COPY="FILE..." copies those files into the root's /root first (a package to install).
set -euo pipefail
suite=$1
command=${2:-make test}
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/private-apt.sh"
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian.sh: must run as root (debootstrap, chroot, mount)" >&2; exit 1; }

# A root of this run's own: runs of the same suite may go side by side (CI's steps do).
mkdir -p "$top/build-fresh"
work=$(mktemp -d "$top/build-fresh/$suite.XXXXXX")
root=$work/root
mounted=()
mounts_under() { awk -v w="$1/" 'index($2, w) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; }
cleanup() {
    local pid i
    # Whatever still runs inside the root was started from here.
    for signal in TERM KILL; do
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -s "$signal" "$pid" 2>/dev/null
        done
        [ "$signal" = KILL ] || sleep 1
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
    done
    # Removed only once nothing of the host is mounted in it any more.
    if mounts_under "$work"; then
        echo "fresh-debian.sh: still mounted under $root, so it is left in place" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The archive the host's own packages come from, named in its apt sources and nowhere here.
sources=$(host_archive deb "$suite")
[ -n "$sources" ] || no_archive fresh-debian.sh
mirror=$(awk -v s="$suite" '$3 == s { print $2; exit }' <<<"$sources")
# What it runs on the host: debootstrap makes the root, git clones the repository into it.
# Two runs side by side (CI's Debian 13 runs) take turns at apt, which allows one at a time, and
# the second finds the tools that the first installed.
missing_tools() {
    missing=()
    for tool in debootstrap git; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
}
missing_tools
if [ ${#missing[@]} -gt 0 ]; then
    exec 9>/run/lock/planets-fresh-debian.lock
    flock 9
    missing_tools
    if [ ${#missing[@]} -gt 0 ]; then
        echo "fresh-debian.sh: installing ${missing[*]}"
        apt-get update -q >/dev/null
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
    fi
    flock -u 9
fi

include=()
case "$mirror" in https:*) include=(--include=ca-certificates) ;; esac
echo "== a minimal Debian $suite"
t=$SECONDS
# Its log names the archive: only its end is shown, on failure.
if ! debootstrap --variant=minbase "${include[@]}" "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -5 "$work/debootstrap.log" | sed "s|$mirror|<archive>|g" >&2
    exit 1
fi
echo "   made in $((SECONDS - t)) s"
rm -f "$root/etc/apt/sources.list"
printf '%s\n' "$sources" >"$root/etc/apt/sources.list.d/fresh.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The host's apt settings, without their hooks (scripts/private-apt.sh): the archive is reached
# as the host reaches it.
private_apt_init "$work/apt"
cp "$work/apt/conf.d/"* "$root/etc/apt/apt.conf.d/"
# The certificate authorities that the host's administrator added, which its network may need
# for HTTPS (npm's registry): Debian's ca-certificates takes them in when it is installed.
if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    [ ! -x "$root/usr/sbin/update-ca-certificates" ] || chroot "$root" update-ca-certificates >/dev/null
fi

for file in ${FRESH_COPY:-}; do
    cp "$file" "$root/root/"
done
git clone -q --no-hardlinks "$top" "$root/root/planets"
git -C "$root/root/planets" checkout -q --detach "$(git -C "$top" rev-parse HEAD)"

mnt() { mount "$@" && mounted+=("${*: -1}"); }
mnt -t proc proc "$root/proc"
mnt -t sysfs sysfs "$root/sys"
mnt --bind /dev "$root/dev"
mnt --bind /dev/pts "$root/dev/pts"
mnt -t tmpfs -o mode=1777 tmpfs "$root/tmp"

# In the background, waited for: bash runs a trap only once a foreground command ends, and a
# TERM must end the run at once, clean-up and all.
in_root() {
    env -i HOME=/root TERM=xterm PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ${DISPLAY:+DISPLAY=$DISPLAY} chroot "$root" /bin/bash -c "$1" </dev/null &
    wait $!
}
# What the README asks a newcomer to do first.
in_root 'apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q make >/dev/null'
echo "== $command, on Debian $suite"
t=$SECONDS
in_root "cd /root/planets && $command"
echo "fresh-debian.sh: $command passed on a fresh Debian $suite in $((SECONDS - t)) s"
