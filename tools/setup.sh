# Sourced by tools/run.sh and tools/test.sh: installs what a fresh machine of
# this kind lacks (Debian packages) and stops with a clear message when it cannot.

QUILLMARSH_PACKAGES=(
    cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev python3
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
    wine64 xvfb xdotool x11-utils imagemagick
    # frame-time import: libFuzzer with clang, and pandas for the side-by-side benchmark
    clang libclang-rt-14-dev python3-pandas
    # the conventions tools/test.sh holds the code to: formatting and static checks
    clang-format clang-tidy
    # the start-up benchmark's pixel poller (benchmarks/bare_window)
    libx11-dev
    # framestats report: the headless browser its check opens the page in
    chromium
)

quillmarsh_missing_packages() {
    local package
    for package in "${QUILLMARSH_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}

quillmarsh_install_missing() {
    local missing
    missing=$(quillmarsh_missing_packages)
    [ -z "$missing" ] && return 0
    echo "Installing: $(echo $missing)"
    local sudo=
    if [ "$(id -u)" != 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "error: these Debian packages are missing and there is no root or sudo to install them:" >&2
            echo "  $(echo $missing)" >&2
            return 1
        fi
        sudo="sudo"
    fi
    # shellcheck disable=SC2086
    if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing; } \
        >"${TMPDIR:-/tmp}/quillmarsh-apt.log" 2>&1; then
        echo "error: installing the packages failed; see ${TMPDIR:-/tmp}/quillmarsh-apt.log:" >&2
        tail -n 20 "${TMPDIR:-/tmp}/quillmarsh-apt.log" >&2
        return 1
    fi
}

# PowerShell 7, pinned, as a .NET tool: the tests run the program's scripts in it
# against a Windows double (tests/powershell). Installed into ~/.dotnet/tools.
QUILLMARSH_PWSH_VERSION=7.6.9
QUILLMARSH_PWSH=${QUILLMARSH_PWSH:-$HOME/.dotnet/tools/pwsh}

quillmarsh_install_powershell() {
    if [ -x "$QUILLMARSH_PWSH" ] &&
        [ "$("$QUILLMARSH_PWSH" -NoProfile -NonInteractive -Command '$PSVersionTable.PSVersion.ToString()' 2>/dev/null)" = \
            "$QUILLMARSH_PWSH_VERSION" ]; then
        export QUILLMARSH_PWSH
        return 0
    fi
    if ! command -v dotnet >/dev/null 2>&1; then
        echo "error: PowerShell $QUILLMARSH_PWSH_VERSION is missing and there is no .NET SDK (dotnet) to install it with" >&2
        return 1
    fi
    local verb=install
    [ -e "$QUILLMARSH_PWSH" ] && verb=update
    echo "Installing: PowerShell $QUILLMARSH_PWSH_VERSION (dotnet tool $verb --global PowerShell)"
    if ! dotnet tool "$verb" --global PowerShell --version "$QUILLMARSH_PWSH_VERSION" \
        >"${TMPDIR:-/tmp}/quillmarsh-pwsh.log" 2>&1 || [ ! -x "$QUILLMARSH_PWSH" ]; then
        echo "error: installing PowerShell $QUILLMARSH_PWSH_VERSION as a .NET tool failed; see ${TMPDIR:-/tmp}/quillmarsh-pwsh.log:" >&2
        tail -n 20 "${TMPDIR:-/tmp}/quillmarsh-pwsh.log" >&2
        return 1
    fi
    export QUILLMARSH_PWSH
}
