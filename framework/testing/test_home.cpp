#include "framework/testing/test_home.h"

#include "framework/core/app_home.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::testing {

namespace {

// The tests of a suite share one process: each still starts with an empty home folder, so the
// settings or the database one test leaves there never reach the next.
class FreshHomePerTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        dir_ = std::make_unique<QTemporaryDir>();
        setHomeFolder(dir_->path());
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace

void useTemporaryHome()
{
    static QTemporaryDir dir;
    setHomeFolder(dir.path());
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomePerTest);
}

} // namespace tarvo::testing
