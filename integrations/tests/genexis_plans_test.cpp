// The manufacturers' files under the statement-plan guard: over two years of invoices and
// orders, a catalogue and a customer register of a real distributor's proportions, the Genexis
// period files, the Leão Jr. files, the Danone sales base and the R2 figures read the invoices
// and orders through their date indexes and the rest by keys, each in a few statements
// whatever the number of rows. The files of the whole register (every customer
// of the company, GER_PERIODO "N") read the company's customers by design and are left out.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "integrations/arquivos_leao.h"
#include "integrations/base_vendas_danone.h"
#include "integrations/geracao_genexis.h"
#include "integrations/integrations_schema.h"
#include "integrations/relatorio_r2_danone.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

using T = TipoArquivoGenexis;

// Rows in each generated table; the day loop in the fixture dates the first 2920 of them, four a
// day for 730 days.
constexpr int kLinhas = 3000;
// Yields 1 up to the bound value. Its placeholder comes first in the finished statement, so the
// row count must be the first value bound, ahead of those of the INSERT.
const QString kSerie = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                       " WHERE I < ?) "_s;

struct PlanosGenexis {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();

    PlanosGenexis()
    {
        tarvo::testing::FillAnotherCompany(db);
        // Puts the generated rows and the 1460 dated updates into one commit instead of one per
        // statement.
        db::Transaction tx(db);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181'), (1, 2, 'FILIAL 2',"
                " '11222333000262')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ,"
                " HAB_PARA_INTG_GENEXIS) VALUES (1, 7, 'DANONE', '60000000000100', 'S')"_s);
        // GER_PERIODO "S" limits the customer files to the period, which is the reading guarded
        // here. Types 1, 5 and 9 are sale, bonus and exchange, and the generated orders use 1 and
        // 9.
        db.exec(u"INSERT INTO VD_PARAM_GENEXIS (COD_EMP, COD_TIPO_MOVTO_VENDA,"
                " COD_TIPO_MOVTO_BONIF, COD_TIPO_MOVTO_TROCA, INF_PED_CANC, GER_PERIODO,"
                " DESC_ARQ_DANONE, OCULTA_DADOS_CLIENTE, ENV_CLI_ATI_INAT, PARAM_INT_CLI,"
                " VERSAO_LAYOUT_VENDAS, VERSAO_LAYOUT_ESTOQUES, VERSAO_LAYOUT_CLIENTES,"
                " VERSAO_LAYOUT_FORCA_VENDAS) VALUES (1, '1', '5', '9', '0', 'S', 'N', 'N',"
                " '0', '1', '11', '11', '10', '10')"_s);
        // Customers, routes, orders and the goal below all point to this one seller.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 2, 'ANA')"_s);
        // One product in ten is the manufacturer's.
        db.exec(kSerie + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                         " FABRICANTE) SELECT 1, I, 'PRODUTO', 'UN', CASE WHEN I % 10 = 0"
                         " THEN 7 ELSE 8 END FROM N"_s,
                {kLinhas});
        // One stock row a product, in the branch its parity gives: product 10 in branch 1, product
        // 11 in branch 2.
        db.exec(kSerie + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE)"
                         " SELECT 1, 1 + I % 2, I, 10 FROM N"_s,
                {kLinhas});
        // Dated after the 15/03/2026 base day that the test uses for the stock file, so the
        // movements have to be read to work the balance back: from 10 in stock, the 1 that came in
        // on the 20th is taken off, leaving 9.
        db.exec(kSerie + u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL,"
                         " SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA,"
                         " QTD_MOVTO, QTD_FISICO, QTD_FISCAL) SELECT 1, I, 1 + I % 2, 1, ?, ?,"
                         " 'E', 'N', 1, 1, 1 FROM N"_s,
                {kLinhas, QDateTime(QDate(2026, 3, 20), QTime(8, 0)),
                 QDateTime(QDate(2026, 3, 20), QTime(8, 0))});
        // Every customer is active and has the same CNPJ, so only COD_CLI tells them apart.
        db.exec(kSerie + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP,"
                         " VENDEDOR, ATIVO, ITNCOD) SELECT 1, I, 'CLIENTE', '01234567000190',"
                         " '01310100', 2, 'S', 1 FROM N"_s,
                {kLinhas});
        db.exec(kSerie + u"INSERT INTO TROTEIRO_VISITA (COD_EMP, COD_VEND, COD_CLI, VISITA,"
                         " TIPO_VISITA) SELECT 1, 2, I, 'SEGUNDA-FEIRA', 0 FROM N"_s,
                {kLinhas});
        // Every seventh order is an exchange, the rest are sales. Date and status are left for the
        // day loop below.
        db.exec(kSerie + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                         " TIPO_MOVTO) SELECT 1, I, 1 + I % 2, I, 2, CASE WHEN I % 7 = 0 THEN 9"
                         " ELSE 1 END FROM N"_s,
                {kLinhas});
        // An invoice a day and a half, over two years, of the order of its number.
        db.exec(kSerie + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI,"
                         " DT_EMISSAO, FLAG) SELECT 1, 1 + I % 2, I, I, I, ?, 'I' FROM N"_s,
                {kLinhas, QDateTime(QDate(2024, 12, 31), QTime(9, 0))});
        // Four numbers a day: day 0 dates 1 to 4 and day 729 dates 2917 to 2920; the last 80
        // invoices keep 31/12/2024. March 2026 is days 424 to 454, numbers 1697 to 1820: 124
        // invoices, of which the 62 even ones are branch 1's.
        for (int dia = 0; dia < 730; ++dia) {
            // Shared by both updates, so their placeholders must keep the same order: date, lower
            // bound left out, upper bound included. That way neighbouring days never touch the
            // same number.
            const QVariantList v{QDateTime(QDate(2025, 1, 1).addDays(dia), QTime(9, 0)),
                                 dia * 4, dia * 4 + 4};
            db.exec(u"UPDATE NF_LANC SET DT_EMISSAO = ? WHERE COD_EMP = 1 AND COD_LANC > ?"
                    " AND COD_LANC <= ?"_s,
                    v);
            // Gives the order its invoice's date, so a reading by order date and one by invoice
            // date find the same numbers in the month.
            db.exec(u"UPDATE PV_PEDIDO SET DATA = ?, SITUACAO = 'F' WHERE COD_EMP = 1"
                    " AND COD_PED > ? AND COD_PED <= ?"_s,
                    v);
        }
        // The first value bound is the row count, the second the modulus. Order 1 gets product 8
        // and order 3000 product 1; 7 and 3000 share no factor, so every product is used exactly
        // once.
        db.exec(kSerie + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                         " VR_TOTAL) SELECT 1, I, 1, CAST(1 + (I * 7) % ? AS VARCHAR(25)), 2, 6"
                         " FROM N"_s,
                {kLinhas, kLinhas});
        db.exec(u"INSERT INTO VD_METAS_DANONE (COD_EMP, COD_VEND, COD_CLASSE, META_QTD,"
                " META_VLR) VALUES (1, 2, 1, 1, 1000)"_s);
        // The same product formula as for the order items, and PEDIDO = I, so an invoice line
        // agrees with its order's line.
        db.exec(kSerie + u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                         " QTD, VR_UNIT, VR_TOTAL, PEDIDO) SELECT 1, 1 + I % 2, I, 1,"
                         " CAST(1 + (I * 7) % ? AS VARCHAR(25)), 2, 3, 6, I FROM N"_s,
                {kLinhas, kLinhas});
        tx.commit();
    }
};

} // namespace

