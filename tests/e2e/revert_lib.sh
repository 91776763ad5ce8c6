# Shared by the Revert all journeys, after lib.sh: the recovery pages' geometry
# from the program's own constants (probe layout), reading their state labels
# from the text trace, and a check that the recovery key holds no value.

load_layout
LOCKED_REVERT_ALL=${LAYOUT[locked-revert-all]} # "Revert all" on the locked screen
LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."
BALANCED=381b4222-f694-41f0-9685-ff5bb260df2e
HIGH_PERFORMANCE=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c
POWER_SAVER=a1841308-3541-4fab-bc81-f71556f20b4a
NEWS=Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe
WEATHER=Microsoft.BingWeather_4.53.60911.0_x64__8wekyb3d8bbwe

# The state label the last frame drew on row POSITION of a recovery page.
recovery_label_of_row() {
    local x y width height
    read -r x y width height <<<"${LAYOUT_BOX[recovery-label$2]}"
    drawn_in "$1" "$x" "$y" "$width" "$height" | tail -n 1
}

# Fails unless rows 0 to COUNT - 1 of the page on screen read LABEL.
expect_recovery_labels() {
    local trace=$1 count=$2 label=$3 position seen
    for ((position = 0; position < count; position++)); do
        seen=$(recovery_label_of_row "$trace" $position)
        [ "$seen" = "$label" ] || fail "recovery row $position reads \"$seen\", expected $label"
    done
}

# Prints the names of the values under the recovery key, one a line (none when
# the key or its values are gone).
recovery_value_names() {
    run_wine reg query "$RECOVERY_KEY" 2>/dev/null | tr -d '\r' | awk '$2 ~ /^REG_/ { print $1 }'
}

expect_no_recovery_values() {
    local left
    left=$(recovery_value_names | tr '\n' ' ')
    [ -z "$left" ] || fail "values remain under $RECOVERY_KEY: $left"
}

# "Confirm revert all", then the report; waits for its title.
confirm_revert_all() {
    click_until_drawn "$1" ${LAYOUT[recovery-confirm]} "Recovery report" 120
}
