#include "stock/grouped_stock_reports.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "stock/valued_stock_at_date.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: classes BEBIDAS (1) and CEREAIS (2), sectors SECOS (1), FRIOS (2), GRANEL (3),
// makers ALFA (1, for purchases) and BETA (2). Branches 1 MATRIZ and 2 FILIAL SUL.
//   1 ARROZ       CEREAIS SECOS  ALFA  active   cost 5,50  stock 10 (6 in branch 1, 4 in 2)
//   2 FEIJAO      CEREAIS GRANEL BETA  inactive cost 8,00  stock 4 (branch 2)
//   3 REFRIGERANTE BEBIDAS FRIOS BETA  active   cost 3,25  stock 12 (branch 1)
//   4 AGUA        BEBIDAS FRIOS  ALFA  active   no stock
// Branch 1 has its own cost of rice (6,00). Committed: rice 8 in branch 1, soda 2, beans 1.
// The server's clock stands on 10 March 2024.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema}};

    Fixture()
    {
        db::Database &db = t.db();
        db.setFixedClock(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'CEREAIS'), (2, 1, 'OUTRA EMPRESA')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS'), (1, 3, 'GRANEL')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, HAB_PARA_COMPRAS)"
                " VALUES (1, 1, 'ALFA', 'S'), (1, 2, 'BETA', 'N')"_s);
        product(1, u"ARROZ"_s, 2, 1, 1, u"S"_s, 5.5, 10, u"A-1"_s);
        product(2, u"FEIJAO"_s, 2, 3, 2, u"N"_s, 8, 4);
        product(3, u"REFRIGERANTE"_s, 1, 2, 2, u"S"_s, 3.25, 12);
        product(4, u"AGUA"_s, 1, 2, 1, u"S"_s, 1, 0);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, INC_ICM,"
                " ESTOQUE, VR_COMPRA) VALUES (2, 1, 'OUTRA', 1, 'S', 50, 1)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                " QTD_EMPENHO) VALUES (1, 1, 1, 6, 8), (1, 2, 1, 4, 0), (1, 2, 2, 4, 1),"
                " (1, 1, 3, 12, 2), (2, 1, 1, 50, 0)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA)"
                " VALUES (1, 1, 1, 6)"_s);
    }

    void product(int code, const QString &name, int klass, int sector, int maker,
                 const QString &active, double cost, double stock,
                 const QString &display = QString())
    {
        t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO,"
                    " UNID, CLASSE, COD_SET, FABRICANTE, INC_ICM, VR_COMPRA, ESTOQUE, PESO_LIQ,"
                    " PESO_BRUTO, DT_COMPRA) VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, ?, ?, ?, 1, 1.2,"
                    " ?)"_s,
                    {code, display.isEmpty() ? QVariant() : QVariant(display), name, klass, sector,
                     maker, active, cost, stock, QDateTime(QDate(2024, 2, code), QTime(0, 0))});
    }

    void batch(int id, int branch, int product, const QDate &validity, double finalBalance)
    {
        t.db().exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                    " NUM_LOTE, LANC, DT_VALIDADE, DT_FABRICACAO, SLD_INICIAL, SAIDAS,"
                    " SLD_FINAL) VALUES (?, 1, ?, ?, ?, 90, ?, ?, 10, ?, ?)"_s,
                    {id, branch, product, 100 + id, validity, QDate(2024, 1, 2), finalBalance - 10,
                     finalBalance});
    }
};

QList<int> productsOf(const db::RowSet &rows)
{
    QList<int> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.value(i, u"COD_PROD"_s).toInt();
    return out;
}

QStringList texts(const report::Document &doc)
{
    QStringList out;
    for (const QString &line : report::dumpPages(doc).split(u'\n')) {
        const QStringList parts = line.split(u' ');
        if (parts.size() >= 5 && parts[3] == u"text"_s)
            out << parts.mid(4).join(u' ');
    }
    return out;
}

} // namespace

TEST(GroupedStockCodeLists, TheCheckedCodesAreJoinedForTheRoutines)
{
    EXPECT_EQ(MontaListaCodigos({}), u"0"_s);
    EXPECT_EQ(MontaListaCodigos({3, 5, 9}), u"3, 5, 9"_s);
}

