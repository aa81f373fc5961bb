#include "sales/transferencia_filial_execucao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Branch 1 sends 3 UN of product 10 to branch 2 (customer 40 at the origin, supplier 50 at the
// destination) under CFOP 5152, which moves stock; 5949 does not. The order is the real one;
// the invoice step writes invoice 900 (NF 101, series 1) of branch 1 with its item, and the
// entry step writes entry 5 unless told to fail.
class ExecucaoTransferenciaTest : public ::testing::Test {
protected:
    // The schemas must be registered before the seeds below run, since these insert into tables
    // from several modules.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, stock::registerStockSchema,
                    sales::registerSalesSchema, pricing::registerPricingSchema,
                    receivables::registerReceivablesSchema, payables::registerPayablesSchema,
                    inventory::registerInventorySchema, receipt::registerReceiptSchema,
                    purchasing::registerPurchasingSchema}};
    // This refers into t, so it has to stay declared after it: members are initialised in
    // declaration order.
    db::Database &db = t.db();
    // Collects the message boxes a run raises. Tests compare the texts, and an empty list shows
    // that nothing was told to the user.
    tarvo::testing::ScriptedMessages boxes;
    // The constructor assigns geraNFe and geraEntrada and leaves geraPedido as it comes, so a
    // successful run adds a row to PV_PEDIDO with a number the tests read back instead of
    // assuming.
    sales::PassosTransferencia passos;
    // Calls made to the two replaced steps, failed entry attempts included. They show whether a
    // continued transfer repeated a step, which the row counts alone would not tell.
    int notas = 0, entradas = 0;
    // Both switch and message: while it is empty the entry step succeeds, otherwise the step fails
    // with this text.
    QString falhaEntrada;

    ExecucaoTransferenciaTest()
    {
        // The application context is static and so outlives a single test. It is cleared here
        // before the company and user are set, and again in the destructor.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The clock is pinned to the day nova() uses, so dates taken from it do not depend on when
        // the test runs.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30, 15)));

        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, TIPO_INF_FISC) VALUES (1, 10, 'ARROZ', 'UN', 50, 50, '0')"_s);
        // Origin starts at 50 and destination at 0, in real and fiscal stock. A transfer of 3 that
        // moves the fiscal stock must leave 47 at the origin.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                " QTD_EMPENHO) VALUES (1, 1, 10, 50, 50, 0), (1, 2, 10, 0, 0, 0)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO) VALUES"
                " (1, 28, '28 DIAS', 28)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'BELO HORIZONTE', 'MG')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, UF,"
                " CIDADE, VENDEDOR, CPG) VALUES (1, 40, 'FILIAL DOIS LTDA', 'FILIAL DOIS', 'MG',"
                " 5, 3, 28)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 9, 'TRANSF', 'S', 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, MOV_ESTOQUE) VALUES"
                " (1, 1, '5152', 'S', 'S'), (1, 2, '5949', 'S', 'N')"_s);
        // The invoice step below does not read this row: its number 101 is a literal.
        db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, SERIE) VALUES (1, 1, 100, '1')"_s);
        parametro(u"5152"_s, u"S"_s);
        // The same routine stands in two menus. These rows must exist before direito() is called,
        // because it selects from TMENU and would otherwise grant nothing.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                " ('Estoques', 7, 1, 'Transferência entre Filiais'),"
                " ('Nota Fiscal', 1, 8, 'Transferência entre Filiais')"_s);
        direito(u"Estoques"_s, u"S"_s);

        // Writes through the connection it is given, so its rows belong to whatever transaction
        // the caller has open there. The key 900 is fixed, so a test that runs several new
        // transfers deletes the invoice tables between them. Capturing this means that copies of
        // passos still count on this fixture.
        passos.geraNFe = [this](db::Database &d, int, int filialNF, int, int, int, int, int,
                                const QString &cfop, const QDateTime &, QString &, int &codLanc,
                                int &numero) {
            ++notas;
            d.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP,"
                   " FLAG, NFE_SITUACAO) VALUES (1, ?, 900, 101, '1', 40, ?, 'I', '1')"_s,
                   {filialNF, cfop});
            d.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD)"
                   " VALUES (1, ?, 900, 1, '10', 3)"_s,
                   {filialNF});
            // These output values must match the row just inserted: the run is expected to store
            // them as COD_LANC_NF and NF in the documents record.
            codLanc = 900;
            numero = 101;
            return true;
        };
        // Takes destination branch and supplier from its arguments, so the row in CE_MOVIM
        // reflects what the run passed on.
        passos.geraEntrada = [this](db::Database &d, int, int destino, int fornecedor, int, int,
                                    const QString &, QString &mensagem, int &entrada) {
            ++entradas;
            // Failing before the insert keeps CE_MOVIM empty, though the attempt has already been
            // counted.
            if (!falhaEntrada.isEmpty()) {
                mensagem = falhaEntrada;
                return false;
            }
            d.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC) VALUES"
                   " (1, 5, ?, ?, 101)"_s,
                   {destino, fornecedor});
            entrada = 5;
            return true;
        };
    }
    // Clears the static context so that the user and company set here do not reach a later test.
    ~ExecucaoTransferenciaTest() override { db::TRyApplicationContext::ResetForTesting(); }

    // Replaces the whole table with one row for origin 1 and destination 2, with customer 40 and
    // supplier 50. Deleting first lets a test call it again without leaving two rows for the same
    // pair of branches.
    void parametro(const QString &cfop, const QString &tipoEstq)
    {
        db.exec(u"DELETE FROM CE_PARAM_TRANSF_FILIAL"_s);
        db.exec(u"INSERT INTO CE_PARAM_TRANSF_FILIAL (COD_EMP, COD_DIV, COD_DIV_DEST, COD_DIV_NFE,"
                " TIPO_MOVTO, COD_CLI, COD_FORN, CFOP, COD_TRAT_FISC, COD_TRANSP, TIPO_ESTQ,"
                " HAB_EDC_VR_UNIT) VALUES (1, 1, 2, 1, 9, 40, 50, ?, 1, 0, ?, 'N')"_s,
                {cfop, tipoEstq});
    }

    // Leaves the user with rights in the given menu system alone: the delete removes the other
    // one's row, and the select copies the menu and item numbers from TMENU. Calling it for 'Nota
    // Fiscal' therefore also takes away what the constructor granted under 'Estoques'.
    void direito(const QString &sistema, const QString &incluir)
    {
        db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, ?, 'N', 'N'"
                " FROM TMENU WHERE SISTEMA = ?"_s,
                {incluir, sistema});
    }

    // A transfer not yet recorded: number 0, no status, origin 1, destination 2. The braces fill
    // the header by position, so the values must follow the order of its fields.
    sales::ExecucaoTransferencia nova()
    {
        sales::ExecucaoTransferencia e;
        e.registro.cabecalho = {1, 0, 1, 2, QString(), u"ANA"_s,
                                QDateTime(QDate(2026, 12, 18), QTime(10, 30))};
        // The line is given twice, here for the record and below for the run. Product 10, quantity
        // 3 and price 12.5 must agree in both.
        e.registro.itens = {{10, 3, 12.5, QVariant(), QVariant()}};
        e.itens = {{10, u"UN"_s, 3, 12.5, 1, u"UN"_s, 1, u"UN"_s}};
        e.data = QDate(2026, 12, 18);
        return e;
    }
    // Differs from a new run just in its number and flag. No document numbers are filled in, so
    // the run has to find the existing order and invoice in the database.
    sales::ExecucaoTransferencia continuacao(int codTrans)
    {
        sales::ExecucaoTransferencia e = nova();
        e.registro.cabecalho.codTrans = codTrans;
        e.continuando = true;
        return e;
    }

    // A null or missing result converts to 0.
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
    // Has no WHERE clause, so it suits tests that leave a single documents row. The column name is
    // joined into the SQL and must be a literal from the test.
    QVariant documento(const QString &coluna)
    {
        return db.scalar(u"SELECT "_s + coluna + u" FROM CE_DOCTOS_TRANSFERENCIA_FILIAL"_s);
    }
    // Reads the status without a filter, so it too expects one transfer. NULL, blanks and an empty
    // text all come back equal to QString(), which the tests take as still pending.
    QString status()
    {
        return db.scalar(u"SELECT STATUS FROM CE_TRANSFERENCIA_FILIAL"_s).toString().trimmed();
    }
    // Branch 1 and product 10 only, the row that the run may lower; the destination's row is left
    // out.
    double estoqueFiscalOrigem()
    {
        return db
            .scalar(u"SELECT EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                    " AND COD_PROD = 10"_s)
            .toDouble();
    }
};

} // namespace

