#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "purchasing/lote_cotacao.h"
#include "purchasing/requisicao_compra.h"
#include "purchasing/tests/requisition_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <optional>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using Fixture = tarvo::purchasing::testing::RequisitionFixture;

namespace {

// Requisitions of branch 2, approved unless told otherwise, each line of product 100 or 200.
struct Lotes : Fixture {
    Lotes()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES "
                "(1, 200, 'FEIJAO 1KG', 'UN')"_s);
    }
    int requisicao(const QList<std::tuple<int, QString, double>> &linhas, int status = 4)
    {
        Requisicao r;
        r.empresa = 1;
        r.filial = 2;
        r.codUser = 1;
        r.usuario = u"ANA SOUZA"_s;
        QList<ItemRequisicao> itens;
        for (const auto &[produto, unid, qtd] : linhas) {
            ItemRequisicao i;
            i.item = int(itens.size()) + 1;
            i.codProd = produto;
            i.unid = unid;
            i.qtd = qtd;
            i.diasEntrega = 3;
            i.centroCusto = 1;
            itens << i;
        }
        EXPECT_FALSE(GravaRequisicao(db, r, itens));
        db.exec(u"UPDATE CC_REQUISICAO SET STATUS = ? WHERE COD_REQ = ?"_s, {status, r.codReq});
        return r.codReq;
    }
    QList<ChaveItem> lista(int estado, FiltroLote filtro = {})
    {
        filtro.empresa = 1;
        filtro.filial = 2;
        QVariantList valores;
        QSqlQuery q = db.exec(SqlItensLote(filtro, estado, valores), valores);
        QList<ChaveItem> chaves;
        while (q.next())
            chaves << ChaveItem{q.value(1).toInt(), q.value(2).toInt()};
        return chaves;
    }
    NovoLote novo()
    {
        NovoLote n;
        n.empresa = 1;
        n.filial = 2;
        n.prioridade = 2;
        n.comprador = 1;
        n.codUser = 1;
        n.usuario = u"ANA SOUZA"_s;
        return n;
    }
};

TEST(QuotationBatchLines, OnlyApprovedUncancelledLinesOutsideOrders)
{
    Lotes f;
    const int aprovada =
        f.requisicao({{100, u"UN"_s, 1}, {200, u"UN"_s, 1}, {100, u"UN"_s, 1}, {200, u"UN"_s, 1}});
    f.requisicao({{100, u"UN"_s, 1}}, 3);
    f.db.exec(u"UPDATE CC_REQ_ITEM SET CANCELADO = 'S' WHERE COD_REQ = ? AND ITEM = 2"_s,
              {aprovada});
    f.db.exec(u"UPDATE CC_REQ_ITEM SET PD_COMPRA_FLAG = 'S' WHERE COD_REQ = ? AND ITEM = 3"_s,
              {aprovada});
    f.db.exec(u"UPDATE CC_REQ_ITEM SET PD_COMPRA_COD = 7 WHERE COD_REQ = ? AND ITEM = 4"_s,
              {aprovada});
    EXPECT_EQ(f.lista(0), QList<ChaveItem>{(ChaveItem{aprovada, 1})});
}

TEST(QuotationBatchLines, FiltersOnPriorityPurposeAndCostCentre)
{
    Lotes f;
    const int r = f.requisicao({{100, u"UN"_s, 1}, {200, u"UN"_s, 1}});
    f.db.exec(u"UPDATE CC_REQ_ITEM SET PRIORIDADE = '2', FINALIDADE = '3' WHERE ITEM = 2"_s);
    FiltroLote urgente;
    urgente.prioridade = 2;
    EXPECT_EQ(f.lista(0, urgente), QList<ChaveItem>{(ChaveItem{r, 2})});
    FiltroLote consumo;
    consumo.finalidade = 1;
    EXPECT_EQ(f.lista(0, consumo), QList<ChaveItem>{(ChaveItem{r, 1})});
    FiltroLote outroCentro;
    outroCentro.centroCusto = 9;
    EXPECT_TRUE(f.lista(0, outroCentro).isEmpty());
}

TEST(QuotationBatchLines, MovesInAndOutFromTheExpectedStateOnly)
{
    Lotes f;
    const int r = f.requisicao({{100, u"UN"_s, 1}, {200, u"UN"_s, 1}});
    EXPECT_EQ(MarcaItensLote(f.db, 1, {{r, 1}, {r, 2}}, 0, 1), 2);
    EXPECT_EQ(f.lista(1).size(), 2);
    EXPECT_EQ(MarcaItensLote(f.db, 1, {{r, 1}}, 0, 1), 0);
    EXPECT_EQ(MarcaItensLote(f.db, 1, {{r, 1}}, 1, 0), 1);
    EXPECT_EQ(f.lista(0), QList<ChaveItem>{(ChaveItem{r, 1})});
    // A requisition refused meanwhile gives no line to the batch.
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 2"_s);
    EXPECT_EQ(MarcaItensLote(f.db, 1, {{r, 1}}, 0, 1), 0);
}

