# What one fuzz target's run came to, sourced by tools/fuzz.sh:
#   fuzz_outcome TARGET STATUS LOG
# STATUS is the target's exit status and LOG its output, where libFuzzer names the input it kept of
# a fault it found ("Test unit written to PATH"). Prints nothing for a run that went its whole time,
# else one line saying what happened; returns non-zero whenever the run did not go its whole time.
fuzz_outcome() {
    [ "$2" -eq 0 ] && return 0
    input=$(sed -n 's/.*Test unit written to //p' "$3" 2>/dev/null | head -n 1)
    if [ -n "$input" ] && [ -f "$input" ]; then
        echo "fuzzing $1 found a fault: the input is kept in $input; see $3"
    elif [ "$2" -eq 72 ]; then
        # libFuzzer's own status for a run it stopped on SIGINT or SIGTERM.
        echo "fuzzing $1 was interrupted by a signal with nothing found: see $3"
    elif [ "$2" -gt 128 ]; then
        echo "fuzzing $1 was ended by signal $(($2 - 128)) with nothing found: see $3"
    else
        echo "fuzzing $1 stopped with exit status $2 with nothing found: see $3"
    fi
    return 1
}
