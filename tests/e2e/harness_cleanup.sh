#!/usr/bin/env bash
# A window test that is interrupted (Ctrl-C at the terminal) or killed (as a CTest timeout does)
# leaves no Xvfb and no program behind.
#   harness_cleanup.sh WINDOW_TESTS
set -u
tests=$1
test_name=ProgramWindow.AfterManyStepsEveryBodyHasMovedByItsOwnSpeed
# Every process of a run inherits this from the test's environment, which is how they are found;
# nothing without it is ever signalled here.
mark="planets_cleanup_$$_${RANDOM}"

marked() {
    # One grep over every process: a grep per process makes each look take a second.
    grep -lzx "PLANETS_RUN_MARK=$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}
names() {
    local pid
    for pid in $(marked); do cat "/proc/$pid/comm" 2>/dev/null; done | sort | tr '\n' ' '
}
end_marked() {
    local pid
    for pid in $(marked); do kill -KILL "$pid" 2>/dev/null; done
}
trap end_marked EXIT

failures=0
# $1: what the case stands for; $2: the kill command, given the test's pid (its group's too).
check() {
    local what=$1 how=$2 pid left i
    # setsid: a process group of its own, as a terminal gives a foreground job.
    PLANETS_RUN_MARK=$mark setsid "$tests" --gtest_filter="$test_name" >/dev/null 2>&1 &
    pid=$!
    for ((i = 0; i < 200; i++)); do
        left=$(names)
        [[ $left == *Xvfb* && $left == *planets* ]] && break
        sleep 0.1
    done
    if [[ $left != *Xvfb* || $left != *planets* ]]; then
        echo "FAILED: $what: the test never had both Xvfb and planets running (saw: $left)"
        failures=$((failures + 1))
        end_marked
        return
    fi
    eval "${how//PID/$pid}"
    wait "$pid" 2>/dev/null
    for ((i = 0; i < 100; i++)); do
        left=$(names)
        [ -z "$left" ] && break
        sleep 0.1
    done
    if [ -n "$left" ]; then
        echo "FAILED: $what left running: $left"
        failures=$((failures + 1))
        end_marked
    else
        echo "passed: $what leaves nothing running"
    fi
}

check "Ctrl-C (SIGINT to the job's process group)" 'kill -INT -- -PID'
check "a timeout's SIGKILL to the test alone" 'kill -KILL PID'
check "SIGTERM to the test alone" 'kill -TERM PID'
[ "$failures" -eq 0 ]