// A new transfer: the order and its records together, the invoice added to the record, then the
// entry finishing it with every document.
TEST_F(ExecucaoTransferenciaTest, ANewTransferRecordsEachDocumentAndEndsFinished)
{
    sales::ExecucaoTransferencia e = nova();
    QList<std::pair<sales::LinhaTransferencia, sales::EstadoLinha>> linhas;
    // Keeps the progress marks in the order they arrive. The list is captured by reference and
    // must live as long as both stages that use e.
    e.marcaLinha = [&](sales::LinhaTransferencia l, sales::EstadoLinha s) {
        linhas.append({l, s});
    };
    ASSERT_EQ(sales::ExecutaTransferencia(db, e, passos), sales::DestinoTransferencia::GerarNFe)
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(e.registro.cabecalho.codTrans, 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_COMPO_TRANSFERENCIA_FILIAL WHERE COD_TRANS = 1"_s),
              1);
    const int pedido = documento(u"COD_PED"_s).toInt();
    EXPECT_GT(pedido, 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
    EXPECT_EQ(documento(u"COD_LANC_NF"_s).toInt(), 900);
    EXPECT_EQ(documento(u"NF"_s).toInt(), 101);
    // After the first stage the order and the invoice are known but the entry is not, so its
    // column is still null and the transfer has no status.
    EXPECT_TRUE(documento(u"COD_LANC_MOVIM"_s).isNull());
    EXPECT_EQ(status(), QString());
    EXPECT_TRUE(e.log.startsWith(u"Iniciando Transferência...\n\n   Transferência nº: 1,"
                                 " data: 18/12/2026\n\n"_s))
        << e.log.toStdString();
    EXPECT_TRUE(e.log.contains(u"   OK! Pedido de venda gerado: "_s + QString::number(pedido)));

    // The same object goes on to the second stage, carrying the number and the log that the first
    // one filled in.
    ASSERT_TRUE(sales::ExecutaEntradaTransferencia(db, e, passos))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(status(), u"F"_s);
    EXPECT_EQ(documento(u"COD_LANC_MOVIM"_s).toInt(), 5);
    EXPECT_EQ(documento(u"COD_DIV_MOVIM"_s).toInt(), 2);
    // Still one item row: recording the later documents must not write the items again.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_COMPO_TRANSFERENCIA_FILIAL"_s), 1);
    EXPECT_TRUE(e.log.endsWith(u"Transferência concluída com sucesso! "_s));
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    // Guards the next line, as last() may not be called on an empty list.
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.last(), std::pair(sales::LinhaTransferencia::Entrada,
                                       sales::EstadoLinha::Concluida));
}

