#!/usr/bin/env bash
# Installs the Debian package DEB into fresh Debian 12 roots and removes it again: once with its
# Depends alone, where the window must start and the program must say what it misses, and once
# with its Recommends too, where the partner search must find partners. Each root must be as it
# was after the removal. The roots live in a private mount and process namespace, so that the
# mounts, the X server and the program end with this script however it ends.
#   tools/package-root.sh DEB       (as root, or through sudo)
# VELMO_DEBIAN_MIRROR names another mirror than deb.debian.org.
set -euo pipefail
deb=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || exec sudo VELMO_DEBIAN_MIRROR="${VELMO_DEBIAN_MIRROR:-}" "$0" "$deb"
if [ -z "${VELMO_IN_NAMESPACE:-}" ]; then
  exec unshare --mount --propagation private --pid --fork --kill-child --mount-proc \
    env VELMO_IN_NAMESPACE=1 "$0" "$deb"
fi
mirror=${VELMO_DEBIAN_MIRROR:-http://deb.debian.org/debian}

work=$(mktemp -d "${TMPDIR:-/tmp}/velmo-root.XXXXXX")
cleanup() {
  umount -R -l "$work"/*/proc "$work"/*/dev "$work"/*/tmp/.X11-unix "$work"/*/var/cache/apt/archives \
    2>/dev/null || true
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
fail() { echo "package-root: $*" >&2; exit 1; }

echo "package-root: a fresh Debian 12 root from $mirror"
# A mirror that drops a download now and then fails no run: debootstrap is tried again on a clean
# folder, and apt retries its own downloads.
for try in 1 2 3; do
  rm -rf --one-file-system "$work/base"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 && break
  [ "$try" -lt 3 ] || { tail -20 "$work/debootstrap.log"; fail "debootstrap failed"; }
done
echo 'Acquire::Retries "5";' >"$work/base/etc/apt/apt.conf.d/80retries"
cat >"$work/base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
mkdir -p "$work/archives/partial"

# An X server for the window; its socket is shown inside each root.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$work/xvfb.log")
read -r -t 60 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"

# The root's own environment: nothing of the host's but the display.
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive DISPLAY="$DISPLAY" "$@"
}

mount_root() {
  root=$1
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  mount --bind "$work/archives" "$root/var/cache/apt/archives"
}

unmount_root() {
  umount -R -l "$root/proc" "$root/dev" "$root/tmp/.X11-unix" "$root/var/cache/apt/archives"
}

# Every name under the root's system folders and of dpkg's packages, but the system's identity
# (/etc/machine-id, /etc/mtab), which the first install of dbus or mount makes and keeps on purpose.
names() {
  (cd "$root" && find usr etc opt var/lib/dpkg/info -xdev | grep -Ev '^etc/(machine-id|mtab)$' | sort)
}

# The base root as a Debian system has it: with what its packages recommend (apt recommends
# ca-certificates, which would otherwise stay behind after a removal), and with the man page
# check's own tool, before anything of ours.
mount_root "$work/base"
in_root apt-get update -qq
in_root apt-get install -y -qq --fix-policy >/dev/null
in_root apt-get install -y -qq --no-install-recommends man-db >/dev/null
unmount_root

# The window starts on the root's display and shows its main window.
window_starts() {
  in_root velmo2 >"$root/tmp/window.log" 2>&1 &
  local pid=$!
  timeout 120 xdotool search --sync --onlyvisible --class Velmo2 >/dev/null ||
    { kill "$pid" 2>/dev/null; cat "$root/tmp/window.log"; fail "$1: the window did not start"; }
  kill -0 "$pid" 2>/dev/null || fail "$1: the window ended"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  if grep -E "Could not|qt\.qpa|Cannot|Failed" "$root/tmp/window.log"; then
    fail "$1: Qt warned at start (above)"
  fi
}

round() {
  local name=$1; shift
  cp -a "$work/base" "$work/$name"
  mount_root "$work/$name"
  "prepare_$name"
  cp "$deb" "$root/tmp/velmo2.deb"
  names >"$work/$name.before"
  echo "package-root: $name: apt-get install $* velmo2"
  in_root apt-get install -y -qq "$@" /tmp/velmo2.deb >"$work/$name.install.log" 2>&1 ||
    { cat "$work/$name.install.log"; fail "$name: the install failed"; }
  in_root velmo2 --version | head -1 | grep -qx "Velmo II [0-9.]*" || fail "$name: velmo2 --version"
  window_starts "$name"
  # The window's face, and the menus' sans serif, which must not fall back on a monospace face.
  in_root fc-match "Liberation Sans" | grep -q '"Liberation Sans"' || fail "$name: no Liberation Sans"
  in_root fc-match sans-serif | grep -q '"DejaVu Sans"' || fail "$name: sans serif is $(in_root fc-match sans-serif)"
  in_root env MANPAGER=cat MANWIDTH=80 man velmo2 | grep -q -- "--parit" || fail "$name: man velmo2"
  "check_$name"
  in_root apt-get purge -y -qq velmo2 >/dev/null
  in_root apt-get autoremove --purge -y -qq >/dev/null
  in_root dpkg-query -W velmo2 >/dev/null 2>&1 && fail "$name: velmo2 is still known to dpkg"
  names >"$work/$name.after"
  diff -u "$work/$name.before" "$work/$name.after" || fail "$name: the root is not as it was"
  unmount_root
  rm -rf --one-file-system "$root"
  echo "package-root: $name: installed, ran and removed cleanly"
}

prepare_depends() { :; }

# A desktop that has Liberation already, as LibreOffice brings it: fontconfig then takes that for
# its fonts, and DejaVu comes only as the program's own need.
prepare_recommends() {
  in_root apt-get install -y -qq --no-install-recommends fonts-liberation >/dev/null
}

# Without what it recommends the program says what is missing, and fails only the verb that needs it.
check_depends() {
  local status=0
  in_root velmo2 --parit KISSA >/dev/null 2>"$root/tmp/parit.err" || status=$?
  [ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "depends: --parit ended with $status"
  grep -q "puuttuu (.* ei ole asennettu)" "$root/tmp/parit.err" ||
    { cat "$root/tmp/parit.err"; fail "depends: --parit did not say what is missing"; }
}

check_recommends() {
  in_root velmo2 --parit KISSA >"$root/tmp/parit.out" || fail "recommends: --parit failed"
  grep -q "	" "$root/tmp/parit.out" || fail "recommends: --parit found no partners"
}

round depends --no-install-recommends
round recommends
