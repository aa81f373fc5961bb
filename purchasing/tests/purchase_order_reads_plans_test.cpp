// The purchasing reads over the orders and their items under the statement-plan guard: years of
// finished orders are the company's bulk and the open or approved ones a handful, so each
// listing, report and query reads the orders by their status, date, branch or number and their
// items by the orders' keys, never the company's orders or items whole; the follow-up reads the
// period's sales of the branch the same way, and the catalogue whole, every product being listed.
// On a database never analysed, no read of a big table runs again for each row of another.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "purchasing/acompanhamento_compras.h"
#include "purchasing/layout_pedido_compra.h"
#include "purchasing/listagens_compras.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/previsao_conferencia_compras.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/reabertura_pedido_compra.h"
#include "purchasing/relatorio_pedido_compra.h"
#include "purchasing/tdm_compras.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <iterator>

namespace tarvo::purchasing {
namespace {

using namespace Qt::StringLiterals;

// 400 orders of supplier 10 over two years, every 40th cancelled, the last ten open or approved,
// of three items each (over products 100 to 149) with their instalments; numbered backwards, the
// latest lowest, so that a read by date or status does not give them in number order. Another
// company's rows in the big tables.
struct PedidosDeAnos {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();

    PedidosDeAnos()
    {
        db::Transaction tx(db);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES (1,"
                " 10, 'FORNECEDOR LTDA', 'FORNECEDOR')"_s);
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO) VALUES (1, 1,"
                " 'ANA SOUZA', 'S')"_s);
        db.exec(u"WITH RECURSIVE N (X) AS (SELECT 100 UNION ALL SELECT X + 1 FROM N WHERE X < 149)"
                " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM) SELECT 1,"
                " X, 'ARROZ', 'UN', 'S' FROM N"_s);
        for (int p = 1; p <= 400; ++p) {
            const QDateTime dia(QDate(2025, 1, 2).addDays(p * 180 / 100), QTime(9, 0));
            const char *situacao = p > 390 ? (p % 2 ? "A" : "P") : p % 40 == 0 ? "C" : "F";
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, PREV_ENTREGA, VALOR, "
                    "COD_FORN, COD_COMPRADOR, COD_CPG, COD_DIV, SITUACAO) VALUES (1, ?, ?, ?, "
                    "30, 10, 1, 3, 1, ?)"_s,
                    {401 - p, dia, dia.addDays(7), QString::fromLatin1(situacao)});
            for (int i = 1; i <= 3; ++i)
                db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, "
                        "UNID, QTD, VR_UNIT, VR_TOTAL, SITUACAO) VALUES (1, ?, ?, ?, 'ARROZ', "
                        "'UN', 5, 2, 10, ?)"_s,
                        {401 - p, i, QString::number(100 + (p + i) % 50),
                         QString::fromLatin1(p > 390 ? "ABE" : "FIN")});
            db.exec(u"INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, "
                    "VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG) VALUES (1, 10, ?, 1, 30, ?, ?)"_s,
                    {401 - p, dia.date().addDays(30), dia.date().addDays(30)});
        }
        tx.commit();
        tarvo::testing::FillAnotherCompany(db);
    }
};

PRC_ERP_CONS_PEDIDO_COMPRA_Args doTrimestre(int tipoData, const QString &situacoes)
{
    return {.PCOD_EMP = 1,
            .PDT_INI = QDate(2026, 10, 1),
            .PDT_FIM = QDate(2026, 12, 31),
            .PTIPO_DT = tipoData,
            .PCOMPRADOR = u"(0)"_s,
            .PSITUACAO = situacoes};
}

// Company 1 as the application context's, for the data module's reads.
struct EmpresaAtual {
    EmpresaAtual()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
    }
    ~EmpresaAtual() { db::TRyApplicationContext::ResetForTesting(); }
    EmpresaAtual(const EmpresaAtual &) = delete;
    EmpresaAtual &operator=(const EmpresaAtual &) = delete;
};

struct Leitura {
    const char *nome;
    std::function<qsizetype(db::Database &)> corre; // the rows it gave
};