// The invoice's fiscal stock moves only when the parameter asks for it and its CFOP moves
// stock.
TEST_F(ExecucaoTransferenciaTest, FiscalStockMovesOnlyWithTheParameterAndAMovingCfop)
{
    struct Caso {
        const char *cfop;
        const char *tipoEstq;
        double estoqueFiscal;
    };
    // With 3 units sent, 50 becomes 47 in the first case alone. The others each lack one
    // condition: a CFOP that moves stock, or 'S' in the parameter, where an empty value counts as
    // no.
    for (const Caso &c : {Caso{"5152", "S", 47}, Caso{"5949", "S", 50}, Caso{"5152", "N", 50},
                          Caso{"5152", "", 50}}) {
        SCOPED_TRACE(std::string(c.cfop) + "/" + c.tipoEstq);
        // The invoice step would insert key 900 a second time, and the stock must be back at 50
        // for each case's figure to hold by itself.
        db.exec(u"DELETE FROM NF_LANC"_s);
        db.exec(u"DELETE FROM NF_LANC_ITEM"_s);
        db.exec(u"UPDATE CE_ESTOQUEFILIAL SET EST_FISCAL = 50"_s);
        parametro(QString::fromLatin1(c.cfop), QString::fromLatin1(c.tipoEstq));
        sales::ExecucaoTransferencia e = nova();
        ASSERT_EQ(sales::ExecutaTransferencia(db, e, passos),
                  sales::DestinoTransferencia::GerarNFe)
            << boxes.texts().join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(estoqueFiscalOrigem(), c.estoqueFiscal);
    }
    // The loop does not clear the movement table, so the first case's movement can still be read
    // here. Its text must name the number the invoice step returned, 101, and branch 1.
    EXPECT_EQ(db.scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_BAIXA = '1'"
                        " ORDER BY 1 LIMIT 1"_s)
                  .toString(),
              u"Saída de produto pela NF 101 filial 1"_s);
}

