#include "nfe/liberacao_nf_estoque.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/liberacao_nf.h"
#include "nfe/nfe_schema.h"
#include "nfe/tests/liberacao_nf_passos_support.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1, series "1". Invoice 500 (number 123) transfers to branch 2 with CFOP
// 5152, whose entry CFOP is 1152; its item rows 5, 7 and 9 hold products 10, 11 and 12.
// Product 10 holds 20 physical and 20 fiscal in branch 1. The logged-in user is "ANA".
struct EstoqueNFFixture {
    tarvo::nfe::testing::UsuarioLiberacaoNF usuario;
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, sales::registerSalesSchema,
                    receivables::registerReceivablesSchema, stock::registerStockSchema,
                    receipt::registerReceiptSchema, registerNfeSchema}};
    db::Database &db = t.db();

    EstoqueNFFixture()
    {
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, MOV_ESTOQUE, TRANSFERENCIA,"
                " COD_FISCAL_CP_TRANSF) VALUES (1, 1, '5152', 'S', 'S', 'S', '1152'),"
                " (1, 2, '1152', 'E', 'S', 'S', NULL), (1, 3, '5102', 'S', 'S', 'N', NULL),"
                " (1, 4, '1202', 'E', 'S', 'N', NULL), (1, 5, '5949', 'S', 'N', 'N', NULL)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 10, 'ARROZ', 'FD', 20, 20), (1, 11, 'FEIJAO', 'FD', 0, 0),"
                " (1, 12, 'ACUCAR', 'UN', 0, 0)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                " QTD_EMPENHO) VALUES (1, 1, 10, 20, 20, 0)"_s);
        nota(500, 123, u"5152"_s);
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_UNIT, VR_TOTAL, CFOP_NFS, SIT_TRIB, CST_PIS, CST_COFINS, ST_PERC_MVA) VALUES"
                " (1, 1, 500, 5, '10', 2, 10.5, 21, '5152', '000', '01', '01', 35.5),"
                " (1, 1, 500, 7, '11', 1, 8, 8, '  ', '060', '49', '49', NULL),"
                " (1, 1, 500, 9, '12', 3, 1.25, 3.75, NULL, '000', '01', '01', NULL)"_s);
    }
    void nota(int lanc, int numero, const QString &cfop, const QVariant &destino = 2)
    {
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, CFOP, COD_FIL_DEST,"
                " DATA, COD_CLI, VR_PRODUTOS, VR_ICMS, BASE_ICMS, OBS, ESPECIE_NF, CPG,"
                " NFE_CHAVEACESSO) VALUES (1, 1, ?, ?, '1', ?, ?, ?, 9, 32.75, 3.93, 32.75,"
                " 'TRANSFERENCIA', 'NFE', 1, '3526')"_s,
                {lanc, numero, cfop, destino, QDateTime(QDate(2026, 12, 18), QTime(0, 0))});
    }

    NotaEmLiberacao liberacao(int lanc = 500, int numero = 123)
    {
        return tarvo::nfe::testing::NotaLiberacaoNF(db, lanc, numero);
    }

    // One text line per row of the query.
    QStringList linhas(const QString &sql)
    {
        return tarvo::nfe::testing::LinhasLiberacaoNF(db, sql);
    }
};

