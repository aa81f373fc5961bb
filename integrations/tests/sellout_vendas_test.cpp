// The Kelloggs and JDE sales and customer selections: which items they take (basis, branches,
// movement types, maker), what they carry, and under the statement-plan guard over two years of
// invoices and orders a few statements read through the date indexes and keys.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/golden_file.h"
#include "integrations/accera_arquivos.h"
#include "integrations/accera_parametros.h"
#include "integrations/integrations_schema.h"
#include "integrations/jde_arquivos.h"
#include "integrations/kelloggs_arquivos.h"
#include "integrations/kelloggs_parametros.h"
#include "integrations/vendas_fabricante.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Prefix for an INSERT ... SELECT from N, which gives the numbers 1 to the bound limit. With 3, 1
// gives 2 and 2 gives 3; 3 fails I < 3 and the recursion stops. Its placeholder comes first in the
// statement, so the limit must be the first bound value.
const QString kSerie = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                       " WHERE I < ?) "_s;

// Common ground of the fixtures: a database with the schemas these selections read, and the
// branches and makers on request. No constructor here calls cadastros(), so a derived fixture can
// run it inside its own transaction.
struct BaseSellout {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    receivables::registerReceivablesSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();

    // Two branches with different CNPJs show which branch a row came from, and the second maker
    // gives the maker filter something to leave out.
    void cadastros()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181'), (1, 2, 'FILIAL 2',"
                " '11222333000262')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ) VALUES"
                " (1, 7, 'KELLOGGS', '50955707000120'), (1, 8, 'OUTRO', '1')"_s);
    }
};

// A small month: branch 1 sells product 10 (maker 7) and 20 (maker 8) to customer 5 by order
// 100 (type 1, sale) and 101 (type 9, transfer), order 102 (type 3) of no list, order 103
// cancelled; branch 2 sells product 10 by order 200 (type 4, return). Each order invoiced.
struct MesSellout : BaseSellout {
    MesSellout()
    {
        db::Transaction tx(db);
        cadastros();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FABRICANTE,"
                " PROCODBAR, PE_QTD) VALUES (1, 10, 'SUCRILHOS', 'CX', 7, '7891234567895', 12),"
                " (1, 20, 'OUTRA MARCA', 'UN', 8, '1', NULL)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, CPF, COD_SUP_VDA) VALUES"
                " (1, 2, 'JOAO VENDEDOR', '52998224725', 3)"_s);
        db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME) VALUES"
                " (1, 3, 'MARIA SUPERVISORA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP, UF, ENDERECO,"
                " NUMERO, VENDEDOR, ATIVO) VALUES (1, 5, 'MERCADO; BOM', '01234567000190',"
                " '01310100', 'SP', 'AV PAULISTA', '100', 2, 'S')"_s);
        // One order and the invoice made from it. ped is also the invoice's COD_LANC, and ped +
        // 5000 its number.
        struct P {
            int ped, div, tipo;
            const char *situacao;
            int prod;
            double qtd, total;
        };
        // Product 10 is worth 15 a unit, so order 100 with 2 units totals 30. Orders 102, 103 and
        // 104 are each left out of the maker 7 selections for a different reason: type, status and
        // maker.
        const P pedidos[] = {{100, 1, 1, "F", 10, 2, 30},  {101, 1, 9, "F", 10, 1, 15},
                             {102, 1, 3, "F", 10, 1, 15},  {103, 1, 1, "C", 10, 5, 75},
                             {200, 2, 4, "F", 10, 1, 15},  {104, 1, 1, "F", 20, 3, 9}};
        // Orders and invoices share the day 10 March 2025, so changing the basis cannot move a
        // sale out of the period.
        for (const P &p : pedidos) {
            const QDateTime dia(QDate(2025, 3, 10), QTime(9, 0));
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                    " TIPO_MOVTO, SITUACAO, DATA) VALUES (1, ?, ?, 5, 2, ?, ?, ?)"_s,
                    {p.ped, p.div, p.tipo, QString::fromLatin1(p.situacao), dia});
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                    " VR_TOTAL, DESCONTO) VALUES (1, ?, 1, ?, ?, 15, ?, 0)"_s,
                    {p.ped, QString::number(p.prod), p.qtd, p.total});
            // The invoice number differs from the order's, 5100 against 100, which lets a test
            // tell the basis from NF. A cancelled order gets a cancelled invoice, so order 103
            // stays out on both bases.
            db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI,"
                    " DT_EMISSAO, FLAG, NFE_CHAVEACESSO) VALUES (1, ?, ?, ?, '1', 5, ?, ?, ?)"_s,
                    {p.div, p.ped, p.ped + 5000, dia,
                     QString::fromLatin1(*p.situacao == 'C' ? "C" : "I"),
                     u"3525031122233300018155001000%1"_s.arg(p.ped)});
            // The invoice item has a discount of 1 and taxes, while the order item's discount is
            // 0. The same sale is therefore worth 30 by order and 29 by invoice.
            db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                    " VR_UNIT, VR_TOTAL, VR_DESCONTO, VR_IPI, VR_PIS, VR_COFINS, VR_LV_ICMS,"
                    " VR_ICMS_ST, CFOP_NFS, PEDIDO) VALUES (1, ?, ?, 1, ?, ?, 15, ?, 1, 0.5,"
                    " 0.2, 0.9, 5.4, 0, '5102', ?)"_s,
                    {p.div, p.ped, QString::number(p.prod), p.qtd, p.total, p.ped});
        }
        tx.commit();
    }
};

