// The order layouts printed as reports, checked on their page dumps.

#include "sales/impressao_pedido.h"
#include "sales/envio_pedido_email.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/janelas_presenca_pedidos.h"
#include "sales/ui/saida_relatorio_pedido.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commercial/impressao_pedido_15.h"
#include "commercial/impressao_pedido_19.h"
#include "commercial/impressao_pedido_21.h"
#include "commercial/layouts_pedido.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/pdf_output.h"
#include "framework/report/report_template.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1 "LOJA CENTRO"; customer 900 "BOM PRECO" of Campinas; salesperson 3
// "CARLOS"; order 12 of five items, 2 × 2,50 each, paid by "BOLETO", 9,50 after 0,50 off.
class ImpressaoPedidoRelatorio : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         pricing::registerPricingSchema, receivables::registerReceivablesSchema,
         invoicing::registerInvoicingSchema, salesforce::registerSalesforceSchema,
         logistics::registerLogisticsSchema, registerSalesSchema,
         catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    QList<report::Document> documentos;
    QList<SaidaRelatorioPedido> saidas;
    bool falha = false;

    ImpressaoPedidoRelatorio()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 'DISTRIBUIDORA SUL LTDA', 'DISTRIB SUL')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 1, 'MATRIZ', 'LOJA CENTRO')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 50, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
                " ENDERECO, NUMERO, BAIRRO, TELEFONES, CIDADE, UF, COD_SETOR) VALUES (1, 900, 'J',"
                " 'MERCADO BOM PRECO LTDA', 'BOM PRECO', 'RUA DAS FLORES', '120', 'CENTRO',"
                " '1933334444', 50, 'SP', 4)"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO)"
                " VALUES (1, 10, '28 DIAS', 1, 0)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'CARLOS')"_s);
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 2, 'BOLETO')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_IMP_PED_VDA, TIPO_ORD_IMPITPEDVEN) VALUES"
                " ('16', 2)"_s);
        db.exec(
            u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
            " COD_FPG, SITUACAO, DATA, VR_PEDIDO, VR_DESC) VALUES (1, 12, 1, 900, 3, 10, 2, 'F',"
            " ?, 9.5, 0.5)"_s,
            {QDateTime(QDate(2026, 12, 18), QTime(0, 0))});
        for (int k = 1; k <= 5; ++k) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID)"
                    " VALUES (1, ?, ?, ?, 'UN')"_s,
                    {100 + k, QString::number(100 + k), u"PRODUTO DE MERCEARIA %1"_s.arg(100 + k)});
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                    " VR_UNIT, VR_TOTAL, CANCELADO) VALUES (1, 12, ?, ?, 'UN', 2, 2.5, 5, 'N')"_s,
                    {k, QString::number(100 + k)});
        }
        DefineSaidaRelatorioPedido(
            [this](const report::Document &d, const SaidaRelatorioPedido &s) {
                if (falha)
                    throw Error(u"impressora desligada"_s);
                documentos << d;
                saidas << s;
            });
    }
    ~ImpressaoPedidoRelatorio() override
    {
        DefineSaidaRelatorioPedido({});
        db::TRyApplicationContext::ResetForTesting();
    }

    ContextoImpressaoPedido contexto(const QString &impressora = u"IMPRESSORA"_s)
    {
        std::optional<ContextoImpressaoPedido> c = ContextoImpressaoDoPedido(db, 1, 12, 0);
        EXPECT_TRUE(c.has_value());
        c->impressora = impressora;
        c->hora = QTime(9, 30);
        return *c;
    }

    // The page dump a layout is checked against; TARVO_WRITE_DUMPS=1 writes it after a reviewed
    // change, and TARVO_WRITE_PNG=<folder> also writes its PDF there for a look at the pages.
    static void confereDump(const report::Document &d, const char *arquivo)
    {
        const QString caminho = QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(arquivo);
        const QByteArray dump = report::dumpPages(d).toUtf8();
        if (qEnvironmentVariableIsSet("TARVO_WRITE_DUMPS")) {
            QFile w(caminho);
            ASSERT_TRUE(w.open(QIODevice::WriteOnly));
            w.write(dump);
        }
        if (const QString pasta = qEnvironmentVariable("TARVO_WRITE_PNG"); !pasta.isEmpty())
            report::writePdf(d, pasta + u"/"_s + QString::fromLatin1(arquivo) + u".pdf"_s);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo;
        EXPECT_EQ(dump, f.readAll()) << arquivo;
    }
};

