#!/usr/bin/env bash
# Installs the Debian packages that gameshell's build, tests and demo need,
# only those that are missing. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  liblua5.4-dev libasio-dev libcurl4-openssl-dev nlohmann-json3-dev
  libpugixml-dev libarchive-dev nettle-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev zlib1g-dev libssl-dev
  libpng-dev openssl nginx ca-certificates libclang-rt-14-dev
  libpango1.0-dev libcairo2-dev fonts-dejavu-core fonts-wqy-microhei
  libsndfile1-dev libopenal-dev
  unzip curl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
