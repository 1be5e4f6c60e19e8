#!/usr/bin/env bash
# Installs what the build needs on Debian 12 and provides V8 (libnode 18 / V8 10.2).
# Safe to run again: it only acts on what is missing.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix="$top/.deps/libnode"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(
  cmake make g++ gcc clang clang-format
  rapidjson-dev libb64-dev libboost-dev libboost-locale-dev
  libgnustep-base-dev gnustep-base-runtime libgnustep-gui-dev gnustep-back0.29-cairo xvfb
  # the front application under X (X-Resource), and tests that click, type and keep pictures
  libx11-dev libxres-dev libxtst-dev libpng-dev
  gobjc gobjc++
  googletest libgmock-dev libgtest-dev libbenchmark-dev libclang-rt-14-dev
  # libnode108's own runtime dependencies, needed when V8 comes from the local prefix
  libuv1 libicu72 libc-ares2 libnghttp2-14 libbrotli1 libssl3 zlib1g
)

missing=()
for p in "${packages[@]}"; do
  case "$p" in \#*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

apt_updated=0
apt_update() {
  if [ "$apt_updated" -eq 0 ]; then
    as_root apt-get update -q >/dev/null
    apt_updated=1
  fi
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

# V8: the system's libnode-dev when it is there or can be installed without removing anything;
# otherwise the two Debian packages unpacked into a private prefix.
v8_ok() { grep -q 'define V8_MAJOR_VERSION 10' "$1/v8-version.h" 2>/dev/null; }

if dpkg-query -W -f='${Status}' libnode-dev 2>/dev/null | grep -q 'install ok installed' && v8_ok /usr/include/node; then
  mode=system
elif [ -f "$prefix/.complete" ] && v8_ok "$prefix/usr/include/node"; then
  mode=prefix
else
  apt_update
  sim=$(as_root apt-get install -s -q libnode-dev 2>&1 || true)
  if echo "$sim" | grep -q '^Inst libnode-dev' && ! echo "$sim" | grep -qE '^Remv |^Inst .*\[.*\] \('; then
    echo "setup: installing libnode-dev"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q libnode-dev >/dev/null
    mode=system
  else
    echo "setup: unpacking libnode108 and libnode-dev into .deps/libnode"
    work=$(mktemp -d)
    chmod 777 "$work"
    (cd "$work" && apt-get download libnode108 libnode-dev >/dev/null 2>&1)
    rm -rf "$prefix"
    mkdir -p "$prefix"
    for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$prefix"; done
    rm -rf "$work"
    v8_ok "$prefix/usr/include/node" || { echo "setup: unexpected V8 version in libnode-dev" >&2; exit 1; }
    touch "$prefix/.complete"
    mode=prefix
  fi
fi

if [ "$mode" = prefix ]; then
  echo "$prefix/usr" > "$top/.deps/v8-root"
else
  mkdir -p "$top/.deps"
  echo "/usr" > "$top/.deps/v8-root"
fi
