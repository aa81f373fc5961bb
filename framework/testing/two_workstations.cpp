#include "framework/testing/two_workstations.h"

#include <exception>
#include <latch>
#include <thread>
#include <vector>

namespace tarvo::testing {

void onTwoWorkstations(const TestDatabase &t, const QString &purpose,
                       const std::function<void(int workstation, db::Database &db)> &work)
{
    onWorkstations(t, purpose, 2, work);
}

void onWorkstations(const TestDatabase &t, const QString &purpose, int count,
                    const std::function<void(int workstation, db::Database &db)> &work)
{
    // The test's own connection waits here while the workstations write: a result it left
    // unread would keep every checkpoint from emptying the write-ahead log meanwhile.
    t.db().releaseUnreadResults();
    std::vector<std::exception_ptr> failure(static_cast<std::size_t>(count));
    std::latch open(count);
    const auto workstation = [&](int index) {
        bool arrived = false;
        try {
            // Opened, used and closed on this thread: Qt connections never cross threads.
            auto db = t.openAnother(QStringLiteral("%1 %2").arg(purpose).arg(index + 1));
            arrived = true;
            open.arrive_and_wait();
            work(index, *db);
        } catch (...) {
            // A workstation that could not connect must not keep the others waiting.
            if (!arrived)
                open.count_down();
            failure[std::size_t(index)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        threads.emplace_back(workstation, i);
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &f : failure) {
        if (f)
            std::rethrow_exception(f);
    }
}

} // namespace tarvo::testing
