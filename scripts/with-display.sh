#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb started for it. Fails, without running
# the command, when it can provide neither: the GL tests would otherwise have nothing to draw on.
set -euo pipefail
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tessomar-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
export QT_XCB_GL_INTEGRATION=xcb_glx
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
if ! command -v Xvfb >/dev/null; then
  echo "with-display: no X display (DISPLAY is not set) and no Xvfb to start one; install it with scripts/install-deps.sh" >&2
  exit 1
fi
# Xvfb picks a free display number itself and writes it to the pipe, so parallel runs never race for one.
# -noreset: by default the server resets whenever its last client leaves, and a test process connecting in that
# moment is turned away or loses its connection (SIGPIPE); parallel tests meet that moment often.
fifo=$(mktemp -u /tmp/tessomar-xvfb.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 +extension GLX -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
n=""
read -r -t 30 n <"$fifo" || true
if [ -z "$n" ] || ! kill -0 $xvfb 2>/dev/null; then
  echo "with-display: no X display (DISPLAY is not set) and Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$n
"$@"