// The texts of a page dump on the line (page and y) of the given text; empty fields left out.
QStringList textosNaLinha(const QString &dump, const QString &texto)
{
    const QStringList linhas = dump.split(u'\n');
    QString chave;
    for (const QString &l : linhas)
        if (l.endsWith(u" text "_s + texto)) {
            chave = l.section(u' ', 0, 0) + u' ' + l.section(u' ', 2, 2);
            break;
        }
    QStringList textos;
    for (const QString &l : linhas)
        if (!chave.isEmpty() && l.section(u' ', 3, 3) == u"text"_s &&
            l.section(u' ', 0, 0) + u' ' + l.section(u' ', 2, 2) == chave &&
            !l.section(u' ', 4).isEmpty())
            textos << l.section(u' ', 4);
    return textos;
}

} // namespace

// The receipt-printer layout: an 80 mm roll as long as the order (5 rows: 102 mm), the control
// code of the customer and the server's date, the salesperson with three digits, the payment
// form in the declaration; another company's order has no rows.
TEST_F(ImpressaoPedidoRelatorio, ReceiptLayoutSixteen)
{
    const db::RowSet linhas = ConsultaImpressaoPedido16(db, 1, 1, 12);
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_TRUE(ConsultaImpressaoPedido16(db, 2, 1, 12).isEmpty());
    const report::Document d = LayoutPedido16(linhas, QDate(2026, 12, 18), QTime(9, 30));
    EXPECT_DOUBLE_EQ(d.setup.widthMm, 80);
    EXPECT_DOUBLE_EQ(d.setup.heightMm, 102);
    confereDump(d, "pedido_16_5_itens.txt");
    ASSERT_EQ(d.pages.size(), 1u);
    const QString paginas = report::dumpPages(d);
    for (const QString &t : {u"text [00900181226]\n"_s, u"text 09:30\n"_s, u"text LOJA CENTRO\n"_s,
                             u"text VENDEDOR: 003 - CARLOS\n"_s, u"text 2,000\n"_s,
                             u"text Valor a Pagar:\n"_s, u"text 9,50\n"_s, u"text 10,00\n"_s})
        EXPECT_TRUE(paginas.contains(t)) << t.toStdString();
    EXPECT_TRUE(paginas.contains(u"BOLETO, será cobrado"_s));
}

// Layout 16 through the dispatcher: the trimmed user's printer and the order's name; a printer
// that fails says so with the original message; an order without rows prints nothing.
TEST_F(ImpressaoPedidoRelatorio, ReportLayoutsShowTheirErrors)
{
    ImprimePedidoVenda(contexto(u" IMPRESSORA TERMICA "_s));
    EXPECT_EQ(caixas.count(), 0);
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(saidas[0].impressora, u"IMPRESSORA TERMICA"_s);
    EXPECT_EQ(saidas[0].copias, 1);
    EXPECT_EQ(saidas[0].documento, u"Pedido: 12"_s);
    EXPECT_DOUBLE_EQ(documentos[0].setup.heightMm, 102);

    falha = true;
    ImprimePedidoVenda(contexto());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, u"Erro ao imprimir pedido!\rMsg. Orig.: impressora desligada"_s);
    EXPECT_EQ(caixas.last().icon, MessageIcon::Error);

    caixas.clear();
    db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S'"_s);
    ImprimePedidoVenda(contexto());
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(saidas.size(), 1);
}

namespace {

// A stored template whose title names it.
QString modeloComTitulo(const QString &titulo)
{
    report::BandReport r;
    r.title().height(10).text(0, 0, titulo);
    r.detail().height(5).field(0, 0, 80, u"PRODUTO"_s);
    return report::templateToText(report::ReportTemplate::fromReport(r));
}

} // namespace

