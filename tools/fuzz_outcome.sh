# Running one fuzz target and saying what its run came to, sourced by tools/fuzz.sh:
#   fuzz_tally_start FILE                    FILE will list the targets that did not run cleanly
#   fuzz_run_target NAME PROGRAM LOG ARG...  runs PROGRAM ARG... into LOG, says what came of it
#                                            and adds NAME to that list where the run was not clean
#   fuzz_tally                               names the targets listed; fails when there are any
#   fuzz_outcome NAME STATUS LOG             what one run came to, from its exit status and log
# Runs started in the background list their targets in the same file, one line each.

# Where libFuzzer, AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report an error.
fuzz_report='ERROR: [A-Za-z]*Sanitizer|ERROR: libFuzzer|==ERROR|runtime error:|SUMMARY: [A-Za-z]*(Sanitizer|libFuzzer)'

# A run went its whole time cleanly when it exited with 0 after libFuzzer said it had finished
# ("Done N runs in S second(s)"; "fuzzed for S seconds, wrapping up soon" with -fork) and its log
# holds no error report. Prints nothing for such a run, else one line: the exit status, what ended
# the run, where the input of a fault it found is kept (libFuzzer's "Test unit written to PATH"),
# followed by the report's lines and the log's last lines. Returns non-zero for any other run.
fuzz_outcome() {
    fuzz_finished=""
    grep -Eq '^(Done [0-9]+ runs in [0-9]+ second|INFO: fuzzed for [0-9]+ seconds, wrapping up soon)' "$3" 2>/dev/null &&
        fuzz_finished=yes
    fuzz_reported=""
    grep -Eq "$fuzz_report" "$3" 2>/dev/null && fuzz_reported=yes
    [ "$2" -eq 0 ] && [ -n "$fuzz_finished" ] && [ -z "$fuzz_reported" ] && return 0

    if [ "$2" -eq 72 ]; then
        # libFuzzer's own status for a run it stopped on SIGINT or SIGTERM.
        fuzz_said="it was interrupted by a signal before its time was up"
    elif [ "$2" -gt 128 ]; then
        fuzz_said="it was ended by signal $(($2 - 128)) before its time was up"
    elif [ -n "$fuzz_finished" ]; then
        fuzz_said="it ran its time"
    elif [ "$2" -eq 0 ]; then
        fuzz_said="it ended without libFuzzer saying it had finished"
    else
        fuzz_said="it stopped before its time was up"
    fi
    fuzz_input=$(sed -n 's/.*Test unit written to //p' "$3" 2>/dev/null | head -n 1)
    if [ -n "$fuzz_input" ] && [ -f "$fuzz_input" ]; then
        fuzz_said="$fuzz_said, and the input of a fault it found is kept in $fuzz_input"
    elif [ -n "$fuzz_reported" ]; then
        fuzz_said="$fuzz_said, its log holding an error report but no kept input"
    else
        fuzz_said="$fuzz_said, its log holding no error report and no kept input"
    fi
    fuzz_said="fuzzing $1 failed with exit status $2: $fuzz_said; see $3"
    fuzz_lines=$(fuzz_excerpt "$3")
    [ -n "$fuzz_lines" ] && fuzz_said="$fuzz_said
$fuzz_lines"
    # One write, so that runs ending together do not mix their lines.
    printf '%s\n' "$fuzz_said"
    return 1
}

# The lines of a log to read first, in their order and indented, "..." where lines are left out:
# its first six error report lines, and its last four lines (ten where it holds no report).
fuzz_excerpt() {
    awk -v report="$fuzz_report" '
        $0 ~ report && reports < 6 { reports++; shown[NR] = $0 }
        { last[NR % 10] = $0 }
        END {
            for (i = NR - (reports ? 4 : 10) + 1; i <= NR; i++)
                if (i > 0) shown[i] = last[i % 10]
            before = 0
            for (i = 1; i <= NR; i++)
                if (i in shown) {
                    if (i > before + 1) print "    ..."
                    print "    " shown[i]
                    before = i
                }
        }' "$1" 2>/dev/null
}

fuzz_tally_start() {
    fuzz_unfinished=$1
    : >"$fuzz_unfinished"
}

fuzz_run_target() {
    fuzz_name=$1
    fuzz_log=$3
    fuzz_program=$2
    shift 3
    fuzz_status=0
    "$fuzz_program" "$@" >"$fuzz_log" 2>&1 || fuzz_status=$?
    fuzz_outcome "$fuzz_name" "$fuzz_status" "$fuzz_log" || echo "$fuzz_name" >>"$fuzz_unfinished"
}

fuzz_tally() {
    if [ -s "$fuzz_unfinished" ]; then
        echo "not every target ran its whole time cleanly: $(paste -s -d ' ' "$fuzz_unfinished")" >&2
        return 1
    fi
}