// Type 1 is a sale, 4 a return and 9 a transfer; the second list is empty. Type 3 is in none of
// them, which is what keeps order 102 out.
const app::ListasTiposMovimento kListas =
    app::MontaListasTiposMovimento(u"1"_s, {}, u"4"_s, u"9"_s);

} // namespace

TEST(SelloutVendas, BothBasesTakeTheListedTypesOfTheMakerInTheBoundBranches)
{
    MesSellout f;
    const QDate ini(2025, 3, 1), fim(2025, 3, 31);
    // Basis 0 reads the orders and basis 1 the invoices; both must choose the same three sales.
    for (int base : {0, 1}) {
        const QList<VendaKelloggs> k =
            PRC_ERP_CONS_VENDAS_KELLOGGS(f.db, 1, {1, 2}, ini, fim, 7, kListas, base);
        ASSERT_EQ(k.size(), 3) << "base " << base; // 100, 101, 200: not 102, 103, 104
        // The letter follows the list that holds the movement type: 1 gives V, 9 gives T and 4
        // gives D. The checks by index also fix the row order 100, 101, 200.
        EXPECT_EQ(k[0].TIPO_DOCUMENTO, u"V"_s);
        EXPECT_EQ(k[1].TIPO_DOCUMENTO, u"T"_s);
        EXPECT_EQ(k[2].TIPO_DOCUMENTO, u"D"_s);
        EXPECT_EQ(k[2].FILIAL_DISTRIBUIDOR, u"11222333000262"_s);
        EXPECT_EQ(k[0].CNPJ_INDUSTRIA, u"50955707000120"_s);
        EXPECT_EQ(k[0].EAN, u"7891234567895"_s);
        EXPECT_EQ(k[0].FATOR_PARA_PACOTE, 12);
        EXPECT_EQ(k[0].COD_FISCAL_VENDEDOR, u"52998224725"_s);
        EXPECT_EQ(k[0].CNPJ_PDV, u"01234567000190"_s);
        EXPECT_EQ(k[0].NF, base == 1 ? u"5100"_s : u"100"_s);
        EXPECT_EQ(k[0].TIPO_ENVIO, base == 1 ? u"F"_s : u"P"_s);
        EXPECT_EQ(k[0].NFE_CHAVEACESSO.isEmpty(), base == 0);
        EXPECT_EQ(k[0].VENDA_VALOR_LIQUIDA, base == 1 ? 29 : 30);
    }
    // Branch 1 only; no list at all.
    EXPECT_EQ(PRC_ERP_CONS_VENDAS_KELLOGGS(f.db, 1, {1}, ini, fim, 7, kListas, 1).size(), 2);
    // Neither empty movement lists nor an empty branch list stands for everything; both give no
    // rows.
    EXPECT_TRUE(PRC_ERP_CONS_VENDAS_KELLOGGS(f.db, 1, {1, 2}, ini, fim, 7, {}, 1).isEmpty());
    EXPECT_TRUE(PRC_ERP_CONS_VENDAS_KELLOGGS(f.db, 1, {}, ini, fim, 7, kListas, 1).isEmpty());
    EXPECT_TRUE(PRC_ERP_CONS_VENDAS_KELLOGGS(f.db, 1, {1, 2}, QDate(2025, 4, 1),
                                             QDate(2025, 4, 30), 7, kListas, 1)
                    .isEmpty());
}

TEST(SelloutVendas, JdeNetsReturnsAndCarriesTheInvoiceTaxes)
{
    MesSellout f;
    const QList<VendaJde> j = PRC_ERP_CONS_VENDAS_JDE(f.db, 1, {1, 2}, QDate(2025, 3, 1),
                                                      QDate(2025, 3, 31), 7, kListas, 1);
    ASSERT_EQ(j.size(), 3);
    EXPECT_EQ(j[0].VR_TOTAL, 29);
    EXPECT_EQ(j[0].ICMS_TOTAL, 5.4);
    EXPECT_EQ(j[0].CFOP, u"5102"_s);
    // A return keeps its row with the sign turned: 1 unit becomes -1, and 15 less the discount of
    // 1 becomes -14.
    EXPECT_EQ(j[2].QTD, -1);
    EXPECT_EQ(j[2].VR_TOTAL, -14);
    const records::DelimitedFile arquivo = ArquivoVendasJde(j);
    const QString texto = QString::fromLatin1(arquivo.bytes());
    EXPECT_TRUE(texto.contains(u";-000014.00;"_s)) << texto.toStdString();
    // The summary line holds the row count and the net total: 29 for order 100, plus 14 for the
    // transfer, less 14 for the return, is 29.
    EXPECT_TRUE(texto.endsWith(u"RESUMO;3;29.00\r\n"_s)) << texto.toStdString();
}

