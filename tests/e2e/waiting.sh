# Waiting in an end-to-end test, sourced by each: every wait is for
# something to be so, never for a fixed time.

# Runs the command until it succeeds, every 50 ms for up to SECONDS.
wait_until() {
    tries=$(($1 * 20))
    shift
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}
