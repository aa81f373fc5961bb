// The demo company's sale, finalised, invoiced and released through their rules, is what the
// Kelloggs, JDE and Accera sales files of the month carry: the files of the demo maker compared with
// their expected bytes, today's date and the invoice's key masked. Both engines.

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/rounding.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/accera_arquivos.h"
#include "integrations/jde_arquivos.h"
#include "integrations/kelloggs_arquivos.h"
#include "integrations/kelloggs_parametros.h"
#include "invoicing/invoice_from_order.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_run.h"
#include "nfe/tests/support/venda_teste.h"
#include "shell/demo_sales_data.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

// Builds one real sale on the demo database. SetUp fills the data and sets the context,
// vendeEFatura takes one order through to a released invoice, and mascara removes what changes
// from run to run before the files are compared.
class DemoSellout : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    // Read once, so the order, the invoice, the query periods and the mask share one date even if
    // midnight passes during the test.
    const QDate hoje = QDate::currentDate();
    int pedido = 0;

    void SetUp() override
    {
        app::registerAuditRoutines();
        fillDemoDatabase(db, u"Senha de teste 1"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = DemoCompany;
        db::TRyApplicationContext::SetCompanyData(empresa);
        // The sale is made in the administrator's name, so the context gets a user besides the
        // connection and the company.
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = DemoCompany;
        usuario.userCode = DemoAdministrator;
        usuario.name = u"Administrador"_s;
        usuario.nickname = u"ADMIN"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // The next free order number of company 1: a highest number of 7 gives 8, and an empty
        // table gives 1 through COALESCE.
        pedido = db.scalar(u"SELECT COALESCE(MAX(COD_PED), 0) + 1 FROM PV_PEDIDO"
                           " WHERE COD_EMP = 1"_s)
                     .toInt();
    }
    void TearDown() override { db::TRyApplicationContext::ResetForTesting(); }

    // Customer 1's order of products 1 and 2 at the price list's price, as the entry window
    // saves it, then finalised, invoiced and released.
    void vendeEFatura()
    {
        {
            // The order is committed before it is finalised. The block also limits the
            // transaction: a failed assertion inside returns without reaching commit.
            db::Transaction tx(db);
            // Seller and payment terms are copied from the customer's record. Being an INSERT from
            // a SELECT, it adds no row if customer 1 does not exist. Both dates are bound at
            // midnight, so they carry no time of day.
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                    " COD_PAGTO, TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA,"
                    " PERC_DESC_TOTAL, TIPO_PERC_DESC_TOTAL, COD_ENDERECO) SELECT COD_EMP, ?, 1,"
                    " COD_CLI, VENDEDOR, CPG, ?, 'A', 'A', ?, ?, 0, 0, 1 FROM TCLIENTES WHERE"
                    " COD_EMP = 1 AND COD_CLI = 1"_s,
                    {pedido, DemoSaleMovement, QDateTime(hoje, QTime(0, 0)),
                     QDateTime(hoje, QTime(0, 0))});
            // Copies the customer's address 1, the number the order header was given in
            // COD_ENDERECO. The city code COD_CID goes into the column CIDADE.
            db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, BAIRRO,"
                    " CEP, CIDADE, UF) SELECT COD_EMP, ?, ENDERECO, NUMERO, BAIRRO, CEP, COD_CID,"
                    " UF FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1 AND COD_CLI = 1 AND"
                    " COD_ENDERECO = 1"_s,
                    {pedido});
            int item = 0;
            // Pairs of product and quantity: 2 of product 1 and 5 of product 2.
            for (const auto &[produto, qtd] : {std::pair{1, 2.0}, std::pair{2, 5.0}}) {
                const double preco =
                    db.scalar(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                              " COD_LSTPRC = 'A' AND COD_PROD = ?"_s,
                              {produto})
                        .toDouble();
                // A missing or null price converts to 0 and stops here, instead of producing an
                // order without value.
                ASSERT_GT(preco, 0);
                // Unit and cost come from the product record, price and total from here. At a
                // price of 3.50, the 5 units of product 2 total 17.50, rounded to two decimals.
                // Items are numbered from 1 by the increment in the parameter list.
                db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                        " QTD_SOLIC, VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO, TIPO_OPER,"
                        " COD_LSTPRC) SELECT 1, ?, ?, ?, UNID, ?, ?, ?, 0, ?, VR_COMPRA, 'N',"
                        " 'VDA', 'A' FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s,
                        {pedido, ++item, QString::number(produto), qtd, qtd, preco,
                         ArredondaValor(qtd * preco, 2), produto});
            }
            tx.commit();
        }
        QString texto;
        // Finalising precedes invoicing. The text passed by reference is printed if it fails.
        ASSERT_TRUE(nfe::testing::FinalizaPedidoComoCentral(db, 1, pedido, texto))
            << texto.toStdString();
        invoicing::PedidoVendaNF p;
        p.codPed = pedido;
        p.codEmp = DemoCompany;
        p.codCli = 1;
        p.dataPedido = hoje;
        p.modalidadeFrete = u"9"_s;
        p.filialNF = 1;
        // Payment terms here and seller below are read from the customer again, the same source as
        // the order's, so invoice and order agree.
        p.codPagto = db.scalar(u"SELECT CPG FROM TCLIENTES WHERE COD_CLI = 1"_s).toInt();
        p.codTratFisc = QString::number(DemoInsideTreatment);
        p.filialPedido = 1;
        p.codVend = db.scalar(u"SELECT VENDEDOR FROM TCLIENTES WHERE COD_CLI = 1"_s).toInt();
        p.dataSaida = hoje;
        p.horaSaida = u"08:30"_s;
        p.usuario = u"ADMIN"_s;
        QString erro;
        // A result above 0 counts as success; otherwise erro holds the text to show.
        ASSERT_GT(invoicing::GeraNFPedidoVenda(db, p, erro), 0) << erro.toStdString();
        // The release request names no invoice number, just company, branch, series and date. The
        // count of exactly 1 further down therefore also shows that no other invoice was released
        // with it.
        nfe::PedidoLiberacaoNF l;
        l.empresa = DemoCompany;
        l.filial = 1;
        l.filialEntrada = u"001-Distribuidora Demonstração Ltda - Matriz"_s;
        l.serie = u"1"_s;
        l.emissao = hoje;
        l.crtFilial = 3;
        nfe::FormularioNFGravado formulario;
        const nfe::ResultadoLiberacaoNF liberada = nfe::EmiteNotasServidorNFe(db, l, formulario);
        ASSERT_EQ(liberada.liberadas, 1) << caixas.texts().join(u'|').toStdString();
    }

    // The file's bytes with today's date and the invoice's key masked.
    QByteArray mascara(QByteArray bytes)
    {
        // One key is read for the whole company, which suits a test that issues a single invoice.
        const QByteArray chave =
            db.scalar(u"SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_EMP = 1"_s)
                .toString()
                .trimmed()
                .toLatin1();
        // An empty pattern would match at every position and scatter the mark through the file, so
        // a missing key is skipped.
        if (!chave.isEmpty())
            bytes.replace(chave, "<CHAVE>");
        // The dates are masked after the key. The key is a run of digits that may happen to
        // contain today's date; masking that first would break the key up and leave it unmatched.
        // The date is replaced both as plain digits and with hyphens.
        bytes.replace(hoje.toString(u"yyyyMMdd"_s).toLatin1(), "<HOJE>");
        bytes.replace(hoje.toString(u"yyyy-MM-dd"_s).toLatin1(), "<HOJE>");
        return bytes;
    }
};

