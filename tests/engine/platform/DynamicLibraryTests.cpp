/*
 * Checks that a shared library is opened from a list of candidate names, that functions are bound
 * by name into typed pointers, and that failures return false with an error naming what was not
 * found.
 */
#include "engine/platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

TEST(DynamicLibraryTest, OpensTheFirstNameThatLoadsAndBindsItsFunctions) {
    engine::DynamicLibrary library;
    std::string error;
    // The first name does not exist, so success means that Open went on to the second, the C
    // library on Linux.
    ASSERT_TRUE(library.Open({"liblanternhall-none.so.9", "libc.so.6"}, &error)) << error;
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(library.Bind(length, "strlen", &error)) << error;
    EXPECT_EQ(length("lantern"), 7u);

    int (*missing)() = nullptr;
    EXPECT_FALSE(library.Bind(missing, "lanternhall_no_such_function", &error));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(error.find("lanternhall_no_such_function"), std::string::npos) << error;
}

TEST(DynamicLibraryTest, ALibraryThatIsNotThereIsAnErrorNotACrash) {
    engine::DynamicLibrary library;
    std::string error;
    EXPECT_FALSE(library.Open({"liblanternhall-none.so.9", "liblanternhall-none.so.8"}, &error));
    EXPECT_FALSE(library.IsOpen());
    EXPECT_NE(error.find("liblanternhall-none.so.8"), std::string::npos) << error;
    int (*entry)() = nullptr;
    // The name is a real function, but with no library open there is nothing to bind it from.
    EXPECT_FALSE(library.Bind(entry, "strlen", &error));
}

}  // namespace