TEST(SelloutVendas, CustomersAreThoseOfTheMakersSalesWithTheirSellerAndSupervisor)
{
    MesSellout f;
    // This selection takes no branch list, so the customer comes once for each branch that sold to
    // it, here 1 and 2.
    const QList<ClienteKelloggs> k = PRC_ERP_CONS_CLIENTES_KELLOGGS(
        f.db, 1, QDate(2025, 3, 1), QDate(2025, 3, 31), true, 7, 1);
    ASSERT_EQ(k.size(), 2); // customer 5 at each branch
    EXPECT_EQ(k[0].FILIAL_DISTRIBUIDOR, u"11222333000181"_s);
    EXPECT_EQ(k[0].CNPJ, u"01234567000190"_s);
    // Each level holds a name at index 1: level 0 is seller 2, and level 1 the supervisor that
    // seller's COD_SUP_VDA points to.
    EXPECT_EQ(k[0].niveis[0][1], u"JOAO VENDEDOR"_s);
    EXPECT_EQ(k[0].niveis[1][1], u"MARIA SUPERVISORA"_s);
    const QList<ClienteJde> j = PRC_ERP_CONS_CLIENTES_JDE(
        f.db, 1, {1}, true, QDate(2025, 3, 1), QDate(2025, 3, 31), 7, 0, u"1"_s);
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(j[0].NOME_SUPERVISOR, u"MARIA SUPERVISORA"_s);
    EXPECT_EQ(j[0].ATIVO, u"S"_s);
    // The semicolon separates the file's fields, so the one in MERCADO; BOM is written as a comma;
    // left in, it would shift the fields after it.
    EXPECT_TRUE(QString::fromLatin1(ArquivoClientesJde(j).bytes()).contains(u";MERCADO, BOM;"_s));
    // The flag before the dates asks for active customers only: with true an inactive customer
    // disappears, with false it comes and carries its N.
    f.db.exec(u"UPDATE TCLIENTES SET ATIVO = 'N' WHERE COD_EMP = 1"_s);
    EXPECT_TRUE(PRC_ERP_CONS_CLIENTES_JDE(f.db, 1, {1}, true, QDate(2025, 3, 1),
                                          QDate(2025, 3, 31), 7, 0, u"1"_s)
                    .isEmpty());
    EXPECT_EQ(PRC_ERP_CONS_CLIENTES_JDE(f.db, 1, {1}, false, QDate(2025, 3, 1),
                                        QDate(2025, 3, 31), 7, 0, u"1"_s)
                  .value(0)
                  .ATIVO,
              u"N"_s);
}

TEST(SelloutVendas, TheWindowsChecksComeInTheirOrderNamingThePartner)
{
    // One object is filled in step by step. Each step satisfies the check that just failed, so the
    // next expectation shows which check follows: directory, branch, maker, kind of file, movement
    // types.
    EscolhaGeracao e;
    EXPECT_EQ(ConfereGeracaoFabricante(u"JDE"_s, e)->mensagem,
              u"Necessário selecionar um diretório para a geração do arquivo, nos parâmetros da"
              " Integração JDE."_s);
    e.pasta = u"/tmp/"_s;
    EXPECT_EQ(ConfereGeracaoFabricante(u"JDE"_s, e)->campo, CampoGeracao::Filial);
    e.comFilial = true;
    EXPECT_EQ(ConfereGeracaoFabricante(u"JDE"_s, e)->mensagem, u"Fabricante não posicionado."_s);
    e.comFabricante = true;
    EXPECT_EQ(ConfereGeracaoFabricante(u"JDE"_s, e)->campo, CampoGeracao::Tipo);
    e.comTipo = true;
    // An empty result means the choice may go ahead. Having no movement types stops only a sales
    // file, so the choice passes here and fails once vendas is set.
    e.semTiposMovto = true;
    EXPECT_FALSE(ConfereGeracaoFabricante(u"Kelloggs"_s, e)) << "stock and customers still go";
    e.vendas = true;
    EXPECT_EQ(ConfereGeracaoFabricante(u"Kelloggs"_s, e)->mensagem,
              u"Vincule ao menos um Tipo de Movimento aos parâmetros Kelloggs para gerar o"
              " arquivo! Caminho: Comercial - Vendas - Integração FV - Kelloggs - Parâmetros"_s);
}

