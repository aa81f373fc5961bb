// The readers of one product's movements under the statement-plan guard, on a small company
// never analysed: PostgreSQL takes a branch of a few hundred products for as few rows as one
// product's, and reading one product's rows through the index of the branch's dates would read
// the branch's whole history (or period) for each of them. Each reader must go by the product's
// key, in the plan of its first run and in the one PostgreSQL keeps after the fifth. The same
// holds for the product's own row: a company of a few hundred products seems as narrow as its
// key, and an index led by the company would read them all for each product.

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "stock/average_cost_closing.h"
#include "stock/classification.h"
#include "stock/movement_query.h"
#include "stock/movements_since_closing.h"
#include "stock/stock_balance_routines.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <QDateTime>

#include <functional>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;

namespace {

// Products 101 to 400 of company 1, each with 2 in branch 1 three days before `dia`, 3 in it
// six days after, and 5 in branch 2 on `dia` (fiscal twice as much); branch 1 holds 5 of each.
struct EmpresaPequena {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, invoicing::registerInvoicingSchema, registerStockSchema}};
    db::Database &db = t.db();
    const QDate dia{2025, 3, 1};

    EmpresaPequena()
    {
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 101 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < 400) "_s;
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROD_MESTRE,"
                    " ESTOQUE, EST_FISCAL) SELECT 1, X, 'PRODUTO', 0, 10, 20 FROM N"_s);
        db.exec(n + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                    " EST_FISCAL) SELECT 1, 1, X, 5, 10 FROM N"_s);
        const struct {
            int filial;
            int dias;
            double qtd;
        } movimentos[] = {{1, -3, 2}, {1, 6, 3}, {2, 0, 5}};
        int seq = 1000;
        for (const auto &m : movimentos) {
            const QDateTime quando(dia.addDays(m.dias), QTime(9, 0));
            db.exec(n + u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL,"
                        " SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA,"
                        " QTD_MOVTO, QTD_FISICO, QTD_FISCAL) SELECT 1, X, ?, X + ?, ?, ?, 'E',"
                        " '2', ?, ?, ? FROM N"_s,
                    {m.filial, seq, quando, quando, m.qtd, m.qtd, m.qtd * 2});
            seq += 1000;
        }
    }
};

// The reads of the movements that must name the product in their index condition: the
// table's, or those of the alias a statement gives it.
const QStringList leiturasDoProduto{u"ce_movimento_estoque"_s};
// The tables none of whose reads may take them whole, once or for each row.
const QStringList tabelasNaoInteiras{u"CE_MOVIMENTO_ESTOQUE"_s, u"CE_PRODUTOS"_s};

// Every read of `leituras` in the statements, by both plans, names the product in its index
// condition; and none reads one of `tabelas` whole.
void esperaLeiturasPeloProduto(db::Database &db, const std::vector<db::RecordedStatement> &lidos,
                               const QStringList &leituras, const QStringList &tabelas)
{
    tarvo::testing::ReportScans(tarvo::testing::ScansPerRowWhenFresh(db, lidos, tabelas),
                                "per row");
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, lidos, tabelas),
                                "at real size");
    if (db.engine() != db::Engine::Postgres)
        return;
    for (const db::RecordedStatement &st : lidos) {
        for (const QString &leitura : leituras) {
            const QString tabela = leitura.section(u' ', 0, 0).toUpper();
            if (!st.sql.contains(u"FROM "_s + tabela + u' '))
                continue;
            for (const QStringList &plano : {tarvo::testing::PostgresPlan(db, st),
                                             tarvo::testing::PostgresGenericPlan(db, st)}) {
                EXPECT_TRUE(
                    tarvo::testing::ReadsNotByColumn(plano, leitura, u"cod_prod"_s).isEmpty())
                    << leitura.toStdString() << ": "
                    << tarvo::testing::OneLine(st.sql).toStdString() << "\n  "
                    << plano.join(u"\n  "_s).toStdString();
            }
        }
    }
}

} // namespace