const Leitura kLeituras[] = {
    {"open orders listing with their lines",
     [](db::Database &db) { return ImprimePedidosEmAberto(db, 1, true).pages.size(); }},
    {"purchase-order report of a quarter, approved and open",
     [](db::Database &db) {
         return PRC_ERP_CONS_PEDIDO_COMPRA(db, doTrimestre(0, u"('A','P')"_s)).size();
     }},
    {"purchase-order report of a quarter, every situation",
     [](db::Database &db) {
         return PRC_ERP_CONS_PEDIDO_COMPRA(db, doTrimestre(0, u"('TOD')"_s)).size();
     }},
    {"purchase-order report of a quarter by expected delivery",
     [](db::Database &db) {
         return PRC_ERP_CONS_PEDIDO_COMPRA(db, doTrimestre(1, u"('TOD')"_s)).size();
     }},
    {"approved orders of the buyer for reopening",
     [](db::Database &db) {
         return PedidosAprovadosParaReabertura(db, 1, 1, 0, QDate(2026, 1, 1), QDate(2026, 12, 31))
             .size();
     }},
    {"purchase follow-up of a branch over a month",
     [](db::Database &db) {
         return SP_ERP_ACOMP_COMPRAS(db, {.PCOD_EMP = 1,
                                          .PCOD_FIL = 1,
                                          .PCOD_PROD = u"0"_s,
                                          .PSITUACAO = u"T"_s,
                                          .PDT_INI = QDate(2026, 11, 1),
                                          .PDT_FIM = QDate(2026, 11, 30)})
             .size();
     }},
    {"financial forecast of the open and approved orders",
     [](db::Database &db) {
         return SP_ERP_PREVISAO_FINANCEIRA_COMPRAS(db, 1, QDate(2026, 10, 1), QDate(2027, 1, 31), 0)
             .size();
     }},
    {"blind check of one order",
     [](db::Database &db) { return SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(db, 1, 6).size(); }},
    {"an order's lines with their products, as the order and history windows show them",
     [](db::Database &db) {
         const EmpresaAtual empresa;
         Tdm_compras dm(db);
         dm.AbreItens(6);
         return qsizetype(dm.adodtsPed_Compra_Item.RecordCount());
     }},
};

TEST(PlanosLeiturasPedidosCompra, EachReadsTheOrdersByKeyAndTheirItemsByTheOrders)
{
    const QString catalogo = u"SELECT P.COD_PROD, COALESCE(NULLIF(TRIM(P.COD_PROD_STRING)"_s;
    for (const Leitura &l : kLeituras) {
        SCOPED_TRACE(l.nome);
        PedidosDeAnos f;
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const qsizetype linhas = l.corre(f.db);
        f.db.setStatementRecorder(nullptr);
        EXPECT_GT(linhas, 0);
        for (const auto &scans :
             {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
              tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements())})
            for (const tarvo::testing::PlanScan &s : scans)
                if (!s.sql.startsWith(catalogo))
                    ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                                  << s.planLine.toStdString() << ")\n  "
                                  << tarvo::testing::OneLine(s.sql).toStdString();
    }
}

// Read by date or status rather than in key order, the lists are still given in order number
// order, and the report's lines in item order within each order.
TEST(PlanosLeiturasPedidosCompra, ListsComeInOrderNumberOrder)
{
    PedidosDeAnos f;
    const db::RowSet relatorio = PRC_ERP_CONS_PEDIDO_COMPRA(f.db, doTrimestre(0, u"('TOD')"_s));
    ASSERT_GT(relatorio.size(), 6);
    QList<int> pedidos;
    for (qsizetype i = 0; i < relatorio.size(); ++i)
        pedidos << relatorio.value(i, u"COD_PED"_s).toInt();
    EXPECT_TRUE(std::is_sorted(pedidos.begin(), pedidos.end()));
    EXPECT_EQ(pedidos.first(), 1);
    QList<int> reabrir;
    for (const PedidoParaReabertura &p :
         PedidosAprovadosParaReabertura(f.db, 1, 1, 0, QDate(2026, 1, 1), QDate(2026, 12, 31)))
        reabrir << p.pedido;
    EXPECT_EQ(reabrir, (QList<int>{1, 3, 5, 7, 9}));
}