TEST(LiberacaoNFEstoque, TheTransferEntryTakesTheInvoiceAndNumbersItsItemsFromOne)
{
    EstoqueNFFixture f;
    NotaEmLiberacao n = f.liberacao();
    db::Transaction tx(f.db);
    IncluiEntradaTransferencia(n);
    ASSERT_GT(n.lancTransferencia, 0);
    IncluiItensEntradaTransferencia(n);
    tx.commit();

    EXPECT_EQ(f.linhas(u"SELECT LANC, COD_DIV, COD_FORN, DOC, CFOP, TIPO, FISCAL, SERIE,"
                       " COD_FIL_ORIG, ORIGEM, COBRANCA, ESTOQUE_NF, NF_USOCONSUMO, CHAVEACESSO,"
                       " COD_LANC_ORIG, CPG, OBS, FLAG FROM CE_MOVIM_NPROC"_s),
              QStringList{u"%1|2|9|123|1152|1|S|1|1|1|N|N|N|3526|500|1|TRANSFERENCIA|0"_s.arg(
                  n.lancTransferencia)});
    EXPECT_EQ(f.db.scalar(u"SELECT VR_PRODUTOS FROM CE_MOVIM_NPROC"_s).toDouble(), 32.75);
    // A blank item CFOP goes as null; the item's branch is where its stock is.
    EXPECT_EQ(f.linhas(u"SELECT ITEM, PRODUTO, CAST(QTD AS INTEGER), CFOP_NFE, CST, CST_PIS, "
                       u"COD_FIL_EST_FISICO"
                       " FROM CE_MOVIM_ITEM_NPROC ORDER BY ITEM"_s),
              (QStringList{u"1|10|2|5152|000|01|1"_s, u"2|11|1|null|060|49|1"_s,
                           u"3|12|3|null|000|01|1"_s}));
    EXPECT_EQ(f.db.scalar(u"SELECT VRUNIT FROM CE_MOVIM_ITEM_NPROC WHERE ITEM = 3"_s).toDouble(),
              1.25);
    EXPECT_EQ(
        f.db.scalar(u"SELECT ST_PERC_MVA FROM CE_MOVIM_ITEM_NPROC WHERE ITEM = 1"_s).toDouble(),
        35.5);
}

TEST(LiberacaoNFEstoque, OnlyAnExitTransferToABranchMakesAnEntry)
{
    struct Caso {
        const char *nome;
        const char *cfop;
        QVariant destino;
    };
    const Caso casos[] = {
        {"transfer without destination branch", "5152", QVariant()},
        {"not a transfer", "5102", 2},
        {"transfer registered as an entry", "1152", 2},
        {"CFOP not registered", "6152", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EstoqueNFFixture f;
        f.db.exec(u"DELETE FROM NF_LANC"_s);
        f.nota(500, 123, QString::fromLatin1(c.cfop), c.destino);
        NotaEmLiberacao n = f.liberacao();
        n.lancTransferencia = 41; // the previous invoice's
        db::Transaction tx(f.db);
        IncluiEntradaTransferencia(n);
        EXPECT_EQ(n.lancTransferencia, 0);
        IncluiItensEntradaTransferencia(n);
        tx.commit();
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC"_s).toInt(), 0);
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC"_s).toInt(), 0);
    }
}

TEST(LiberacaoNFEstoque, AFailingEntryItemFailsTheInvoiceWithItsOwnText)
{
    EstoqueNFFixture f;
    tarvo::testing::FalhaAoGravar falha(f.db, u"CE_MOVIM_ITEM_NPROC"_s,
                                        u"produto sem cadastro na filial de destino"_s,
                                        tarvo::testing::FalhaAoGravar::Insere, u"NEW.ITEM = 2"_s);

    NotaEmLiberacao n = f.liberacao();
    {
        db::Transaction tx(f.db);
        IncluiEntradaTransferencia(n);
        try {
            IncluiItensEntradaTransferencia(n);
            FAIL() << "the second item should have failed";
        } catch (const FalhaLiberacaoNF &e) {
            EXPECT_EQ(e.texto(),
                      u"Erro ao incluir o item 2 (produto 11) na entrada de transferência da NF "
                      "123."_s);
            // The database's refusal, as the engine words it around the message.
            EXPECT_TRUE(e.mensagem().contains(u"produto sem cadastro na filial de destino"_s))
                << e.mensagem().toStdString();
            EXPECT_EQ(e.classe(), u"DbError"_s);
        }
        // The run rolls the invoice back.
    }
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC"_s).toInt(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC"_s).toInt(), 0);
}

