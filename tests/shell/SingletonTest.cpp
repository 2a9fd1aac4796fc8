/*
 * Checks that types derived from the singleton template each get one instance of their own, made
 * on first request, and that a throwing constructor leaves none behind, so a later request can try
 * again.
 */
#include "shell/Singleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Alpha : gs::Singleton<Alpha> {
    int value = 1;
};
struct Beta : gs::Singleton<Beta> {
    int value = 2;
};
struct Flaky : gs::Singleton<Flaky> {
    // Static, so the count outlives the failed object and the second construction succeeds.
    static inline int attempts = 0;
    Flaky() {
        if (++attempts == 1) throw std::runtime_error("first construction fails");
    }
};

TEST(SingletonTest, NotCreateNeverCreatesAndBothAgreeAfterward) {
    // Another test in the same process may already have created the instance.
    Alpha::ResetForTests();
    EXPECT_EQ(Alpha::GetInstanceNotCreate(), nullptr);
    EXPECT_EQ(Alpha::GetInstanceNotCreate(), nullptr);
    Alpha& a = Alpha::GetInstance();
    EXPECT_EQ(&a, Alpha::GetInstanceNotCreate());
    EXPECT_EQ(&a, &Alpha::GetInstance());
}

TEST(SingletonTest, TypesNeverShare) {
    EXPECT_NE(static_cast<void*>(&Alpha::GetInstance()), static_cast<void*>(&Beta::GetInstance()));
    EXPECT_EQ(Beta::GetInstance().value, 2);
}

TEST(SingletonTest, AFailedConstructorStoresNothing) {
    EXPECT_THROW(Flaky::GetInstance(), std::runtime_error);
    EXPECT_EQ(Flaky::GetInstanceNotCreate(), nullptr);
    EXPECT_NO_THROW(Flaky::GetInstance());
    EXPECT_NE(Flaky::GetInstanceNotCreate(), nullptr);
}

}  // namespace