// Layout 21: the order's branch has no template, so the company's lowest COD_LAYOUT is used;
// it goes QTDVIASIMPGRAFPED times to the range dialog's choice, with its PDF file under the home
// folder; no copies print nothing; a template that cannot be read says so.
TEST_F(ImpressaoPedidoRelatorio, LayoutTwentyOneUsesTheCompanysFirstTemplate)
{
    db.exec(u"INSERT INTO VD_LAYOUTS_PEDIDOS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT, TEMPLATE,"
            " IMP_MEIA_PAGINA) VALUES (1, 3, 5, 'CINCO', ?, 'N'), (1, 2, 3, 'TRES', ?, 'N'),"
            " (2, 1, 1, 'OUTRA', ?, 'N')"_s,
            {modeloComTitulo(u"LAYOUT CINCO"_s).toUtf8(),
             modeloComTitulo(u"LAYOUT TRES"_s).toUtf8(),
             modeloComTitulo(u"OUTRA EMPRESA"_s).toUtf8()});
    std::optional<commercial::LayoutPedidoGravado> l = commercial::LayoutGravadoDoPedido(db, 1, 1);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->codigo, 3);
    EXPECT_EQ(commercial::LayoutGravadoDoPedido(db, 1, 3)->codigo, 5);

    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '21', QTDVIASIMPGRAFPED = 2"_s);
    ImprimePedidoVenda(contexto());
    EXPECT_TRUE(caixas.texts().isEmpty());
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(saidas[0].copias, 2);
    EXPECT_TRUE(saidas[0].escolhaDoIntervalo);
    EXPECT_EQ(saidas[0].pdf, homePath(u"Pedido PDF/Ped12_Cli900.PDF"_s));
    const QString paginas = report::dumpPages(documentos[0]);
    EXPECT_TRUE(paginas.contains(u"text LAYOUT TRES\n"_s));
    EXPECT_EQ(paginas.count(u"text PRODUTO DE MERCEARIA"_s), 5);

    db.exec(u"UPDATE VD_PARAMETRO SET QTDVIASIMPGRAFPED = 0"_s);
    ImprimePedidoVenda(contexto());
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_TRUE(caixas.texts().isEmpty());

    db.exec(u"UPDATE VD_PARAMETRO SET QTDVIASIMPGRAFPED = 1"_s);
    db.exec(u"UPDATE VD_LAYOUTS_PEDIDOS SET TEMPLATE = ? WHERE COD_LAYOUT = 3"_s,
            {QByteArray("{ nao e um modelo")});
    ImprimePedidoVenda(contexto());
    EXPECT_EQ(saidas.size(), 1);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(
        u"Não foi possível carregar o layout do pedido de venda! Msg.Original: "_s));
}

