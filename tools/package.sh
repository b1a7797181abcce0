#!/usr/bin/env bash
# Builds the Debian package as Debian does (dpkg-buildpackage, debian/), twice: from two copies of
# the tree in different folders, which must give bit-identical packages. lintian must find nothing
# at its default level, nor a hardening fault at any level. The package is left in build-package/,
# for tools/package-root.sh to install in fresh Debian roots.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-package
work=$(mktemp -d "${TMPDIR:-/tmp}/velmo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The tree as the developer has it: tracked and new files, nothing ignored or deleted. Further
# arguments go to the tar that writes the copy.
copy_tree() {
  local to=$1; shift
  mkdir -p "$to"
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -c --null --verbatim-files-from -T - | tar -x -C "$to" "$@"
}

build() {
  (cd "$1/velmo2" && dpkg-buildpackage -us -uc -j"$(( ($(nproc) + 1) / 2 ))") >"$1/build.log" 2>&1 || {
    tail -40 "$1/build.log"; echo "package: the build in $1 failed" >&2; return 1; }
}

# As two clones differ: folders of other names and lengths, the files' times those of the copy
# (tar -m), and another umask, time zone and locale.
copy_tree "$work/one/velmo2"
copy_tree "$work/second-build/elsewhere/velmo2" -m
build "$work/one" & first=$!
(umask 0002; TZ=Pacific/Kiritimati LANG=fi_FI.UTF-8 LC_ALL=fi_FI.UTF-8 build "$work/second-build/elsewhere") &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
[ "$status" = 0 ] || exit 1

log=$work/one/build.log
# The compiler's and CMake's warnings; dpkg's own notices are not.
if grep -E -A8 "warning:|CMake Warning" "$log"; then
  echo "package: the build warns (above)" >&2; exit 1
fi

deb_one=$(ls "$work"/one/velmo2_*.deb)
deb_two=$(ls "$work"/second-build/elsewhere/velmo2_*.deb)
sha256sum "$deb_one" "$deb_two"
if ! cmp -s "$deb_one" "$deb_two"; then
  echo "package: the two builds differ" >&2
  command -v diffoscope >/dev/null && diffoscope "$deb_one" "$deb_two" | head -80
  exit 1
fi

# The package holds what the install rules install, with Debian's changelog and copyright in place
# of the licence and the manual page compressed.
listed() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $NF); print $NF}' | sort; }
installed=$work/installed
DESTDIR=$installed cmake --install "$work/one/velmo2/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)" \
  --prefix /usr >/dev/null
(cd "$installed" && find . ! -type d | sed 's|^\./||' |
  sed -E 's|^(usr/share/man/.*)$|\1.gz|'; echo usr/share/doc/velmo2/changelog.gz) | sort -u >"$work/expected"
if ! diff -u "$work/expected" <(listed "$deb_one"); then
  echo "package: the package holds other files than the install rules (above)" >&2; exit 1
fi

# Every package named once, and none that we name which another named package already needs (the
# library scan's own names may overlap, as its minimum versions do); a dependency among
# alternatives is no need, as apt may take another of them.
names_in() { tr ',' '\n' | sed -E 's/\(.*\)//; s/\|.*//; s/[[:space:]]//g; /^$/d'; }
# The packages that those named on standard input need, and theirs in turn, without alternatives.
needs() {
  local level all=""
  level=$(cat)
  while [ -n "$level" ]; do
    level=$(apt-cache depends --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
      --no-enhances $level 2>/dev/null | sed -nE 's/^  (Pre)?Depends: ([^<>]+)$/\2/p' | sort -u |
      comm -23 - <(printf '%s\n' $all | sort -u))
    all="$all $level"
  done
  printf '%s\n' $all | sort -u
}
named=$( (dpkg-deb -f "$deb_one" Depends; echo ,; dpkg-deb -f "$deb_one" Recommends) | names_in | sort)
duplicates=$(uniq -d <<<"$named")
[ -z "$duplicates" ] || { echo "package: named twice: $duplicates" >&2; exit 1; }
scanned=$(sed -n 's/^shlibs:Depends=//p' "$work/one/velmo2/debian/velmo2.substvars" | names_in | sort)
for p in $(comm -23 <(echo "$named") <(echo "$scanned")); do
  if grep -qx "$p" <(grep -vx "$p" <<<"$named" | needs); then
    echo "package: $p is needed by another named package already" >&2; exit 1
  fi
done

changes=$(ls "$work"/one/velmo2_*.changes)
# Hardening is told at the info level only.
told=$(lintian -I --fail-on error,warning "$changes") || { echo "$told"; echo "package: lintian fails it" >&2; exit 1; }
if grep -E "hardening-" <<<"$told"; then
  echo "package: lintian finds the hardening incomplete (above)" >&2; exit 1
fi

rm -rf "$out" && mkdir -p "$out"
cp "$work"/one/velmo2[_-]* "$out"/
echo "package: $(basename "$deb_one") built twice alike, lintian clean"