TEST(PlanosMovimentosDoProduto, TheReusedPlanOfASmallCompanyReadsTheProductByItsKey)
{
    EmpresaPequena f;
    const QDate inicio = f.dia.addDays(-3);
    const QDate fim = f.dia.addDays(5);
    struct Caso {
        const char *leitor;
        int produto;
        std::function<void(int)> le;
        QStringList leituras = leiturasDoProduto;
        QStringList tabelas = tabelasNaoInteiras;
    };
    const Caso casos[] = {
        {"count dated back", 150,
         [&](int p) {
             // The balance held on the 3rd in branch 1 (2 and 4) is replaced by the count.
             SP_ERP_ALTCE_PRODUTO_ESTOQUE(f.db, {.PCOD_EMP = 1,
                                                 .PCOD_FIL = 1,
                                                 .PCOD_PROD = p,
                                                 .PTIPO_MOVTO = u"F"_s,
                                                 .PQTD_MOVTO = 10,
                                                 .PTIPO_BAIXA = u"2"_s,
                                                 .PDATA_MOVIMENTO = f.dia.addDays(2),
                                                 .PLANC_RETROATIVO = u"S"_s});
             const db::RowSet filial =
                 f.db.rows(u"SELECT ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                           " COD_FIL = 1 AND COD_PROD = ?"_s,
                           {p});
             EXPECT_DOUBLE_EQ(filial.value(0, u"ESTOQUE"_s).toDouble(), 13);
             EXPECT_DOUBLE_EQ(filial.value(0, u"EST_FISCAL"_s).toDouble(), 16);
         }},
        {"movements of a period", 200,
         [&](int p) {
             const db::RowSet linhas =
                 SP_ERP_CONSMOVIMENTACAOESTOQUE(f.db, {.PCOD_EMP = 1,
                                                       .PCOD_DIV = 1,
                                                       .PCOD_PROD = QString::number(p),
                                                       .PDT_INICIAL = inicio,
                                                       .PDT_FINAL = fim})
                     .rows;
             ASSERT_EQ(linhas.size(), 1);
             EXPECT_DOUBLE_EQ(linhas.value(0, u"QTD"_s).toDouble(), 2);
         }},
        {"movements since the closing", 250,
         [&](int p) {
             const db::RowSet linhas =
                 SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO(f.db, {1, 1, p, 0}).rows;
             ASSERT_EQ(linhas.size(), 2);
             EXPECT_DOUBLE_EQ(linhas.value(0, u"QTD_MOVIM"_s).toDouble(), 2);
             EXPECT_DOUBLE_EQ(linhas.value(1, u"QTD_MOVIM"_s).toDouble(), 3);
         }},
        {"fiscal movements of a period by day", 300,
         [&](int p) {
             const db::RowSet linhas =
                 SP_ERP_CONSMOVIM_FISCAL_SINT_ULTFECHTO(f.db, {1, 1, p, 1, inicio, fim}).rows;
             ASSERT_EQ(linhas.size(), 1);
             EXPECT_DOUBLE_EQ(linhas.value(0, u"QTD_MOVIM"_s).toDouble(), 4);
         }},
        {"product's classification", 320,
         [&](int p) {
             // Reads the product's row alone: no read of the movements.
             const std::optional<ProdutoClassificacao> produto =
                 ConsultaProdutoClassificacao(f.db, 1, p);
             ASSERT_TRUE(produto.has_value());
             EXPECT_EQ(produto->codigo, p);
             EXPECT_EQ(produto->prodMestre, 0);
             EXPECT_NO_THROW(ValidaProdutoMestre(f.db, 1, p));
         }},
        {"fiscal average cost of a product's month", 350,
         [&](int p) {
             // No closing of February: the month opens with the fiscal 4 before it, and adds 6.
             const SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Result r = SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(
                 f.db, {.PCOD_EMP = 1,
                        .PCOD_FIL = 1,
                        .PCOD_PROD = p,
                        .PMESANOULTFECHTO = u"02/2025"_s,
                        .PDT_INICIAL = QDate(2025, 3, 1),
                        .PDT_FINAL = QDate(2025, 3, 31),
                        .PMESANOFECHTOATUAL = u"03/2025"_s});
             ASSERT_TRUE(r.PMSG_ERRO.isEmpty()) << r.PMSG_ERRO.toStdString();
             EXPECT_DOUBLE_EQ(
                 f.db.scalar(u"SELECT SALDO_QTD FROM NF_FECHTO_ESTOQUE WHERE COD_EMP = 1 AND"
                             " COD_FIL = 1 AND COD_PROD = ? AND MES_ANO = '03/2025'"_s,
                             {p})
                     .toDouble(),
                 10);
         }},
        {"fiscal average cost of a month after a closing", 380,
         [&](int p) {
             // April opens with March's closing of 7, not the fiscal 10 of the history before
             // it, and moves nothing.
             const SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Result r = SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(
                 f.db, {.PCOD_EMP = 1,
                        .PCOD_FIL = 1,
                        .PCOD_PROD = p,
                        .PMESANOULTFECHTO = u"03/2025"_s,
                        .PDT_INICIAL = QDate(2025, 4, 1),
                        .PDT_FINAL = QDate(2025, 4, 30),
                        .PMESANOFECHTOATUAL = u"04/2025"_s});
             ASSERT_TRUE(r.PMSG_ERRO.isEmpty()) << r.PMSG_ERRO.toStdString();
             // the check's own read of April is no statement of the routine's
             f.db.setStatementRecorder(nullptr);
             const db::RowSet abril =
                 f.db.rows(u"SELECT SALDO_QTD, SALDO_VALOR FROM NF_FECHTO_ESTOQUE WHERE"
                           " COD_EMP = 1 AND COD_FIL = 1 AND COD_PROD = ? AND"
                           " MES_ANO = '04/2025'"_s,
                           {p});
             ASSERT_EQ(abril.size(), 1);
             EXPECT_DOUBLE_EQ(abril.value(0, u"SALDO_QTD"_s).toDouble(), 7);
             EXPECT_DOUBLE_EQ(abril.value(0, u"SALDO_VALOR"_s).toDouble(), 70);
         },
         // the closing of the month before, read by the product's key, not the branch's month
         {u"ce_movimento_estoque"_s, u"nf_fechto_estoque"_s},
         {u"CE_MOVIMENTO_ESTOQUE"_s, u"CE_PRODUTOS"_s, u"NF_FECHTO_ESTOQUE"_s}},
        {"average cost closing of the branch", 0,
         [&](int) {
             // Every product of branch 2, each with the 5 of March 1st.
             SP_ERP_PERCORREPROD_CUSTOMEDIOEST(f.db, {.PCOD_EMP = 1,
                                                      .PCOD_FIL = 2,
                                                      .PMESANOULTFECHTO = u"02/2025"_s,
                                                      .PDT_INICIAL = QDate(2025, 3, 1),
                                                      .PDT_FINAL = QDate(2025, 3, 31),
                                                      .PMESANOFECHTOATUAL = u"03/2025"_s});
             const db::RowSet fechto = f.db.rows(
                 u"SELECT COUNT(*) AS N, SUM(SALDO_QTD) AS QTD FROM CE_FECHTO_ESTOQUE WHERE"
                 " COD_EMP = 1 AND COD_FIL = 2 AND MES_ANO = '03/2025'"_s, {});
             EXPECT_EQ(fechto.value(0, u"N"_s).toInt(), 300);
             EXPECT_DOUBLE_EQ(fechto.value(0, u"QTD"_s).toDouble(), 1500);
         },
         // The branch's movements up to the month's end are its history, read once by design;
         // the last cost before the month is read once per product, and so by its key.
         {u"ce_movimento_estoque c"_s},
         {}},
    };
    // March closed in branch 1 for every product but those the month's own processing closes.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 101 UNION ALL SELECT X + 1 FROM N WHERE X < 400)"
              " INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
              " CUSTO_MEDIO, SALDO_VALOR) SELECT 1, 1, X, '03/2025', 7, 10, 70 FROM N"
              " WHERE X NOT IN (350, 351)"_s);
    for (const bool analisado : {false, true}) {
        SCOPED_TRACE(analisado ? "analysed" : "never analysed");
        if (analisado)
            db::updateStatistics(f.db);
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.leitor);
            db::StatementRecorder gravador;
            f.db.setStatementRecorder(&gravador);
            c.le(c.produto + (analisado ? 1 : 0));
            f.db.setStatementRecorder(nullptr);
            esperaLeiturasPeloProduto(f.db, gravador.statements(), c.leituras, c.tabelas);
        }
    }
}