// Layout 13 on A4: the forecast instalments as the due dates, or the invoice's once invoiced;
// the typing user, zone and delivery windows only for their installation, the totals at the top
// of the summary elsewhere; the company's copies on the default printer; a failing routine
// says so.
TEST_F(ImpressaoPedidoRelatorio, LayoutThirteen)
{
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_CADASTRO = 'MARIA', CXAPAL = '2 CX', OBS = 'MANHA'"_s);
    db.exec(u"UPDATE TCLIENTES SET HORARIO_ENTREGA_1 = '08:00', HORARIO_ENTREGA_2 = '11:00'"_s);
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '13', QTDVIASIMPGRAFPED = 2,"
            " MEN_COM = 'TROCAS EM ATE 7 DIAS'"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
            " (1, 1, 12, 'PD', '0', 900), (1, 2, 345, 'NF', '1', 900)"_s);
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
            " VR_PAR) VALUES (1, 1, 12, 'PD', '0', 2, ?, 5), (1, 1, 12, 'PD', '0', 1, ?, 4.5),"
            " (1, 2, 345, 'NF', '1', 1, ?, 9.5)"_s,
            {QDateTime(QDate(2027, 2, 15), QTime()), QDateTime(QDate(2027, 1, 15), QTime()),
             QDateTime(QDate(2027, 1, 20), QTime())});

    ImprimePedidoVenda(contexto());
    EXPECT_TRUE(caixas.texts().isEmpty());
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(saidas[0].impressora, QString());
    EXPECT_EQ(saidas[0].copias, 2);
    confereDump(documentos[0], "pedido_13.txt");
    const QString paginas = report::dumpPages(documentos[0]);
    for (const QString &t :
         {u"text Venctos   : 15/01/27 | 15/02/27\n"_s, u"text Emissão   : 18/12/26\n"_s,
          u"text Página 1 de 1\n"_s, u"text VALOR LIQUIDO\n"_s, u"text 9,50\n"_s, u"text 25,00\n"_s,
          u"text ASSINATURA DO CLIENTE\n"_s, u"text TROCAS EM ATE 7 DIAS\n"_s})
        EXPECT_TRUE(paginas.contains(t)) << t.toStdString();
    EXPECT_FALSE(paginas.contains(u"Usuario Dig"_s));
    EXPECT_FALSE(paginas.contains(u"ZONA"_s));

    // The installation's own form, on an invoiced order.
    db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, '58136429')"_s);
    db.exec(
        u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE) VALUES (1, 2, 1, 345, '1')"_s);
    db.exec(u"UPDATE PV_PEDIDO SET NF = 345, COD_FIL_NF = 2, SERIE = '1'"_s);
    ImprimePedidoVenda(contexto());
    ASSERT_EQ(saidas.size(), 2);
    confereDump(documentos[1], "pedido_13_instalacao.txt");
    const QString instalacao = report::dumpPages(documentos[1]);
    for (const QString &t : {u"text Venctos   : 20/01/27\n"_s, u"text Usuario Dig : MARIA\n"_s,
                             u"text ZONA: 4\n"_s, u"text 1°: 08:00 a 11:00\n"_s})
        EXPECT_TRUE(instalacao.contains(t)) << t.toStdString();

    db.exec(u"DROP TABLE LG_ITINERARIO"_s);
    ImprimePedidoVenda(contexto());
    EXPECT_EQ(saidas.size(), 2);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(u"Erro ao imprimir pedido!\rMsg. Orig.: "_s));
}

// Layout 15: the totals footer prints on the last page only, and an order of 43 rows has none on
// page 1; "N" in EXIBE_TRIBUTOS_IMP_PED_VDA hides the taxes.
TEST_F(ImpressaoPedidoRelatorio, LayoutFifteenFooter)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '15', EXIBE_TRIBUTOS_IMP_PED_VDA = 'N'"_s);
    const auto rodapes = [](const report::Document &d) {
        QList<int> paginas;
        for (std::size_t p = 0; p < d.pages.size(); ++p)
            for (const report::Element &e : d.pages[p].elements)
                if (e.text == u"Valor Líquido :"_s)
                    paginas << static_cast<int>(p) + 1;
        return paginas;
    };
    ImprimePedidoVenda(contexto());
    EXPECT_TRUE(caixas.texts().isEmpty());
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(saidas[0].impressora, u"IMPRESSORA"_s);
    confereDump(commercial::LayoutPedido15(
                    commercial::DadosImpressaoPedido(db, 1, 1, 12, 2, u"PD"_s, QString()), u"N"_s,
                    QDateTime(QDate(2026, 12, 18), QTime(9, 30))),
                "pedido_15_5_itens.txt");
    EXPECT_EQ(rodapes(documentos[0]), QList<int>{1});
    const QString paginas = report::dumpPages(documentos[0]);
    EXPECT_TRUE(paginas.contains(u"text 1 de 1\n"_s));
    EXPECT_TRUE(paginas.contains(u"text 25,00\n"_s));
    EXPECT_FALSE(paginas.contains(u"Total Tributos"_s));

    for (int k = 6; k <= 43; ++k)
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " VR_TOTAL, CANCELADO) VALUES (1, 12, ?, '101', 'UN', 1, 2.5, 2.5, 'N')"_s,
                {k});
    db.exec(u"UPDATE VD_PARAMETRO SET EXIBE_TRIBUTOS_IMP_PED_VDA = 'S'"_s);
    ImprimePedidoVenda(contexto());
    ASSERT_EQ(saidas.size(), 2);
    const report::Document &longo = documentos[1];
    ASSERT_EQ(longo.pages.size(), 2u);
    EXPECT_EQ(rodapes(longo), QList<int>{static_cast<int>(longo.pages.size())});
    EXPECT_TRUE(report::dumpPages(longo).contains(u"text Total Tributos :\n"_s));
}

