#include "framework/testing/two_workstations.h"

#include <exception>
#include <latch>
#include <thread>

namespace tarvo::testing {

void onTwoWorkstations(const TestDatabase &t, const QString &purpose,
                       const std::function<void(int workstation, db::Database &db)> &work)
{
    std::exception_ptr failure[2];
    std::latch open(2);
    const auto workstation = [&](int index) {
        bool arrived = false;
        try {
            // Opened, used and closed on this thread: Qt connections never cross threads.
            auto db = t.openAnother(QStringLiteral("%1 %2").arg(purpose).arg(index + 1));
            arrived = true;
            open.arrive_and_wait();
            work(index, *db);
        } catch (...) {
            // A workstation that could not connect must not keep the other waiting.
            if (!arrived)
                open.count_down();
            failure[index] = std::current_exception();
        }
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    for (const std::exception_ptr &f : failure) {
        if (f)
            std::rethrow_exception(f);
    }
}

} // namespace tarvo::testing
