#include "commissions/metas_apuracao.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/relatorio_meta_mensal.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Seller 5 ANA of branch 1 with the goal of 03/2024 (R$ 120,00, 22 working days, movement
// type 1), and the same month's goal of company 2; her orders of March: 50,00 and 40,00 of
// type 1, 30,00 of type 2, 70,00 cancelled, and 1000,00 of April.
struct Apuracao : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    registerCommissionsSchema}};
    db::Database &db = t.db();

    Apuracao()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'ANA')"_s);
        db.exec(u"INSERT INTO VD_META_VENDEDOR (COD_EMP, COD_META, COD_DIV, COD_VEND, MES_ANO,"
                " META_RS, META_QTD, META_PEDIDOS, META_POSIT, DIAS_UTEIS) VALUES"
                " (1, 1, 1, 5, '03/2024', 120, 10, 4, 2, 22),"
                " (2, 2, 1, 5, '03/2024', 999, 0, 0, 0, 0)"_s);
        db.exec(u"INSERT INTO VD_META_VEND_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO) VALUES"
                " (1, 1, 1), (2, 2, 1)"_s);
        const struct {
            int pedido;
            const char *data;
            double valor;
            int tipo;
            const char *situacao;
            int cliente;
        } pedidos[] = {
            {1, "2024-03-04 10:00:00", 50, 1, "F", 11}, {2, "2024-03-20 10:00:00", 40, 1, "A", 12},
            {3, "2024-03-21 10:00:00", 30, 2, "F", 11}, {4, "2024-03-22 10:00:00", 70, 1, "C", 13},
            {5, "2024-04-01 10:00:00", 1000, 1, "F", 11},
        };
        for (const auto &p : pedidos) {
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, COD_CLI, DATA,"
                    " VR_PEDIDO, TIPO_MOVTO, SITUACAO) VALUES (1, ?, 1, 5, ?, ?, ?, ?, ?)"_s,
                    {p.pedido, p.cliente, QDateTime::fromString(QString::fromLatin1(p.data),
                                                                u"yyyy-MM-dd HH:mm:ss"_s),
                     p.valor, p.tipo, QString::fromLatin1(p.situacao)});
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                    " (1, ?, 1, '70', 2.5)"_s,
                    {p.pedido});
        }
    }

    db::RowSet consulta(int meta, int corridos = 10)
    {
        SP_ERP_CONS_META_VENDEDOR_Params p;
        p.PCOD_EMP = 1;
        p.PDT_INICIAL = QDate(2024, 3, 1);
        p.PDT_FINAL = QDate(2024, 3, 31);
        p.PCOD_VEND = {0};
        p.PMETA = meta;
        p.PDIAS_CORRIDOS = corridos;
        return SP_ERP_CONS_META_VENDEDOR(db, p);
    }
};

} // namespace

TEST_F(Apuracao, TheSellersMonthAgainstHerGoalInEachMeasure)
{
    const struct {
        int meta;
        double faturado;
        double metaEsperada;
        double perc;
    } casos[] = {{0, 90, 120, 75}, {1, 5, 10, 50}, {2, 2, 4, 50}, {3, 2, 2, 100}};
    for (const auto &c : casos) {
        const db::RowSet r = consulta(c.meta);
        ASSERT_EQ(r.rows.size(), 1) << c.meta;
        EXPECT_DOUBLE_EQ(r.value(0, u"FATURADO"_s).toDouble(), c.faturado) << c.meta;
        EXPECT_DOUBLE_EQ(r.value(0, u"META"_s).toDouble(), c.metaEsperada) << c.meta;
        EXPECT_DOUBLE_EQ(r.value(0, u"PERC_FAT"_s).toDouble(), c.perc) << c.meta;
    }
    const db::RowSet r = consulta(0, 10);
    EXPECT_EQ(r.value(0, u"DIAS_RESTANTES"_s).toInt(), 12);
    EXPECT_DOUBLE_EQ(r.value(0, u"OBJ_DIARIO"_s).toDouble(), 2.5); // 30,00 over 12 days
    EXPECT_DOUBLE_EQ(r.value(0, u"TEND"_s).toDouble(), 198.0);     // 90,00 over 10 of 22 days
    EXPECT_EQ(r.value(0, u"MES"_s).toString(), u"03"_s);
    EXPECT_EQ(r.value(0, u"NOME"_s).toString(), u"ANA"_s);
    EXPECT_EQ(consulta(0, 30).value(0, u"DIAS_RESTANTES"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(PercentualFaturado(90, 0), 0.0);
}

TEST_F(Apuracao, TheSellerReportPrintsTheGroupsFaturadoShare)
{
    CabecalhoMetaMensal c;
    c.periodo = u"01/03/2024 à 31/03/2024"_s;
    c.meta = 0;
    c.emissao = QDateTime(QDate(2024, 4, 2), QTime(8, 0));
    const QString dump = report::dumpPages(RelatorioMetaMensalVendedor(consulta(0), c));
    tarvo::testing::expectMatchesGolden(dump, TARVO_TEST_DATA "/rel_meta_mensal_vendedor.txt"_L1);
    EXPECT_GE(tarvo::testing::dumpTexts(dump).count(u"75,00"_s), 4); // the line and 3 footers
}

TEST_F(Apuracao, ProcessingChecksTheMonthsGoalsThenWritesTheHandheldFigures)
{
    ProcessamentoMetaPda p;
    p.mesAno = u"13/2024"_s;
    p.diasCorridos = 10;
    EXPECT_EQ(ValidaProcessamentoMetaPda(db, 1, p)->mensagem, u"Informação de Mês incorreta."_s);
    p.mesAno = u"04/2024"_s;
    EXPECT_EQ(ValidaProcessamentoMetaPda(db, 1, p)->mensagem,
              u"Não há metas cadastradas com estes parâmetros!"_s);
    p.mesAno = u"03/2024"_s;
    p.diasCorridos.reset();
    EXPECT_EQ(ValidaProcessamentoMetaPda(db, 1, p)->mensagem, u"Informe os dias corridos."_s);
    p.diasCorridos = 10;
    // Company 2's goal of the month has no working days.
    EXPECT_EQ(ValidaProcessamentoMetaPda(db, 2, p)->mensagem,
              u"Informe a quantidade de dias úteis no cadastro das metas antes de processar!"_s);
    EXPECT_FALSE(ProcessaMetasPda(db, 1, p));
    EXPECT_FALSE(ProcessaMetasPda(db, 1, p)); // again: the month's rows replaced
    QSqlQuery q = db.exec(u"SELECT META_RS, ACUMVMES, ACUMQMES, DIAS_RESTANTES, OBJETIVOVDIARIO"
                          " FROM VD_META_PDA WHERE COD_EMP = 1 AND TIPO_META = 0"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 90.0);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 5.0);
    EXPECT_EQ(q.value(3).toInt(), 12);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 2.5);
    EXPECT_FALSE(q.next());
}

TEST_F(Apuracao, ACancelledProcessingWritesNothing)
{
    jobs::JobControl controle;
    controle.requestCancel();
    EXPECT_THROW(SP_PDA_PROCESSA_META_VENDEDOR(db, 1, 0, u"03/2024"_s, 0, 10, QDate(2024, 3, 1),
                                               QDate(2024, 3, 31), &controle),
                 jobs::JobCancelled);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_META_PDA"_s).toInt(), 0);
}
