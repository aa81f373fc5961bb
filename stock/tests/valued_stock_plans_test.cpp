// The valued stock, committed stock and validity reports under the statement-plan guard, on a
// small company never analysed: 300 products in 20 classes, ten sectors and ten makers, stock
// in two branches, half a year of movements before the position day and one after it, a batch
// of each product due in five days. Each report reads the branch's (or the company's) rows
// once and everything else by its keys, in the first run's plan and in the one PostgreSQL
// keeps after the fifth, fresh and analysed.

#include "stock/grouped_stock_reports.h"
#include "stock/valued_stock_at_date.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 300;
const QDate kPosicao(2024, 3, 1);
const QDateTime kHoje(QDate(2024, 3, 10), QTime(9, 0));

class PlanosEstoqueValorizado : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, inventory::registerInventorySchema}};
    db::Database &db = t.db();

    PlanosEstoqueValorizado()
    {
        db::Transaction tx(db);
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < %1) "_s.arg(kProdutos);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        db.exec(n + u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) SELECT 1, X,"
                    " 'CLASSE' FROM N WHERE X <= 20"_s);
        db.exec(n + u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) SELECT 1, X,"
                    " 'SETOR' FROM N WHERE X <= 10"_s);
        db.exec(n + u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) SELECT 1, X,"
                    " 'FABRICANTE' FROM N WHERE X <= 10"_s);
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE,"
                    " COD_SET, FABRICANTE, INC_ICM, VR_COMPRA, ESTOQUE) SELECT 1, X, 'PRODUTO',"
                    " 'UN', 1 + X % 20, 1 + X % 10, 1 + X % 10, 'S', 2, 20 FROM N"_s);
        db.exec(n + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT"
                    " 1, F.D, X, 10 FROM N, (SELECT 1 AS D UNION ALL SELECT 2) F"_s);
        db.exec(n + u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA)"
                    " SELECT 1, 1, X, 3 FROM N"_s);
        // Each branch's history, most of it before the position day (already in the balance);
        // in branch 1, 4 in after it.
        const auto movimento = [&](int filial, int seq, const QDate &dia, int quantidade) {
            const QDateTime quando(dia, QTime(10, 0));
            db.exec(n + u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL,"
                        " SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA,"
                        " UNID, QTD_MOVTO, QTD_FISICO, QTD_FISCAL) SELECT 1, X, ?, ?, ?, ?, 'E',"
                        " '2', 'UN', 1, ?, 1 FROM N"_s,
                    {filial, seq, quando, quando, quantidade});
        };
        for (int filial : {1, 2})
            for (int mes = 1; mes <= 6; ++mes)
                movimento(filial, mes, QDate(2023, 8 + mes / 2, 1 + mes), -1);
        movimento(1, 7, QDate(2024, 3, 5), 4);
        // A batch of each product in branch 1, due in five days.
        db.exec(n + u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                    " NUM_LOTE, DT_VALIDADE, SLD_FINAL) SELECT X, 1, 1, X, 1, ?, 5 FROM N"_s,
                {kHoje.date().addDays(5)});
        tx.commit();
        db.setFixedClock(kHoje);
    }

    std::vector<db::RecordedStatement> grava(const std::function<db::RowSet()> &consulta,
                                             qsizetype linhas)
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet rows = consulta();
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(rows.size(), linhas);
        return gravador.statements();
    }
};

struct Caso {
    const char *nome;
    std::function<db::RowSet(db::Database &)> consulta;
    QStringList porChave; // read by their keys
    QStringList umaVez;   // the report's own rows, read once by the company (and branch)
};

const QStringList kCadastros{u"CE_CLASSES"_s, u"CE_SETORESTOQUE"_s, u"CE_FABRICANTE"_s};

std::vector<Caso> casos()
{
    std::vector<Caso> c;
    const AgrupamentoEstoque ordens[] = {AgrupamentoEstoque::Classe, AgrupamentoEstoque::Setor,
                                         AgrupamentoEstoque::Fabricante};
    const QString produtos = u"CE_PRODUTOS"_s;
    const QString estoque = u"CE_ESTOQUEFILIAL"_s;
    for (const AgrupamentoEstoque ordem : ordens) {
        c.push_back({"na data", [ordem](db::Database &db) {
                         return ConsultaEstoqueValorData(db, {1, 1, ordem, u"0"_s, 2, kPosicao, 0});
                     },
                     kCadastros + QStringList{produtos, u"CE_MOVIMENTO_ESTOQUE"_s}, {estoque}});
        c.push_back({"empresa", [ordem](db::Database &db) {
                         return ConsultaEstoqueValorizado(db, {1, 0, ordem, u"0"_s, u"A"_s});
                     },
                     kCadastros, {produtos}});
        c.push_back({"filial", [ordem](db::Database &db) {
                         return ConsultaEstoqueValorizado(db, {1, 1, ordem, u"0"_s, u"A"_s, true});
                     },
                     kCadastros + QStringList{produtos, u"CE_PRODUTOS_FILIAL"_s}, {estoque}});
        for (const int filial : {0, 1})
            c.push_back({"empenhado", [ordem, filial](db::Database &db) {
                             return ConsultaEstoqueEmpenhado(db, {1, filial, ordem, u"0"_s, u"A"_s});
                         },
                         kCadastros, {produtos, estoque}});
        c.push_back({"validade", [ordem](db::Database &db) {
                         return ConsultaAcompanhamentoValidade(db, {1, 1, ordem, u"0"_s, 30});
                     },
                     kCadastros + QStringList{produtos}, {u"CE_LOTEVALIDADE"_s}});
    }
    return c;
}

} // namespace

TEST_F(PlanosEstoqueValorizado, EachReportReadsItsRowsOnceAndTheRestByTheKeys)
{
    // At the position day the branch held 10 - 4: the movement before it is in the balance.
    const db::RowSet naData =
        ConsultaEstoqueValorData(db, {1, 1, AgrupamentoEstoque::Classe, u"0"_s, 2, kPosicao, 0});
    ASSERT_EQ(naData.size(), kProdutos);
    EXPECT_DOUBLE_EQ(naData.rows.front().at(naData.columns.indexOf(u"SALDO_QTD"_s)).toDouble(),
                     6);
    constexpr auto ambos = tarvo::testing::PlanRuns::AlsoGeneric;
    for (const bool analisado : {false, true}) {
        if (analisado)
            db::updateStatistics(db);
        for (const Caso &c : casos()) {
            const auto lidos = grava([&] { return c.consulta(db); }, kProdutos);
            // SQLite, analysed over this company's few hundred products, may as well drive from
            // them as from the branch's stock rows: one read of the company's rows either way,
            // which its plans do not tell from a read per row.
            QStringList porChave = c.porChave;
            if (analisado && db.engine() == db::Engine::Sqlite)
                porChave.removeAll(u"CE_PRODUTOS"_s);
            const std::string caso =
                std::string(c.nome) + (analisado ? ", analisado" : ", nunca analisado");
            // The rows read once are looked for only among the reads repeated per row, which
            // SQLite's plans do not tell from one read.
            const QStringList porLinha =
                db.engine() == db::Engine::Postgres ? porChave + c.umaVez : porChave;
            tarvo::testing::ReportScans(
                tarvo::testing::ScansPerRowWhenFresh(db, lidos, porLinha, ambos),
                caso + ", per row when fresh");
            tarvo::testing::ReportScans(
                tarvo::testing::ScansOfBigTables(db, lidos, porChave, ambos), caso);
        }
    }
}
