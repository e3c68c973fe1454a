# An apt of a build's own, for fetching a Debian package or its source into a build tree: its own
# sources list, package lists and cache, and none of the host's hooks, so the host's lists and
# caches are neither read nor written. It takes the archive from the host's apt sources, so it
# needs no package lists on the host. Sourced by the scripts that fetch:
#   . scripts/private-apt.sh
#   private_apt_init DIR            sets up DIR and the array "apt" (apt-get with DIR's settings)
#   host_archive TYPE [SUITE]       prints sources.list lines of the host's Debian archive: TYPE
#                                   (deb or deb-src) for each of its suites, or for those of
#                                   another release, SUITE (trixie, say), in the same places

# The host's archive, one line a suite: URI SUITE COMPONENT. --no-release-info reads the sources
# alone, so this works where the host has no package lists (rm -rf /var/lib/apt/lists/*).
host_suites() {
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Created-By: Packages' 2>/dev/null | sort -u
}

host_archive() {
    local type=$1 suite=${2:-} codename
    if [ -z "$suite" ]; then
        host_suites | sed "s/^/$type /"
        return
    fi
    # The host's release's suites (bookworm, bookworm-updates, bookworm-security) as those of
    # the other (trixie, trixie-updates, trixie-security).
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    host_suites | awk -v type="$type" -v host="$codename" -v suite="$suite" '
        host != "" && ($2 == host || index($2, host "-") == 1) {
            print type, $1, suite substr($2, length(host) + 1), $3
        }'
}

private_apt_init() {
    local dir=$1 parts
    mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/sources.list.d" "$dir/conf.d"
    # The host's settings (a proxy, say) are kept, its hooks are not: they would write the host's
    # caches (appstreamcli refresh, PackageKit) after an update. apt reads APT_CONFIG first and
    # then the parts directory it names, so the host's files are copied there, with one last file
    # that clears every hook.
    parts=$(apt-config shell parts Dir::Etc::parts/d | sed -E "s/^parts='(.*)'$/\1/")
    rm -f "$dir/conf.d/"*
    if [ -d "$parts" ]; then
        find "$parts" -maxdepth 1 -type f -exec cp {} "$dir/conf.d/" \;
    fi
    [ -f /etc/apt/apt.conf ] && cp /etc/apt/apt.conf "$dir/conf.d/00apt.conf"
    cat >"$dir/conf.d/zzzz-private" <<'EOF'
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
#clear DPkg::Pre-Invoke;
#clear DPkg::Post-Invoke;
#clear DPkg::Pre-Install-Pkgs;
EOF
    cat >"$dir/apt.conf" <<EOF
Dir::Etc::parts "$dir/conf.d";
Dir::Etc::main "/dev/null";
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
APT::Sandbox::User "$(id -un)";
EOF
    apt=(env APT_CONFIG="$dir/apt.conf" apt-get -q)
}

# What to say when the host's sources name no Debian archive.
no_archive() {
    echo "$1: the apt sources here name no Debian archive (apt-get indextargets --no-release-info" >&2
    echo "$1: lists none); add one to /etc/apt/sources.list.d/, as Debian's own debian.sources does" >&2
    exit 1
}
