#!/bin/bash
# A private PostgreSQL server for the tests and benchmarks of the chain's
# central store, listening on a free port of 127.0.0.1 only.
#
#   pg-test-server.sh start <folder> [tls]   initdb (once) and start; writes <folder>/server.env
#   pg-test-server.sh stop <folder>          stops it (the data stays for a restart)
#   pg-test-server.sh remove <folder>        stops it and removes it with the folder
#
# server.env holds PGHOST, PGPORT, PGUSER and PGPASSWORD of the server's
# superuser. With "tls" the server also offers TLS, with a certificate for
# 127.0.0.1 signed by a CA made here, whose certificate the clients find in
# <folder>/ca.crt. The server's own files lie in a folder under
# /tmp (named in <folder>/datadir), which its user can reach wherever
# <folder> lies. The server refuses to run as root: run as root (as CI
# does), the script creates the system user pultavo-pg when it is missing
# and runs the server as that user.
set -eu

command=${1:-}
folder=${2:-}
usage() { echo "usage: $0 start|stop|remove <folder> [tls]" >&2; exit 2; }
[ -n "$command" ] && [ -n "$folder" ] || usage

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] && [ -x "$bindir/initdb" ] || { echo "PostgreSQL server programs not found (package postgresql)" >&2; exit 1; }

runas=()
owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  owner=pultavo-pg
  if ! getent passwd "$owner" >/dev/null; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$owner" 2>/dev/null \
      || getent passwd "$owner" >/dev/null # made meanwhile by another run
  fi
  runas=(runuser -u "$owner" --)
fi

home=""
[ -f "$folder/datadir" ] && home=$(cat "$folder/datadir")
data="$home/data"
pgctl() { "${runas[@]}" "$bindir/pg_ctl" -D "$data" "$@"; }
running() { [ -n "$home" ] && [ -f "$data/postmaster.pid" ] && pgctl status >/dev/null 2>&1; }

case "$command" in
start)
  mkdir -p "$folder"
  # A server left running by a run that was killed is stopped first.
  if running; then pgctl -m immediate -w stop >/dev/null 2>&1 || true; fi
  if [ -z "$home" ] || [ ! -f "$data/PG_VERSION" ]; then
    home=$(mktemp -d /tmp/pultavo-pg.XXXXXX)
    chmod 755 "$home"
    chown "$owner" "$home"
    echo "$home" >"$folder/datadir"
    data="$home/data"
    password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
    printf '%s\n' "$password" >"$home/password"
    chown "$owner" "$home/password"
    chmod 600 "$home/password"
    "${runas[@]}" "$bindir/initdb" -D "$data" -U pultavo_test --pwfile="$home/password" \
      --auth-local=trust --auth-host=scram-sha-256 --locale=C.UTF-8 --encoding=UTF8 >"$home/initdb.log" 2>&1 \
      || { cat "$home/initdb.log" >&2; exit 1; }
    {
      echo "listen_addresses = '127.0.0.1'"
      echo "unix_socket_directories = '$home'"
      echo "lc_messages = 'C'"
      echo "max_connections = 200"
    } >>"$data/postgresql.conf"
    if [ "${3:-}" = tls ]; then
      # As a chain's owner makes them (Help/kozpont.htm): a CA, and the
      # server's certificate signed by it for the address the clients use.
      openssl req -new -x509 -days 3650 -nodes -subj "/CN=Pultavo test CA" \
        -keyout "$home/ca.key" -out "$home/ca.crt" >/dev/null 2>&1
      openssl req -new -nodes -subj "/CN=127.0.0.1" -keyout "$home/server.key" -out "$home/server.csr" >/dev/null 2>&1
      printf 'subjectAltName=IP:127.0.0.1\n' >"$home/server.ext"
      openssl x509 -req -in "$home/server.csr" -CA "$home/ca.crt" -CAkey "$home/ca.key" -CAcreateserial \
        -days 3650 -extfile "$home/server.ext" -out "$home/server.crt" >/dev/null 2>&1
      install -o "$owner" -m 600 "$home/server.key" "$data/server.key"
      install -o "$owner" -m 644 "$home/server.crt" "$data/server.crt"
      rm -f "$home/server.key" "$home/ca.key"
      chmod 644 "$home/ca.crt"
      echo "ssl = on" >>"$data/postgresql.conf"
    fi
  fi
  password=$(cat "$home/password")
  if [ -f "$home/ca.crt" ]; then cp "$home/ca.crt" "$folder/ca.crt"; fi
  # A free port: the server itself tells when the one tried is taken. A
  # server started again tries its last port first, so that its clients
  # find it where it was.
  for try in $(seq 1 25); do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    if [ "$try" -eq 1 ] && [ -f "$home/port" ]; then port=$(cat "$home/port"); fi
    if pgctl -w -t 120 -l "$home/server.log" -o "-p $port" start >/dev/null 2>&1; then
      {
        echo "PGHOST=127.0.0.1"
        echo "PGPORT=$port"
        echo "PGUSER=pultavo_test"
        echo "PGPASSWORD=$password"
      } >"$folder/server.env.new"
      chmod 600 "$folder/server.env.new"
      mv "$folder/server.env.new" "$folder/server.env"
      echo "$port" >"$home/port"
      exit 0
    fi
    running && { echo "the server started but did not answer in time; see $home/server.log" >&2; exit 1; }
  done
  echo "could not start the server; see $home/server.log" >&2
  tail -n 20 "$home/server.log" >&2 || true
  exit 1
  ;;
stop)
  if running; then pgctl -m fast -w stop >/dev/null; fi
  rm -f "$folder/server.env"
  exit 0
  ;;
remove)
  if running; then pgctl -m immediate -w stop >/dev/null 2>&1 || true; fi
  case "$home" in /tmp/pultavo-pg.*) rm -rf "$home" ;; esac
  rm -rf "$folder"
  exit 0
  ;;
*)
  usage
  ;;
esac
