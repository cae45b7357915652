#!/usr/bin/env bash
# tools/scripts/cross-deps.sh fetches Debian's source packages on machines with and without source
# entries. Each case is a stand-in machine of its own (an APT_CONFIG with its own sources, lists and
# cache, updated from the machine's Debian archive), so neither depends on how this machine is set
# up: with source entries the script uses them as they are; without, it makes a private
# configuration from the Debian entries alone and leaves the machine's apt untouched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/nightacre-cross-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The machine's Debian archives, one "URI SUITE COMPONENT" a line.
entries=$(apt-get indextargets --format '$(ORIGIN)|$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
    sed -n 's/^Debian|//p' | sort -u)
[ -n "$entries" ] || {
    echo "cross_deps_apt: this machine's apt knows no Debian archive" >&2
    exit 1
}

# A stand-in machine whose sources are the Debian entries with the types given, plus an archive
# of another origin that must never reach a private configuration.
make_machine() {
    local dir=$1 types=$2
    mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/other"
    : >"$dir/other/Packages"
    printf 'Origin: Elsewhere\nLabel: Elsewhere\nSuite: local\nCodename: local\n' >"$dir/other/Release"
    for type in $types; do
        awk -v t="$type" '{ print t " " $1 " " $2 " " $3 }' <<<"$entries"
    done >"$dir/sources.list"
    echo "deb [trusted=yes] file:$dir/other ./" >>"$dir/sources.list"
    {
        echo "Dir::Etc::SourceList \"$dir/sources.list\";"
        echo "Dir::Etc::SourceParts \"$dir/parts\";"
        echo "Dir::State::Lists \"$dir/lists\";"
        echo "Dir::Cache \"$dir/cache\";"
        [ "$(id -u)" -ne 0 ] || echo 'APT::Sandbox::User "root";'
    } >"$dir/apt.conf"
    APT_CONFIG=$dir/apt.conf apt-get -q update >"$dir/update.log" 2>&1 || {
        cat "$dir/update.log" >&2
        exit 1
    }
}

# What the stand-in machine's apt holds, to see that nothing of it changed.
fingerprint() { (cd "$1" && find sources.list parts lists cache -type f -print0 | sort -z | xargs -0 sha256sum); }

run_script() {
    local machine=$1 deps=$2
    APT_CONFIG=$machine/apt.conf NA_DEPS_ONLY=libogg "$root/tools/scripts/cross-deps.sh" windows "$deps" \
        >"$deps.log" 2>&1 || {
        cat "$deps.log" >&2
        fail "cross-deps.sh failed on $(basename "$machine")"
    }
}

# With source entries: the machine's apt is used as it is, and no private configuration is made.
make_machine "$work/with" "deb deb-src"
run_script "$work/with" "$work/deps-with"
grep -q "using the machine's own source entries" "$work/deps-with.log" || fail "the machine's source entries were not used"
[ ! -e "$work/deps-with/apt" ] || fail "a private apt configuration was made though the machine has source entries"
[ -f "$work/deps-with/prefix/lib/libogg.a" ] || fail "libogg was not built with the machine's source entries"

# Without: a private configuration of the Debian entries alone, as source entries; the machine's
# sources, lists and cache are left as they were.
make_machine "$work/without" "deb"
before=$(fingerprint "$work/without")
run_script "$work/without" "$work/deps-without"
private=$work/deps-without/apt/sources.list
grep -q "private configuration" "$work/deps-without.log" || fail "no private configuration was announced"
expected=$(awk '{ print $1 " " $2 " " $3 }' <<<"$entries" | sort)
got=$(sed -E 's/^deb-src (\[[^]]*\] )?//' "$private" | sort)
[ "$got" = "$expected" ] || fail "the private sources are not the machine's Debian entries: $got"
[ "$(grep -vc '^deb-src ' "$private")" -eq 0 ] || fail "the private sources hold lines that are not source entries"
if grep -q "file:" "$private"; then fail "an archive of another origin reached the private sources"; fi
[ -f "$work/deps-without/prefix/lib/libogg.a" ] || fail "libogg was not built through the private configuration"
[ "$(fingerprint "$work/without")" = "$before" ] || fail "the machine's apt changed"

# A second run reuses what was built and fetches nothing.
run_script "$work/without" "$work/deps-without"
grep -q "libogg .*: already built" "$work/deps-without.log" || fail "a second run built libogg again"

[ "$failures" -eq 0 ] || exit 1
echo "cross_deps_apt: both machines passed"
