#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and this machine
# lacks. Safe to run again: packages already present are skipped, and nothing
# is fetched when all of them are there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev sqlite3 libtomlplusplus-dev libstb-dev fonts-dejavu-core
  libgtest-dev googletest libbenchmark-dev libcli11-dev libspdlog-dev
  xvfb xauth libgl1-mesa-dri mesa-utils
  # make test checks the installed desktop files and builds the Debian package
  desktop-file-utils appstream dpkg-dev file lintian
  clang-14  # the build is checked with Debian's clang as well as GCC
  clang-tidy-14 clang-format-14  # make tidy, make format-check
  xdotool imagemagick  # driving a window under Xvfb and grabbing it, for checks by eye
  universal-ctags  # tools/long-functions.sh reads where each function ends
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