// Counts the runs of each statement file by file, then judges the plans of all the statements
// together at the end.
TEST(GenexisPlanos, ThePeriodFilesReadNoBigTableWholeAndNothingPerRow)
{
    PlanosGenexis f;
    // Today and the server's month are fixed along with the period, so the statements do not
    // change with the day of the run.
    const PedidoArquivoGenexis base{.tipo = T::Vendas,
                                    .empresa = 1,
                                    .filial = 1,
                                    .filiais = {1},
                                    .fabricante = 7,
                                    .inicio = QDate(2026, 3, 1),
                                    .fim = QDate(2026, 3, 31),
                                    .hoje = QDate(2026, 3, 31),
                                    .mesServidor = QDate(2026, 3, 31)};
    std::vector<db::RecordedStatement> todos;
    // Counts the records produced, because a reading that finds nothing would also run few
    // statements.
    qsizetype registros = 0;
    for (T tipo : {T::Vendas, T::Pedidos, T::PerdaTroca, T::PrazoVendas, T::Estoque, T::Clientes,
                   T::Produtos, T::ForcaVendas, T::PrazoClientes, T::PlanoVisitacao}) {
        PedidoArquivoGenexis p = base;
        p.tipo = tipo;
        // The stock file is asked for a single base day, here one before the generated movements.
        if (tipo == T::Estoque)
            p.inicio = p.fim = QDate(2026, 3, 15);
        // A new recorder for each type, so the limit of 20 runs applies to one file and not to the
        // sum of them.
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        registros += RegistrosArquivoGenexis(f.db, p).size();
        // Must be taken off before gravador goes out of scope at the end of this turn, or the
        // database would keep a pointer to a dead object.
        f.db.setStatementRecorder(nullptr);
        // The branch's 62 invoices of the month and the manufacturer's 150 products of a
        // branch are read 32 keys a statement: a few runs, never one per row.
        for (const db::RecordedStatement &st :
             tarvo::testing::StatementsRunPerRow(gravador.statements(), 20))
            ADD_FAILURE() << "run per row: " << tarvo::testing::OneLine(st.sql).toStdString();
        // Copied out because the plan checks come after the loop, when this recorder is gone.
        todos.insert(todos.end(), gravador.statements().begin(), gravador.statements().end());
    }
    // The Leão Jr. files, the Danone sales base and the R2 figures of the same month.
    const auto grava = [&](const std::function<qsizetype()> &leitura) {
        // The same measure as in the loop above, for readings with other entry points; leitura
        // does the reading and returns its number of rows.
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        registros += leitura();
        f.db.setStatementRecorder(nullptr);
        for (const db::RecordedStatement &st :
             tarvo::testing::StatementsRunPerRow(gravador.statements(), 20))
            ADD_FAILURE() << "run per row: " << tarvo::testing::OneLine(st.sql).toStdString();
        todos.insert(todos.end(), gravador.statements().begin(), gravador.statements().end());
    };
    // tipo is captured by reference, which is sound because grava calls the lambda before it
    // returns.
    for (TipoArquivoLeao tipo :
         {TipoArquivoLeao::Clientes, TipoArquivoLeao::Movimento, TipoArquivoLeao::Saldos})
        grava([&] {
            return RegistrosArquivoLeao(f.db, {.tipo = tipo,
                                               .empresa = 1,
                                               .filial = 1,
                                               .fabricante = 7,
                                               .distribuidor = u"1"_s,
                                               .inicio = base.inicio,
                                               .fim = base.fim,
                                               .hoje = base.fim})
                .size();
        });
    grava([&] { return SP_ERP_CONS_VENDAS_DANONE(f.db, 1, 3, 2026, 7).size(); });
    grava([&] {
        return PRC_ERP_R2_DANONE(f.db, {.PCOD_EMP = 1,
                                        .PCOD_DIV = 1,
                                        .PVENDEDOR = 2,
                                        .PDT_INI = base.inicio,
                                        .PDT_FIM = base.fim,
                                        .PDCORRIDOS = 10})
            .size();
    });
    // Keeps the guard from passing on empty readings.
    EXPECT_GT(registros, 100);
    // Done on whichever engine the test runs; the per-row plan check below needs PostgreSQL, and
    // on another engine the test ends before it.
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, todos));
    if (f.db.engine() != db::Engine::Postgres)
        return;
    // One failure for each scan found, with its table, plan line and statement, so the query to
    // change can be recognised from the test's output.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansPerRowWhenFresh(f.db, todos))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