// Read apart from their orders, the items still name their products by the company's code alone:
// a text that is no code as the database writes one ("007", "ABC") names none, nor does the
// code of another company's product; the product's display code, weights, bar code and sector
// come with the rest.
TEST(PlanosLeiturasPedidosCompra, ItemsNameTheCompanysProductByItsCodeOnly)
{
    PedidosDeAnos f;
    f.db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES (1, 4,"
              " 'GRAOS')"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_PROD_STRING = 'ARZ-100 ', PESO_LIQ = 2,"
              " PESO_BRUTO = 2.5, PROCODBAR = '789100', COD_SET = 4 WHERE COD_EMP = 1 AND"
              " COD_PROD = 100"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM) VALUES"
              " (1, 7, 'FEIJAO', 'UN', 'S')"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, PESO_LIQ)"
              " VALUES (3, 160, 'OUTRA EMPRESA', 'UN', 'S', 9)"_s);
    f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_DIV,"
              " SITUACAO) VALUES (1, 500, ?, 40, 11, 1, 'P')"_s,
              {QDateTime(QDate(2026, 11, 3), QTime(9, 0))});
    const char *itens[] = {"160", "ABC", "007", "100"};
    for (int i = 0; i < 4; ++i)
        f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID,"
                  " QTD, VR_UNIT, VR_TOTAL, SITUACAO) VALUES (1, 500, ?, ?, ?, 'UN', 4, 2, 8,"
                  " 'ABE')"_s,
                  {i + 1, QString::fromLatin1(itens[i]), u"ITEM "_s + QString::number(i + 1)});
    struct Esperado {
        const char *exibe, *produto, *barras, *setor;
        double pesoLiquido, pesoBruto;
    };
    const Esperado esperados[] = {{"160", "ITEM 1", "", "", 0, 0},
                                  {"ABC", "ITEM 2", "", "", 0, 0},
                                  {"007", "ITEM 3", "", "", 0, 0},
                                  {"ARZ-100", "ARROZ", "789100", "GRAOS", 8, 10}};
    PRC_ERP_CONS_PEDIDO_COMPRA_Args doFornecedor = doTrimestre(0, u"('TOD')"_s);
    doFornecedor.PCOD_FORN = 11;
    const db::RowSet relatorio = PRC_ERP_CONS_PEDIDO_COMPRA(f.db, doFornecedor);
    const db::RowSet conferencia = SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(f.db, 1, 500);
    ASSERT_EQ(relatorio.size(), 4);
    ASSERT_EQ(conferencia.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Esperado &e = esperados[i];
        SCOPED_TRACE(e.exibe);
        EXPECT_EQ(relatorio.value(i, u"COD_PED"_s).toInt(), 500);
        EXPECT_EQ(relatorio.value(i, u"COD_PROD"_s).toString(), QString::fromLatin1(e.exibe));
        EXPECT_EQ(relatorio.value(i, u"DESCRICAO"_s).toString(),
                  u"ITEM "_s + QString::number(i + 1));
        EXPECT_DOUBLE_EQ(relatorio.value(i, u"PESO_LIQUIDO"_s).toDouble(), e.pesoLiquido);
        EXPECT_DOUBLE_EQ(relatorio.value(i, u"PESO_BRUTO"_s).toDouble(), e.pesoBruto);
        EXPECT_EQ(relatorio.value(i, u"SITUACAO"_s).toString(), u"APROVADO"_s);
        EXPECT_EQ(conferencia.value(i, u"COD_PED"_s).toInt(), 500);
        EXPECT_EQ(conferencia.value(i, u"COD_PROD"_s).toString(), QString::fromLatin1(e.exibe));
        EXPECT_EQ(conferencia.value(i, u"PRODUTO"_s).toString(), QString::fromLatin1(e.produto));
        EXPECT_EQ(conferencia.value(i, u"CODBARRAS"_s).toString(), QString::fromLatin1(e.barras));
        EXPECT_EQ(conferencia.value(i, u"SETOR"_s).toString(), QString::fromLatin1(e.setor));
        EXPECT_EQ(conferencia.value(i, u"UNID"_s).toString(), u"UN"_s);
    }
    EXPECT_EQ(conferencia.value(0, u"SITUACAO"_s).toString().trimmed(), u"P"_s);
    EXPECT_EQ(SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(f.db, 1, 999).size(), 0);
    EXPECT_EQ(SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(f.db, 1, 500).columns, conferencia.columns);
}

