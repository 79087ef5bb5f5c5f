#!/usr/bin/env bash
# Shared steps of the README's two commands: install what is missing, configure, build.
set -euo pipefail

KALDO_RACINE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# How many compilers and tests run at once: every core unless KALDO_TACHES says otherwise (a machine
# shared by several builds runs out of memory with one compiler per core on the window tests).
KALDO_TACHES="${KALDO_TACHES:-$(nproc)}"

# Every Debian package the build, the tests, the demo scene and the screenshots need.
KALDO_PAQUETS=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n qt6-image-formats-plugins libqcustomplot-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgdal-dev gdal-bin
  fonts-liberation
  poppler-utils libtiff-tools
  xvfb xauth desktop-file-utils
  file ca-certificates
)

kaldo_installer_paquets() {
  local manquants=()
  local p
  for p in "${KALDO_PAQUETS[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      manquants+=("$p")
    fi
  done
  if [ ${#manquants[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installation des paquets manquants : ${manquants[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${manquants[@]}"
}

# kaldo_construire <build folder> <build type>
kaldo_construire() {
  local dossier="$1" type="$2"
  cmake -S "$KALDO_RACINE" -B "$dossier" -DCMAKE_BUILD_TYPE="$type"
  cmake --build "$dossier" --parallel "$KALDO_TACHES"
}