// A failed entry leaves order and invoice recorded with the transfer pending; continuing it
// once the NF-e is authorised creates only the entry.
TEST_F(ExecucaoTransferenciaTest, AFailedEntryIsContinuedCreatingOnlyTheEntry)
{
    sales::ExecucaoTransferencia e = nova();
    ASSERT_EQ(sales::ExecutaTransferencia(db, e, passos), sales::DestinoTransferencia::GerarNFe);
    // Set after the first stage, so order and invoice are already recorded when the entry fails.
    falhaEntrada = u"Fornecedor sem condição de pagamento."_s;
    EXPECT_FALSE(sales::ExecutaEntradaTransferencia(db, e, passos));
    ASSERT_EQ(boxes.count(), 1);
    // The box addresses the user by name, ANA SOUZA, not by the nickname, and ends with the step's
    // own message.
    EXPECT_EQ(boxes.last().text,
              u"ANA SOUZA, ATENÇÃO! Ocorreram erros durante o processo da Transferência. Salve "
              "esta mensagem e o log de Transferência e entre em contato com o suporte técnico!"
              "\nMsg.Original: Fornecedor sem condição de pagamento."_s);
    EXPECT_EQ(status(), QString());
    EXPECT_TRUE(documento(u"COD_LANC_MOVIM"_s).isNull());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM"_s), 0);
    EXPECT_TRUE(e.log.contains(u"\nATENÇÃO! Ocorreram erros durante o processo da "
                               "Transferência!\nFornecedor sem condição de pagamento.\n"_s));

    // Puts the invoice in the authorised state. Situation, status and protocol are all set because
    // a missing protocol would send the transfer back to the NF-e steps.
    db.exec(u"UPDATE NF_LANC SET NFE_STATUS = '0', NFE_SITUACAO = '7',"
            " NFE_PROTOCOLO_NFE = '135260000000001'"_s);
    // Without this the retry would fail again, and the old box would be mixed with those of the
    // continued run.
    falhaEntrada.clear();
    boxes.clear();
    sales::ExecucaoTransferencia c = continuacao(e.registro.cabecalho.codTrans);
    ASSERT_EQ(sales::ExecutaTransferencia(db, c, passos), sales::DestinoTransferencia::Entrada);
    ASSERT_TRUE(sales::ExecutaEntradaTransferencia(db, c, passos))
        << boxes.texts().join(u'|').toStdString();
    // One invoice call from the first run, and two entry calls: the failed one and the retry.
    EXPECT_EQ(notas, 1);
    EXPECT_EQ(entradas, 2);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM NF_LANC"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_COMPO_TRANSFERENCIA_FILIAL"_s), 1);
    EXPECT_EQ(status(), u"F"_s);
    EXPECT_TRUE(c.log.startsWith(u"Continuando Transferência...\n\n"_s));
}

