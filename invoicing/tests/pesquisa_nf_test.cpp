#include "invoicing/pesquisa_nf.h"

#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

PesquisaNf porNumero(int filial, const char *numero, const char *serie)
{
    return {u"NF"_s, filial, QString::fromLatin1(numero), QString::fromLatin1(serie), {}};
}

PesquisaNf porChave(int filial, const char *chave)
{
    return {u"CA"_s, filial, {}, {}, QString::fromLatin1(chave)};
}

TEST(PesquisaNf, TheDialogsChecks)
{
    struct Caso {
        PesquisaNf p;
        bool chave;
        const char16_t *texto;
    };
    for (const Caso &c : {Caso{porNumero(0, "1", "1"), false, u"Informe a Filial"},
                          Caso{porChave(1, " "), true, u"Informe o número da chave de acesso"},
                          Caso{porNumero(1, "", "1"), false, u"Informe o número do documento"},
                          Caso{porNumero(1, "5", ""), false, u"Informe a Série"},
                          Caso{porNumero(1, "5", "1"), false, nullptr},
                          Caso{porChave(1, "3524"), true, nullptr}}) {
        const std::optional<RecusaNf> r = ValidaPesquisaNF(c.p, c.chave);
        if (c.texto) {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mensagem, QString::fromUtf16(c.texto));
        } else {
            EXPECT_FALSE(r);
        }
    }
}

TEST(PesquisaNf, TheAnswerNamesTheInvoiceOrNothingHappens)
{
    FiscalDatabase f;
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, NFE_CHAVEACESSO)"
                " VALUES (1, 1, 8, 120, '1', '3524')"_s);
    EXPECT_EQ(LocalizaNotaPesquisada(f.db(), 1, porNumero(1, "120", "1")), 8);
    EXPECT_EQ(LocalizaNotaPesquisada(f.db(), 1, porChave(1, "3524")), 8);
    EXPECT_EQ(LocalizaNotaPesquisada(f.db(), 1, porNumero(1, "121", "1")), 0);
    EXPECT_EQ(LocalizaNotaPesquisada(f.db(), 1, porNumero(1, "0", "1")), std::nullopt);
    EXPECT_EQ(LocalizaNotaPesquisada(f.db(), 1, porChave(1, "  ")), std::nullopt);
    EXPECT_EQ(LocalizaNotaPesquisada(f.db(), 1, PesquisaNf{}), std::nullopt);
}

} // namespace
