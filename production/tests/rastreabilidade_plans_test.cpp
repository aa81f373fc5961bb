// Traceability under the statement-plan guard: 20,000 products, each made by a record of its
// own with a production lot, an input with its label, and a finished label out to a sales order.
// Tracing one product reads every big table by keys.

#include "production/rastreabilidade.h"

#include "producao_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 20000;

TEST(GuardaPlanosRastreabilidade, TracingAProductReadsByTheKeys)
{
    ProducaoFixture f;
    {
        db::Transaction tx(f.db);
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE"
                          " X < %1) "_s.arg(kProdutos);
        const QString lote = u"CAST(100000000 + X AS VARCHAR(9))"_s;
        f.db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                      " SELECT 1, X + 100, 'PRODUTO', 'UN', '04' FROM N"_s);
        f.db.exec(n + u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_OP)"
                      " SELECT 1, 1, X, X FROM N"_s);
        f.db.exec(n + u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                      " COD_PROD, UNID, QTD_PROD_LIQ) SELECT 1, 1, X, X + 100, 'UN', 10 FROM N"_s);
        f.db.exec(n + u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                      " COD_APONT_PROD, COD_PROD, UNID, QTD) SELECT 1, 1, X, X + 100, 50, 'UN', 1"
                      " FROM N"_s);
        f.db.exec(n + u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD)"
                      " SELECT 1, 1, X, 'OP', 1 FROM N"_s);
        f.db.exec(n + u"INSERT INTO PCP_OP_ITEM_ETIQ (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_ITEM,"
                      " COD_ETIQUETA, QTD) SELECT 1, 1, X, X + 100, 50, 'I' || X, 1 FROM N"_s);
        f.db.exec(n + u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, SITUACAO,"
                      " ORIG_LOTE) SELECT 1, 1, "_s + lote + u", 'A', 1 FROM N"_s);
        f.db.exec(n + u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE,"
                      " PED_COMPRA, COD_FORN, NF, SERIE) SELECT 1, 1, "_s + lote +
                  u", 0, 9, X, '' FROM N"_s);
        // Each record's finished label and its input's label.
        f.db.exec(n + u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                      " COD_PROD, COD_ETIQUETA, QTD, SITUACAO) SELECT 1, 1, "_s + lote +
                  u", 1, 1, X + 100, 'F' || X, 10, 'A' FROM N"_s);
        f.db.exec(n + u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                      " COD_PROD, COD_ETIQUETA, QTD, SITUACAO) SELECT 1, 1, "_s + lote +
                  u", 2, 1, 50, 'I' || X, 1, 'A' FROM N"_s);
        f.db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, COD_CLI) SELECT"
                      " 1, X, 1, 'A', 1 FROM N"_s);
        // Each order's customer among a register of twenty sellers' customers: the sellers'
        // index holds one entry a seller, shallower than the key's.
        f.db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR) SELECT 1,"
                      " X, 'CLIENTE', X % 20 FROM N"_s);
        f.db.exec(n + u"INSERT INTO LG_CODEBAR_ETIQUETA_MOVIM (COD_EMP, ID_MOVIM, COD_ETIQUETA,"
                      " COD_PROD, TIPO_MOVIM, QTD_MOVIM, COD_PED) SELECT 1, X, 'F' || X, X + 100,"
                      " 'S', 10, X FROM N"_s);
        tx.commit();
    }
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args a;
    a.PCOD_EMP = 1;
    a.PCOD_PROD = 5100;
    a.PFILTRA_DATA = 1;
    const db::RowSet linhas = PRC_ERP_PCP_ANALISE_RASTREABILIDADE(f.db, a);
    a.PCOD_PROD = 50;
    a.PTIPO_PROD = 1;
    a.PCOD_AP = 77;
    const db::RowSet insumo = PRC_ERP_PCP_ANALISE_RASTREABILIDADE(f.db, a);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(linhas.size(), 3); // the batch, its input, its order
    EXPECT_EQ(insumo.size(), 3);
    const QStringList grandes{u"CE_PRODUTOS"_s,
                              u"PCP_APONTAMENTO_PRODUCAO"_s,
                              u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s,
                              u"PCP_APONTAMENTO_PRODUCAO_INSUMOS"_s,
                              u"PCP_OP"_s,
                              u"PCP_OP_ITEM_ETIQ"_s,
                              u"LG_CODEBAR_LOTE"_s,
                              u"LG_CODEBAR_RECEBIMENTO"_s,
                              u"LG_CODEBAR_ETIQUETA"_s,
                              u"LG_CODEBAR_ETIQUETA_MOVIM"_s,
                              u"PV_PEDIDO"_s,
                              u"TCLIENTES"_s};
    const std::vector<db::RecordedStatement> lidos = gravador.statements();
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, lidos, grandes));
    for (const auto &s : tarvo::testing::ScansPerRowWhenFresh(
             f.db, lidos, grandes, tarvo::testing::PlanRuns::AlsoGeneric))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row when fresh ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}

} // namespace
