#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.txt that are missing, and generates the
# locales the tests run in besides C.UTF-8 (tests/CMakeLists.txt) or run the program in.
# Idempotent: prints nothing and touches nothing when every package and locale is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/packages.txt" | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for locale in de_DE tr_TR; do
  if ! locale -a 2>/dev/null | grep -qx "$locale.utf8"; then
    echo "Generating the locale $locale.UTF-8"
    $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done
# An 8-bit German locale, in which job files without a mark are Latin-1 (tests/shell/JobFileEncodingTest.cpp).
if ! locale -a 2>/dev/null | grep -qx "de_DE.iso88591"; then
  echo "Generating the locale de_DE.ISO-8859-1"
  $sudo localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1
fi