// Where a continued transfer goes by its invoice's NF-e: authorised skips the NF-e steps, sent
// and answered leaves the DANFE, anything else starts the steps again without a new invoice.
TEST_F(ExecucaoTransferenciaTest, AContinuedTransferResumesWhereItsNfeStands)
{
    struct Caso {
        const char *situacao;
        const char *status;
        const char *protocolo;
        sales::DestinoTransferencia destino;
    };
    // One transfer with one invoice serves all the cases; each then rewrites the NF-e columns of
    // that invoice.
    sales::ExecucaoTransferencia e = nova();
    ASSERT_EQ(sales::ExecutaTransferencia(db, e, passos), sales::DestinoTransferencia::GerarNFe);
    const int codTrans = e.registro.cabecalho.codTrans;
    // Situation 7 goes to the entry only with a protocol, as the third case shows by leaving it
    // empty. Situation 5 with an answer leads to the DANFE, and 1 and 4 start the NF-e steps
    // again.
    for (const Caso &c : {Caso{"7", "0", "135260000000001", sales::DestinoTransferencia::Entrada},
                          Caso{"5", "0", "135260000000001",
                               sales::DestinoTransferencia::ImprimirDANFE},
                          Caso{"7", "0", "", sales::DestinoTransferencia::GerarNFe},
                          Caso{"1", "", "", sales::DestinoTransferencia::GerarNFe},
                          Caso{"4", "", "", sales::DestinoTransferencia::GerarNFe}}) {
        SCOPED_TRACE(c.situacao);
        db.exec(u"UPDATE NF_LANC SET NFE_SITUACAO = ?, NFE_STATUS = ?, NFE_PROTOCOLO_NFE = ?"_s,
                {QString::fromLatin1(c.situacao), QString::fromLatin1(c.status),
                 QString::fromLatin1(c.protocolo)});
        // A new object per case, so nothing learned in one case can influence the next.
        sales::ExecucaoTransferencia r = continuacao(codTrans);
        EXPECT_EQ(sales::ExecutaTransferencia(db, r, passos), c.destino)
            << boxes.texts().join(u'|').toStdString();
    }
    // Five continued runs later the count is still the one from the first run, even for the cases
    // that returned GerarNFe.
    EXPECT_EQ(notas, 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_TRANSFERENCIA_FILIAL"_s), 1);
    EXPECT_EQ(status(), QString());
}

// A continued transfer with an order but no invoice creates only the invoice.
TEST_F(ExecucaoTransferenciaTest, AContinuedTransferWithoutInvoiceCreatesOnlyTheInvoice)
{
    sales::PassosTransferencia semNota = passos;
    // Fails without writing anything and does not touch notas, so the count checked at the end
    // belongs to the continued run alone.
    semNota.geraNFe = [](db::Database &, int, int, int, int, int, int, int, const QString &,
                         const QDateTime &, QString &mensagem, int &, int &) {
        mensagem = u"Sem série para a filial."_s;
        return false;
    };
    sales::ExecucaoTransferencia e = nova();
    EXPECT_EQ(sales::ExecutaTransferencia(db, e, semNota), sales::DestinoTransferencia::Falhou);
    EXPECT_EQ(boxes.count(), 1);
    // The order was recorded before the invoice was tried, so it survives the failure and gives
    // the continued run its starting point.
    EXPECT_TRUE(documento(u"COD_LANC_NF"_s).isNull());
    EXPECT_GT(documento(u"COD_PED"_s).toInt(), 0);

    sales::ExecucaoTransferencia c = continuacao(e.registro.cabecalho.codTrans);
    ASSERT_EQ(sales::ExecutaTransferencia(db, c, passos), sales::DestinoTransferencia::GerarNFe)
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(notas, 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
    EXPECT_EQ(documento(u"COD_LANC_NF"_s).toInt(), 900);
    EXPECT_TRUE(c.log.contains(u"Pedido de Venda já gerado! Pedido nº "_s));
}

// A failing order records nothing and gives no number; a missing parameter row stops first.
TEST_F(ExecucaoTransferenciaTest, AFailingOrderOrAMissingParameterRecordsNothing)
{
    sales::PassosTransferencia semPedido = passos;
    semPedido.geraPedido = [](db::Database &d, int, int, int, int, const QDate &,
                              QString &mensagem, int &, const QList<sales::ItemTransferencia> &) {
        // Writes a row before failing on purpose: the count of 0 below then proves that the order
        // was rolled back, not merely never written.
        d.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV) VALUES (1, 77, 1)"_s);
        mensagem = u"Cliente sem vendedor."_s;
        return false;
    };
    sales::ExecucaoTransferencia e = nova();
    EXPECT_EQ(sales::ExecutaTransferencia(db, e, semPedido), sales::DestinoTransferencia::Falhou);
    // The number must be 0 again, otherwise the caller would hold a number for which no transfer
    // exists.
    EXPECT_EQ(e.registro.cabecalho.codTrans, 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_TRANSFERENCIA_FILIAL"_s), 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith(u"Msg.Original: Cliente sem vendedor."_s));

    boxes.clear();
    db.exec(u"DELETE FROM CE_PARAM_TRANSF_FILIAL"_s);
    sales::ExecucaoTransferencia s = nova();
    EXPECT_EQ(sales::ExecutaTransferencia(db, s, passos), sales::DestinoTransferencia::Falhou);
    // Comparing the whole list also checks that no second box follows.
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não há parâmetros cadastrados para essa filial de Orgigem!\nPor "
                          "favor, realize o cadastro de parâmetros para esta filial de origem e "
                          "tente novamente."_s});
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_TRANSFERENCIA_FILIAL"_s), 0);
}

