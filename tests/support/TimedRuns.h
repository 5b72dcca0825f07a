#pragma once

#include <gtest/gtest.h>

#include <string>

// For a test that bounds a time measured on the real clock. A busy machine
// only ever delays: one run that keeps within the bounds shows the code
// sound, while a fault misses them in every run. Runs the measurement up to
// tries times until one run's verdict passes; the failure gives every run's
// verdict. Checks that load cannot upset belong in each run as plain
// expectations, not in the verdict.
template <class Run>
::testing::AssertionResult withinBoundsInOneOf(int tries, Run run)
{
    std::string verdicts;
    for (int i = 1; i <= tries; ++i) {
        const ::testing::AssertionResult verdict = run();
        if (verdict)
            return verdict;
        verdicts += "\n  run " + std::to_string(i) + ": " + verdict.message();
    }
    return ::testing::AssertionFailure() << "no run of " << tries << " kept within the bounds:" << verdicts;
}
