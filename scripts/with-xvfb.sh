#!/usr/bin/env bash
# Runs a command under a private X server with OpenGL (Mesa) and a private D-Bus session.
set -euo pipefail
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$@"
