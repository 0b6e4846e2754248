# Sourced by the set-up scripts: installs the Debian packages that are missing.
# As root it runs apt-get; otherwise it prints the exact line to run and stops.

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Please run:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q "${missing[@]}"
}

# What building and running the program needs.
# qt6-base-private-dev: the editor lets go of far lines' layouts through Qt's text document.
BUILD_PACKAGES=(g++ cmake make qt6-base-dev qt6-base-private-dev qt6-translations-l10n libqt6sql6-sqlite
                libsqlite3-dev qt6-charts-dev)
# The fonts the Debian package recommends (packaging/CMakeLists.txt): the tests
# lay the windows out in the faces a learner's machine shows them in.
RECOMMENDED_FONTS=(fonts-dejavu-core fonts-noto-core fonts-noto-cjk)
# What the tests, the fuzzers and the benchmarks need on top.
TEST_PACKAGES=(xvfb xauth xdotool faketime libxcb1-dev clang libclang-rt-14-dev libbenchmark-dev zlib1g-dev libssl-dev
               lintian appstream desktop-file-utils shared-mime-info "${RECOMMENDED_FONTS[@]}")
