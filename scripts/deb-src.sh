# Sourced by install-deps.sh and build-web: a "deb-src" entry for the Debian archive the machine
# already installs from, copied from its own entries (apt-get source needs it). The caller runs
# apt-get update afterwards. Expects sudo_cmd to be set (empty as root).
have_deb_src() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
write_deb_src() {
  local out=/etc/apt/sources.list.d/wildkeeper-deb-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee "$out.sources" > /dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo_cmd[@]}" tee "$out.list" > /dev/null
  else
    echo "no Debian archive entry to copy a deb-src entry from" >&2
    return 1
  fi
  echo "added deb-src entries ($out.*)"
}
