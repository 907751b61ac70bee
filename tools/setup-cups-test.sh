#!/usr/bin/env bash
# Installs what the optional CUPS test needs: Debian's CUPS and its PDF printer. The test starts a
# private cupsd of its own in a temporary folder; no system-wide CUPS service is started here.
set -euo pipefail
packages=(cups printer-driver-cups-pdf)
if dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -c "install ok installed" | grep -qx "${#packages[@]}"; then
  exit 0
fi
run() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }
DEBIAN_FRONTEND=noninteractive run apt-get update -qq
DEBIAN_FRONTEND=noninteractive run apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
