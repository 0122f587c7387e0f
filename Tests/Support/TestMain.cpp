/*
 * Runs the tests, then shuts the simulated host down, keeping their result.
 */
#include "SimHost.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    Sim::Host::Shutdown();
    return result;
}