// The names follow the database: the _FILIAIS suffix is the one-branch routine of classes and
// the company-wide one of sectors and makers.
TEST(GroupedStockRoutines, EachValuedStockRoutineGivesItsScopeAndGrouping)
{
    Fixture f;
    db::Database &db = f.t.db();
    const struct {
        const char *name;
        std::function<db::RowSet()> run;
        const char16_t *stock;
        const char16_t *group;
    } cases[] = {
        {"POR_CLASSE",
         [&] { return SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE(db, 1, 0, u"0"_s, u"A"_s); },
         u"ESTOQUE", u"CLASSE"},
        {"POR_CLASSE_FILIAIS",
         [&] {
             return SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE_FILIAIS(
                 db, {.PCOD_EMP = 1, .PCOD_FIL = 1, .PCLASSE = u"0"_s, .PSIT = u"A"_s});
         },
         u"ESTQ_FIL", u"CLASSE"},
        {"POR_SETOR_FILIAIS",
         [&] { return SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_FILIAIS(db, 1, 0, u"0"_s, u"A"_s); },
         u"ESTOQUE", u"SETOR"},
        {"POR_SETOR",
         [&] {
             return SP_ERP_CONS_EST_VALORIZADO_POR_SETOR(
                 db, {.PCOD_EMP = 1, .PCOD_FIL = 1, .PSETOR = u"0"_s, .PSIT = u"A"_s});
         },
         u"ESTQ_FIL", u"SETOR"},
        {"POR_FABRICANTE_FILIAIS",
         [&] {
             return SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS(db, {.PCOD_EMP = 1,
                                                                           .PCOD_FIL = 0,
                                                                           .PFABRICANTE = u"0"_s,
                                                                           .PSIT = u"A"_s,
                                                                           .PCOMPRAS = u"N"_s});
         },
         u"ESTOQUE", u"FABRICANTE"},
        {"POR_FABRICANTE",
         [&] {
             return SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE(db, {.PCOD_EMP = 1,
                                                                   .PCOD_FIL = 1,
                                                                   .PFABRICANTE = u"0"_s,
                                                                   .PSIT = u"A"_s,
                                                                   .PCOMPRAS = u"N"_s});
         },
         u"ESTQ_FIL", u"FABRICANTE"},
    };
    for (const auto &c : cases) {
        const db::RowSet rows = c.run();
        EXPECT_TRUE(rows.columns.contains(QString::fromUtf16(c.stock))) << c.name;
        EXPECT_TRUE(rows.columns.contains(QString::fromUtf16(c.group))) << c.name;
        EXPECT_EQ(rows.columns.contains(u"FILIAL"_s), QString::fromUtf16(c.stock) == u"ESTQ_FIL"_s)
            << c.name;
    }
}

TEST(GroupedStockRoutines, ValuedStockCompanyWideByClass)
{
    Fixture f;
    const db::RowSet rows = ConsultaEstoqueValorizado(
        f.t.db(), {1, 0, AgrupamentoEstoque::Classe, u"0"_s, u"S"_s, false});
    EXPECT_EQ(rows.columns,
              (QStringList{u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"VR_COMPRA"_s, u"ESTOQUE"_s,
                           u"VALOR_TOTAL"_s, u"SITUACAO"_s, u"PESO_LIQ"_s, u"PESO_BRUTO"_s,
                           u"CLASSE"_s, u"DT_COMPRA"_s}));
    // By class name: BEBIDAS before CEREAIS; the inactive beans and the stockless water left out.
    EXPECT_EQ(productsOf(rows), (QList<int>{3, 1}));
    EXPECT_EQ(rows.value(0, u"CLASSE"_s).toString(), u"BEBIDAS"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VALOR_TOTAL"_s).toDouble(), 39.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"ESTOQUE"_s).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VALOR_TOTAL"_s).toDouble(), 55.0);
    EXPECT_EQ(rows.value(1, u"SITUACAO"_s).toString(), u"S"_s);
    EXPECT_EQ(db::toDate(rows.value(1, u"DT_COMPRA"_s)), QDate(2024, 2, 1));

    // Both situations, class 2 only; inactive only.
    EXPECT_EQ(productsOf(ConsultaEstoqueValorizado(
                  f.t.db(), {1, 0, AgrupamentoEstoque::Classe, u"2"_s, u"A"_s, false})),
              (QList<int>{1, 2}));
    EXPECT_EQ(productsOf(ConsultaEstoqueValorizado(
                  f.t.db(), {1, 0, AgrupamentoEstoque::Classe, u"0"_s, u"N"_s, false})),
              (QList<int>{2}));
}

