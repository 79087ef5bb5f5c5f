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
  libtbb-dev libeigen3-dev
  libgdal-dev gdal-bin
  fonts-liberation
  poppler-utils libtiff-tools
  xvfb xauth desktop-file-utils
  file ca-certificates
  man-db appstream shared-mime-info libglib2.0-bin
)

# What the Clang builds add (scripts/test --clang or --sanitize, scripts/fuzz): the compiler and
# its runtimes of the sanitizers and of libFuzzer.
KALDO_PAQUETS_CLANG=(clang libclang-rt-14-dev)

# What scripts/paquet needs besides: the package's own checks and the screenshot of the
# installed application.
KALDO_PAQUETS_PAQUET=(
  dpkg-dev lintian xdotool imagemagick
)

# kaldo_installer_paquets [PACKAGE...]: KALDO_PAQUETS, or the packages given.
kaldo_installer_paquets() {
  local voulus=("${KALDO_PAQUETS[@]}")
  if [ $# -gt 0 ]; then voulus=("$@"); fi
  local manquants=()
  local p
  for p in "${voulus[@]}"; do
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

# kaldo_construire <build folder> <build type> [cmake option...]
kaldo_construire() {
  local dossier="$1" type="$2"
  shift 2
  cmake -S "$KALDO_RACINE" -B "$dossier" -DCMAKE_BUILD_TYPE="$type" "$@"
  cmake --build "$dossier" --parallel "$KALDO_TACHES"
}

# The sanitizers' settings for every program a test starts: the first report ends the program
# with a failure, leaks included, with the stack of where it happened. An allocation too large
# fails as it does without the sanitizer (the engine's memory checks are tested that way).
kaldo_options_sanitiseurs() {
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:allocator_may_return_null=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  local suppressions="$KALDO_RACINE/tests/sanitiseurs/lsan.supp"
  if [ -f "$suppressions" ]; then
    export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
  fi
}
