#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when they are missing.
# Idempotent and quiet when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  qt6-multimedia-dev qt6-pdf-dev qt6-webchannel-dev qt6-httpserver-dev
  qt6-translations-l10n qt6-image-formats-plugins
  libqt6svg6 libgl-dev
  libpugixml-dev libxapian-dev libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev liblzma-dev  # Flash movies: CWS and ZWS bodies
  libqpdf-dev libcups2-dev  # printing: the engine's own PDF composed into the printed one, sent to CUPS
  poppler-utils  # the printing tests read the text of a printed PDF with pdftotext
  gstreamer1.0-plugins-good gstreamer1.0-plugins-base gstreamer1.0-libav
  xvfb xauth fonts-dejavu-core
  dpkg-dev appstream  # the .deb: dpkg-shlibdeps finds its library dependencies; the metainfo's check
  python3  # the demo course's generators and the checks of the tree; they need its standard library only
)
# Node's npm fetches the Flash player; a machine may already have Node from elsewhere,
# whose package conflicts with Debian's npm.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
