#include "nfe/nfe_closing_writer.h"

#include <gtest/gtest.h>

using namespace tarvo::nfe;

TEST(NFeClosingWriter, CustomerOrderNumberFromTheOrderObservation)
{
    const struct {
        const char *observacao;
        const char *numero;
    } cases[] = {
        {"XYZ #PED: 4711# ABC", "4711"},
        {"#PED: A12#", ""},
        {"#PED:4711#", "711"}, // the character after the marker is always skipped
        {"#PED: 4711", ""},    // no closing mark
        {"ABCDE12#", "12"},    // without a marker the text is read from its sixth character
        {"", ""},
        {"entrega urgente", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumeroPedidoDaObservacao(QString::fromUtf8(c.observacao)),
                  QString::fromUtf8(c.numero))
            << c.observacao;
}
