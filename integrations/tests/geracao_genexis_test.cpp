/*
 * Generates Genexis files from a small hand-made database and compares them by exact bytes and
 * column positions. The fixture holds four invoices, their orders and one row of parameters, and
 * its pedido method builds a request for March 2026. Tests pass that request to
 * RegistrosArquivoGenexis for the records alone, to ConfereArquivoGenexis for the refusals, or to
 * GeraArquivoGenexis for the file on disk. The parameters are read from VD_PARAM_GENEXIS, so a
 * test changes that row before it generates. The dates come in with the request, so the results do
 * not depend on the day of the run.
 */
#include "integrations/geracao_genexis.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "integrations/extratos_genexis.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

using T = TipoArquivoGenexis;

// Company 1, branch 1 (CNPJ 11222333000181), manufacturer 7 DANONE enabled. Products 10
// (DANONE, UN) and 11 (DANONE, KG), 12 of another manufacturer. Customer 100 active, 101
// inactive. Movement types: 1 sale, 5 bonus, 9 exchange. Invoices of 10/03/2026:
//  - 1000, NF 321 to customer 100: 12 of product 10 at 1234,5 and 3 of product 12 (order 500,
//    type 1); term 3 of 28 days;
//  - 1001, NF 322, cancelled: 12 of product 10 (order 500);
//  - 1002, NF 323 to customer 101: 2 of product 11, bonus (order 502, type 5);
//  - 1003, NF 324 to customer 100: 4 of product 10 as an exchange (order 503, type 9).
struct Genexis {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();
    QTemporaryDir pasta;

