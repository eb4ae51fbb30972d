#!/usr/bin/env bash
# The real program's command line where no window can be shown: --help and --version answered on
# standard output with status 0; a mistake named on standard error with the usage, status 2 and no
# window; Qt's own options, with their values, left to Qt. And the manual page: it renders with
# no warning, and the build compressed it with no name or time in its header.
# Arguments: the program, the project's version, the compressed manual page the build made.
set -euo pipefail
program=$(realpath "$1")
version=$2
man_page_gz=$3
name=$(basename "$program")
here=$(dirname "$(realpath "$0")")
source "$here/../support/session_lib.sh"
man_page=$(realpath "$here/../../data/stop-sign.1")
description=$(sed -n 's/^Comment=//p' "$here/../../data/io.github.stopsign.StopSign.desktop")

kept=()
for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [[ -z ${!variable:-} ]] || kept+=("$variable=${!variable}")
done
# Runs the program in a folder of its own, in a clean environment (no DISPLAY, no
# WAYLAND_DISPLAY) with the settings given, under a timeout: a program that got as far as its
# window is still running after 3 seconds, and ends with status 124. The sanitizers' settings, in
# their build, stay. Leaves its status, standard output and standard error in the folder.
invoke() { # case, settings (name=value)..., --, arguments...
    local case=$1 settings=() status=0
    shift
    while [[ $1 != -- ]]; do settings+=("$1") && shift; done
    shift
    mkdir -p "$work/$case"
    (cd "$work/$case" &&
        exec env -i PATH="$PATH" HOME="$work" "${kept[@]}" "${settings[@]}" \
            timeout 3 "$program" "$@" >stdout 2>stderr) || status=$?
    echo "$status" >"$work/$case/status"
}
# The case's status, standard output and standard error, as $status, $out and $err.
results() { # case
    status=$(<"$work/$1/status")
    out=$(<"$work/$1/stdout")
    err=$(<"$work/$1/stderr")
}

# --help and --version, long and short: answered on standard output, nothing on standard error.
answered() { # case, arguments...
    local case=$1
    shift
    invoke "$case" -- "$@"
    results "$case"
    [[ $status -eq 0 ]] || fail "$case: exit status $status, not 0; it printed: $err"
    [[ -z $err ]] || fail "$case: printed on standard error: $err"
}
for help in --help -h; do
    answered "help $help" "$help"
    check "help $help: the usage line" "$(head -1 <<<"$out")" "Usage: $program [options]"
    check "help $help: the description under it" "$(sed -n 2p <<<"$out")" "$description"
    for option in '-h, --help' '-v, --version'; do
        grep -qF -- "  $option " <<<"$out" || fail "help $help: no line for $option in: $out"
    done
    # Qt's options are one line of their own, not one each.
    ! grep -qE -- '-(platformpluginpath|qwindowgeometry|stylesheet)' <<<"$out" ||
        fail "help $help: lists Qt's options: $out"
    grep -qz -- "Qt's .*options.* accepted" <<<"$out" || fail "help $help: no word of Qt's options"
    # Under the usage line, which holds the program's path, nothing wider than 72 columns.
    wide=$(tail -n +2 <<<"$out" | awk 'length > 72') || true
    check "help $help: no line wider than 72 columns" "$wide" ""
    pass "help $help: the usage, the description and the two options"
done
usage=$(head -n -2 <<<"$out")
for option in --version -v; do
    answered "version $option" "$option"
    cmp -s "$work/version $option/stdout" <(printf '%s %s\n' "$name" "$version") ||
        fail "version $option: printed \"$out\", not the one line \"$name $version\""
    pass "version $option: \"$out\""
done

# An answer that cannot be written, to a full device or to a standard output that is closed: said
# on standard error, with a status that is not 0.
for option in --help --version; do
    for where in /dev/full closed; do
        status=0
        if [[ $where == closed ]]; then
            err=$(env -i PATH="$PATH" HOME="$work" "${kept[@]}" timeout 3 "$program" "$option" \
                2>&1 >&-) ||
                status=$?
        else
            err=$(env -i PATH="$PATH" HOME="$work" "${kept[@]}" timeout 3 "$program" "$option" \
                2>&1 >"$where") ||
                status=$?
        fi
        [[ $status -ne 0 && $status -ne 124 ]] ||
            fail "$option to $where: exit status $status, as if it had been written"
        [[ $err == "$name: write error: "* ]] || fail "$option to $where: on standard error: $err"
        pass "$option to $where: status $status and \"$err\""
    done
done