// Layout 15's taxes: each item's IPI plus ICMS ST, asked for only with "S"; a setting neither
// "S" nor "N" shows the tax lines with the routine asked without them, so 0,00. Each value
// stands on its label's line.
TEST_F(ImpressaoPedidoRelatorio, LayoutFifteenTaxes)
{
    db.exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, VR_IPI, VR_ICMS_ST) VALUES"
            " (1, 12, 1, 0.30, 0.45), (1, 12, 3, NULL, 0.25)"_s);
    struct Caso {
        const char *parametro;
        QString tributos, total;
    };
    const Caso casos[] = {{"S", u"1,00"_s, u"10,50"_s}, {"X", u"0,00"_s, u"9,50"_s}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.parametro);
        db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '15', EXIBE_TRIBUTOS_IMP_PED_VDA = ?"_s,
                {QString::fromLatin1(c.parametro)});
        documentos.clear();
        ImprimePedidoVenda(contexto());
        EXPECT_TRUE(caixas.texts().isEmpty());
        ASSERT_EQ(documentos.size(), 1);
        const QString paginas = report::dumpPages(documentos[0]);
        EXPECT_TRUE(textosNaLinha(paginas, u"Total Tributos :"_s).contains(c.tributos));
        EXPECT_TRUE(textosNaLinha(paginas, u"Valor Total :"_s).contains(c.total));
        EXPECT_TRUE(textosNaLinha(paginas, u"Valor Líquido :"_s).contains(u"9,50"_s));
    }
    // The page at a fixed print time.
    confereDump(commercial::LayoutPedido15(
                    commercial::SP_ERP_CONSINF_IMPRESSAO_PEDIDO_15(db, {.PCOD_EMP = 1,
                                                                        .PCOD_DIV = 1,
                                                                        .PCOD_PED = 12,
                                                                        .PORDEM = 2,
                                                                        .PCONS_TRIB = 1}),
                    u"S"_s, QDateTime(QDate(2026, 12, 18), QTime(9, 30))),
                "pedido_15_tributos.txt");
}

// Layout 14 on its own paper: the forecast instalments one a line in the header and under the
// total, the customer's legal name, or the trade name for a user who shows customers by it.
TEST_F(ImpressaoPedidoRelatorio, LayoutFourteen)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '14'"_s);
    db.exec(u"UPDATE PV_PEDIDO SET TIPO_LIBERACAO = 'AV', OBS = 'MANHA'"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
            " (1, 1, 12, 'PD', '0', 900)"_s);
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
            " VR_PAR) VALUES (1, 1, 12, 'PD', '0', 1, ?, 4.5), (1, 1, 12, 'PD', '0', 2, ?, 5)"_s,
            {QDateTime(QDate(2027, 1, 15), QTime()), QDateTime(QDate(2027, 2, 15), QTime())});
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, TIPO_EXIBICAO) VALUES (1, 7, 0)"_s);
    EXPECT_EQ(ParcelasPedido14(db, 1, 1, 12),
              u"|Data: 15/01/27 Vr: 4,50 Parc: 1\n|Data: 15/02/27 Vr: 5,00 Parc: 2"_s);

    const report::Document d =
        LayoutPedido14(ConsultaImpressaoPedido14(db, 1, 1, 12), ParcelasPedido14(db, 1, 1, 12), 1);
    EXPECT_DOUBLE_EQ(d.setup.widthMm, 222.7);
    EXPECT_DOUBLE_EQ(d.setup.heightMm, 271.6);
    confereDump(d, "pedido_14.txt");
    const QString paginas = report::dumpPages(d);
    EXPECT_EQ(paginas.count(u"text MERCADO BOM PRECO LTDA\n"_s), 2);
    EXPECT_EQ(paginas.count(u"text |Data: 15/02/27 Vr: 5,00 Parc: 2\n"_s), 2);
    EXPECT_TRUE(paginas.contains(u"text Entr.: AV\n"_s));

    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = 1;
    usuario.userCode = 7;
    db::TRyApplicationContext::SetUserData(usuario);
    ImprimePedidoVenda(contexto());
    EXPECT_TRUE(caixas.texts().isEmpty());
    ASSERT_EQ(saidas.size(), 1);
    const QString impresso = report::dumpPages(documentos[0]);
    EXPECT_EQ(impresso.count(u"text BOM PRECO\n"_s), 2);
    EXPECT_FALSE(impresso.contains(u"text MERCADO BOM PRECO LTDA\n"_s));
}