TEST_F(DemoSellout, TheInvoicedSaleIsWhatTheKelloggsAndJdeSalesFilesCarry)
{
    // The demo's products are of their groups' makers: the first two are here of the maker the
    // Accera window offers.
    const int fabricante =
        integrations::FabricantesAccera(db, DemoCompany).value(0).section(u'-', 0, 0).toInt();
    ASSERT_GT(fabricante, 0);
    // The sales queries below are given this maker, so products 1 and 2 must belong to it to be
    // found.
    db.exec(u"UPDATE CE_PRODUTOS SET FABRICANTE = ? WHERE COD_EMP = 1 AND COD_PROD IN (1, 2)"_s,
            {fabricante});
    vendeEFatura();
    // An ASSERT in a helper returns from that helper alone, so the test has to ask whether the
    // sale failed before it goes on.
    if (HasFatalFailure())
        return;
    const integrations::ParametrosArquivosFabricante k =
        integrations::LeParametrosKelloggs(db, DemoCompany);
    ASSERT_EQ(k.PARAM_EST_NFPD, u"1"_s) << "the demo sends the invoices";
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // The period runs from the first of the month to today, which is a single day when the test
    // runs on the first.
    const QList<integrations::VendaKelloggs> vendas = integrations::PRC_ERP_CONS_VENDAS_KELLOGGS(
        db, DemoCompany, {1, 2}, inicio, hoje, fabricante, k.tiposMovto(), 1);
    // Tested before the file is written, so a query that finds nothing is told apart from a
    // difference in layout.
    ASSERT_FALSE(vendas.isEmpty()) << "the demo maker's products were invoiced";
    tarvo::testing::expectBytesMatchGolden(
        mascara(integrations::ArquivoVendasKelloggs(vendas).bytes()),
        QStringLiteral(TARVO_TEST_DATA "/demo_sellout_kelloggs.txt"));

    const integrations::ParametrosArquivosFabricante j =
        integrations::LeParametrosJde(db, DemoCompany);
    const QList<integrations::VendaJde> jde = integrations::PRC_ERP_CONS_VENDAS_JDE(
        db, DemoCompany, {1, 2}, inicio, hoje, fabricante, j.tiposMovto(), 1);
    // Both queries read the same sale over the same period, maker and branches, so they must
    // return the same number of lines.
    ASSERT_EQ(jde.size(), vendas.size());
    tarvo::testing::expectBytesMatchGolden(mascara(integrations::ArquivoVendasJde(jde).bytes()),
                                           QStringLiteral(TARVO_TEST_DATA "/demo_sellout_jde.txt"));
    // The customer panels name the invoice's customer with its seller.
    const QList<integrations::ClienteKelloggs> clientes =
        integrations::PRC_ERP_CONS_CLIENTES_KELLOGGS(db, DemoCompany, inicio, hoje, true,
                                                     fabricante, 1);
    // Exactly one customer has bought, and the size is asserted before element 0 is read.
    ASSERT_EQ(clientes.size(), 1);
    EXPECT_EQ(clientes[0].CNPJ,
              db.scalar(u"SELECT CNPJ FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 1"_s)
                  .toString()
                  .trimmed());
    EXPECT_FALSE(clientes[0].niveis[0][1].isEmpty());

    // Accera: the same items of today, read and written as the window runs them.
    const integrations::ParametrosAccera a = integrations::LeParametrosAccera(db, DemoCompany);
    // The period is today alone, while the two files above start at the first of the month. The
    // sale was made today, so the line count must still equal theirs.
    const integrations::GeracaoAccera g{.empresa = DemoCompany,
                                        .filiais = {1, 2},
                                        .fabricante = fabricante,
                                        .tipo = integrations::TipoArquivoAccera::Vendas,
                                        .inicio = hoje,
                                        .fim = hoje,
                                        .hoje = hoje};
    integrations::LinhasAccera linhas;
    const jobs::JobOutcome lidas = integrations::LeLinhasAccera(db, a, g, linhas);
    // Reading reports its outcome apart from the lines it fills; its message is shown when it did
    // not complete.
    ASSERT_TRUE(lidas.concluido()) << lidas.mensagem.toStdString();
    ASSERT_EQ(linhas.vendas.size(), vendas.size());
    tarvo::testing::expectBytesMatchGolden(
        mascara(integrations::ArquivoAccera(db, DemoCompany,
                                            integrations::CnpjMatrizAccera(db, DemoCompany), linhas,
                                            hoje, hoje, hoje)
                    .bytes()),
        QStringLiteral(TARVO_TEST_DATA "/demo_sellout_accera.txt"));
}

} // namespace
} // namespace tarvo::shell::testing
