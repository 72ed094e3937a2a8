#!/usr/bin/env bash
# Runs the whole test suite again on another Debian release (trixie unless one is named), in a clean
# root of that release made by mmdebstrap from this machine's own Debian mirror: scripts/test.sh
# there installs what the tests need as on a fresh machine of that release, builds and runs
# everything. The root is made anew in build-<release>/root, and kept after a failure for a look at
# what failed; the packages downloaded for it stay in ~/.cache/lexenta/<release> for the next run.
#
#   scripts/test-in-root.sh [RELEASE [prepare|run]]
#
# "prepare" only makes the root and installs the suite's packages in it (the test command does that
# while this machine builds), "run" runs the suite in the root that "prepare" made; both by default.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-trixie}
step=${2:-all}
scripts/setup.sh package
if [[ $(id -u) -ne 0 ]]; then
  exec sudo --non-interactive --preserve-env "$0" "$@"
fi

work=$PWD/build-$release
root=$work/root
cache=${XDG_CACHE_HOME:-$HOME/.cache}/lexenta/$release
mkdir -p "$work" "$cache/archives" "$cache/roots"

# Runs a command in the root, as root, in a mount namespace of its own, so that nothing stays
# mounted however it ends. The root is a mount point of its own, as the web engine's sandbox and
# bubblewrap need "/" to be; the packages apt downloads there, and those of the Debian roots the
# suite makes in it, go to the cache.
in_root() {
  unshare --mount --propagation private bash -euo pipefail -c '
  root=$1 cache=$2
  shift 2
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  # What a booted machine has in its /tmp (systemd makes it), and KWin 6 expects to find.
  mkdir -m 1777 "$root/tmp/.X11-unix"
  mount -t tmpfs -o mode=755 tmpfs "$root/run"
  mount --bind "$cache/archives" "$root/var/cache/apt/archives"
  mkdir -p "$root/var/cache/lexenta-roots"
  mount --bind "$cache/roots" "$root/var/cache/lexenta-roots"
  exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb LEXENTA_DEBIAN_CACHE=/var/cache/lexenta-roots \
    /bin/sh -c "cd /src/lexenta && exec \"\$@\"" sh "$@"
  ' bash "$root" "$cache" "$@"
}

prepare() {
  rm -rf --one-file-system "$root"
  # This machine's Debian suites (its release with its updates and security suites) on the same
  # mirrors, renamed for the other release.
  local here sources=()
  here=$(. /etc/os-release && echo "$VERSION_CODENAME")
  while read -r site codename component; do
    sources+=("deb $site ${codename/#$here/$release} $component")
  done < <(apt-get indextargets --format '$(SITE) $(CODENAME) $(COMPONENT)' 'Origin: Debian' "Created-By: Packages" |
             grep -E "^[^ ]+ $here(-[a-z]+)? " | sort -u)
  if [[ ${#sources[@]} -eq 0 ]]; then
    echo "No Debian mirror of $here is among this machine's apt sources to make a $release root from." >&2
    return 1
  fi
  mmdebstrap --variant=apt --mode=root --skip=essential/unlink,cleanup/apt/lists \
    '--setup-hook=mkdir -p "$1"/var/cache/apt/archives' \
    "--setup-hook=sync-in $cache/archives /var/cache/apt/archives/" \
    "--customize-hook=sync-out /var/cache/apt/archives $cache/archives" \
    "$release" "$root" "${sources[@]}" >"$work/mmdebstrap.log" 2>&1 ||
    { tail -n 25 "$work/mmdebstrap.log" >&2; echo "mmdebstrap failed; its log is $work/mmdebstrap.log" >&2; return 1; }
  mkdir -p "$root/src/lexenta"
  tar --exclude='./build*' --exclude=./.git --exclude='__pycache__' -cf - . | tar -xf - -C "$root/src/lexenta"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  in_root scripts/setup.sh build run test package windows
}

run() {
  if [[ ! -d "$root/src/lexenta" ]]; then
    echo "No prepared $release root in $root: run scripts/test-in-root.sh $release prepare first." >&2
    return 1
  fi
  local status=0
  in_root scripts/test.sh || status=$?
  if [[ $status -eq 0 ]]; then
    rm -rf --one-file-system "$root"
  else
    echo "The suite failed on Debian $release; the root, with its build folders, stays in $root." >&2
  fi
  return $status
}

case $step in
  prepare) prepare ;;
  run) echo "== The whole suite again, in a clean Debian $release root ($root) =="; run ;;
  all) echo "== The whole suite again, in a clean Debian $release root ($root) =="; prepare && run ;;
  *) echo "usage: $0 [RELEASE [prepare|run]]" >&2; exit 2 ;;
esac
