#!/usr/bin/env bash
# What `make run` does: starts the local picture server with the sample catalogue on
# 127.0.0.1:8765, waits until it answers, runs the slide show against it (-LOCALHOST), and stops
# the server when the slide show ends.  Usage: bash scripts/run.sh BUILD_DIR
# The sample site signs its collections extractor with a demonstration key whose private half is in
# the repository; the slide show trusts its public half for this run only (an environment variable
# of this one process, never cirrolux.conf), so the upgrade shows here and no installation trusts it.
set -euo pipefail

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
server="$build/tools/picture-server/picture-server"
app="$build/App/Cirrolux/cirrolux"
port=8765

# answers: true when the server's reply to the connection probe holds its marker. Plain bash, so
# no HTTP client program is needed.
answers() {
  local reply
  reply=$(timeout 2 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port &&
    printf 'GET /cirrolux6/server.php?p=1&x00=x8888 HTTP/1.0\\r\\nHost: 127.0.0.1\\r\\n\\r\\n' >&3 &&
    cat <&3" 2>/dev/null) || return 1
  [[ $reply == *CirroluxServerAlive* ]]
}

if [ ! -x "$server" ]; then
  echo "run: $server is missing; build first (make build)" >&2
  exit 1
fi
if [ ! -x "$app" ]; then
  echo "run: $app is missing: the slide show program has not been built yet" >&2
  exit 1
fi
# The embedded browser refuses its sandbox when run as root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if answers; then
  echo "run: another picture server already answers on port $port; stop it first" >&2
  exit 1
fi
"$server" --port "$port" --catalogue "$root/tools/picture-server/catalogue" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

# Wait at most 10 seconds for the probe's marker.
ready=0
for _ in $(seq 100); do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run: the picture server stopped at start (is port $port in use?)" >&2
    exit 1
  fi
  if answers && kill -0 "$server_pid" 2>/dev/null; then
    ready=1
    break
  fi
  sleep 0.1
done
if [ "$ready" -ne 1 ]; then
  echo "run: the picture server did not answer on port $port within 10 seconds" >&2
  exit 1
fi

extractor_key=$("$server" --demo-extractor-key)
status=0
CIRROLUX_EXTRACTOR_PUBLIC_KEY="$extractor_key" "$app" -LOCALHOST || status=$?
exit "$status"
