# SPDX-License-Identifier: MIT
# Sourced by the shell tests: the failures a test counts, the wait for a
# condition, the skips, and the one verdict it ends with.
[[ -z ${kestrival_verdict_sourced:-} ]] || return 0
kestrival_verdict_sourced=1

failures=0
# A test that can keep evidence of a failure (a screenshot, say) names a
# function here; fail calls it with the failure's number.
on_failure=

# Reports a failure and counts it; the test goes on. Usage: fail MESSAGE...
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    [[ -z $on_failure ]] || "$on_failure" "$failures"
}

# Reports a failure after which nothing more can be checked, and ends the
# test. Usage: fail_now MESSAGE...
fail_now() {
    fail "$@"
    exit 1
}

# Sets out to OUTPUT_DIR, the folder where the test leaves what it saw, made
# afresh and empty. Usage: output_folder OUTPUT_DIR
output_folder() {
    out=$1
    rm -rf "$out" && mkdir -p "$out" || fail_now "cannot make the output folder $out"
}

# Ends the test: "PASS: WHAT" where nothing failed, else the count of
# failures; the exit status says the same. Usage: finish WHAT...
finish() {
    if ((failures == 0)); then
        echo "PASS: $*"
        exit 0
    fi
    echo "FAILED: $* (failures: $failures)"
    exit 1
}

# Runs a command every tenth of a second until it succeeds, for at most
# SECONDS seconds; fails where it never did. Usage: wait_for SECONDS COMMAND...
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    while true; do
        "$@" && return 0
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Something the test needs is missing: skipped (status 77) on a developer's
# machine, but a failure under CI=true, where scripts/setup has installed
# everything. Usage: lacking WHAT
lacking() {
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: $* (scripts/setup installs it; under CI=true nothing is skipped for want of it)"
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}

# Usage: require_tools TOOL...
require_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || lacking "$tool is not installed"
    done
}
