#include "framework/testing/test_home.h"

#include "framework/core/app_home.h"

#include <QTemporaryDir>

namespace tarvo::testing {

void useTemporaryHome()
{
    static QTemporaryDir dir;
    setHomeFolder(dir.path());
}

} // namespace tarvo::testing
