/*
 * Binds functions of a shared library at run time through a macro table and checks them against
 * the header the test was built with. Failed lookups are checked for messages that name the
 * library and the function.
 */
#include "engine/core/SharedLibrary.h"

#include <archive.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace gs {
namespace {

// An empty result means nothing was thrown, which fails the prefix checks below. Other exception
// types pass through to gtest.
std::string ErrorOf(void (*f)()) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// A table as the modules write them.
#define GS_VERSION_FUNCTIONS(X) X(archive_, version_number) X(, archive_version_string)
struct ArchiveVersions {
    GS_VERSION_FUNCTIONS(GS_LIBRARY_MEMBER)
    ArchiveVersions() {
        // The library object ends with the constructor, yet the bound functions are called later,
        // so they must stay callable beyond its life.
        SharedLibrary lib(GS_SONAME_ARCHIVE);
        GS_VERSION_FUNCTIONS(GS_LIBRARY_BIND)
    }
};

TEST(SharedLibrary, BindsFunctionsOfTheLibraryTheBuildFound) {
    // The soname read at configure time names the library whose header this
    // was compiled against.
    const ArchiveVersions v;
    EXPECT_EQ(v.version_number(), ARCHIVE_VERSION_NUMBER);
    EXPECT_EQ(std::string(v.archive_version_string()), ARCHIVE_VERSION_STRING);
    EXPECT_EQ(SharedLibrary(GS_SONAME_ARCHIVE).Name(), GS_SONAME_ARCHIVE);
}

TEST(SharedLibrary, NamesWhatIsMissing) {
    const std::string noLibrary = ErrorOf([] { SharedLibrary lib("libgs-no-such-library.so.7"); });
    // Just the start is compared, as the text after the colon may differ between systems.
    EXPECT_EQ(noLibrary.rfind("cannot load the library libgs-no-such-library.so.7: ", 0), 0u) << noLibrary;
    const std::string noFunction =
        ErrorOf([] { SharedLibrary(GS_SONAME_ARCHIVE).Symbol("archive_no_such_function"); });
    EXPECT_EQ(noFunction.rfind(std::string("the library ") + GS_SONAME_ARCHIVE + " has no function "
                                   "archive_no_such_function: ", 0),
              0u)
        << noFunction;
}

}  // namespace
}  // namespace gs
