#include "invoicing/numeracao_nf.h"
#include "invoicing/cfg_nfp_register.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/testing/two_workstations.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// The databases hold the NF-e schema too: once any test of the run has registered its
// voided-range routine, the allocator asks it for the next number.

// The next number of the branch's counter, NF or, in contingency, NF_SCAN; stored back where
// it came from.
TEST(NumeracaoNF, TheNextNumberComesFromTheBranchsCounter)
{
    const struct {
        const char *caso;
        const char *scan; // HAB_EMISSAO_SCAN
        bool usaContingencia;
        int numero;
        const char *gravado; // the column that keeps it
    } casos[] = {
        {"normal issue", "N", true, 8, "NF"},
        {"contingency, counted on NF_SCAN", "S", true, 41, "NF_SCAN"},
        {"contingency not asked for", "S", false, 8, "NF"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TestDatabase t{{app::registerAppSchema, registerInvoicingSchema, nfe::registerNfeSchema}};
        db::Database &db = t.db();
        db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, NF_SCAN, HAB_EMISSAO_SCAN, SERIE)"
                " VALUES (1, 1, 7, 40, ?, ' 2 ')"_s,
                {QString::fromLatin1(c.scan)});
        db::Transaction tx(db);
        const NumeroNFReservado r = ReservaNumeroNF(db, 1, 1, c.usaContingencia);
        EXPECT_EQ(r.numero, c.numero);
        EXPECT_EQ(r.serie, u"2"_s);
        EXPECT_EQ(r.configuracao.value(u"NF"_s).toInt(), 7);
        EXPECT_FALSE(NumeroNFCadastrado(db, r, u"2"_s));
        GravaNumeroNF(db, r);
        tx.commit();
        EXPECT_EQ(db.scalar(u"SELECT "_s + QString::fromLatin1(c.gravado) + u" FROM NF_CFG_P"_s)
                      .toInt(),
                  c.numero);
    }
}

TEST(NumeracaoNF, RefusesOutsideATransactionAndWithoutTheBranchsRow)
{
    TestDatabase t{{app::registerAppSchema, registerInvoicingSchema, nfe::registerNfeSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF) VALUES (1, 1, 3)"_s);
    EXPECT_THROW(ReservaNumeroNF(db, 1, 1), Error);
    db::Transaction tx(db);
    EXPECT_THROW(ReservaNumeroNF(db, 1, 2), Error);
    const NumeroNFReservado r = ReservaNumeroNF(db, 1, 1);
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE) VALUES"
            " (1, 1, 9, 4, '1')"_s);
    EXPECT_TRUE(NumeroNFCadastrado(db, r, u"1"_s));
    EXPECT_FALSE(NumeroNFCadastrado(db, r, u"2"_s));
}

namespace {

// Branch 1 numbering NF-e on series 1 from 7, contingency from 40, MDF-e from 3, distribution
// NSU from 12, with every field the configuration's save asks for.
void semeiaConfiguracao(db::Database &db)
{
    db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, SERIE, ESPECIE, NF_SCAN, SERIE_SCAN,"
            " HAB_EMISSAO_SCAN, JUSTIFICATIVA_SCAN, TAMANHO, TOTAL_IT, MDFE, ULT_NSU_DFE)"
            " VALUES (1, 1, 7, '1', 'NF', 40, '900', 'S', 'Sefaz fora do ar', 66, 20, 3, '12')"_s);
}

int numeraNota(db::Database &db, bool contingencia = false)
{
    int numero = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const NumeroNFReservado r = ReservaNumeroNF(db, 1, 1, contingencia);
        GravaNumeroNF(db, r);
        tx.commit();
        numero = r.numero;
    });
    return numero;
}

} // namespace

// The configuration window stays open while invoices are released: its save writes back only
// the counters the user typed anew, never the numbers it read.
TEST(NumeracaoNF, SavingTheBranchsConfigurationKeepsTheNumbersGivenWhileItWasOpen)
{
    const struct {
        const char *caso;
        const char16_t *coluna; // typed anew in the window; none: only a text changed
        QVariant digitado;
        int nf, nfScan, mdfe;
        const char *nsu;
    } casos[] = {
        {"no counter typed", nullptr, {}, 10, 41, 4, "15"},
        {"the last NF typed anew", u"NF", 500, 500, 41, 4, "15"},
        {"the last NSU typed anew", u"ULT_NSU_DFE", u"0"_s, 10, 41, 4, "0"},
        {"the last NF typed as it was read", u"NF", u"7"_s, 10, 41, 4, "15"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TestDatabase t{{app::registerAppSchema, registerInvoicingSchema, nfe::registerNfeSchema}};
        db::Database &db = t.db();
        semeiaConfiguracao(db);
        bool nova = true;
        const QVariantMap lida = LeConfiguracaoNF(db, 1, 1, nova);
        ASSERT_FALSE(nova);
        // Meanwhile three invoices, one in contingency, an MDF-e and a distribution query.
        for (int i = 0; i < 3; ++i)
            numeraNota(db);
        numeraNota(db, true);
        db.exec(u"UPDATE NF_CFG_P SET MDFE = 4, ULT_NSU_DFE = '15'"_s);

        QVariantMap linha = lida;
        linha[u"TXT_1"_s] = u"Obrigado pela preferência"_s;
        if (c.coluna)
            linha[QString::fromUtf16(c.coluna)] = c.digitado;
        GravaConfiguracaoNF(db, 1, 1, linha, nova, u"ANA"_s, lida);

        QSqlQuery q = db.exec(u"SELECT NF, NF_SCAN, MDFE, ULT_NSU_DFE, TXT_1 FROM NF_CFG_P"_s);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), c.nf);
        EXPECT_EQ(q.value(1).toInt(), c.nfScan);
        EXPECT_EQ(q.value(2).toInt(), c.mdfe);
        EXPECT_EQ(q.value(3).toString().trimmed(), QString::fromLatin1(c.nsu));
        EXPECT_EQ(q.value(4).toString(), u"Obrigado pela preferência"_s);
        q.finish();
        EXPECT_EQ(numeraNota(db), c.nf + 1);
    }
}

// Two workstations: one releasing invoices, the other saving the branch's configuration read
// before either began. No number is given twice and the counter ends past every one of them.
TEST(NumeracaoNF, TwoWorkstationsNumberingAndSavingTheConfigurationNeverShareANumber)
{
    TestDatabase t{{app::registerAppSchema, registerInvoicingSchema, nfe::registerNfeSchema}};
    semeiaConfiguracao(t.db());
    bool nova = true;
    const QVariantMap lida = LeConfiguracaoNF(t.db(), 1, 1, nova);
    constexpr int kNotas = 15;
    QList<int> numeros;
    tarvo::testing::onTwoWorkstations(t, u"numeracao e configuracao"_s,
                                      [&](int estacao, db::Database &db) {
                                          for (int i = 0; i < kNotas; ++i) {
                                              if (estacao == 0) {
                                                  numeros << numeraNota(db);
                                                  continue;
                                              }
                                              QVariantMap linha = lida;
                                              linha[u"TXT_1"_s] = QString::number(i);
                                              GravaConfiguracaoNF(db, 1, 1, linha, false,
                                                                  u"ANA"_s, lida);
                                          }
                                      });
    QList<int> distintos = numeros;
    std::sort(distintos.begin(), distintos.end());
    distintos.erase(std::unique(distintos.begin(), distintos.end()), distintos.end());
    EXPECT_EQ(distintos.size(), kNotas);
    EXPECT_EQ(t.db().scalar(u"SELECT NF FROM NF_CFG_P"_s).toInt(), 7 + kNotas);
}