TEST(GroupedStockRoutines, ValuedStockOfOneBranchTakesItsCostOnlyWhenAsked)
{
    Fixture f;
    FiltroEstoqueValorizado filtro{1, 1, AgrupamentoEstoque::Classe, u"0"_s, u"A"_s, true};
    db::RowSet rows = ConsultaEstoqueValorizado(f.t.db(), filtro);
    EXPECT_TRUE(rows.columns.contains(u"ESTQ_FIL"_s));
    EXPECT_EQ(rows.columns.last(), u"FILIAL"_s);
    ASSERT_EQ(productsOf(rows), (QList<int>{3, 1}));
    EXPECT_DOUBLE_EQ(rows.value(1, u"ESTQ_FIL"_s).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_COMPRA"_s).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VALOR_TOTAL"_s).toDouble(), 36.0);
    EXPECT_EQ(rows.value(1, u"FILIAL"_s).toString(), u"001-MATRIZ"_s);
    // Without the branch cost the register's: and the soda has no branch cost either way.
    filtro.custoFilial = false;
    rows = ConsultaEstoqueValorizado(f.t.db(), filtro);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_COMPRA"_s).toDouble(), 5.5);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_COMPRA"_s).toDouble(), 3.25);

    // The per-branch routine: the branch's cost with the flag 'S', the company's without one.
    SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_Args setor{
        .PCOD_EMP = 1, .PCOD_FIL = 1, .PSETOR = u"1"_s, .PSIT = u"A"_s, .PCUSTO_FIL = u"S"_s};
    rows = SP_ERP_CONS_EST_VALORIZADO_POR_SETOR(f.t.db(), setor);
    ASSERT_EQ(productsOf(rows), QList<int>{1});
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_COMPRA"_s).toDouble(), 6.0);
    setor.PCUSTO_FIL.reset();
    EXPECT_DOUBLE_EQ(
        SP_ERP_CONS_EST_VALORIZADO_POR_SETOR(f.t.db(), setor).value(0, u"VR_COMPRA"_s).toDouble(),
        5.5);
}

TEST(GroupedStockRoutines, BuyersPositionLeavesTheBranchCostOutAndKeepsPurchaseMakers)
{
    Fixture f;
    // One branch, branch cost enabled but not sent: the register's cost.
    FiltroEstoqueValorizado filtro{1, 1, AgrupamentoEstoque::Classe, u"0"_s, u"A"_s, true};
    filtro.paraCompras = true;
    db::RowSet rows = ConsultaEstoqueValorizado(f.t.db(), filtro);
    ASSERT_EQ(productsOf(rows), (QList<int>{3, 1}));
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_COMPRA"_s).toDouble(), 5.5);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VALOR_TOTAL"_s).toDouble(), 33.0);
    // Makers, every branch: only those enabled for purchases.
    filtro.filial = 0;
    filtro.ordem = AgrupamentoEstoque::Fabricante;
    EXPECT_EQ(productsOf(ConsultaEstoqueValorizado(f.t.db(), filtro)), (QList<int>{1}));
    EXPECT_EQ(ItensSelecaoGrupo(f.t.db(), 1, AgrupamentoEstoque::Fabricante, true).size(), 1);
    EXPECT_EQ(ItensSelecaoGrupo(f.t.db(), 1, AgrupamentoEstoque::Fabricante).size(), 2);
}

TEST(GroupedStockRoutines, ValuedStockBySectorAndMakerFilterTheirLists)
{
    Fixture f;
    // Company-wide by sector: the "_FILIAIS" routine; sectors 1 and 3.
    db::RowSet rows =
        SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_FILIAIS(f.t.db(), 1, 0, u"1, 3"_s, u"A"_s);
    EXPECT_EQ(productsOf(rows), (QList<int>{2, 1})); // GRANEL, SECOS
    EXPECT_EQ(rows.value(0, u"SETOR"_s).toString(), u"GRANEL"_s);

    // Makers: the list, and PCOMPRAS 'S' keeps the makers enabled for purchases.
    SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS_Args maker{.PCOD_EMP = 1,
                                                                 .PCOD_FIL = 0,
                                                                 .PFABRICANTE = u"(1,2)"_s,
                                                                 .PSIT = u"A"_s,
                                                                 .PCOMPRAS = u"N"_s};
    EXPECT_EQ(productsOf(SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS(f.t.db(), maker)),
              (QList<int>{1, 2, 3}));
    maker.PCOMPRAS = u"S"_s;
    EXPECT_EQ(productsOf(SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS(f.t.db(), maker)),
              (QList<int>{1}));
}

