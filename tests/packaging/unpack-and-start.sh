#!/usr/bin/env bash
# Makes the Debian packages of a build, unpacks each with dpkg-deb -x into a
# scratch folder, checks what they hold and starts orvane-dw and
# orvane-portal from it on free loopback ports, on the private MariaDB
# (ORVANE_DB_* of scripts/dev-db env). Usage: unpack-and-start.sh BUILD_DIR
set -euo pipefail
BUILD="$1"
scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

(cd "$BUILD" && cpack -G DEB -B "$scratch/deb" >/dev/null 2>&1)
root="$scratch/root"
for name in orvane orvane-dw orvane-portal; do
  deb=$(ls "$scratch"/deb/${name}_*.deb)
  dpkg-deb -x "$deb" "$root"
done
dpkg-deb -f "$scratch"/deb/orvane_*.deb Depends | grep -q fonts-thai-tlwg

for file in usr/bin/orvane usr/bin/orvane-admin usr/bin/orvane-update usr/share/applications/orvane.desktop \
            usr/share/orvane/schema/system/tables.txt \
            usr/bin/orvane-dw usr/lib/systemd/system/orvane-dw.service etc/orvane-dw/orvane-dw.json \
            etc/orvane-dw/dw-users.json \
            usr/bin/orvane-portal usr/lib/systemd/system/orvane-portal.service etc/orvane-portal/portal.ini; do
  [ -e "$root/$file" ] || { echo "missing $file"; exit 1; }
done
grep -q '^User=orvane-dw$' "$root/usr/lib/systemd/system/orvane-dw.service"
"$root/usr/bin/orvane-admin" version | grep -q '^orvane-admin '

# A server started from the unpacked tree prints its address once it listens.
start() {
  local out="$scratch/$1.out"
  "${@:2}" >"$out" 2>"$scratch/$1.err" &
  pids+=($!)
  for _ in $(seq 1 100); do
    grep -q 'listening' "$out" 2>/dev/null && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  echo "$1 did not start:"; cat "$scratch/$1.err"; exit 1
}

db="pkgtest_$$"
mariadb --no-defaults -h"$ORVANE_DB_HOST" -P"$ORVANE_DB_PORT" -u"$ORVANE_DB_USER" -p"$ORVANE_DB_PASSWORD" \
  -e "create database $db character set tis620"
trap 'mariadb --no-defaults -h"$ORVANE_DB_HOST" -P"$ORVANE_DB_PORT" -u"$ORVANE_DB_USER" -p"$ORVANE_DB_PASSWORD" -e "drop database if exists $db"; cleanup' EXIT

cat >"$scratch/dw.json" <<EOC
{"listen": {"address": "127.0.0.1", "port": 0},
 "database": {"host": "$ORVANE_DB_HOST", "port": $ORVANE_DB_PORT, "user": "$ORVANE_DB_USER",
              "password": "$ORVANE_DB_PASSWORD", "name": "$db"},
 "users_file": "$root/etc/orvane-dw/dw-users.json"}
EOC
start dw "$root/usr/bin/orvane-dw" --config "$scratch/dw.json"

sed -e "s/^port = 8480/port = 0/" -e "s/^host = 127.0.0.1/host = $ORVANE_DB_HOST\nport = $ORVANE_DB_PORT/" \
    -e "s/^user = orvane_portal/user = $ORVANE_DB_USER/" -e "s/^name = orvane_portal/name = $db/" \
    -e "s|/var/lib/orvane-portal|$scratch/portal|" -e "s|/usr/share/orvane-portal|$root/usr/share/orvane-portal|" \
    "$root/etc/orvane-portal/portal.ini" >"$scratch/portal.ini"
ORVANE_PORTAL_DB_PASSWORD="$ORVANE_DB_PASSWORD" start portal "$root/usr/bin/orvane-portal" --config "$scratch/portal.ini"
echo "packages unpacked and servers started"