    Genexis()
    {
        // Branch 2 is there to be left out: the requests ask for branch 1 only.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181'), (1, 2, 'FILIAL 2',"
                " '11222333000262')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ,"
                " HAB_PARA_INTG_GENEXIS) VALUES (1, 7, 'DANONE', '60000000000100', 'S'),"
                " (1, 8, 'OUTRO', '70000000000100', 'N')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 4, 'IOGURTES')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FABRICANTE,"
                " CLASSE, CODBARRAS) VALUES (1, 10, 'IOGURTE', 'UN', 7, 4, '7891000000011'),"
                " (1, 11, 'QUEIJO', 'KG', 7, 4, NULL), (1, 12, 'OUTRO', 'UN', 8, 4, NULL)"_s);
        // Customer 101 is inactive and has no payment term, which decides whether and how invoice
        // 323 shows up in the files.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP, VENDEDOR,"
                " ATIVO, CPG, ITNCOD) VALUES (1, 100, 'MERCADO A', '01234567000190',"
                " '01310100', 2, 'S', 3, 4), (1, 101, 'MERCADO B', '09876543000110', '04000000',"
                " 2, 'N', NULL, NULL)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 2, 'ANA')"_s);
        // The interval in days is what the files print, as 028.
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO) VALUES"
                " (1, 3, '28 DIAS', 28)"_s);
        // The movement type is stored on the order, not on the invoice: an invoice item is a sale,
        // a bonus or an exchange through its PEDIDO.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                " TIPO_MOVTO) VALUES (1, 500, 1, 100, 2, 1), (1, 502, 1, 101, 2, 5),"
                " (1, 503, 1, 100, 2, 9)"_s);
        nota(1000, 321, 100, u"I"_s, 3);
        nota(1001, 322, 100, u"C"_s, 3);
        nota(1002, 323, 101, u"I"_s, 0);
        nota(1003, 324, 100, u"I"_s, 0);
        item(1000, 1, u"10"_s, 12, 1234.5, 500);
        item(1000, 2, u"12"_s, 3, 1, 500);
        // Same item as the first one of invoice 1000, so in the sales file the two differ by
        // number and sign.
        item(1001, 1, u"10"_s, 12, 1234.5, 500);
        item(1002, 1, u"11"_s, 2, 5, 502);
        item(1003, 1, u"10"_s, 4, 2, 503);
        parametros(u"'10'"_s, u"'0'"_s);
    }

    // All invoices share one date and time, so tests tell them apart by NF. A cpg of 0 is stored
    // as NULL, meaning no payment term.
    void nota(int lanc, int nf, int cliente, const QString &flag, int cpg)
    {
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_EMISSAO,"
                " FLAG, CPG) VALUES (1, 1, ?, ?, ?, ?, ?, ?)"_s,
                {lanc, nf, cliente, QDateTime(QDate(2026, 3, 10), QTime(9, 30)), flag,
                 cpg ? QVariant(cpg) : QVariant()});
    }
    // The total is worked out from the two other values: 12 at 1234.5 gives 14814.
    void item(int lanc, int n, const QString &produto, double qtd, double unit, int pedido)
    {
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_UNIT, VR_TOTAL, PEDIDO) VALUES (1, 1, ?, ?, ?, ?, ?, ?, ?)"_s,
                {lanc, n, produto, qtd, unit, qtd * unit, pedido});
    }
    // Both arguments are pasted into the statement as SQL literals, so callers bring their own
    // quotes, or NULL without any. The row is deleted and inserted again, which puts
    // ENV_CLI_ATI_INAT back to "0": a test that wants "1" must set it after this call. The version
    // goes to the sales and stock layouts; those of customers and sales force stay at "10".
    void parametros(const QString &versao, const QString &infPedCanc)
    {
        db.exec(u"DELETE FROM VD_PARAM_GENEXIS"_s);
        db.exec(u"INSERT INTO VD_PARAM_GENEXIS (COD_EMP, COD_TIPO_MOVTO_VENDA,"
                " COD_TIPO_MOVTO_BONIF, COD_TIPO_MOVTO_TROCA, INF_PED_CANC, GER_PERIODO,"
                " DESC_ARQ_DANONE, OCULTA_DADOS_CLIENTE, ENV_CLI_ATI_INAT, PARAM_INT_CLI,"
                " VERSAO_LAYOUT_VENDAS, VERSAO_LAYOUT_ESTOQUES, VERSAO_LAYOUT_CLIENTES,"
                " VERSAO_LAYOUT_FORCA_VENDAS) VALUES (1, '1', '5', '9', "_s +
                infPedCanc + u", 'N', 'N', 'N', '0', '0', "_s + versao + u", "_s + versao +
                u", '10', '10')"_s);
    }
    PedidoArquivoGenexis pedido(T tipo) const
    {
        return {.tipo = tipo,
                .empresa = 1,
                .filial = 1,
                .filiais = {1},
                .fabricante = 7,
                .inicio = QDate(2026, 3, 1),
                .fim = QDate(2026, 3, 31),
                .hoje = QDate(2026, 3, 31),
                .mesServidor = QDate(2026, 3, 31)};
    }
    QString caminho() const { return pasta.filePath(u"ARQUIVO.TXT"_s); }
    // Gives an empty list if the file cannot be opened, so a missing file shows up as a wrong
    // number of lines.
    QList<QByteArray> linhas(const QString &arquivo) const
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> out = f.readAll().split('\n');
        // The piece after the last LF is empty and would lose a CR it does not have in the loop
        // below.
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        // Takes the last byte off without looking at it, which relies on the lines ending in CR
        // LF.
        for (QByteArray &l : out)
            l.chop(1); // the CR
        return out;
    }
};