TEST(SelloutVendas, ARunReadsTheRowsAndWritesTheFileOrNothing)
{
    MesSellout f;
    QTemporaryDir pasta;
    // Creates the settings with their movement lists before they are read. The directory is then
    // set on the structure in memory and does not reach the table.
    GaranteParametrosKelloggsJde(f.db, 1, {u"1"_s, {}, u"4"_s, u"9"_s});
    ParametrosArquivosFabricante par = LeParametrosKelloggs(f.db, 1);
    par.DIR_ARQ_SERV = pasta.path();
    // agora is passed in and not taken from the clock, which makes the file name predictable:
    // 31/03/2025 14:05 gives 202503311405.
    GeracaoKelloggs g{.empresa = 1,
                      .filiais = {1, 2},
                      .fabricante = 7,
                      .tipo = TipoArquivoKelloggs::Vendas,
                      .inicio = QDate(2025, 3, 1),
                      .fim = QDate(2025, 3, 31),
                      .agora = QDateTime(QDate(2025, 3, 31), QTime(14, 5))};
    const jobs::JobOutcome feito = ExecutaGeracaoKelloggs(f.db, par, g);
    ASSERT_TRUE(feito.concluido()) << feito.mensagem.toStdString();
    QFile arquivo(QDir(pasta.path()).filePath(u"SELLOUT_V1_202503311405.txt"_s));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll().count("\r\n"), 4);
    g.inicio = g.fim = QDate(2025, 4, 1);
    // A minute later the name would end in 202503311406, so a file written by the empty run could
    // not replace the first one unseen; the directory must still hold one file.
    g.agora = g.agora.addSecs(60);
    const jobs::JobOutcome vazio = ExecutaGeracaoKelloggs(f.db, par, g);
    EXPECT_EQ(vazio.mensagem, u"Não há dados para geração!"_s);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
    // Without PARAM_EST_NFPD the customer run fails; the failure comes back as the outcome's
    // message and not as an exception.
    par.PARAM_EST_NFPD.clear();
    g.tipo = TipoArquivoKelloggs::Clientes;
    EXPECT_TRUE(ExecutaGeracaoKelloggs(f.db, par, g)
                    .mensagem.startsWith(u"Erro ao carregar Arquivo de Clientes. Msg Org: "_s));

    ParametrosArquivosFabricante jde = LeParametrosJde(f.db, 1);
    jde.DIR_ARQ_SERV = pasta.path();
    const jobs::JobOutcome jf = ExecutaGeracaoJde(
        f.db, jde,
        {.empresa = 1,
         .filiais = {1},
         .fabricante = 7,
         .tipo = TipoArquivoJde::Vendas,
         .fechamento = true,
         .inicio = QDate(2025, 3, 1),
         .fim = QDate(2025, 3, 31),
         .hoje = QDate(2025, 4, 2)});
    ASSERT_TRUE(jf.concluido()) << jf.mensagem.toStdString();
    // The month in the name comes from hoje, 2 April, and not from the period of March; fechamento
    // gives the ending FECHAMENTO.
    EXPECT_TRUE(
        QFile::exists(QDir(pasta.path()).filePath(u"VENDA_11222333000181_202504_FECHAMENTO.txt"_s)));
}

