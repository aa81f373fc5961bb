// The allowance statement's road over 200,000 entries: an order posted (its balance read and its
// entries set again), the seller's balance, the closing window's search, the statement
// window's search and the statement report's reads, every statement recorded. It fails when a plan
// reads the entries whole or one statement runs once per entry.

#include "framework/app/app_schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "payables/despesa_pedido.h"
#include "payables/payables_schema.h"
#include "payables/tests/verba_tabelas_teste.h"
#include "payables/verba_comercial.h"
#include "payables/verba_relatorio.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int kLancamentos = 200000;
constexpr int kVendedores = 200;

struct Extrato {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                                   QString::fromLatin1(kTabelasVizinhasVerba) +
                                       QString::fromLatin1(kTabelasRelatorioVerba)};
    db::Database &db = t.db();

    Extrato()
    {
        db.setFixedClock(QDateTime(QDate(2026, 4, 2), QTime(15, 45)));
        db.exec(QString::fromLatin1(kClientePedidoVerba));
        db::Transaction tx(db);
        for (const auto &[nome, tipo] :
             {std::pair{u"CREDITO"_s, u"E"_s}, std::pair{u"DEBITO"_s, u"S"_s},
              std::pair{u"FECHAMENTO"_s, u"F"_s}})
            payables::GravaEventoVerba(db, 1, {.descricao = nome, .tipo = tipo, .historico = nome});
        payables::ParametrosVerba p;
        p.COD_EVTO_COMP_PEDVDA = 1;
        p.COD_EVTO_EST_COMP_PEDVDA = 2;
        p.COD_EVTO_COMP_DEVOL_PEDVDA = 2;
        p.COD_EVTO_EST_COMP_DEVOL_PEDVDA = 1;
        p.COD_EVTO_COMP_DED_TP_MOVTO = 2;
        p.COD_EVTO_EST_DED_TP_MOVTO = 1;
        p.COD_FECHTO_VBCOMERCIAL = 3;
        payables::GravaParametrosVerba(db, 1, p);
        db.exec(u"INSERT INTO VD_VENDEDOR VALUES (1, 7, 'ANA', 40, 30, 20, 10)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO VALUES (1, 50, 2, 7, 3, 'ANA', ?, 200, 0, 'F', 1)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime(10, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM VALUES (1, 50, 1, '101', 3, 11, 10, 'N'),"
                " (1, 50, 2, '102', 2, 9.5, 10, 'N')"_s);
        // Each seller closes every 100th entry of his; the entries name 20,000 other orders.
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                " INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, COD_FIL_VDA, COD_PEDVDA, ITEM)"
                " SELECT 1, I, I % ? + 1,"
                " CASE WHEN I / ? % 100 = 99 THEN 3 WHEN I / ? % 2 = 0 THEN 1 ELSE 2 END,"
                " CASE WHEN I / ? % 100 = 99 THEN 'F' WHEN I / ? % 2 = 0 THEN 'E' ELSE 'S' END,"
                " ?, '0', '0', CASE WHEN I / ? % 2 = 0 THEN 1.5 ELSE -1 END, 2,"
                " I % 20000 + 1000, 1 FROM N"_s,
                {kLancamentos, kVendedores, kVendedores, kVendedores, kVendedores, kVendedores,
                 QDate(2026, 3, 1), kVendedores});
        tx.commit();
    }
};

} // namespace

TEST(GuardaPlanosVerba, TheStatementRoadReadsNoEntriesWholeAndRunsNothingPerEntry)
{
    Extrato e;
    db::Database &db = e.db;
    ASSERT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_VBEXTRATO"_s).toInt(), kLancamentos);

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    {
        db::Transaction tx(db);
        payables::SP_ERP_INCVBEXTRATO_PEDVDA(db, 1, 2, 50);
        tx.commit();
    }
    const double saldo = payables::SaldoVerbaVendedor(db, 1, 7);
    const payables::PesquisaFechamento pesquisa = payables::PesquisaFechamentoVerba(db, 1, 7);
    const auto [sql, valores] = payables::ConsultaExtratoVerba(1, {.vendedor = 7});
    QSqlQuery extrato = db.exec(sql, valores);
    int linhas = 0;
    while (extrato.next())
        ++linhas;
    // The report: the analytic statement with and without a period, its previous balance,
    // every seller's balance and the customer search.
    const int analitico =
        payables::SP_ERP_VBREL_ANALIT_ULTFECHTO(db, {.PCOD_EMP = 1, .PCOD_VEND = 7}).size();
    payables::SP_ERP_VBREL_ANALIT_ULTFECHTO(db,
                                            {1, 7, u"V"_s, QDate(2026, 3, 1), QDate(2026, 4, 2)});
    payables::SaldoAnteriorAnaliticoVerba(db, 1, 7, true, u"T"_s, QDate(2026, 3, 1));
    payables::PRC_AFVC_CONS_VBCOMERCIAL_SINT_II(db, 1, u"T"_s, {}, {});
    payables::PesquisaClientesExtratoVerba(db, 1, 7, {}, u"MERC"_s);
    // The day statement by account and period, the narrowed statements and the searches by code.
    payables::SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(
        db, {1, 7, u"V"_s, QDate(2026, 3, 1), QDate(2026, 4, 2)});
    const payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_Args ana{.PCOD_EMP = 1, .PCOD_VEND = 7};
    payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLI(db, ana, 3);
    payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_PROD(db, ana, 101);
    payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLASSE(db, ana, 9);
    payables::PesquisaClientesExtratoVerba(db, 1, 7, 3, {});
    db.setStatementRecorder(nullptr);

    // The order's two entries after the seller's last closing count in the balance.
    EXPECT_EQ(pesquisa.saldoAtual, saldo);
    EXPECT_EQ(pesquisa.ultimoSeq, payables::UltimoLancamentoVerba(db, 1, 7));
    EXPECT_EQ(linhas, kLancamentos / kVendedores + 2);
    EXPECT_EQ(analitico, 3); // the last closing and the order's two entries

    const QStringList grandes{u"VD_VBEXTRATO"_s};
    const auto comandos = gravador.statements();
    for (const auto &v : tarvo::testing::ScansWhenFresh(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString() << " read whole: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &v : tarvo::testing::ScansOfBigTables(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString()
                      << " read whole with statistics of size: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &c : tarvo::testing::StatementsRunPerRow(comandos, 20))
        ADD_FAILURE() << "run per entry: " << tarvo::testing::OneLine(c.sql).toStdString();
}