// Read apart from its products, an order's lines in the data module still show the product's
// text code, trimmed, when it has one and else the line's own code: an empty text code, a text
// that is no code ("ABC", "007"), another company's product and no product at all; a product on
// two lines shows on both. The lines come in item order, with the table's columns.
TEST(PlanosLeiturasPedidosCompra, AnOrdersLinesShowTheirProductsDisplayCode)
{
    PedidosDeAnos f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_PROD_STRING = ' ARZ-100 ' WHERE COD_EMP = 1 AND"
              " COD_PROD = 100"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_PROD_STRING = '  ' WHERE COD_EMP = 1 AND"
              " COD_PROD = 101"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM,"
              " COD_PROD_STRING) VALUES (1, 7, 'FEIJAO', 'UN', 'S', 'FJ-7'), (3, 160,"
              " 'OUTRA EMPRESA', 'UN', 'S', 'OUT-160')"_s);
    struct Caso {
        const char *linha, *exibe;
    };
    const Caso casos[] = {{"100", "ARZ-100"}, {"101", "101"}, {"160", "160"}, {"ABC", "ABC"},
                          {"007", "007"},     {"7", "FJ-7"},  {"100", "ARZ-100"}};
    const int quantos = int(std::size(casos));
    for (int i = quantos; i >= 1; --i) // written backwards: the read gives them by item
        f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID,"
                  " QTD, VR_UNIT, VR_TOTAL, SITUACAO) VALUES (1, 500, ?, ?, 'ITEM', 'UN', 4, 2,"
                  " 8, 'ABE')"_s,
                  {i, QString::fromLatin1(casos[i - 1].linha)});
    f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, DESCRICAO, UNID, QTD, VR_UNIT,"
              " VR_TOTAL, SITUACAO) VALUES (1, 500, ?, 'SEM PRODUTO', 'UN', 1, 1, 1, 'ABE')"_s,
              {quantos + 1});
    const EmpresaAtual empresa;
    Tdm_compras dm(f.db);
    dm.AbreItens(500);
    db::Dataset &itens = dm.adodtsPed_Compra_Item;
    ASSERT_EQ(itens.RecordCount(), quantos + 1);
    for (int i = 0; i < quantos; ++i) {
        SCOPED_TRACE(casos[i].linha);
        itens.SetRecNo(i + 1);
        EXPECT_EQ(itens.FieldByName(u"ITEM"_s).AsInteger(), i + 1);
        EXPECT_EQ(itens.FieldByName(u"COD_PROD"_s).AsString(), QString::fromLatin1(casos[i].linha));
        EXPECT_EQ(itens.FieldByName(u"COD_PROD_EXIB"_s).AsString(),
                  QString::fromLatin1(casos[i].exibe));
        EXPECT_EQ(itens.FieldByName(u"DESCR_SITUACAO"_s).AsString(),
                  DescricaoSituacaoItem(u"ABE"_s));
    }
    itens.Last();
    EXPECT_TRUE(itens.FieldByName(u"COD_PROD_EXIB"_s).IsNull());
    EXPECT_FALSE(itens.UpdatesPending());
    const QSqlRecord tabela = f.db.exec(u"SELECT * FROM CC_PED_ITEM WHERE 1 = 0"_s).record();
    QStringList esperadas;
    for (int c = 0; c < tabela.count(); ++c)
        esperadas << tabela.fieldName(c).toUpper();
    esperadas << u"COD_PROD_EXIB"_s << u"DESCR_SITUACAO"_s;
    QStringList lidas;
    for (const QString &nome : itens.fieldNames())
        lidas << nome.toUpper();
    std::sort(esperadas.begin(), esperadas.end());
    std::sort(lidas.begin(), lidas.end());
    EXPECT_EQ(lidas, esperadas);
    dm.AbreItens(QVariant());
    EXPECT_EQ(itens.RecordCount(), 0);
    dm.AbreItens(6);
    EXPECT_EQ(itens.RecordCount(), 3);
}

