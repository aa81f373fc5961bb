#include "invoicing/rateio_centavos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace tarvo::invoicing;

namespace {

TEST(RateiaCentavos, TheSharesAddUpToTheWhole)
{
    struct Case {
        const char *name;
        double total;
        std::vector<double> partes;
        std::vector<double> esperadas;
    };
    std::vector<double> nove(9, 11.1111);
    nove.back() = 11.1212;
    std::vector<double> noveEsperadas(9, 11.11);
    noveEsperadas.back() = 11.13;
    const Case cases[] = {
        {"100,01 over nine order shares", 100.01, nove, noveEsperadas},
        {"shares whose cents fall short: the last takes them",
         54.87,
         {18.2933, 18.2933, 18.2834},
         {18.29, 18.29, 18.29}},
        {"a whole of more decimals is rounded first", 10.005, {5.0025, 5.0025}, {5.00, 5.01}},
        {"equal cut shares of the other expenses", 10, {3.33, 3.33, 3.33}, {3.33, 3.33, 3.34}},
        {"one share is the whole", 7.777, {1}, {7.78}},
        {"nothing to share", 0, {0, 0}, {0, 0}},
        {"no shares", 5, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> partes = RateiaCentavos(c.total, c.partes);
        ASSERT_EQ(partes.size(), c.esperadas.size());
        for (std::size_t i = 0; i < partes.size(); ++i)
            EXPECT_DOUBLE_EQ(partes[i], c.esperadas[i]) << "share " << i + 1;
        if (!partes.empty()) {
            EXPECT_NEAR(std::accumulate(partes.begin(), partes.end(), 0.0),
                        std::round(c.total * 100 + 1e-9) / 100, 1e-9);
        }
    }
}

} // namespace
