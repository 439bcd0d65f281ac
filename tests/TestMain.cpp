/*
 * Test entry point: loads the built-in dictionary, then runs every test.
 */
#include "app/BuiltInDictionary.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    zc::LoadBuiltInDictionary();
    return RUN_ALL_TESTS();
}