// The follow-up of a month of 300 more purchase orders and 300 sales orders of the branch:
// without statistics a list of hundreds of orders beside the company seems to narrow nothing,
// and still the items are read by the orders' keys, not the company's whole or once per order.
// The sums are those of one joined read.
TEST(PlanosLeiturasPedidosCompra, TheFollowUpOfHundredsOfOrdersReadsTheirItemsByKey)
{
    PedidosDeAnos f;
    {
        db::Transaction tx(f.db);
        for (int n = 0; n < 300; ++n) {
            const QDateTime dia(QDate(2026, 11, 2 + n % 28), QTime(10, 0));
            const QString produto = QString::number(100 + n % 50);
            f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_DIV,"
                      " SITUACAO) VALUES (1, ?, ?, 10, 10, 1, 'F')"_s,
                      {2001 + n, dia});
            f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID,"
                      " QTD, VR_UNIT, VR_TOTAL, SITUACAO) VALUES (1, ?, 1, ?, 'ARROZ', 'UN', ?, 2,"
                      " 2, 'FIN')"_s,
                      {2001 + n, produto, 1 + n % 3});
            f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, SITUACAO) VALUES"
                      " (1, ?, 1, ?, 'F')"_s,
                      {5001 + n, dia});
            f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD_SOLIC,"
                      " QTD, VR_UNIT, VR_TOTAL) VALUES (1, ?, 1, ?, 3, 2, 5, 10)"_s,
                      {5001 + n, produto});
        }
        tx.commit();
    }
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const db::RowSet r = SP_ERP_ACOMP_COMPRAS(f.db, {.PCOD_EMP = 1,
                                                     .PCOD_FIL = 1,
                                                     .PCOD_PROD = u"0"_s,
                                                     .PSITUACAO = u"T"_s,
                                                     .PDT_INI = QDate(2026, 11, 1),
                                                     .PDT_FIM = QDate(2026, 11, 30)});
    f.db.setStatementRecorder(nullptr);
    double reposicao = 0, representacao = 0;
    for (qsizetype i = 0; i < r.size(); ++i) {
        reposicao += r.value(i, u"REPOSICAO"_s).toDouble();
        representacao += r.value(i, u"REPRESENTACAO"_s).toDouble();
    }
    const QVariantList mes{QDateTime(QDate(2026, 11, 1), QTime(0, 0)),
                           QDateTime(QDate(2026, 12, 1), QTime(0, 0))};
    EXPECT_DOUBLE_EQ(reposicao,
                     f.db.scalar(u"SELECT SUM(I.QTD) FROM CC_PEDIDO P JOIN CC_PED_ITEM I ON"
                                 " I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED WHERE"
                                 " P.COD_EMP = 1 AND P.COD_DIV = 1 AND P.DATA >= ? AND P.DATA < ?"
                                 " AND COALESCE(P.SITUACAO, 'A') <> 'C'"_s,
                                 mes)
                         .toDouble());
    EXPECT_DOUBLE_EQ(representacao, 300 * 5);
    const QString catalogo = u"SELECT P.COD_PROD, COALESCE(NULLIF(TRIM(P.COD_PROD_STRING)"_s;
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                              tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()),
                              tarvo::testing::ScansWhenFresh(f.db, gravador.statements())})
        for (const tarvo::testing::PlanScan &s : scans)
            if (!s.sql.startsWith(catalogo))
                ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                              << s.planLine.toStdString() << ")\n  "
                              << tarvo::testing::OneLine(s.sql, 4000).toStdString();
}

// The layout window's sample is the company's latest order not cancelled: the top entry of the
// index of the orders not cancelled, never analysed and analysed, in the first run's plan and
// the reused one, past a cancelled one too; as MAX beside the test of the situation over the
// key, PostgreSQL never analysed read every order of the company through another index led
// by it.
TEST(PlanosLeiturasPedidosCompra, TheLayoutsSampleOrderIsReadFromTheTopOfTheKey)
{
    PedidosDeAnos f;
    db::StatementRecorder topo;
    f.db.setStatementRecorder(&topo);
    EXPECT_EQ(PedidoAmostraLayout(f.db, 1), 400);
    EXPECT_EQ(PedidoAmostraLayout(f.db, 7), 1); // a company without orders
    f.db.setStatementRecorder(nullptr);
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C' WHERE COD_EMP = 1 AND COD_PED = 400"_s);
    db::StatementRecorder todos;
    f.db.setStatementRecorder(&todos);
    EXPECT_EQ(PedidoAmostraLayout(f.db, 1), 399);
    f.db.setStatementRecorder(nullptr);
    // The order number's own index walked down from the top would step past the other
    // company's higher numbers: the company's orders not cancelled alone.
    const auto pelaChave = [&](const std::string &quando) {
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(
                f.db, topo.statements(), u"cc_pedido"_s, {u"cc_pedido_nao_cancelado"_s}),
            "layout sample through another index, " + quando);
    };
    pelaChave("never analysed");
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(
        f.db, todos.statements(), tarvo::testing::LargeTables(), "layout sample");
    pelaChave("analysed");
}