# Mistakes, each named on the first line of standard error and followed by the usage; nothing on
# standard output, and no window: with no display, the QApplication would have ended the program
# with status 1, and on the offscreen platform it would still be running.
mistakes=(
    # case                                 named     arguments
    "an unknown long option"               --bogus   --bogus
    "an unknown long option with a value"  --bogus   --bogus=1
    "an unknown short option"              -x        -x
    "an unknown single-dash word"          -bogus    -bogus
    "an argument"                          stray     stray
    "an argument after Qt's options"       stray     "-reverse -style fusion stray"
    "an argument after the end of options" stray     "-- stray"
    "Qt's option without its value"        -platform -platform
    "a value given to Qt's flag"           -reverse  -reverse=yes
    "Qt's value after = where Qt needs a space" -platform -platform=offscreen
    "--help beside an unknown option"      --bogus   "--help --bogus"
)
for ((row = 0; row < ${#mistakes[@]}; row += 3)); do
    what=${mistakes[row]} named=${mistakes[row + 1]}
    read -ra arguments <<<"${mistakes[row + 2]}"
    for where in "no display" "offscreen"; do
        case="$what, $where"
        settings=()
        [[ $where == "no display" ]] || settings=(QT_QPA_PLATFORM=offscreen)
        invoke "$case" "${settings[@]}" -- "${arguments[@]}"
        results "$case"
        [[ $status -eq 2 ]] || fail "$case: exit status $status, not 2; it printed: $err"
        [[ -z $out ]] || fail "$case: printed on standard output: $out"
        first=$(head -1 <<<"$err")
        [[ $first == "$name: "*"'$named'"* ]] || fail "$case: the first line does not name '$named': $first"
        check "$case: the usage after it" "$(tail -n +2 <<<"$err")" "$usage"
        pass "$case: status 2 and \"$first\""
    done
done

# Qt's own options, with no display: the program runs on the offscreen platform that -platform
# names. Every flag is followed by an option with a value: a flag taken for one with a value
# would swallow that option and leave its value over as an argument.
printf '%s\n' 'QWidget { background: #202020; }' >"$work/sheet.qss"
accepted=(
    "-platform offscreen"
    "--platform offscreen"
    "-platform offscreen -style fusion"
    "-platform offscreen -style=fusion"
    "-platform offscreen -stylesheet $work/sheet.qss"
    "-platform offscreen -stylesheet=$work/sheet.qss"
    "-platformpluginpath $work -platformtheme none -platform offscreen"
    "-platform offscreen -plugin none -session 1_2"
    "-platform offscreen -qwindowgeometry 300x300+10+10 -qwindowicon stop-sign -qwindowtitle Sign"
    "-platform offscreen -qmljsdebugger=port:0 -qmljsdebugger port:0"
    "-platform offscreen -display :0 -name sign -visual 0x21 -geometry 300x300 -title Sign -icon stop-sign"
    "-platform offscreen -reverse -qwindowtitle a -widgetcount -qwindowtitle b -testability -qwindowtitle c -nograb -qwindowtitle d -dograb -qwindowtitle e -qdevel -qwindowtitle f -qdebug -qwindowtitle g"
)
# All at once, each for the 3 seconds it takes to be found running.
for ((row = 0; row < ${#accepted[@]}; row++)); do
    read -ra arguments <<<"${accepted[row]}"
    invoke "accepted $row" -- "${arguments[@]}" &
    pids+=("$!")
done
wait
for ((row = 0; row < ${#accepted[@]}; row++)); do
    results "accepted $row"
    [[ $status -eq 124 ]] ||
        fail "${accepted[row]}: exit status $status, where the window should still be open; it printed: $err"
    pass "${accepted[row]}: left to Qt, the window open"
done

# The manual page: every option --help and the cases above name is in it; it renders with no
# warning; and what the build installs is it, compressed with no file name or time in the header.
options=$(printf '%s\n' "${accepted[@]}" | tr ' ' '\n' | grep -oE '^-[a-z]+' | sort -u)
for option in --help --version $options; do
    grep -qF -- "${option//-/\\-}" "$man_page" || fail "the manual page does not name $option"
done
pass "the manual page names every option"
# Its header: the date of the latest release, as the metainfo gives it, and the version.
release_date=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' \
    "$here/../../data/io.github.stopsign.StopSign.metainfo.xml" | head -1)
check "the manual page's header" "$(grep '^\.TH ' "$man_page")" \
    ".TH STOP-SIGN 1 $release_date \"$name $version\" \"User Commands\""
if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null)
    check "the manual page renders with no warning" "$warnings" ""
else
    echo "SKIPPED: man is not installed: the manual page's rendering is not checked"
fi
gzip -dc "$man_page_gz" | cmp -s - "$man_page" || fail "$man_page_gz does not hold $man_page"
# The header's flags (byte 3) and time (bytes 4 to 7): no name stored, no time.
read -r flags time <<<"$(od -An -tu1 -j3 -N5 "$man_page_gz" | awk '{ print $1, $2 + $3 + $4 + $5 }')"
check "the compressed manual page stores no file name" "$((flags & 8))" 0
check "the compressed manual page stores no time" "$time" 0
