#pragma once

// The month sizes a benchmark measures, from "--invoices=5000,50000" (taken out of the
// arguments before Google Benchmark reads them); 5,000 by default, the smallest month in the
// smoke run.

#include "bench/smoke.h"

#include <QList>
#include <QString>

#include <cstring>
#include <string>

namespace tarvo::bench {

inline QList<int> invoiceSizesRequested(int &argc, char **argv)
{
    QList<int> sizes;
    int kept = 1;
    for (int a = 1; a < argc; ++a) {
        if (std::strncmp(argv[a], "--invoices=", 11) == 0) {
            for (const QString &n : QString::fromLatin1(argv[a] + 11).split(u','))
                if (n.toInt() > 0)
                    sizes << n.toInt();
        } else {
            argv[kept++] = argv[a];
        }
    }
    argc = kept;
    return sizes.isEmpty() ? QList<int>{smokeOr(5000, 50)} : sizes;
}

// A measurement's name at one size: "SintegraFile/5000".
inline std::string sizedName(const char *what, int size)
{
    return std::string(what) + "/" + std::to_string(size);
}

} // namespace tarvo::bench