namespace {

// TARVO_TEST_DATA expands to a string literal, which the compiler joins to the slash; the golden
// file's name is added at run time.
QString dado(const char *nome)
{
    return QStringLiteral(TARVO_TEST_DATA "/") + QLatin1String(nome);
}

// The month with the Accera settings: branch 1 the head office, sale 1, return 4 and transfer
// 9, the free field used with "VENDA NORMAL" for type 1; the customer registered on
// 15/01/2024 and the product in its group, class, brand and packing.
struct MesAccera : MesSellout {
    // MesSellout has already committed its month when this runs, so the updates below find the
    // rows they change.
    MesAccera()
    {
        db.exec(u"UPDATE TDIVISAO SET MATRIZ = 'S', UF = 'SP', CIDADE = 'SAO PAULO',"
                " BAIRRO = 'CENTRO', CEP = '01001000' WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        db.exec(u"UPDATE CE_FABRICANTE SET HAB_PARA_INTG_ACCERA = 'S' WHERE COD_EMP = 1"
                " AND COD_FABRIC = 7"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 3, 'CEREAIS')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 4,"
                " 'MATINAIS')"_s);
        db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES (1, 5,"
                " 'SUCRILHOS')"_s);
        db.exec(u"INSERT INTO CE_EMBALAGEM (COD_EMP, COD_EMB, DESCRICAO) VALUES (1, 6,"
                " 'CAIXA 12')"_s);
        // The product's registration date is bound as a date and time, while the customer's, in
        // the next statement, is text in day/month/year form. Text can hold a day that does not
        // exist, which a later test uses.
        db.exec(u"UPDATE CE_PRODUTOS SET GRUPO = 3, CLASSE = 4, MARCA = 5, COD_EMB = 6,"
                " DT_CADASTRO = ? WHERE COD_EMP = 1 AND COD_PROD = 10"_s,
                {QDateTime(QDate(2024, 1, 15), QTime(10, 0))});
        db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '15/01/2024', NOME_FANTASIA = 'BOM',"
                " RAZAO_SOCIAL = 'MERCADO BOM',"
                " BAIRRO = 'BELA VISTA', EMAIL = 'compras@bom.com.br' WHERE COD_EMP = 1"_s);
        // 24 in at branch 1 on the 9th, 7 out on the 10th.
        const QDateTime dia(QDate(2025, 3, 9), QTime(9, 0));
        // QTD_MOVTO is unsigned and TIPO_MOVTO tells in from out; the physical and fiscal
        // quantities carry the sign. The balance is 24 on the 9th and 24 - 7 = 17 from the 10th
        // on.
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                " QTD_FISCAL) VALUES (1, 10, 1, 1, ?, ?, 'E', '2', 24, 24, 24),"
                " (1, 10, 1, 2, ?, ?, 'S', '2', 7, -7, -7)"_s,
                {dia, dia, dia.addDays(1), dia.addDays(1)});
        // Must come before the UPDATE below, which would change no row if company 1 had no
        // settings yet.
        GaranteParametrosAccera(db, 1, u"1"_s, {}, u"4"_s, u"9"_s);
        db.exec(u"UPDATE VD_PARAM_ACCERA SET PARAM_USA_CAMPO_LIVRE = 'S', IDENT_CAMPO_LIVRE ="
                " 'OPERACAO', CAMPO_LIVRE_DEMAISMOVIM = 'OUTRAS', PARAM_DESTACA_CLI = 'S',"
                " PARAM_INT_CLI = '1', PARAM_ENV_PRODS = '1' WHERE COD_EMP = 1"_s);
        db.exec(u"INSERT INTO VD_PARAM_ACCERA_MOV_CAMPO_LIVRE (COD_EMP, TIPO, CAMPO_LIVRE)"
                " VALUES (1, 1, 'VENDA NORMAL')"_s);
    }

    // Reads the rows of one kind of file for both branches, with the settings taken afresh from
    // the table. The check is an EXPECT because the ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    LinhasAccera le(TipoArquivoAccera tipo, QDate ini = QDate(2025, 3, 1),
                    QDate fim = QDate(2025, 3, 31))
    {
        LinhasAccera l;
        const jobs::JobOutcome r = LeLinhasAccera(db, LeParametrosAccera(db, 1),
                                                  {.empresa = 1,
                                                   .filiais = {1, 2},
                                                   .fabricante = 7,
                                                   .tipo = tipo,
                                                   .inicio = ini,
                                                   .fim = fim,
                                                   .hoje = QDate(2025, 3, 31)},
                                                  l);
        EXPECT_TRUE(r.concluido()) << r.mensagem.toStdString();
        return l;
    }
};

} // namespace

TEST(ArquivosAccera, NumbersListsAndNamesAreThePartnersForms)
{
    // Fractions are cut toward zero and not rounded: 3.999 gives 3, and -2.5 gives -2, where
    // rounding down would give -3.
    EXPECT_EQ(InteiroAccera(3.999), u"3"_s);
    EXPECT_EQ(InteiroAccera(1250.75), u"1250"_s);
    EXPECT_EQ(InteiroAccera(-2.5), u"-2"_s);
    EXPECT_THROW(InteiroAccera(1e16), Error);
    ParametrosAccera p;
    p.TIPO_MOVTO_VENDA = u"1,4"_s;
    p.TIPO_MOVTO_TRANSFERENCIA = u"9"_s;
    const app::ListasTiposMovimento l = p.tiposMovto();
    EXPECT_EQ(l.todos, (QList<int>{1, 4, 9}));
    EXPECT_EQ(l.venda, (QList<int>{1, 4}));
    EXPECT_TRUE(l.bonificacao.isEmpty());
    EXPECT_TRUE(l.devolucao.isEmpty());
    EXPECT_EQ(l.transferencia, QList<int>{9});
    EXPECT_FALSE(p.semTiposMovto());
    EXPECT_TRUE(ParametrosAccera().semTiposMovto());
    EXPECT_EQ(NomeArquivoAccera(TipoArquivoAccera::Vendas, QDate(2025, 3, 31)),
              u"ACC_SELLOUT_20250331"_s);
}

TEST(ArquivosAccera, TheFiveFilesOfTheMonth)
{
    MesAccera f;
    const struct {
        TipoArquivoAccera tipo;
        const char *golden;
    } casos[] = {{TipoArquivoAccera::Produtos, "accera_produtos.txt"},
                 {TipoArquivoAccera::CentroDistribuicao, "accera_cdloja.txt"},
                 {TipoArquivoAccera::Estoque, "accera_estoque.txt"},
                 {TipoArquivoAccera::Vendas, "accera_vendas.txt"},
                 {TipoArquivoAccera::Clientes, "accera_clientes.txt"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.golden);
        // The stock file repeats its rows for each day of the period, so two days are enough: the
        // 9th, with 24 in, and the 10th, with 7 out.
        const QDate ini = c.tipo == TipoArquivoAccera::Estoque ? QDate(2025, 3, 9)
                                                               : QDate(2025, 3, 1);
        const QDate fim = c.tipo == TipoArquivoAccera::Estoque ? QDate(2025, 3, 10)
                                                               : QDate(2025, 3, 31);
        const LinhasAccera l = f.le(c.tipo, ini, fim);
        tarvo::testing::expectBytesMatchGolden(
            ArquivoAccera(f.db, 1, CnpjMatrizAccera(f.db, 1), l, ini, fim, QDate(2025, 3, 31))
                .bytes(),
            dado(c.golden));
    }
}