// Returns the text of the Error thrown by f, or an empty string if f ends normally, so comparing
// with an expected message also fails when nothing is refused. Other exceptions are not caught and
// fail the test by themselves.
QString mensagem(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

// The month's sales file, written whole: the manufacturer's items of the sales and bonus types,
// the cancelled invoice negative (INF_PED_CANC "0"), the inactive customer's bonus with
// ENV_CLI_ATI_INAT "1"; the other manufacturer's item and the exchange are left out.
TEST(GeracaoGenexis, WritesTheSalesFileFromTheMonthsInvoices)
{
    Genexis g;
    g.parametros(u"'10'"_s, u"'0'"_s);
    db::Database &db = g.db;
    // Set after parametros, which writes "0" back; without it the bonus to customer 101 would be
    // missing.
    db.exec(u"UPDATE VD_PARAM_GENEXIS SET ENV_CLI_ATI_INAT = '1'"_s);
    ASSERT_TRUE(GeraArquivoGenexis(db, g.pedido(T::Vendas), g.caminho()).concluido());
    const QList<QByteArray> l = g.linhas(g.caminho());
    // The header and one line each for NF 321, 322 and 323.
    ASSERT_EQ(l.size(), 4);
    // "HVENDA", the layout version 10 and the manufacturer's CNPJ.
    EXPECT_EQ(l[0], QByteArray("HVENDA1060000000000100"));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(l[i].size(), 152) << i;
    // D, branch CNPJ, customer CNPJ in 18, day, NF in 20, product in 14, quantity, price.
    EXPECT_EQ(l[1].left(91), QByteArray("D1122233300018101234567000190    20260310321                 "
                                        "10            0000001201234.50"));
    // Column 121 tells a sale (V) from a bonus (B); the postcode stored as 01310100 follows it
    // with a hyphen.
    EXPECT_EQ(l[1].mid(121, 10), QByteArray("V01310-100"));
    // The invoice number starts at 41, after "D", 14 of branch CNPJ, 18 of customer CNPJ and 8 of
    // date.
    EXPECT_EQ(l[2].mid(41, 3), QByteArray("322"));
    // 41 plus 20 of invoice number and 14 of product gives 75. The minus sign takes one of the
    // quantity's eight places, so the width does not change.
    EXPECT_EQ(l[2].mid(75, 8), QByteArray("-0000012"));
    EXPECT_EQ(l[3].mid(41, 3), QByteArray("323"));
    EXPECT_EQ(l[3].mid(121, 1), QByteArray("B"));
    // Only the finished file may be in the folder, with no temporary one beside it.
    EXPECT_EQ(QDir(g.pasta.path()).entryList(QDir::Files), QStringList{u"ARQUIVO.TXT"_s});
}

// The version picks the detail's length; without sales types or parameters nothing is made.
TEST(GeracaoGenexis, TheLayoutVersionAndTheParametersDecideTheSalesFile)
{
    Genexis g;
    // A version of NULL is accepted too: the header then carries no version digits and the detail
    // has a length of its own, 164.
    struct Caso {
        QString versao;
        qsizetype comprimento;
        QByteArray cabecalho;
    } casos[] = {{u"'09'"_s, 152, "HVENDA0960000000000100"},
                 {u"'11'"_s, 177, "HVENDA1160000000000100"},
                 {u"NULL"_s, 164, "HVENDA60000000000100"}};
    for (const Caso &c : casos) {
        // Two things drop out: the cancelled NF 322 through INF_PED_CANC "1", and the inactive
        // customer's NF 323 because parametros leaves ENV_CLI_ATI_INAT at "0". The header and NF
        // 321 remain.
        g.parametros(c.versao, u"'1'"_s);
        const QList<QByteArray> r = RegistrosArquivoGenexis(g.db, g.pedido(T::Vendas));
        // The cancelled invoice is left out with INF_PED_CANC "1".
        ASSERT_EQ(r.size(), 2) << c.versao.toStdString();
        EXPECT_EQ(r[0], c.cabecalho);
        EXPECT_EQ(r[1].size(), c.comprimento);
    }
    // The row left by the last case has a NULL version, yet the complaint is about the sales type:
    // the version message belongs to the case with no row of parameters at all.
    g.db.exec(u"UPDATE VD_PARAM_GENEXIS SET COD_TIPO_MOVTO_VENDA = NULL"_s);
    for (T t : {T::Vendas, T::Pedidos, T::PrazoVendas})
        EXPECT_EQ(mensagem([&] { ConfereArquivoGenexis(g.db, g.pedido(t)); }),
                  u"Necessário parametrizar pelo menos um Tipo de Movimento para Venda."_s);
    g.db.exec(u"DELETE FROM VD_PARAM_GENEXIS"_s);
    // Goes through the enum by value, from 0 to Pedidos, so a type added between them is checked
    // as well.
    for (int t = 0; t <= static_cast<int>(T::Pedidos); ++t)
        EXPECT_EQ(mensagem([&] { ConfereArquivoGenexis(g.db, g.pedido(static_cast<T>(t))); }),
                  u"Versão do layout não especificado, faça a indicação na rotina"
                  " Genexis-Parâmetros"_s)
            << t;
}

// Orders, exchanges and sales terms come from the same invoices.
TEST(GeracaoGenexis, OrdersExchangesAndTermsReadTheirMovementTypes)
{
    Genexis g;
    const QList<QByteArray> pedidos = RegistrosArquivoGenexis(g.db, g.pedido(T::Pedidos));
    ASSERT_EQ(pedidos.size(), 3); // header, NF 321, cancelled NF 322 (INF_PED_CANC "0")
    // Unlike the sales header, this one ends with the branch's CNPJ and has no version.
    EXPECT_EQ(pedidos[0], QByteArray("HPEDIDO6000000000010011222333000181"));
    EXPECT_EQ(pedidos[1].size(), 96);
    // Quantity in 8, price in 8 and term in 3 fill the record's last 19 places: 77 + 19 = 96.
    EXPECT_EQ(pedidos[1].mid(77, 19), QByteArray("0000001201234.50028"));
    const QList<QByteArray> trocas = RegistrosArquivoGenexis(g.db, g.pedido(T::PerdaTroca));
    // The header and NF 324, whose order 503 is of type 9. The record shows its 4 units at 2.00.
    ASSERT_EQ(trocas.size(), 2);
    EXPECT_EQ(trocas[1].mid(10, 3), QByteArray("324"));
    EXPECT_EQ(trocas[1].mid(58, 16), QByteArray("0000000400002.00"));
    const QList<QByteArray> prazos = RegistrosArquivoGenexis(g.db, g.pedido(T::PrazoVendas));
    // NF 321 once, the bonus NF 323 without a term; the cancelled one is out.
    ASSERT_EQ(prazos.size(), 3);
    // "D", date, NF in 20, customer CNPJ in 14 and the days of the term in 3.
    EXPECT_EQ(prazos[1], QByteArray("D20260310321                 01234567000190028"));
    // Customer 101's invoice is listed here although ENV_CLI_ATI_INAT is "0", and the missing term
    // is written as 000.
    EXPECT_EQ(prazos[2], QByteArray("D20260310323                 09876543000110000"));
}

// A value that does not fit, or a cancel, leaves the file as it was and no temporary file.
TEST(GeracaoGenexis, AFailureOrACancelWhileWritingLeavesNoFile)
{
    Genexis g;
    {
        // The inner block closes the file, so its contents are on disk before the generation
        // starts.
        QFile antigo(g.caminho());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("ANTIGO\r\n");
    }
    // The price field has eight places, as in 01234.50, so 1000000.00 with its ten cannot fit. The
    // value sits on the second invoice, after a header and a record that are good.
    g.db.exec(u"UPDATE NF_LANC_ITEM SET VR_UNIT = 1000000 WHERE COD_LANC = 1001"_s);
    const jobs::JobOutcome r = GeraArquivoGenexis(g.db, g.pedido(T::Vendas), g.caminho());
    ASSERT_TRUE(r.falhou());
    EXPECT_TRUE(r.mensagem.contains(u"PRECO_VENDA"_s)) << r.mensagem.toStdString();
    // The failed run must not have replaced or shortened the earlier file.
    EXPECT_EQ(g.linhas(g.caminho()), QList<QByteArray>{"ANTIGO"});

    // Gives the job a control that is already cancelled before it starts, so the outcome does not
    // depend on timing.
    struct Cancela : jobs::JobPresenter {
        jobs::JobOutcome present(const jobs::Job &job) override
        {
            jobs::JobControl c;
            c.requestCancel();
            return jobs::runJobHere(job, c);
        }
    } cancela;
    jobs::installJobPresenter(&cancela);
    // A name not used before, so the folder listing below shows whether the cancelled run left
    // anything.
    const QString outro = g.pasta.filePath(u"OUTRO.TXT"_s);
    const jobs::JobOutcome c = GeraArquivoGenexis(g.db, g.pedido(T::Clientes), outro);
    // The presenter is installed for the whole process and cancela lives only in this test, so it
    // must be taken out before the test ends, or a later job would go through a dead object.
    jobs::installJobPresenter(nullptr);
    EXPECT_TRUE(c.cancelado());
    EXPECT_EQ(QDir(g.pasta.path()).entryList(QDir::Files), QStringList{u"ARQUIVO.TXT"_s});
}

// The stock of the ticked branches at the end of the base day.
TEST(GeracaoGenexis, StockIsTheBalanceAtTheBaseDate)
{
    Genexis g;
    // Only product 10 is both the manufacturer's and in branch 1: 12 belongs to another
    // manufacturer and 11 is stocked in branch 2.
    g.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
              " (1, 1, 10, 20), (1, 1, 12, 5), (1, 2, 11, 3)"_s);
    // 7,5 came in after the base day: 12,5 on it.
    g.db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
              " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
              " QTD_FISCAL) VALUES (1, 10, 1, 1, ?, ?, 'E', 'N', 7.5, 7.5, 7.5),"
              " (1, 10, 1, 2, ?, ?, 'E', 'N', 1, 1, 1)"_s,
              {QDateTime(QDate(2026, 3, 16), QTime(8, 0)), QDateTime(QDate(2026, 3, 16), QTime(8, 0)),
               QDateTime(QDate(2026, 3, 15), QTime(23, 0)),
               QDateTime(QDate(2026, 3, 15), QTime(23, 0))});
    // The balance starts from today's 20 and takes back what came in later: 20 - 7.5 = 12.5. The
    // unit entered at 23:00 on the 15th belongs to the base day and is not taken back, or the
    // result would be 11.5.
    PedidoArquivoGenexis p = g.pedido(T::Estoque);
    p.inicio = p.fim = QDate(2026, 3, 15);
    const QList<QByteArray> r = RegistrosArquivoGenexis(g.db, p);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], QByteArray("HESTOQ106000000000010020260315"));
    // The quantity has eight places and a decimal comma, where the sales file's price uses a
    // point.
    EXPECT_EQ(r[1], QByteArray("E1122233300018110            000012,5"));
    // An empty list of branches is refused with a message; it does not stand for all of them.
    p.filiais.clear();
    EXPECT_EQ(mensagem([&] { ConfereArquivoGenexis(g.db, p); }),
              u"Selecione pelo menos uma Filial!"_s);
}

