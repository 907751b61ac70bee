#!/usr/bin/env bash
# Installs what the optional CUPS test needs: Debian's CUPS and its PDF printer. The test starts a
# private cupsd of its own in a temporary folder; no system-wide CUPS service is started here.
set -euo pipefail
wanted=(cups printer-driver-cups-pdf)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