TEST(ArquivosAccera, DaysTimesRowsAndTheProgressPerRow)
{
    BaseSellout f;
    f.cadastros();
    LinhasAccera l;
    l.tipo = TipoArquivoAccera::Estoque;
    // 100 rows over the 5 days from 1 to 5 March make 500 lines; with the header and the closing E
    // the file has 502.
    for (int i = 0; i < 100; ++i)
        l.estoques << EstoqueAccera{u"D"_s,    u"11222333000181"_s, u"50955707000120"_s,
                                    u"789"_s,  QString(),           QString(),
                                    u"PROPRIO"_s, 1,                i + 1};
    jobs::JobControl controle;
    const records::DelimitedFile arquivo = ArquivoAccera(
        f.db, 1, u"11222333000181"_s, l, QDate(2025, 3, 1), QDate(2025, 3, 5), {}, &controle);
    EXPECT_EQ(arquivo.lineCount(), 502);
    // Progress counts the rows handed in, not the lines written: it stops at 100, though each row
    // gives five lines.
    EXPECT_EQ(controle.position(), 100);
    // A start after the end: the header and "E" only.
    EXPECT_EQ(QString::fromLatin1(ArquivoAccera(f.db, 1, u"11222333000181"_s, l,
                                                QDate(2025, 3, 5), QDate(2025, 3, 1), {})
                                      .bytes()),
              u"H;11222333000181;20250305;20250301\r\nE\r\n"_s);
    LinhasAccera p;
    p.tipo = TipoArquivoAccera::Produtos;
    ProdutoAccera produto;
    produto.TIPO_REG = u"D"_s;
    produto.DESC_PROD = QString(61, u'A');
    produto.DT_CADASTRO = QDateTime(QDate(2024, 1, 15), QTime());
    p.produtos << produto;
    const QStringList campos =
        QString::fromLatin1(ArquivoAccera(f.db, 1, {}, p, {}, {}, QDate(2025, 3, 31)).bytes())
            .split(u"\r\n"_s)[1]
            .split(u';');
    EXPECT_EQ(campos[4].size(), 60);
}

TEST(ArquivosAccera, NothingToSendOrAnUnreadableDateLeavesNoFile)
{
    MesAccera f;
    QTemporaryDir pasta;
    LinhasAccera l;
    GeracaoAccera g{.empresa = 1,
                    .filiais = {1},
                    .fabricante = 7,
                    .tipo = TipoArquivoAccera::Vendas,
                    .inicio = QDate(2025, 4, 1),
                    .fim = QDate(2025, 4, 30),
                    .hoje = QDate(2025, 4, 30)};
    // The fixture's sales are of March, so April has nothing to send; the reading itself says so,
    // before there is a file to write.
    EXPECT_EQ(LeLinhasAccera(f.db, LeParametrosAccera(f.db, 1), g, l).mensagem,
              u"Não há dados para geração!"_s);
    // 31 February does not exist, but the column takes it as text. Reading the rows still
    // succeeds; the failure comes from GravaArquivoAccera, whose message names the customer by
    // CNPJ.
    f.db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '31/02/2024' WHERE COD_EMP = 1"_s);
    g.tipo = TipoArquivoAccera::Clientes;
    g.inicio = QDate(2025, 3, 1);
    ASSERT_TRUE(LeLinhasAccera(f.db, LeParametrosAccera(f.db, 1), g, l).concluido());
    const QString caminho = QDir(pasta.path()).filePath(u"ACC_PDVS_20250430.TXT"_s);
    const jobs::JobOutcome r = GravaArquivoAccera(f.db, g, l, caminho);
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro na geração do arquivo. Verifique o cliente de"
                                      " CNPJ.: 01234567000190. Msg Org: "_s))
        << r.mensagem.toStdString();
    // Hidden files are listed too, so a temporary file left by the failed writing would be seen.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