// The visit plan reads the customers' routes in one statement: the weekly Monday of a month
// with five Mondays, and a customer without routes all "N".
TEST(GeracaoGenexis, TheVisitPlanReadsTheCustomersRoutes)
{
    Genexis g;
    // Brings in the inactive customer 101, who has no routes and so gives the all "N" record.
    g.db.exec(u"UPDATE VD_PARAM_GENEXIS SET ENV_CLI_ATI_INAT = '1'"_s);
    // Customer 100 gets two kinds of route: TIPO_VISITA 0 repeats every week, and 2 with SEMANA 2
    // falls once, in the month's second week.
    g.db.exec(u"INSERT INTO TROTEIRO_VISITA (COD_EMP, COD_VEND, COD_CLI, VISITA, SEQ_ATEND,"
              " TIPO_VISITA, SEMANA, SEMANA_PAR_IMPAR) VALUES (1, 2, 100, 'SEGUNDA-FEIRA', 1, 0,"
              " 0, 0), (1, 2, 100, 'QUINTA-FEIRA', 1, 2, 2, 0)"_s);
    const QList<QByteArray> r = RegistrosArquivoGenexis(g.db, g.pedido(T::PlanoVisitacao));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0], QByteArray("HPLANVIS6000000000010011222333000181202603"));
    // March 2026: Mondays 2, 9, 16, 23, 30; the Thursday of the second week is the 12th.
    EXPECT_EQ(r[1], QByteArray("D012345670001904                   "
                               "NSNNNNNNSNNSNNNSNNNNNNSNNNNNNSN"));
    // The plan starts at column 35 with one letter for each day, 31 in March.
    EXPECT_EQ(r[2].mid(35), QByteArray(31, 'N'));
}