TEST(GroupedStockRoutines, MalformedListsAndSituationsAreRefused)
{
    Fixture f;
    const auto refused = [&](const QString &list, const QString &sit) {
        try {
            ConsultaEstoqueValorizado(f.t.db(),
                                      {1, 0, AgrupamentoEstoque::Classe, list, sit, false});
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_TRUE(refused(u"1; DELETE FROM CE_PRODUTOS"_s, u"S"_s)
                    .startsWith(u"Parâmetro de lista inválido: 1; DELETE"_s));
    EXPECT_TRUE(refused(u"0"_s, u"X"_s).startsWith(u"Situação inválida"_s));
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 5);
    EXPECT_THROW(ConsultaEstoqueEmpenhado(
                     f.t.db(), {1, 0, AgrupamentoEstoque::Setor, u"1,a"_s, u"S"_s, u"0"_s}),
                 Error);
    EXPECT_THROW(ConsultaAcompanhamentoValidade(
                     f.t.db(), {1, 0, AgrupamentoEstoque::Fabricante, u"(2"_s, 5, 0, 0}),
                 Error);
}

TEST(GroupedStockRoutines, CommittedStockByTypeAndBranch)
{
    Fixture f;
    const auto run = [&](int branch, const QString &tipo) {
        return ConsultaEstoqueEmpenhado(
            f.t.db(), {1, branch, AgrupamentoEstoque::Classe, u"0"_s, u"A"_s, tipo});
    };
    db::RowSet all = run(0, u"0"_s);
    EXPECT_EQ(all.columns, (QStringList{u"COD_PROD"_s, u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s,
                                        u"UNID"_s, u"ESTOQUE"_s, u"QTD_EMPENHO"_s,
                                        u"ESTOQUE_REAL"_s, u"SITUACAO"_s, u"CLASSE"_s}));
    EXPECT_EQ(productsOf(all), (QList<int>{4, 3, 1, 2}));
    // Rice over both branches: 10 in stock, 8 committed.
    EXPECT_EQ(all.value(2, u"COD_PROD_EXIBE"_s).toString(), u"A-1"_s);
    EXPECT_EQ(all.value(1, u"COD_PROD_EXIBE"_s).toString(), u"3"_s);
    EXPECT_DOUBLE_EQ(all.value(2, u"ESTOQUE"_s).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(all.value(2, u"QTD_EMPENHO"_s).toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(all.value(2, u"ESTOQUE_REAL"_s).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(all.value(0, u"ESTOQUE"_s).toDouble(), 0.0);

    EXPECT_EQ(productsOf(run(0, u"1"_s)), (QList<int>{3, 1, 2}));
    EXPECT_EQ(productsOf(run(1, u"2"_s)), (QList<int>{1})); // 6 - 8 < 0
    EXPECT_EQ(productsOf(run(1, u"3"_s)), (QList<int>{3}));
    db::RowSet branch1 = run(1, u"0"_s);
    EXPECT_DOUBLE_EQ(branch1.value(2, u"ESTOQUE_REAL"_s).toDouble(), -2.0);
    EXPECT_THROW(run(0, u"7"_s), Error);
}

TEST(GroupedStockRoutines, CommitmentByBranchIsLookedUpInItsRegister)
{
    Fixture f;
    ScriptedMessages boxes;
    f.t.db().exec(u"INSERT INTO CE_EMPENHO (COD_EMP, COD_DIV) VALUES (1, 1), (2, 2)"_s);
    EXPECT_TRUE(ExisteEmpenhoPorFilial(f.t.db(), 1, 1));
    EXPECT_FALSE(ExisteEmpenhoPorFilial(f.t.db(), 1, 2));
    EXPECT_TRUE(boxes.texts().isEmpty());

    f.t.db().exec(u"DROP TABLE CE_EMPENHO"_s);
    EXPECT_FALSE(ExisteEmpenhoPorFilial(f.t.db(), 1, 1));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"ERRO ao realizar pesquisa de cadastro de empenho por filial!\rMsg.Original: "_s));
}

TEST(GroupedStockRoutines, CommittedStockMenuConditionFollowsTheParameter)
{
    Fixture f;
    ScriptedMessages boxes;
    EXPECT_FALSE(VerificaEmpenhoPedidosHabilitado(f.t.db())); // no parameter row
    f.t.db().exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('N')"_s);
    EXPECT_FALSE(VerificaEmpenhoPedidosHabilitado(f.t.db()));
    EXPECT_EQ(boxes.texts(),
              QStringList(2, u"O parâmetro Habilita Empenho de Pedidos não está habilitado"_s));
    f.t.db().exec(u"UPDATE CE_PARAMETRO SET HAB_EMPENHO = 'S'"_s);
    EXPECT_TRUE(VerificaEmpenhoPedidosHabilitado(f.t.db()));
    EXPECT_EQ(boxes.texts().size(), 2);
}

TEST(GroupedStockRoutines, ValidityFollowUpWindowOfDays)
{
    Fixture f;
    f.batch(1, 1, 1, QDate(2024, 3, 15), 5); // rice, branch 1
    f.batch(2, 2, 1, QDate(2024, 3, 20), 0); // rice, branch 2, used up
    f.batch(3, 2, 2, QDate(2024, 3, 25), 3); // beans (inactive), branch 2
    f.batch(4, 1, 3, QDate(2024, 3, 9), 7);  // soda: expired yesterday
    f.batch(5, 1, 3, QDate(2024, 4, 30), 7); // soda: beyond 30 days
    f.batch(6, 1, 3, QDate(2024, 3, 10), 2); // soda: today
    const auto run = [&](int branch, int days, int sit, int stock, const QString &list = u"0"_s) {
        return ConsultaAcompanhamentoValidade(
            f.t.db(), {1, branch, AgrupamentoEstoque::Classe, list, days, sit, stock});
    };
    db::RowSet rows = run(0, 30, 0, 0);
    EXPECT_EQ(rows.columns,
              (QStringList{u"ID_LOTEVALIDADE"_s, u"COD_EMP"_s, u"COD_FIL"_s, u"COD_PROD"_s,
                           u"NUM_LOTE"_s, u"LANC"_s, u"DT_VALIDADE"_s, u"DT_FABRICACAO"_s,
                           u"SLD_INICIAL"_s, u"SAIDAS"_s, u"SLD_FINAL"_s, u"DESCRICAO"_s, u"UNID"_s,
                           u"CLASSE"_s, u"RAZAO_SOCIAL"_s, u"COD_PROD_EXIBE"_s}));
    QList<int> ids;
    for (qsizetype i = 0; i < rows.size(); ++i)
        ids << rows.value(i, u"ID_LOTEVALIDADE"_s).toInt();
    EXPECT_EQ(ids, (QList<int>{6, 1, 2, 3})); // BEBIDAS, then CEREAIS by validity
    EXPECT_EQ(rows.value(3, u"RAZAO_SOCIAL"_s).toString(), u"FILIAL SUL"_s);
    EXPECT_EQ(db::toDate(rows.value(1, u"DT_VALIDADE"_s)), QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(rows.value(1, u"SLD_FINAL"_s).toDouble(), 5.0);

    EXPECT_EQ(run(0, 30, 1, 0).size(), 3); // beans inactive
    EXPECT_EQ(run(0, 30, 0, 1).size(), 3); // branch 2's rice used up
    EXPECT_EQ(run(1, 30, 0, 0).size(), 2); // branch 1
    EXPECT_EQ(run(0, 0, 0, 0).size(), 1);  // today only
    EXPECT_EQ(run(0, 60, 0, 0).size(), 5);
    EXPECT_EQ(run(0, 30, 0, 0, u"2"_s).size(), 3);
    EXPECT_THROW(run(0, -1, 0, 0), Error);
}

TEST(GroupedStockReports, SelectionListsAreTheCompanysRegistersByDescription)
{
    Fixture f;
    const auto names = [&](AgrupamentoEstoque ordem) {
        QStringList out;
        for (const ItemSelecao &item : ItensSelecaoGrupo(f.t.db(), 1, ordem))
            out << QString::number(item.codigo) + u'-' + item.descricao;
        return out;
    };
    EXPECT_EQ(names(AgrupamentoEstoque::Classe), (QStringList{u"1-BEBIDAS"_s, u"2-CEREAIS"_s}));
    EXPECT_EQ(names(AgrupamentoEstoque::Setor),
              (QStringList{u"2-FRIOS"_s, u"3-GRANEL"_s, u"1-SECOS"_s}));
    EXPECT_EQ(names(AgrupamentoEstoque::Fabricante), (QStringList{u"1-ALFA"_s, u"2-BETA"_s}));
}

TEST(GroupedStockReports, ValuedStockLayoutGroupsAndTotals)
{
    Fixture f;
    const db::RowSet rows = ConsultaEstoqueValorizado(
        f.t.db(), {1, 0, AgrupamentoEstoque::Classe, u"0"_s, u"A"_s, false});
    CabecalhoEstoqueValorizado c;
    c.situacao = u"Ambos"_s;
    c.pesoBruto = true;
    c.emissao = QDateTime(QDate(2024, 3, 10), QTime(9, 30));
    const QStringList t = texts(ImprimeEstoqueValorizado(rows, c));
    for (const QString &expected :
         {u":: ERP - Tarvo ::"_s, u"Emissão : 10/03/2024 09:30"_s, u"Página : 1"_s,
          u"Estoque Valorizado"_s, u"Situação : Ambos"_s, u"Filial : Todas"_s, u"Peso Bruto"_s,
          u"BEBIDAS"_s, u"CEREAIS"_s, u"REFRIGERANTE"_s, u"39,00"_s, u"55,00"_s, u"32,00"_s,
          u"87,00"_s, u"Sub Total :"_s, u"Total Registros :"_s, u"Valor Total :"_s, u"126,00"_s,
          u"3"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(t.contains(u"Peso Liq"_s));
    EXPECT_EQ(t.count(u"Sub Total :"_s), 2);

    // One branch: the row's branch in the group header, no "Todas".
    const db::RowSet branch = ConsultaEstoqueValorizado(
        f.t.db(), {1, 2, AgrupamentoEstoque::Classe, u"0"_s, u"A"_s, false});
    c.umaFilial = true;
    c.pesoBruto = false;
    const QStringList b = texts(ImprimeEstoqueValorizado(branch, c));
    EXPECT_TRUE(b.contains(u"002-FILIAL SUL"_s));
    EXPECT_TRUE(b.contains(u"Peso Liq"_s));
    EXPECT_FALSE(b.contains(u"Filial : Todas"_s));
}

TEST(GroupedStockReports, CommittedAndValidityLayouts)
{
    Fixture f;
    CabecalhoEstoqueEmpenhado e;
    e.filial = u"000-TODAS"_s;
    e.situacao = u"Ativos"_s;
    e.tipo = u"Somente Empenhados"_s;
    const QStringList t = texts(ImprimeEstoqueEmpenhado(
        ConsultaEstoqueEmpenhado(f.t.db(),
                                 {1, 0, AgrupamentoEstoque::Classe, u"0"_s, u"A"_s, u"1"_s}),
        e));
    for (const QString &expected :
         {u"Estoque Empenhado"_s, u"Filial : 000-TODAS"_s, u"Tipo : Somente Empenhados"_s,
          u"Qtd. Empenho"_s, u"Est. Real"_s, u"Sub Total:"_s, u"A-1"_s, u"14,00"_s, u"9,00"_s,
          u"26,00"_s, u"11,00"_s, u"15,00"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();

    f.batch(1, 1, 1, QDate(2024, 3, 15), 5);
    const db::RowSet batches = ConsultaAcompanhamentoValidade(
        f.t.db(), {1, 1, AgrupamentoEstoque::Classe, u"0"_s, 30, 0, 0});
    CabecalhoAcompanhamentoValidade v;
    v.filial = u"001-MATRIZ"_s;
    v.dias = 30;
    v.situacao = u"Todos"_s;
    v.estoque = u"Apenas Com Estoque"_s;
    v.mostraFilial = false;
    QStringList vt = texts(ImprimeAcompanhamentoValidade(batches, v));
    for (const QString &expected :
         {u"Acompanhamento de Validade"_s, u"Próximos 30 dias"_s, u"A-1 - ARROZ"_s, u"15/03/2024"_s,
          u"02/01/2024"_s, u"Total de Registros:"_s, u"Sld.Final"_s})
        EXPECT_TRUE(vt.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(vt.contains(u"Filial"_s));
    EXPECT_FALSE(vt.contains(u"001-MATRIZ"_s));
    v.mostraFilial = true;
    vt = texts(ImprimeAcompanhamentoValidade(batches, v));
    EXPECT_TRUE(vt.contains(u"Filial"_s));
    EXPECT_TRUE(vt.contains(u"001-MATRIZ"_s));
}