namespace {

constexpr int kLinhas = 3000;

// Two years of invoices and orders of both branches, one maker's product in ten.
struct PlanosSellout : BaseSellout {
    PlanosSellout()
    {
        tarvo::testing::FillAnotherCompany(db);
        db::Transaction tx(db);
        cadastros();
        db.exec(kSerie + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                         " FABRICANTE) SELECT 1, I, 'PRODUTO', 'UN', CASE WHEN I % 10 = 0"
                         " THEN 7 ELSE 8 END FROM N"_s,
                {kLinhas});
        db.exec(kSerie + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP)"
                         " SELECT 1, I, 'CLIENTE', '01234567000190', '01310100' FROM N"_s,
                {kLinhas});
        db.exec(kSerie + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                         " TIPO_MOVTO) SELECT 1, I, 1 + I % 2, I, 2, 1 FROM N"_s,
                {kLinhas});
        // The invoices start on 31/12/2024, the day before the two years. Rows 2921 to 3000, which
        // the loop below does not reach, stay on that day and outside the tested month.
        db.exec(kSerie + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI,"
                         " DT_EMISSAO, FLAG) SELECT 1, 1 + I % 2, I, I, '1', I, ?, 'I' FROM N"_s,
                {kLinhas, QDateTime(QDate(2024, 12, 31), QTime(9, 0))});
        // Day n takes the rows above 4n up to 4n + 4: day 0 has 1 to 4, day 1 has 5 to 8. The open
        // lower bound keeps the days from overlapping. Orders and invoices get the same dates.
        for (int dia = 0; dia < 730; ++dia) {
            const QVariantList v{QDateTime(QDate(2025, 1, 1).addDays(dia), QTime(9, 0)),
                                 dia * 4, dia * 4 + 4};
            db.exec(u"UPDATE NF_LANC SET DT_EMISSAO = ? WHERE COD_EMP = 1 AND COD_LANC > ?"
                    " AND COD_LANC <= ?"_s,
                    v);
            db.exec(u"UPDATE PV_PEDIDO SET DATA = ?, SITUACAO = 'F' WHERE COD_EMP = 1"
                    " AND COD_PED > ? AND COD_PED <= ?"_s,
                    v);
        }
        // 7 and 3000 have no common factor, so each product is sold once, in scattered order.
        // Order 7 takes product 1 + 49 = 50, of maker 7, and so it goes for the orders ending in
        // 7. March 2026 has rows 1697 to 1820, 13 of them the maker's.
        db.exec(kSerie + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                         " VR_UNIT, VR_TOTAL) SELECT 1, I, 1, CAST(1 + (I * 7) % ? AS"
                         " VARCHAR(25)), 2, 3, 6 FROM N"_s,
                {kLinhas, kLinhas});
        db.exec(kSerie + u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                         " QTD, VR_UNIT, VR_TOTAL, PEDIDO) SELECT 1, 1 + I % 2, I, 1,"
                         " CAST(1 + (I * 7) % ? AS VARCHAR(25)), 2, 3, 6, I FROM N"_s,
                {kLinhas, kLinhas});
        tx.commit();
    }
};

} // namespace

TEST(SelloutPlanos, TheMonthsSalesAndCustomersReadNoBigTableWholeAndNothingPerRow)
{
    PlanosSellout f;
    std::vector<db::RecordedStatement> todos;
    int linhas = 0;
    const QDate ini(2026, 3, 1), fim(2026, 3, 31);
    // A new recorder for each basis keeps their statements apart, so a query run once on each
    // basis is not counted as repeated.
    for (int base : {0, 1}) {
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        linhas += int(PRC_ERP_CONS_VENDAS_KELLOGGS(f.db, 1, {1, 2}, ini, fim, 7, kListas, base)
                          .size());
        linhas += int(PRC_ERP_CONS_VENDAS_JDE(f.db, 1, {1, 2}, ini, fim, 7, kListas, base).size());
        linhas += int(PRC_ERP_CONS_CLIENTES_KELLOGGS(f.db, 1, ini, fim, true, 7, base).size());
        linhas += int(
            PRC_ERP_CONS_CLIENTES_JDE(f.db, 1, {1, 2}, true, ini, fim, 7, base, u"1"_s).size());
        if (base == 1) {
            linhas += int(PRC_ERP_CONS_VENDAS_ACCERA(f.db, 1, {1, 2}, ini, fim, kListas, u"S"_s, 7,
                                                     ParametrosAccera())
                              .size());
            linhas += int(
                PRC_ERP_CONS_CLIENTES_ACCERA(f.db, 1, ini, fim, u"1"_s, u"S"_s, 7).size());
            linhas += int(PRC_ERP_CONS_PRODUTOS_ACCERA(f.db, 1, 1, 7).size());
            linhas += int(PRC_ERP_CONS_ESTOQUES_ACCERA(f.db, 1, {1, 2}, 7).size());
        }
        // Detached before the recorder goes out of scope, as the database was given its address.
        f.db.setStatementRecorder(nullptr);
        for (const db::RecordedStatement &st :
             tarvo::testing::StatementsRunPerRow(gravador.statements(), 20))
            ADD_FAILURE() << "run per row: " << tarvo::testing::OneLine(st.sql).toStdString();
        // Copied out because the recorder ends with this round, while the plans are examined after
        // the loop.
        todos.insert(todos.end(), gravador.statements().begin(), gravador.statements().end());
    }
    // Guards the checks against passing on empty results: selections that found nothing would run
    // too few statements to show a query per row.
    EXPECT_GT(linhas, 20);
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(f.db, todos))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
    // The last check needs Postgres; on another engine the test ends with the checks above.
    if (f.db.engine() != db::Engine::Postgres)
        return;
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansPerRowWhenFresh(f.db, todos))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}

