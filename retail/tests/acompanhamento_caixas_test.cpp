#include "retail/acompanhamento_caixas.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Captured sales of registers 1 and 2 on two days (cash, card PoS form 6, unknown form 9), an
// order not captured and a cancelled capture, which are left out.
struct AcompanhamentoDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, registerRetailSchema}};
    AcompanhamentoDb()
    {
        db::Database &d = t.db();
        d.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV) VALUES (1, 1, "
               "'CAIXA 01', 1), (1, 2, 'CAIXA 02', 1)"_s);
        d.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, MOD_PAGTO_PDV) VALUES (1, 1, "
               "'DINHEIRO', 0), (1, 6, 'CARTAO POS', 6)"_s);
        d.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, NUMVENPDV, COD_CAIXA, "
               "USUARIO, DATA) VALUES (1, 1, 1, 'F', '10', 1, 'ANA', '2026-12-01 09:00:00'), "
               "(1, 2, 1, 'F', '11', 2, 'BIA', '2026-12-01 17:30:00'), "
               "(1, 3, 1, 'F', '12', 1, 'ANA', '2026-12-02 10:00:00'), "
               "(1, 4, 1, 'F', NULL, 1, 'ANA', '2026-12-01 10:00:00'), "
               "(1, 5, 1, 'C', '13', 1, 'ANA', '2026-12-01 11:00:00')"_s);
        d.exec(u"INSERT INTO PV_PEDIDO_FORMA_PAGTO_PDV (COD_EMP, COD_PED, SEQ, COD_FORMA_PAGTO, "
               "VALOR) VALUES (1, 1, 1, 1, 10.5), (1, 1, 2, 6, 20), (1, 2, 1, 1, 4.5), "
               "(1, 3, 1, 9, 7), (1, 4, 1, 1, 100), (1, 5, 1, 1, 100)"_s);
    }
};

TEST(AcompanhamentoCaixasTest, ByDayOrByDayAndRegisterWithTheKindsOfPayment)
{
    AcompanhamentoDb f;
    const auto linhas = [&](int tipo, const QString &usuario, int caixa) {
        const db::RowSet r = PRC_ERP_ACOMP_CAIXAS_PDV(f.t.db(), {.PCOD_EMP = 1,
                                                                 .PDT_INI = QDate(2026, 12, 1),
                                                                 .PDT_FIM = QDate(2026, 12, 2),
                                                                 .PUSUARIO = usuario,
                                                                 .PCAIXA = caixa,
                                                                 .PTIPO = tipo});
        QStringList s;
        for (qsizetype i = 0; i < r.size(); ++i)
            s << r.value(i, u"DATA"_s).toDate().toString(u"dd"_s) + u" "_s +
                     r.value(i, u"CAIXA"_s).toString() + u" "_s +
                     r.value(i, u"FORMA_PAGTO"_s).toString() + u" "_s +
                     QString::number(r.value(i, u"VALOR"_s).toDouble()) + u" D"_s +
                     QString::number(r.value(i, u"TOTAL_DINHEIRO"_s).toDouble()) + u" P"_s +
                     QString::number(r.value(i, u"TOTAL_CARTAO_POS"_s).toDouble());
        return s;
    };
    EXPECT_EQ(linhas(0, u"TODOS"_s, 0),
              (QStringList{u"01 0 DINHEIRO 15 D15 P0"_s, u"01 0 CARTAO POS 20 D0 P20"_s,
                           u"02 0 FORMA 9 7 D0 P0"_s}));
    EXPECT_EQ(linhas(1, u"TODOS"_s, 0),
              (QStringList{u"01 1 DINHEIRO 10.5 D10.5 P0"_s, u"01 1 CARTAO POS 20 D0 P20"_s,
                           u"01 2 DINHEIRO 4.5 D4.5 P0"_s, u"02 1 FORMA 9 7 D0 P0"_s}));
    EXPECT_EQ(linhas(0, u"BIA"_s, 0), QStringList{u"01 0 DINHEIRO 4.5 D4.5 P0"_s});
    EXPECT_EQ(linhas(0, u"TODOS"_s, 2), QStringList{u"01 0 DINHEIRO 4.5 D4.5 P0"_s});

    const db::RowSet analitico = PRC_ERP_ACOMP_CAIXAS_PDV(
        f.t.db(), {.PCOD_EMP = 1, .PDT_INI = QDate(2026, 12, 1), .PDT_FIM = QDate(2026, 12, 2),
                   .PTIPO = 1});
    const QString paginas = report::dumpPages(MontaAcompanhamentoCaixas(
        analitico, {u"ANA"_s, u"000-TODOS"_s, u"TODOS"_s, QDate(2026, 12, 1),
                    QDate(2026, 12, 2), true, QDateTime(QDate(2026, 12, 3), QTime(8, 0))}));
    for (const QString &t : {u":: Acompanhamento Caixas - PDV ::"_s, u"Data: 01/12/2026"_s,
                             u"TOTAL CAIXA"_s, u"TOTAL DIA"_s, u"TOTAL GERAL"_s, u"42,00"_s,
                             u"35,00"_s, u"CAIXA 02"_s, u"Período : 01/12/2026 à 02/12/2026"_s})
        EXPECT_TRUE(paginas.contains(t)) << t.toStdString() << "\n" << paginas.toStdString();
}

} // namespace
