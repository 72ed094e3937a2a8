#!/usr/bin/env bash
# Installs the Debian packages of the given groups (build, run, test, bench) that are not installed yet.
# A line of packages.txt that names releases after its package is for those releases alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

wanted=()
for group in "$@"; do
  while read -r g package releases; do
    [[ "$g" == "$group" ]] || continue
    [[ -z "$releases" || " $releases " == *" $release "* ]] && wanted+=("$package")
  done < <(grep -v '^#' "$here/packages.txt")
done

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another installer may hold the package database for a while; wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=900)
"${sudo[@]}" apt-get "${lock[@]}" update -qq
"${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