// The order e-mail's PDF is the order's own report layout: kept from the layout instead of
// printed, and written under the home folder; without the e-mail the printer is used.
TEST_F(ImpressaoPedidoRelatorio, TheEmailPdfIsTheOrdersReportLayout)
{
    InstalaSaidaRelatorioPedido();
    const QString pdf = homePath(u"Pedidos_de_Venda/Pedido_12.PDF"_s);
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    QFile::remove(pdf);
    PdfLayoutPedido(contexto(u"IMPRESSORA QUE NAO EXISTE"_s), pdf);
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");

    // Without the e-mail the printer is used: this one is not known.
    ImprimePedidoVenda(contexto(u"IMPRESSORA QUE NAO EXISTE"_s));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(u"Erro ao imprimir pedido!\rMsg. Orig.: "_s));
}

// Layout 19: the delivery window the customer has, the packing and factor columns unless the
// company turns them off, the item count, and the cancelled items under their own title.
TEST_F(ImpressaoPedidoRelatorio, LayoutNineteen)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '19'"_s);
    db.exec(u"UPDATE TCLIENTES SET HORARIO_ENTREGA_1 = '08:00', HORARIO_ENTREGA_2 = '11:00',"
            " HORARIO_ENTREGA_3 = '  :  '"_s);
    db.exec(u"UPDATE PV_PED_ITEM SET PE_QTD = 1, PE_UND = 'CX', FATOR_QTD = 2, FATOR_UND = 'PC'"
            " WHERE ITEM = 1"_s);
    db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S', MOTIVO_DIVERGENCIA = 'EM FALTA'"
            " WHERE ITEM = 5"_s);
    // Item 1: two factors of 1 and nothing loose; item 2: 7.5 is two packs of 3 and 1.5 loose;
    // item 3 has no sizes, so all of it is loose.
    db.exec(u"UPDATE CE_PRODUTOS SET FATOR = 1, FATORUN = 'FD' WHERE COD_PROD = 101"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET PE_QTD = 3, FATOR = 2 WHERE COD_PROD = 102"_s);
    db.exec(u"UPDATE PV_PED_ITEM SET QTD = 7.5 WHERE ITEM = 2"_s);
    ImprimePedidoVenda(contexto());
    EXPECT_TRUE(caixas.texts().isEmpty());
    ASSERT_EQ(saidas.size(), 1);
    const QString paginas = report::dumpPages(documentos[0]);
    for (const QString &t :
         {u"text 08:00 até 11:00\n"_s, u"text HR DE ENTREGA\n"_s, u"text P.E.\n"_s,
          u"text 1 CX\n"_s, u"text 2 PC\n"_s, u"text Qtd.Itens :\n"_s, u"text 4\n"_s,
          u"text SUBSTITUÍDOS E/OU CANCELADOS\n"_s, u"text EM FALTA\n"_s, u"text FRACIONADO\n"_s})
        EXPECT_TRUE(paginas.contains(t)) << t.toStdString();
    const QList<QPair<QString, QStringList>> linhas = {
        {u"PRODUTO DE MERCEARIA 101"_s, {u"1 CX"_s, u"2 PC"_s, u"2,000"_s, u"UN"_s}},
        {u"PRODUTO DE MERCEARIA 102"_s, {u"7,500"_s, u"UN"_s, u"1,500"_s}},
        {u"PRODUTO DE MERCEARIA 103"_s, {u"2,000"_s, u"UN"_s, u"2,000"_s}}};
    for (const auto &[produto, textos] : linhas) {
        QStringList esperado = textos + QStringList{produto, u"2,50"_s, u"5,00"_s};
        QStringList obtido = textosNaLinha(paginas, produto);
        esperado.sort();
        obtido.sort();
        EXPECT_EQ(obtido, esperado) << produto.toStdString();
    }
    EXPECT_FALSE(paginas.contains(u" até \n"_s));
    EXPECT_EQ(paginas.count(u"text PRODUTO DE MERCEARIA 105\n"_s), 1);

    const QDateTime hora(QDate(2026, 12, 18), QTime(9, 30));
    confereDump(commercial::LayoutPedido19(
                    commercial::PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_19(db, 1, 1, 12, 2),
                    commercial::PRC_ERP_CONSITENSCANCELADOS_IMPRESSAO_PEDIDO_19(db, 1, 1, 12, 2),
                    true, hora),
                "pedido_19.txt");
    // The print rows with the delivery times empty: no window shows.
    db::RowSet semHorarios = commercial::DadosImpressaoPedido(db, 1, 1, 12, 2, u"PD"_s, QString());
    for (int i = 1; i <= 4; ++i)
        semHorarios.columns << u"HORARIO_ENTREGA_%1"_s.arg(i);
    for (QVariantList &linha : semHorarios.rows)
        linha << QVariantList(4);
    const report::Document semEmbalagens =
        commercial::LayoutPedido19(semHorarios, db::RowSet(), false, hora);
    confereDump(semEmbalagens, "pedido_19_sem_embalagens.txt");
    const QString sem = report::dumpPages(semEmbalagens);
    EXPECT_FALSE(sem.contains(u"text P.E.\n"_s));
    EXPECT_FALSE(sem.contains(u"text 1 CX\n"_s));
    EXPECT_FALSE(sem.contains(u"CANCELADOS"_s));
}