TEST(LiberacaoNFEstoque, TheInvoiceMovesStockByItsCFOPDirection)
{
    struct Caso {
        const char *cfop;
        bool complementar;
        QStringList movimentos;
        int fiscal10; // product 10's fiscal balance in branch 1 afterwards
    };
    const Caso casos[] = {
        {"1202",
         false,
         {u"E|10|2|Entrada de produto pela NF 123 filial 1|ANA|1"_s,
          u"E|11|1|Entrada de produto pela NF 123 filial 1|ANA|1"_s,
          u"E|12|3|Entrada de produto pela NF 123 filial 1|ANA|1"_s},
         22},
        {"5102",
         false,
         {u"S|10|2|Saída de produto pela NF 123 filial 1|ANA|1"_s,
          u"S|11|1|Saída de produto pela NF 123 filial 1|ANA|1"_s,
          u"S|12|3|Saída de produto pela NF 123 filial 1|ANA|1"_s},
         18},
        {"5102", true, {}, 20},  // a complementary invoice
        {"5949", false, {}, 20}, // the CFOP does not move stock
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.cfop) + (c.complementar ? " complementar" : ""));
        EstoqueNFFixture f;
        f.db.exec(u"UPDATE NF_LANC SET CFOP = ?"_s, {QString::fromLatin1(c.cfop)});
        NotaEmLiberacao n = f.liberacao();
        n.complementar = c.complementar;
        db::Transaction tx(f.db);
        MovimentaEstoqueNF(n, u"1"_s);
        tx.commit();
        EXPECT_EQ(f.linhas(u"SELECT TIPO_MOVTO, COD_PROD, CAST(QTD_MOVTO AS INTEGER), HISTORICO,"
                           " USUARIO, TIPO_BAIXA FROM CE_MOVIMENTO_ESTOQUE ORDER BY COD_PROD"_s),
                  c.movimentos);
        // Write-off "1" moves the fiscal balance only.
        EXPECT_EQ(f.linhas(u"SELECT CAST(ESTOQUE AS INTEGER), CAST(EST_FISCAL AS INTEGER) FROM"
                           " CE_ESTOQUEFILIAL WHERE COD_FIL = 1 AND COD_PROD = 10"_s),
                  QStringList{u"20|%1"_s.arg(c.fiscal10)});
    }
}

TEST(LiberacaoNFEstoque, TwoWorkstationsReleasingInvoicesOfOneProductKeepTheBalanceExact)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    EstoqueNFFixture f;
    f.db.exec(u"UPDATE NF_LANC SET CFOP = '5102'"_s);
    f.db.exec(u"DELETE FROM NF_LANC_ITEM WHERE PRODUTO <> '10'"_s);
    f.nota(501, 124, u"5102"_s);
    f.db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD) VALUES"
              " (1, 1, 501, 1, '10', 3)"_s);
    tarvo::testing::onTwoWorkstations(f.t, u"liberacao"_s, [&](int estacao, db::Database &db) {
        NotaEmLiberacao n = f.liberacao(estacao == 0 ? 500 : 501, estacao == 0 ? 123 : 124);
        n.db = &db;
        for (int vez = 0; vez < 20; ++vez) {
            db::Transaction tx(db);
            MovimentaEstoqueNF(n, u"2"_s);
            tx.commit();
        }
    });
    // 20 × 2 and 20 × 3 out of 20.
    EXPECT_EQ(f.linhas(u"SELECT CAST(ESTOQUE AS INTEGER), CAST(EST_FISCAL AS INTEGER) FROM"
                       " CE_ESTOQUEFILIAL WHERE COD_FIL = 1 AND COD_PROD = 10"_s),
              QStringList{u"-80|-80"_s});
    EXPECT_EQ(
        f.linhas(u"SELECT COUNT(*), CAST(SUM(QTD_FISICO) AS INTEGER) FROM CE_MOVIMENTO_ESTOQUE"_s),
        QStringList{u"40|-100"_s});
}

} // namespace
