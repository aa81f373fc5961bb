// The handheld sources under the statement-plan guard: each reads the company's big tables once
// per handheld, in one statement whatever the number of rows, and PostgreSQL, on a database
// never analysed, reads none of them again for each row of another.

#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/tests/distribuicao_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tarvo::salesforce::testing {
namespace {

constexpr int kProdutos = 300;
constexpr int kClientes = 120;

struct PlanosFontes : DistribuicaoDb {
    PlanosFontes()
    {
        tarvo::testing::FillAnotherCompany(db());
        f_pda();
        for (int p = 1; p <= kProdutos; ++p) {
            produto(1, p, u"PRODUTO %1"_s.arg(p), p % 7);
            estoqueFilial(1, 2, p, 5, 1);
        }
        lista(1, u"A"_s);
        for (int p = 1; p <= kProdutos; p += 3)
            precoLista(1, u"A"_s, p, 2.5);
        for (int c = 1; c <= kClientes; ++c) {
            cliente(1, c, u"CLIENTE %1"_s.arg(c), c % 2 ? 3 : 4);
            parcela(1, 10 * c, c, QDate(2026, 5, 1), 10);
        }
    }
    void f_pda() { pda(1, u"P1"_s, 3); }

    // Each source of one handheld, recorded on its own.
    std::vector<std::vector<db::RecordedStatement>> fontes()
    {
        const QDate hoje(2026, 5, 4);
        std::vector<std::function<void()>> chamadas;
        for (const QString &lista : {u"N"_s, u"S"_s})
            for (const QString &pronta : {u"N"_s, u"S"_s}) {
                const SP_ERP_CONSPDA_LISTAPRODUTOS_Args args{
                    .PCOD_EMP = 1, .PVENDEDOR = 3, .PPROD_VINCLSTPRC = lista, .PCOD_FIL = 2,
                    .PHAB_PRONTAENTREGA = pronta, .PDESC_PROD = u"S"_s};
                chamadas.push_back([this, args] { (void)SP_ERP_CONSPDA_LISTAPRODUTOS(db(), args); });
                chamadas.push_back(
                    [this, args] { (void)SP_ERP_CONSPDA_LISTAPRODUTOS_EMPENHO(db(), args); });
            }
        for (const QString &gerente : {u"N"_s, u"S"_s})
            chamadas.push_back([this, gerente, hoje] {
                (void)SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(db(), 1, u"P1"_s, gerente, hoje);
            });
        chamadas.push_back([this, hoje] { (void)ConsultaCreditoClientes(db(), 1, 3, hoje); });
        chamadas.push_back([this] { (void)SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(db(), 1, u"P1"_s); });
        chamadas.push_back([this] { (void)SP_ERP_CONSPDA_LSTPRCPROD(db(), 1, 3, 2, u"S"_s); });
        chamadas.push_back([this] { (void)SP_ERP_CONSPDA_ROTEIRO_VISITA(db(), 1, 3); });
        chamadas.push_back([this] { (void)SP_PDA_CONSESTOQUEPORFILIAL(db(), 1, 2); });
        chamadas.push_back([this] {
            (void)SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(db(), 1, 5, {101, 105, 110});
        });
        std::vector<std::vector<db::RecordedStatement>> out;
        for (const auto &chamada : chamadas) {
            db::StatementRecorder gravador;
            db().setStatementRecorder(&gravador);
            chamada();
            db().setStatementRecorder(nullptr);
            out.push_back(gravador.statements());
        }
        return out;
    }
};

TEST(FontesPalmPlanos, EachSourceReadsTheBigTablesOnceWithoutReadingThemAgainPerRow)
{
    PlanosFontes f;
    std::vector<db::RecordedStatement> todos;
    for (const std::vector<db::RecordedStatement> &fonte : f.fontes()) {
        // However many rows, a source runs each of its statements once.
        for (const db::RecordedStatement &st : tarvo::testing::StatementsRunPerRow(fonte, 2))
            ADD_FAILURE() << "run per row: " << tarvo::testing::OneLine(st.sql).toStdString();
        todos.insert(todos.end(), fonte.begin(), fonte.end());
    }
    if (f.db().engine() != db::Engine::Postgres)
        return; // SQLite plans without statistics: a company's rows are what is asked for
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansPerRowWhenFresh(f.db(), todos))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}


constexpr int kAbertos = 60;

// A real company's titles that were never analysed (restored, imported), 30,000 of them paid:
// PostgreSQL takes them for a few hundred rows and reads them whole for the open instalments'
// numbers. Their statistics are gathered before the first read, which then goes by the titles'
// numbers, also in the plan kept after the fifth run; the next read gathers nothing. 60 open
// titles: for a few hundred, a table of this size analysed is rightly read whole.
TEST(FontesPalmPlanos, TitlesNeverAnalysedAreReadByTheirNumbers)
{
    DistribuicaoDb d;
    d.pda(1, u"P1"_s, 3);
    for (int c = 1; c <= kAbertos; ++c) {
        d.cliente(1, c, u"CLIENTE %1"_s.arg(c), 3);
        d.parcela(1, 100000 + 97 * c, c, QDate(2026, 5, 1), 10);
    }
    d.db().exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 30000)"
                " INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, VALOR)"
                " SELECT 1, 1, I, 'DM', '1', 1, 10 FROM N"_s);
    const auto le = [&d] {
        db::StatementRecorder gravador;
        d.db().setStatementRecorder(&gravador);
        const db::RowSet r = SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(d.db(), 1, u"P1"_s);
        d.db().setStatementRecorder(nullptr);
        EXPECT_EQ(r.size(), kAbertos);
        for (qsizetype i = 0; i < r.size(); ++i)
            EXPECT_FALSE(r.value(i, u"DATA_EMISSAO"_s).isNull()) << i;
        return gravador.statements();
    };
    const std::vector<db::RecordedStatement> primeira = le();
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
        d.db(), primeira, u"cr_titulo"_s, {u"cr_titulo_emp_titulo"_s, u"cr_titulo_pkey"_s}));
    EXPECT_EQ(tarvo::testing::AnalyseStatements(primeira), d.db().engine() == db::Engine::Postgres ? 1 : 0);
    EXPECT_EQ(tarvo::testing::AnalyseStatements(le()), 0);
}

} // namespace
} // namespace tarvo::salesforce::testing
