#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the store tests: "start DIR" makes and starts one that
# listens on a Unix socket only and writes its libpq connection string to DIR/conninfo;
# "stop DIR" stops it and removes it. The server refuses to run as root, so as root it runs as
# the postgres user the package creates.
set -euo pipefail
cmd="$1"
dir="$(mkdir -p "$2" && cd "$2" && pwd)"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/pg_ctl" ] || { echo "pg-cluster: no PostgreSQL server installed" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# Where the cluster lives: DIR itself when its owner can reach it and the socket path is short
# enough, else a folder under /tmp named in DIR/location.
cluster_dir() {
  if [ -f "$dir/location" ]; then cat "$dir/location"; else echo "$dir/cluster"; fi
}

stop() {
  local where
  where="$(cluster_dir)"
  if [ -f "$where/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$where/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$where" "$dir/location" "$dir/conninfo"
}

case "$cmd" in
start)
  stop
  where="$dir/cluster"
  mkdir -p "$where"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$where"; fi
  if [ ${#where} -gt 80 ] || ! as_owner test -w "$where"; then
    rm -rf "$where"
    where="$(mktemp -d /tmp/meteorward-pg.XXXXXX)"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$where"; fi
    echo "$where" > "$dir/location"
  fi
  as_owner "$bin/initdb" -D "$where/data" -A trust -U board -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  as_owner "$bin/pg_ctl" -D "$where/data" -l "$where/server.log" -w \
    -o "-p 5432 -k $where -c listen_addresses='' -c max_connections=200" start >/dev/null ||
    { cat "$where/server.log" >&2; exit 1; }
  echo "host=$where port=5432 user=board dbname=postgres" > "$dir/conninfo"
  ;;
stop)
  stop
  ;;
*)
  echo "usage: pg-cluster.sh start|stop DIR" >&2
  exit 2
  ;;
esac
