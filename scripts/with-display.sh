#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb started for it.
set -euo pipefail
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tessomar-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
export QT_XCB_GL_INTEGRATION=xcb_glx
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
if ! command -v Xvfb >/dev/null; then
  echo "with-display: no display and no Xvfb; GL tests will skip" >&2
  exec "$@"
fi
for n in $(seq 90 140); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
  Xvfb :$n -screen 0 1920x1080x24 +extension GLX -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 50); do
    [ -e /tmp/.X11-unix/X$n ] && break
    sleep 0.1
  done
  if kill -0 $xvfb 2>/dev/null; then
    export DISPLAY=:$n
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    "$@"
    exit $?
  fi
done
echo "with-display: could not start Xvfb; GL tests will skip" >&2
exec "$@"