// The six Kelloggs and JDE files of the small month, through the generation runs, byte for
// byte: names, layouts, cuts, signs and balances.
TEST(SelloutArquivos, EachKindOfTheMonthIsWrittenAsItsGoldenFile)
{
    MesSellout f;
    // 24 in at branch 1 on the 9th, 7 out on the 10th.
    const QDateTime dia(QDate(2025, 3, 9), QTime(9, 0));
    // Stock is 24 after the 9th and 17 after the 10th. The stock period runs to the 11th, a day
    // without a movement of its own.
    f.db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
              " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
              " QTD_FISCAL) VALUES (1, 10, 1, 1, ?, ?, 'E', '2', 24, 24, 24),"
              " (1, 10, 1, 2, ?, ?, 'S', '2', 7, -7, -7)"_s,
              {dia, dia, dia.addDays(1), dia.addDays(1)});
    GaranteParametrosKelloggsJde(f.db, 1, {u"1"_s, {}, u"4"_s, u"9"_s});
    const QDate ini(2025, 3, 1), fim(2025, 3, 31), iniEstoque(2025, 3, 9), fimEstoque(2025, 3, 11);
    const QDateTime agora(QDate(2025, 3, 31), QTime(14, 5));
    // Runs one kind of file into the given directory. The settings are read again on each call, so
    // the directory set for one case does not carry over to the next.
    const auto kelloggs = [&](TipoArquivoKelloggs tipo, const QString &pasta) {
        ParametrosArquivosFabricante par = LeParametrosKelloggs(f.db, 1);
        par.DIR_ARQ_SERV = pasta;
        const bool estoque = tipo == TipoArquivoKelloggs::Estoque;
        return ExecutaGeracaoKelloggs(f.db, par,
                                      {.empresa = 1,
                                       .filiais = {1, 2},
                                       .fabricante = 7,
                                       .tipo = tipo,
                                       .inicio = estoque ? iniEstoque : ini,
                                       .fim = estoque ? fimEstoque : fim,
                                       .agora = agora});
    };
    // fechamento is not set, and the sales file is expected to end in PREVIA; hoje gives 202504 in
    // its name and 20250402 in the stock file's.
    const auto jde = [&](TipoArquivoJde tipo, const QString &pasta) {
        ParametrosArquivosFabricante par = LeParametrosJde(f.db, 1);
        par.DIR_ARQ_SERV = pasta;
        const bool estoque = tipo == TipoArquivoJde::Estoque;
        return ExecutaGeracaoJde(f.db, par,
                                 {.empresa = 1,
                                  .filiais = {1, 2},
                                  .fabricante = 7,
                                  .tipo = tipo,
                                  .inicio = estoque ? iniEstoque : ini,
                                  .fim = estoque ? fimEstoque : fim,
                                  .hoje = QDate(2025, 4, 2)});
    };
    // gera hides which partner runs, so both enumerations fit one table. The lambdas hold
    // kelloggs, jde and, through them, the fixture by reference, so the table must not outlive
    // this test body.
    struct Caso {
        std::function<jobs::JobOutcome(const QString &)> gera;
        QString nome;
        const char *golden;
    };
    const Caso casos[] = {
        {[&](const QString &p) { return kelloggs(TipoArquivoKelloggs::Vendas, p); },
         u"SELLOUT_V1_202503311405.txt"_s, "sellout_kelloggs_vendas.txt"},
        {[&](const QString &p) { return kelloggs(TipoArquivoKelloggs::Estoque, p); },
         u"ESTOQUE_V1_202503311405.txt"_s, "sellout_kelloggs_estoque.txt"},
        {[&](const QString &p) { return kelloggs(TipoArquivoKelloggs::Clientes, p); },
         u"PAINEL_V1_202503311405.txt"_s, "sellout_kelloggs_clientes.txt"},
        {[&](const QString &p) { return jde(TipoArquivoJde::Vendas, p); },
         u"VENDA_11222333000181_202504_PREVIA.txt"_s, "sellout_jde_vendas.txt"},
        {[&](const QString &p) { return jde(TipoArquivoJde::Estoque, p); },
         u"ESTOQUE_11222333000181_20250402.txt"_s, "sellout_jde_estoque.txt"},
        {[&](const QString &p) { return jde(TipoArquivoJde::Clientes, p); },
         u"CADASTRO_CLIENTE_11222333000181.txt"_s, "sellout_jde_clientes.txt"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.golden);
        // A fresh directory for each case lets the listing below be compared whole: a second file
        // or a different name fails the test.
        QTemporaryDir pasta;
        const jobs::JobOutcome r = c.gera(pasta.path());
        ASSERT_TRUE(r.concluido()) << r.mensagem.toStdString();
        ASSERT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{c.nome});
        QFile arquivo(QDir(pasta.path()).filePath(c.nome));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        tarvo::testing::expectBytesMatchGolden(arquivo.readAll(), dado(c.golden));
    }
}