// Layout 17, the delivery list: the first twelve of fourteen instalments, the instructions but
// one of 100 %, the registered address when the delivery one has the same CEP and number, the
// boxes under an item in lines of 72 characters, and the closing block in the page footer or,
// under TIPO_IMP_PED 3, the summary.
TEST_F(ImpressaoPedidoRelatorio, LayoutSeventeen)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '17', HAB_INST_PGTO = 1,"
            " MEN_COM = 'TROCAS EM ATE 7 DIAS'"_s);
    db.exec(u"UPDATE TCLIENTES SET CEP = '13000000'"_s);
    db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, CEP, CIDADE)"
            " VALUES (1, 12, 'AV BRASIL', '120', '13000000', 50)"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
            " (1, 1, 12, 'PD', '0', 900)"_s);
    for (int p = 1; p <= 14; ++p)
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (1, 1, 12, 'PD', '0', ?, ?, 1)"_s,
                {p, QDateTime(QDate(2027, 1, 1).addDays(p), QTime())});
    db.exec(u"INSERT INTO VD_INSTRUCAO_PGTO (COD_EMP, COD_INST_PAGTO, DESCRICAO,"
            " PORCENTAGEM_REAJUSTE) VALUES (1, 1, 'BOLETO 30 DIAS', 5), (1, 2, 'CORTESIA', 100)"_s);
    for (int c = 1; c <= 6; ++c)
        db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, PESO_CX)"
                " VALUES (1, 12, 1, ?, 12.5)"_s,
                {c});

    const QStringList parcelas = ParcelasPedido17(db, 1, ConsultaImpressaoPedido17(db, 1, 12));
    ASSERT_EQ(parcelas.size(), 14);
    EXPECT_EQ(parcelas[0], u"(02/01/2027) 1,00"_s);
    EXPECT_EQ(InstrucoesPagamento17(db, 1, 9.5), QStringList{u"BOLETO 30 DIAS R$10,00"_s});
    EXPECT_EQ(TextoItemPedido17(db, 1, 12, 1, 0).left(21), u"Vol. 1: 12,500 kg  Vo"_s);

    for (const int tipo : {0, 3}) {
        SCOPED_TRACE(tipo);
        db.exec(u"DELETE FROM LG_CODEBAR_PARAM"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, TIPO_IMP_PED) VALUES (1, 1, ?)"_s,
                {tipo});
        saidas.clear();
        documentos.clear();
        ImprimePedidoVenda(contexto());
        EXPECT_TRUE(caixas.texts().isEmpty());
        ASSERT_EQ(saidas.size(), 1);
        EXPECT_EQ(saidas[0].documento, u"PEDIDO_12"_s);
        if (tipo == 0)
            confereDump(documentos[0], "pedido_17.txt");
        const QString d = report::dumpPages(documentos[0]);
        EXPECT_TRUE(d.contains(u"text Romaneio de Entrega de Mercadoria\n"_s));
        EXPECT_TRUE(d.contains(u"text Endereço: RUA DAS FLORES\n"_s));
        EXPECT_TRUE(d.contains(u"text (13/01/2027) 1,00\n"_s));
        EXPECT_FALSE(d.contains(u"(14/01/2027)"_s));
        EXPECT_FALSE(d.contains(u"(15/01/2027)"_s));
        EXPECT_TRUE(d.contains(u"text BOLETO 30 DIAS R$10,00\n"_s));
        EXPECT_FALSE(d.contains(u"CORTESIA"_s));
        // Six boxes make two lines of 72 characters.
        const QString caixas = TextoItemPedido17(db, 1, 12, 1, tipo);
        ASSERT_GT(caixas.size(), 72);
        EXPECT_TRUE(d.contains(u"text "_s + caixas.left(72) + u"\n"_s));
        EXPECT_TRUE(d.contains(u"text "_s + caixas.mid(72) + u"\n"_s));
        EXPECT_TRUE(d.contains(u"text TROCAS EM ATE 7 DIAS\n"_s));
        EXPECT_TRUE(d.contains(u"text Página 1 de 1\n"_s));
    }

    // A delivery address elsewhere is the one shown.
    db.exec(u"UPDATE PV_PEDIDO_ENDERECO SET NUMERO = '900'"_s);
    ImprimePedidoVenda(contexto());
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(report::dumpPages(documentos[1]).contains(u"text End. Entrega: AV BRASIL\n"_s));
}