TEST(QuotationBatchCreation, OneItemPerProductAndUnitWithQuantitiesSummed)
{
    Lotes f;
    const int a = f.requisicao({{200, u"UN"_s, 2}, {100, u"UN"_s, 1.5}, {100, u"CX"_s, 1}});
    const int b = f.requisicao({{100, u"UN"_s, 3}});
    const QList<ChaveItem> itens{{a, 1}, {a, 2}, {a, 3}, {b, 1}};
    ASSERT_EQ(MarcaItensLote(f.db, 1, itens, 0, 1), 4);
    const ResultadoLote r = CriaLoteCotacao(f.db, f.novo(), itens);
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_EQ(r.lote, 1);
    QSqlQuery q = f.db.exec(u"SELECT ITEM, COD_PROD, UNID, QTD FROM CC_LOTE_COTA_ITEM "
                            "WHERE COD_LOTE_COTA = 1 ORDER BY ITEM"_s);
    QStringList linhas;
    while (q.next())
        linhas << u"%1 %2 %3 %4"_s.arg(q.value(0).toInt())
                      .arg(q.value(1).toInt())
                      .arg(q.value(2).toString())
                      .arg(q.value(3).toDouble());
    EXPECT_EQ(linhas, (QStringList{u"1 100 CX 1"_s, u"2 100 UN 4.5"_s, u"3 200 UN 2"_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE STATUS_COTACAO = 2 AND "
                      "COD_LOTE_COTA = 1"_s),
              4);
    QSqlQuery l = f.db.exec(u"SELECT STATUS, PRIORIDADE, COD_COMPRADOR, DATA, DATA_CADASTRO "
                            "FROM CC_LOTE_COTA"_s);
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toInt(), 0);
    EXPECT_EQ(l.value(1).toInt(), 2);
    EXPECT_EQ(l.value(2).toInt(), 1);
    EXPECT_EQ(l.value(3).toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    EXPECT_EQ(l.value(4).toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    // The request print lists the buyer's batches of the branch.
    const auto lotes = [&f](int prioridade, int comprador) {
        return SP_ERP_CONS_LOTE_COTA(f.db, {.PCOD_EMP = 1,
                                            .PCOD_DIV = 2,
                                            .PDT_INI = QDate(2026, 12, 18),
                                            .PDT_FIM = QDate(2026, 12, 18),
                                            .PPRIORIDADE = prioridade,
                                            .PCOD_COMPRADOR = comprador})
            .size();
    };
    EXPECT_EQ(lotes(0, 1), 1);
    EXPECT_EQ(lotes(2, 1), 1);
    EXPECT_EQ(lotes(1, 1), 0);
    EXPECT_EQ(lotes(0, 2), 0);
}

TEST(QuotationBatchCreation, NumberedPerCompany)
{
    Lotes f;
    f.db.exec(u"INSERT INTO CC_LOTE_COTA (COD_EMP, COD_LOTE_COTA) VALUES (2, 1)"_s);
    const int r = f.requisicao({{100, u"UN"_s, 1}, {200, u"UN"_s, 1}});
    MarcaItensLote(f.db, 1, {{r, 1}}, 0, 1);
    EXPECT_EQ(CriaLoteCotacao(f.db, f.novo(), {{r, 1}}).lote, 1);
    MarcaItensLote(f.db, 1, {{r, 2}}, 0, 1);
    EXPECT_EQ(CriaLoteCotacao(f.db, f.novo(), {{r, 2}}).lote, 2);
}

TEST(QuotationBatchCreation, FailingItemStepLeavesNoBatchAndTheLinesAtOne)
{
    Lotes f;
    const int r = f.requisicao({{100, u"UN"_s, 1}});
    MarcaItensLote(f.db, 1, {{r, 1}}, 0, 1);
    // The batch's items cannot be written.
    std::optional<tarvo::testing::FalhaAoGravar> itens;
    itens.emplace(f.db, u"CC_LOTE_COTA_ITEM"_s, u"disco cheio"_s,
                  tarvo::testing::FalhaAoGravar::Insere);
    const ResultadoLote falha = CriaLoteCotacao(f.db, f.novo(), {{r, 1}});
    itens.reset();
    EXPECT_EQ(falha.lote, 0);
    EXPECT_TRUE(falha.erro.startsWith(u"Erro ao inserir itens do lote. Tente novamente!\n\n"
                                      "Msg. Orig.: "_s))
        << falha.erro.toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_LOTE_COTA"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE STATUS_COTACAO = 1 AND "
                      "COD_LOTE_COTA IS NULL"_s),
              1);
    // Nothing left to batch: nothing created.
    f.db.exec(u"UPDATE CC_REQ_ITEM SET STATUS_COTACAO = 0"_s);
    EXPECT_EQ(CriaLoteCotacao(f.db, f.novo(), {{r, 1}}).lote, 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_LOTE_COTA"_s), 0);
}

TEST(QuotationBatchCreation, TwoWorkstationsBatchingOverlappingListsShareNoLine)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Lotes f;
    const int r =
        f.requisicao({{100, u"UN"_s, 1}, {200, u"UN"_s, 1}, {100, u"UN"_s, 2}, {200, u"UN"_s, 2}});
    ASSERT_EQ(MarcaItensLote(f.db, 1, {{r, 1}, {r, 2}, {r, 3}, {r, 4}}, 0, 1), 4);
    std::atomic<int> lotes[2] = {0, 0};
    tarvo::testing::onTwoWorkstations(f.t, u"lote de cotacao"_s, [&](int n, db::Database &db) {
        const QList<ChaveItem> minhas = n == 0 ? QList<ChaveItem>{{r, 1}, {r, 2}, {r, 3}}
                                               : QList<ChaveItem>{{r, 2}, {r, 3}, {r, 4}};
        lotes[n] = CriaLoteCotacao(db, f.novo(), minhas).lote;
    });
    EXPECT_NE(lotes[0], 0);
    EXPECT_NE(lotes[1], 0);
    EXPECT_NE(lotes[0], lotes[1]);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE STATUS_COTACAO = 2 AND "
                      "COD_LOTE_COTA IN (?, ?)"_s,
                      {lotes[0].load(), lotes[1].load()}),
              4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_LOTE_COTA"_s), 2);
}