// The sample of a small company beside a big one whose orders all run above it, as the numbers
// are drawn over every company, with a run of cancelled orders at its top or none: one entry,
// however many cancelled orders lie above the sample, never analysed and analysed, in the
// first run's plan and the reused one. Down the key a read for each cancelled order, analysed,
// PostgreSQL takes the order numbers' own index for the key's order and walks it down past the
// big company's orders, for each of them.
TEST(PlanosLeiturasPedidosCompra, TheLayoutsSampleIsOneEntryPastAnyRunOfCancelledOrders)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    // Orders 1001 to 4000: company 3 holds every tenth of the first 1,000, company 2 the rest.
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
            " INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, PREV_ENTREGA, VALOR, COD_FORN,"
            " COD_COMPRADOR, COD_CPG, COD_DIV, SITUACAO) SELECT CASE WHEN X <= 1000 AND"
            " X % 10 = 0 THEN 3 ELSE 2 END, 1000 + X, ?, ?, 30, 10, 1, 3, 1, 'F' FROM N"_s,
            {QDateTime(QDate(2026, 11, 3), QTime(9, 0)), QDateTime(QDate(2026, 11, 10), QTime())});
    const struct {
        const char *caso;
        int empresa;
        int canceladosNoTopo;
        int amostra;
    } casos[] = {
        {"the small company", 3, 0, 2000},
        {"the small company past 40 cancelled orders", 3, 40, 1600},
        {"the big company past 40 cancelled orders", 2, 40, 3960},
        {"a company whose every order is cancelled", 3, 100, 1},
        {"a company without orders", 7, 0, 1},
    };
    std::vector<db::RecordedStatement> lidos;
    for (const auto &c : casos) {
        db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'F' WHERE SITUACAO = 'C'"_s);
        db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C' WHERE COD_PED IN (SELECT COD_PED FROM"
                " CC_PEDIDO WHERE COD_EMP = ? ORDER BY COD_PED DESC LIMIT ?)"_s,
                {c.empresa, c.canceladosNoTopo});
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        EXPECT_EQ(PedidoAmostraLayout(db, c.empresa), c.amostra) << c.caso;
        db.setStatementRecorder(nullptr);
        int lidas = 0;
        for (const db::RecordedStatement &st : gravador.statements())
            lidas += st.runs;
        EXPECT_EQ(lidas, 1) << c.caso;
        lidos.insert(lidos.end(), gravador.statements().begin(), gravador.statements().end());
    }
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfMoreEntries(db, lidos, u"cc_pedido"_s, 1),
                                "layout sample, never analysed");
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, lidos, tarvo::testing::LargeTables(),
                                                         "layout sample");
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfMoreEntries(db, lidos, u"cc_pedido"_s, 1),
                                "layout sample, analysed");
}

} // namespace
} // namespace tarvo::purchasing

// The company's 3,000 suppliers of five cities, the orders spread over them: each read names
// its orders' suppliers by their code never analysed, in the first run's plan and the reused
// one, and analysed. By the company alone every index led by it ties with the key, and the
// cities' (one entry a city, a level shallower) would be read whole for each order.
TEST(PlanosLeiturasPedidosCompra, EachOrdersSupplierIsReadByItsCode)
{
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    for (const Leitura &l : kLeituras) {
        SCOPED_TRACE(l.nome);
        PedidosDeAnos f;
        f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE"
                  " I < 3000) INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA,"
                  " CIDADE) SELECT 1, 10 + I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5 FROM N"_s);
        f.db.exec(u"UPDATE CC_PEDIDO SET COD_FORN = 10 + COD_PED % 3000 WHERE COD_EMP = 1"_s);
        f.db.exec(u"UPDATE CC_PARCELAS SET COD_FORN = 10 + COD_TITULO % 3000 WHERE COD_EMP = 1"_s);
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        EXPECT_GT(l.corre(f.db), 0);
        f.db.setStatementRecorder(nullptr);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshFromAnyKey(f.db, gravador.statements(), fornecedores),
            "suppliers");
        db::updateStatistics(f.db);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), fornecedores),
            "suppliers, analysed");
    }
}