// The run needs the right to include in the routine from either menu; without it nothing is
// written.
TEST_F(ExecucaoTransferenciaTest, TheRunNeedsTheRightToIncludeFromEitherMenu)
{
    struct Caso {
        const char *sistema;
        const char *incluir;
        bool executa;
    };
    // Two cases refuse and two run. The accepted ones show that the right from one menu is enough,
    // since direito() leaves no row for the other.
    for (const Caso &c : {Caso{"Estoques", "N", false}, Caso{"Nota Fiscal", "N", false},
                          Caso{"Nota Fiscal", "S", true}, Caso{"Estoques", "S", true}}) {
        SCOPED_TRACE(std::string(c.sistema) + "/" + c.incluir);
        boxes.clear();
        db.exec(u"DELETE FROM NF_LANC"_s);
        db.exec(u"DELETE FROM NF_LANC_ITEM"_s);
        direito(QString::fromUtf8(c.sistema), QString::fromLatin1(c.incluir));
        // Accepted runs leave their transfers in the table, so each case is measured against the
        // count before it: one more if it runs, the same if refused.
        const int antes = conta(u"SELECT COUNT(*) FROM CE_TRANSFERENCIA_FILIAL"_s);
        sales::ExecucaoTransferencia e = nova();
        EXPECT_EQ(sales::ExecutaTransferencia(db, e, passos) ==
                      sales::DestinoTransferencia::GerarNFe,
                  c.executa);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_TRANSFERENCIA_FILIAL"_s),
                  antes + (c.executa ? 1 : 0));
        if (!c.executa) {
            EXPECT_EQ(boxes.texts(),
                      QStringList{u"ATENÇÃO! Usuário sem permissão para incluir na rotina "
                                  "Transferência entre Filiais."_s});
        }
    }
}

// The status the NF-e steps leave keeps the transfer pending until it is finished.
TEST_F(ExecucaoTransferenciaTest, TheStatusOfAnNfeStepKeepsTheTransferPendingUntilFinished)
{
    sales::ExecucaoTransferencia e = nova();
    ASSERT_EQ(sales::ExecutaTransferencia(db, e, passos), sales::DestinoTransferencia::GerarNFe);
    const int codTrans = e.registro.cabecalho.codTrans;
    // Both 'A' and an empty status keep the transfer on the pending list, and 'F' takes it off.
    // The list is requested for company 1, the one in nova().
    for (const auto &[valor, pendente] : {std::pair(u"A"_s, true), std::pair(QString(), true),
                                          std::pair(u"F"_s, false)}) {
        SCOPED_TRACE(valor.toStdString());
        sales::AtualizaStatusTransferencia(db, 1, codTrans, valor);
        EXPECT_EQ(status(), valor);
        EXPECT_EQ(sales::TransferenciasPendentes(db, 1).size(), pendente ? 1 : 0);
    }
}

// The invoice routine tells some failures itself and goes on (a failed address row): that box
// waits until the invoice step's transaction has ended, after which the transfer goes on as
// usual.
TEST_F(ExecucaoTransferenciaTest, TheInvoiceRoutinesOwnBoxWaitsForTheInvoiceStepsTransaction)
{
    // Copied before passos.geraNFe is replaced, so that the new step can still call the old one.
    // The new lambda holds this copy and the text by reference, which is fine as long as it runs
    // within this test.
    const auto geraNFe = passos.geraNFe;
    const QString aviso = u"Erro ao gravar endereço para lançamento da Nota Fiscal."_s;
    passos.geraNFe = [&](db::Database &d, int empresa, int filialNF, int origem, int pedido,
                         int cliente, int transportadora, int tratamento, const QString &cfop,
                         const QDateTime &quando, QString &mensagem, int &codLanc, int &numero) {
        const bool ok = geraNFe(d, empresa, filialNF, origem, pedido, cliente, transportadora,
                                tratamento, cfop, quando, mensagem, codLanc, numero);
        // Raised after the invoice rows are written but while the step is still running. The
        // step's own result is returned unchanged, so the box does not count as a failure.
        MensagemSistema(aviso, u"E"_s);
        return ok;
    };
    sales::ExecucaoTransferencia e = nova();
    ASSERT_EQ(sales::ExecutaTransferencia(db, e, passos), sales::DestinoTransferencia::GerarNFe)
        << boxes.texts().join(u'|').toStdString();
    // Checks that the step's transaction was closed, and next that the box reached the user
    // exactly once.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(boxes.texts(), QStringList{aviso});
    EXPECT_EQ(notas, 1);
    EXPECT_EQ(documento(u"COD_LANC_NF"_s).toInt(), 900);
    EXPECT_EQ(documento(u"NF"_s).toInt(), 101);
}