TEST(QuotationBatchPicker, BuyersOwnBatchesBySituationAndNumber)
{
    Lotes f;
    for (const auto &[lote, status, comprador] : QList<std::tuple<int, int, int>>{
             {12, 0, 1}, {112, 1, 1}, {120, 0, 1}, {121, 2, 1}, {212, 0, 2}, {13, 1, 1}}) {
        f.db.exec(u"INSERT INTO CC_LOTE_COTA (COD_EMP, COD_LOTE_COTA, COD_DIV, STATUS, "
                  "COD_COMPRADOR, PRIORIDADE) VALUES (1, ?, 2, ?, ?, 1)"_s,
                  {lote, status, comprador});
    }
    auto lotes = [&](FiltroConsultaLote filtro) {
        filtro.empresa = 1;
        filtro.comprador = 1;
        filtro.usuario = 1;
        QVariantList valores;
        QSqlQuery q = f.db.exec(SqlConsultaLotes(filtro, valores), valores);
        QList<int> achados;
        while (q.next())
            achados << q.value(u"COD_LOTE_COTA"_s).toInt();
        return achados;
    };
    FiltroConsultaLote doze;
    doze.texto = u"12"_s;
    EXPECT_EQ(lotes(doze), (QList<int>{12, 112, 120}));
    doze.semelhanca = false;
    EXPECT_EQ(lotes(doze), QList<int>{12});
    FiltroConsultaLote cotados;
    cotados.situacao = 1;
    cotados.opcao = OpcaoConsultaLote::Filial;
    cotados.filial = 2;
    EXPECT_EQ(lotes(cotados), (QList<int>{13, 112}));
    // A user kept to branch 1 sees none of branch 2.
    f.db.exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'S' WHERE COD_USER = 1"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 1, 1)"_s);
    doze.semelhanca = true;
    EXPECT_TRUE(lotes(doze).isEmpty());
}

} // namespace

// Under the statement-plan guard, with another company's catalogue and orders: listing the
// lines, moving them into the batch and creating it read the products by their keys, also on
// a database never analysed.
TEST(QuotationBatchCreation, ReadsTheProductsByTheirKeys)
{
    Lotes f;
    tarvo::testing::FillAnotherCompany(f.db);
    const int a = f.requisicao({{200, u"UN"_s, 2}, {100, u"UN"_s, 1.5}});
    const QList<ChaveItem> itens{{a, 1}, {a, 2}};
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(f.lista(0), itens);
    ASSERT_EQ(MarcaItensLote(f.db, 1, itens, 0, 1), 2);
    EXPECT_EQ(f.lista(1), itens);
    const ResultadoLote r = CriaLoteCotacao(f.db, f.novo(), itens);
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                              tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements())})
        for (const tarvo::testing::PlanScan &s : scans)
            ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql, 4000).toStdString();
}