// Layout 21 with a half-page layout never designed prints the built-in half-page design (the
// page twice on the sheet); layout 13 shows the logo file the company names.
TEST_F(ImpressaoPedidoRelatorio, HalfPageLayoutAndLogo)
{
    db.exec(u"INSERT INTO VD_LAYOUTS_PEDIDOS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
            " IMP_MEIA_PAGINA) VALUES (1, 1, 1, 'MEIA', 'S')"_s);
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '21', QTDVIASIMPGRAFPED = 1"_s);
    ImprimePedidoVenda(contexto());
    EXPECT_TRUE(caixas.texts().isEmpty());
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(report::dumpPages(documentos[0]).count(u"text Pedido de Venda\n"_s), 2);

    const QString logo = homePath(u"logo.png"_s);
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    ASSERT_TRUE(imagem.save(logo));
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '13', PATH_LOGOTIPO_IMP = ?"_s, {logo});
    ImprimePedidoVenda(contexto());
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(report::dumpPages(documentos[1]).contains(u" image "_s));
    db.exec(u"UPDATE VD_PARAMETRO SET PATH_LOGOTIPO_IMP = ?"_s, {homePath(u"nao_existe.png"_s)});
    ImprimePedidoVenda(contexto());
    ASSERT_EQ(saidas.size(), 3);
    EXPECT_FALSE(report::dumpPages(documentos[2]).contains(u" image "_s));
}
