#!/usr/bin/env bash
# Start-up journey: the window at 96 and 144 DPI, a second copy, closing.
source "$(dirname "$0")/lib.sh" "$1"

# It starts from 96 DPI and puts that back however it ends.
found_dpi=$(run_wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null | tr -d '\r' |
    awk '$1 == "LogPixels" { print $3 }')
restore_dpi_on_exit
if [ "$found_dpi" != 0x60 ]; then
    DPI_CHANGED=1
    set_dpi 96
fi

echo "start at 96 DPI"
start_app
wait_for_window
[ "$WINDOW_CLIENT" = "920 666" ] || fail "client area is $WINDOW_CLIENT, expected 920 666"
version=${QUILLMARSH_VERSION:?the project version, which CTest passes}
[ "$WINDOW_TITLE" = "Quillmarsh   /   Windows 11   /   $version" ] || fail "title is '$WINDOW_TITLE'"
shot=$(wait_for_pixel 100 660 "#0D1119" 30 startup-96dpi) # the first paint, below the footer
echo "screenshot: $shot"
expect_pixel "$shot" 900 20 "#0A0E16" # the header band

echo "a second copy exits at once with code 0 and shows nothing"
run_wine_logging "$E2E_OUT/second-copy.stderr" "$E2E_BIN/Quillmarsh.exe" >/dev/null &
second_copy=$!
wait_job_exit $second_copy 20
[ "$EXIT_STATUS" != 124 ] || kill $second_copy 2>/dev/null || true
[ "$EXIT_STATUS" = 0 ] || fail "second copy exited with $EXIT_STATUS"
[ "$(probe count-windows)" = 1 ] || fail "a second window appeared"

echo "closing ends the program with code 0"
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"

echo "start at 144 DPI"
DPI_CHANGED=1
set_dpi 144
start_app
wait_for_window
[ "$WINDOW_CLIENT" = "1380 999" ] || fail "client area at 144 DPI is $WINDOW_CLIENT, expected 1380 999"
echo "screenshot: $(screenshot startup-144dpi)"
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing at 144 DPI"
echo "PASS"
