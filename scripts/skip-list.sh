#!/usr/bin/env bash
# Passes CTest's output through unchanged, and puts before its closing summary the list of
# every test case that skipped, with its reason. A test program whose cases skip still
# counts as passed; without the list nobody would see what did not run.
#
#   ctest ... 2>&1 | scripts/skip-list.sh <build>/Testing/Temporary/LastTest.log
#
# The cases are read from CTest's log of the run, which keeps every test's whole output
# (QtTest writes "SKIP   : TestClass::case(row) reason"), once CTest has ended.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: ctest ... | $0 <LastTest.log>" >&2; exit 2; }

exec awk -v ctestlog="$1" '
function listSkips(    line, test, count, i, entry) {
    count = 0
    while ((getline line < ctestlog) > 0) {
        if (line ~ /^[0-9]+\/[0-9]+ Test: /) {
            test = line
            sub(/^[0-9]+\/[0-9]+ Test: /, "", test)
        } else if (line ~ /^SKIP   : /) {
            sub(/^SKIP   : +/, "", line)
            entry[++count] = test ": " line
        }
    }
    close(ctestlog)
    if (count == 0) {
        print "No test case skipped."
    } else {
        print "Skipped test cases (" count "):"
        for (i = 1; i <= count; ++i)
            print "  " entry[i]
    }
    print ""
}
# CTest closes with "<n>% tests passed, ..." and what follows it: held back until the end.
!held && /^[0-9]+% tests passed/ { held = 1 }
held { summary[++lines] = $0; next }
{ print; fflush() }
END {
    listSkips()
    for (i = 1; i <= lines; ++i)
        print summary[i]
}
'
