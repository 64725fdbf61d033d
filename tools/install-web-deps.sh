#!/usr/bin/env bash
# Everything the browser build needs, from Debian only:
#   - the toolchain (emscripten), the browser the tests drive (chromium),
#   - the source packages of the C libraries the game links (SDL2, SDL2_mixer,
#     Bullet, SQLite), unpacked into DEST (default build-web/src).
# Each source package is pinned by version and its .dsc by SHA-256; dpkg-source
# then checks every tarball against the hashes the .dsc lists, so a changed
# byte anywhere stops the build. Safe to run again: what is there is kept.
set -euo pipefail

dest=${1:-build-web/src}

# tcl: SQLite makes its amalgamation with tclsh.
packages=(emscripten chromium dpkg-dev xz-utils gzip tcl)

# Source packages: name version sha256-of-the-.dsc. The header-only ones
# (glm, fmt, spdlog, stb) are only include paths; the others are built by
# tools/build-web-deps.sh.
sources=(
  "libsdl2 2.26.5+dfsg-1 95b9a18130d98164e7856eca8ac1a2eb65d822ac4872ef8862ceed2cb1662136"
  "libsdl2-mixer 2.6.2+dfsg-2 ef16e515917151751644bc9413383864527bbb58707803deb683e0c91b0aacc0"
  "bullet 3.24+dfsg-2 ce142e57647b58d72a976d5dd1612da8e305fe7374a356db474c21af271498c3"
  "sqlite3 3.40.1-2+deb12u2 ee3459ae9d00939741c7708fc1b8ce1bde12d8c3fb1dfa005bbbc8651d884e23"
  "glm 0.9.9.8+ds-6 c85f7baa9bcf08307e3882862abbe92b9837de836dd4dda6b8da48efd1dc550a"
  "fmtlib 9.1.0+ds1-2 1c8982464f1281f5b7d42ca24e058d80d71db7c381b278cc22cbdb40c534f0c5"
  "spdlog 1:1.10.0+ds-0.4 65220c192ef8e524d0687058d5d24e1bdd3e2ebc9b6e846c3ec8d43f77fe9e5c"
  "libstb 0.0~git20220908.8b5f1f3+ds-1 0daeb4140927e95287abc8395453f21d7c9d9c803d2407f4046d6e3a29e8e813"
)
# toml++'s source package is listed but its files are gone from the archive
# (404): its headers come from the binary package instead, which holds the
# same header-only library. name version sha256-of-the-.deb
debs=(
  "libtomlplusplus-dev 3.3.0+ds-1 2779cce0001466dcf60eb6262ff68a888d49f9e30aee80c499d1d4f6f9f6e12e"
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

# apt-get source needs deb-src lines; mirror the machine's own deb entries so
# sources come from the same archive as its binaries.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 1
  fi
  local out=/etc/apt/sources.list.d/wrenchworks-deb-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$out.sources" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$out.list" >/dev/null
  else
    echo "install-web-deps: no apt source to mirror as deb-src" >&2
    exit 1
  fi
  echo "install-web-deps: added deb-src entries ($out.*)"
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# A package is there when its stamp names the pinned version and hash.
fetched() {
  local name version sha
  read -r name version sha <<<"$1"
  [ "$(cat "$dest/$name.stamp" 2>/dev/null)" = "$name $version $sha" ]
}

need_sources=0
for entry in "${sources[@]}" "${debs[@]}"; do
  fetched "$entry" || need_sources=1
done

ensure_deb_src || true
# Source indexes are fetched only by an update that sees the deb-src lines.
if [ ${#missing[@]} -gt 0 ] || [ $need_sources -eq 1 ]; then
  $sudo apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

check_sha() {
  local got
  got=$(sha256sum "$1" | cut -d' ' -f1)
  if [ "$got" != "$2" ]; then
    echo "install-web-deps: $1 has SHA-256 $got, expected $2" >&2
    exit 1
  fi
}

mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
for entry in "${sources[@]}"; do
  fetched "$entry" && continue
  read -r name version sha <<<"$entry"
  work="$dest/$name.fetch"
  rm -rf "$work" "$dest/$name"
  mkdir -p "$work"
  (cd "$work" && apt-get source --download-only -qq "$name=$version")
  dsc="$work/${name}_${version#*:}.dsc"
  check_sha "$dsc" "$sha"
  dpkg-source -x "$dsc" "$dest/$name" >/dev/null
  rm -f "$dest/${name}_"*
  echo "$name $version $sha" >"$dest/$name.stamp"
  rm -rf "$work"
done
for entry in "${debs[@]}"; do
  fetched "$entry" && continue
  read -r name version sha <<<"$entry"
  work="$dest/$name.fetch"
  rm -rf "$work" "$dest/$name"
  mkdir -p "$work"
  (cd "$work" && apt-get download -qq "$name=$version")
  deb=$(ls "$work"/"${name}_"*.deb)
  check_sha "$deb" "$sha"
  dpkg-deb -x "$deb" "$dest/$name"
  echo "$name $version $sha" >"$dest/$name.stamp"
  rm -rf "$work"
done
