/*
 * Checks the NeoGrid files at three levels. ArquivoNeoGrid turns rows that the caller supplies
 * into a delimited file, RegistrosArquivoNeoGrid selects the rows from the database first, and
 * GeraArquivoNeoGrid writes the result to disk and returns an outcome. The NeoGrid struct seeds
 * the database, hands out a ready request for March 2026 and sets the company's parameters where a
 * test depends on them. Correct output is compared with golden files, refusals by their message.
 * The last test covers the parameter row itself: its checks, saving and reading back.
 */
#include "integrations/arquivos_neogrid.h"
#include "integrations/parametros_neogrid.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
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

using T = TipoArquivoNeoGrid;

QString golden(const char *nome)
{
    return QStringLiteral(TARVO_TEST_DATA "/") + QLatin1String(nome);
}

// Runs f and returns the message of the Error it throws, or an empty string when it throws none,
// so a comparison with an expected text also fails if nothing was refused. Other exceptions pass
// through.
QString falhaDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

// Company 1, branch 1 (CNPJ 11222333000181, SP, CEP 01310100); manufacturer 7 HEINZ enabled for
// NeoGrid (CNPJ 50955707000120), manufacturer 8 not enabled, manufacturer 9 enabled without a
// CNPJ. Products 10 and 11 of 7 (packages 12 and 12345), product 12 of 8. Invoice NF 321 (two
// items, one of 8) due in 30 days, NF 322 of CFOP 5910 (valid for the "02" type) without
// instalments. Seller 2 "AN.A-1" with supervisor 4.
struct NeoGrid {
    // Declared before db, which refers to the database inside it; members are initialised in this
    // order.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    receivables::registerReceivablesSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();
    const QDateTime dia{QDate(2026, 3, 10), QTime(9, 5)};

    NeoGrid()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, UF, CEP) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181', 'SP', '01310100')"_s);
        // Each row left out of the manufacturers' list fails one condition: 8 is not enabled, and
        // 5 belongs to company 2.
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ,"
                " HAB_PARA_INTG_NEOGRID) VALUES (1, 7, 'HEINZ', '50955707000120', 'S'),"
                " (1, 8, 'OUTRO', '1', 'N'), (1, 9, 'SEM CNPJ', NULL, 'S'),"
                " (2, 5, 'DE OUTRA', '2', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, PROCODBAR,"
                " TIPO_ITEM, PE_QTD, VR_VENDA) VALUES (1, 10, 'KETCHUP', 7, '7891', '00', 12,"
                " 1234.5), (1, 11, 'MOSTARDA', 7, '7892', '00', 12345, 3),"
                " (1, 12, 'OUTRO', 8, '7893', '00', 1, 1)"_s);
        // CIDADE holds the key of the TCIDADES row inserted next, so the two must agree.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP, UF, CIDADE,"
                " TELEFONES) VALUES (1, 100, 'MERCADO A', '01234567000190', '04000000', 'RJ',"
                " 3, '(21) 5555-1234')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 3, 'RIO', 'RJ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_SUP_VDA) VALUES"
                " (1, 2, 'ANA', 4)"_s);
        db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME) VALUES"
                " (1, 4, 'CARLOS')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " TIPO_MOVTO) VALUES (1, 500, 1, 100, 2, ?, 1)"_s,
                {dia});
        // The third invoice has the same customer, date and CFOP as the first, but FLAG 'C'
        // instead of 'I'.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI,"
                " DT_EMISSAO, CFOP, FLAG) VALUES (1, 1, 1000, 321, '1', 100, ?, '5102', 'I'),"
                " (1, 1, 1001, 322, '1', 100, ?, '5910', 'I'),"
                " (1, 1, 1002, 323, '1', 100, ?, '5102', 'C')"_s,
                {dia, dia, dia});
        // Two units at 1234.5 make the total of 2469. Item 2 of the first invoice is a product of
        // manufacturer 8, so invoice 1001 supplies the second row of a selection for manufacturer
        // 7; the failed-run test relies on that.
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_UNIT, VR_TOTAL, VR_PIS, VR_COFINS, COD_FISCAL, PEDIDO) VALUES"
                " (1, 1, 1000, 1, '10', 2, 1234.5, 2469, 1.10, 5.05, 1, 500),"
                " (1, 1, 1000, 2, '12', 1, 1, 1, 0, 0, 1, 500),"
                " (1, 1, 1001, 1, '11', 1, 3, 3, 0, 0, 4, 500),"
                " (1, 1, 1002, 1, '10', 1, 3, 3, 0, 0, 1, 500)"_s);
        // Due on 25 March and 9 April, 15 and 30 days after the issue date.
        db.exec(u"INSERT INTO NF_FATURA (COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR, DT_VENCTO)"
                " VALUES (1, 1, 1000, 1, 100, ?), (1, 1, 1000, 2, 100, ?)"_s,
                {QDateTime(QDate(2026, 3, 25), QTime()), QDateTime(QDate(2026, 4, 9), QTime())});
        db.exec(u"INSERT INTO NF_CFOP (CFOP, VALIDA_CFOP) VALUES ('5910', 'S'), ('5102', 'N')"_s);
    }

    // Returns a copy that a test can change before using it. The fixed moment in agora, 14:07:09
    // on 31 March, is what ends the file names as 20260331140709.
    PedidoArquivoNeoGrid pedido(T tipo) const
    {
        PedidoArquivoNeoGrid p;
        p.tipo = tipo;
        p.empresa = 1;
        p.filial = 1;
        p.fabricante = 7;
        p.inicio = QDate(2026, 3, 1);
        p.fim = QDate(2026, 3, 31);
        p.agora = QDateTime(QDate(2026, 3, 31), QTime(14, 7, 9));
        return p;
    }
    void parametros(const QString &bonif, const QString &basis, const QString &clientes)
    {
        // Has to come before the UPDATE, which would change nothing, without any error, if company
        // 1 had no row.
        GaranteParametrosNeoGrid(db, 1);
        db.exec(u"UPDATE TCONFIG_NEOGRID SET COD_CFOP_BONIF = ?, PARAM_EST_NFPD = ?,"
                " PARAM_INT_CLI = ? WHERE COD_EMP = 1"_s,
                {bonif, basis, clientes});
    }
};

// Starts a row set with the 25 columns of a sale and adds the first row. Values are matched to
// columns by position, so item() has to list its values in exactly this order; further rows are
// added to the result.
LinhasNeoGrid linhaVenda(QVariantList valores)
{
    LinhasNeoGrid l({u"NUMERO_NF"_s,  u"SERIE"_s,        u"TIPO_NF"_s,     u"CFOP"_s,
                     u"COD_LANC"_s,   u"TIPO"_s,         u"DATA_EMISSAO"_s, u"COD_VENDEDOR"_s,
                     u"CNPJ"_s,       u"uf"_s,           u"CEP_DIV"_s,     u"CEP_CLI"_s,
                     u"TIPO_FRETE"_s, u"PRODUTO"_s,      u"QTD"_s,         u"VR_UNIT"_s,
                     u"BONIFICACAO"_s, u"VALOR_TOTAL_BRUTO"_s, u"VALOR_TOTAL_LIQUIDO"_s,
                     u"VR_IPI"_s,     u"VR_PIS"_s,       u"VR_COFINS"_s,   u"VR_ICMS_ST"_s,
                     u"ICMS"_s,       u"VR_DESCONTO"_s});
    l.adiciona(std::move(valores));
    return l;
}

// One sale row in the column order of linhaVenda. Quantity and totals stay the same whatever price
// is passed: 2469 is 2 times 1234.5, so with a price of 3 the totals no longer follow from it.
QVariantList item(int nf, const QString &serie, int lanc, const QString &produto, double unit)
{
    return {nf,   serie, u"01"_s, u"5102"_s, lanc, u"NF"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 5)),
            u"2.1-0"_s, u"01234567000190"_s, u"SP"_s, u"01310100"_s, u"04000000"_s, u"0"_s,
            produto, 2.0, unit, u"N"_s, 2469.0, 2469.0, 0.0, 1.10, 5.05, 0.0, 18.0, 0.0};
}

} // namespace

TEST(ArquivosNeoGrid, SalesFromRowsGoldenInvoiceByInvoice)
{
    NeoGrid f;
    // The first two rows share the number 321 and COD_LANC 1000 and differ in the series, the
    // third has another number. Neither the number nor COD_LANC alone tells the first two apart.
    LinhasNeoGrid linhas = linhaVenda(item(321, u"1"_s, 1000, QString(31, u'P'), 1234.5));
    linhas.adiciona(item(321, u"2"_s, 1000, u"10"_s, 3));
    linhas.adiciona(item(322, u"1"_s, 1001, u"11"_s, 3));
    const records::DelimitedFile arquivo =
        ArquivoNeoGrid(f.db, f.pedido(T::Vendas), linhas);
    tarvo::testing::expectBytesMatchGolden(arquivo.bytes(), golden("neogrid_vendas.txt"));
}

TEST(ArquivosNeoGrid, SalesFromTheInvoicesOfTheManufacturer)
{
    NeoGrid f;
    // The bonus list "4" matches the COD_FISCAL of the item on NF 322; the items of the other
    // invoices have 1.
    f.parametros(u"4"_s, u"0"_s, u"0"_s);
    const records::DelimitedFile arquivo = RegistrosArquivoNeoGrid(f.db, f.pedido(T::Vendas));
    tarvo::testing::expectBytesMatchGolden(arquivo.bytes(), golden("neogrid_vendas_notas.txt"));
}

TEST(ArquivosNeoGrid, RegisterFilesGolden)
{
    NeoGrid f;
    f.parametros(QString(), u"0"_s, u"1"_s);
    for (const auto &[tipo, nome] : {std::pair{T::Produtos, "neogrid_produtos.txt"},
                                     std::pair{T::Clientes, "neogrid_clientes.txt"},
                                     std::pair{T::Vendedores, "neogrid_vendedores.txt"}})
        tarvo::testing::expectBytesMatchGolden(RegistrosArquivoNeoGrid(f.db, f.pedido(tipo)).bytes(),
                                               golden(nome));
    // The stock rows are given directly because the fixture inserts no stock. They include a
    // negative stock and a negative quantity in transit, so the golden file fixes how both are
    // written.
    LinhasNeoGrid estoque({u"COD_PROD"_s, u"QTD_ESTOQUE"_s, u"QTD_TRANSITO"_s});
    estoque.adiciona({10, -3.0, 0.0});
    estoque.adiciona({11, 12.5, -1.0});
    PedidoArquivoNeoGrid p = f.pedido(T::Estoque);
    p.inicio = QDate(2026, 3, 15);
    tarvo::testing::expectBytesMatchGolden(ArquivoNeoGrid(f.db, p, estoque).bytes(),
                                           golden("neogrid_estoque.txt"));
}

TEST(ArquivosNeoGrid, NoRowsNoHeader)
{
    NeoGrid f;
    PedidoArquivoNeoGrid p = f.pedido(T::Vendas);
    // A single day long before the fixture's invoices, which leaves nothing to select; the file
    // then has no bytes at all.
    p.inicio = p.fim = QDate(2025, 1, 1);
    EXPECT_TRUE(RegistrosArquivoNeoGrid(f.db, p).bytes().isEmpty());
}

TEST(ArquivosNeoGrid, RefusedValuesNameTheRow)
{
    NeoGrid f;
    LinhasNeoGrid separador = linhaVenda(item(321, u"1"_s, 1000, u"10"_s, 3));
    // The bar separates the fields of the file, so a product code that contains it would split
    // into two. The row number in the message counts from 1.
    separador.adiciona(item(321, u"1"_s, 1000, u"A|B"_s, 3));
    EXPECT_TRUE(falhaDe([&] { ArquivoNeoGrid(f.db, f.pedido(T::Vendas), separador); })
                    .startsWith(u"Linha 2 da seleção: "_s));
    // 12345678.95 takes eleven characters in a field of ten. The message gives the row, the field
    // and the value.
    LinhasNeoGrid largo = linhaVenda(item(321, u"1"_s, 1000, u"10"_s, 12345678.95));
    EXPECT_EQ(falhaDe([&] { ArquivoNeoGrid(f.db, f.pedido(T::Vendas), largo); }),
              u"Linha 1 da seleção: Campo 7: O valor 12345678.95 não cabe em 10 posições."_s);
    // Rows that lack a column the file needs are refused as well, instead of giving an empty
    // field.
    LinhasNeoGrid semColuna({u"COD_PROD"_s});
    semColuna.adiciona({10});
    EXPECT_FALSE(falhaDe([&] { ArquivoNeoGrid(f.db, f.pedido(T::Estoque), semColuna); })
                     .isEmpty());
}

TEST(ArquivosNeoGrid, ManufacturersEnabledAndTheirCnpj)
{
    NeoGrid f;
    // Manufacturer 9 is listed although it has no CNPJ; the refusal comes later, when a file is
    // requested for it.
    const auto lista = FabricantesNeoGrid(f.db, 1);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].second, u"7-HEINZ"_s);
    EXPECT_EQ(lista[1].second, u"9-SEM CNPJ"_s);
    PedidoArquivoNeoGrid p = f.pedido(T::Produtos);
    p.fabricante = 9;
    EXPECT_EQ(falhaDe([&] { RegistrosArquivoNeoGrid(f.db, p); }),
              u"Fabricante não possui CNPJ preenchido em seu cadastro.\n"
              "Para geração do arquivo, obrigatório preenchimento do CNPJ!"_s);
    // File kind, the manufacturer's CNPJ, the branch's CNPJ and the moment of the run. The sellers
    // file below leaves out the manufacturer.
    EXPECT_EQ(NomeArquivoNeoGrid(f.db, f.pedido(T::Vendas)),
              u"VENDAS_50955707000120_11222333000181_20260331140709"_s);
    EXPECT_EQ(NomeArquivoNeoGrid(f.db, f.pedido(T::Vendedores)),
              u"RELVEN_11222333000181_20260331140709"_s);
}

TEST(ArquivosNeoGrid, AFailedRunLeavesNoFileUnderItsName)
{
    NeoGrid f;
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"VENDAS.TXT"_s);
    // product 10 sold at a price too wide for its field, found at the second row
    f.db.exec(u"UPDATE NF_LANC_ITEM SET VR_UNIT = 12345678.95 WHERE COD_LANC = 1001"_s);
    // The refusal arrives as a failed outcome with a message, not as an exception.
    const jobs::JobOutcome r = GeraArquivoNeoGrid(f.db, f.pedido(T::Vendas), caminho);
    EXPECT_TRUE(r.falhou());
    EXPECT_TRUE(r.mensagem.contains(u"Linha 2 da seleção"_s)) << r.mensagem.toStdString();
    EXPECT_FALSE(QFile::exists(caminho));
    // Counts the files of the whole folder, so a partial file under another name would be noticed
    // too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    f.db.exec(u"UPDATE NF_LANC_ITEM SET VR_UNIT = 3 WHERE COD_LANC = 1001"_s);
    // The same path works once the price is corrected: the failed run leaves nothing that blocks
    // the next one.
    EXPECT_TRUE(GeraArquivoNeoGrid(f.db, f.pedido(T::Vendas), caminho).concluido());
    EXPECT_TRUE(QFile::exists(caminho));
}

TEST(ParametrosNeoGrid, SaveChecksInTheWindowsOrder)
{
    NeoGrid f;
    QTemporaryDir dir;
    // A complete set of values that passes every check; each case below spoils a copy of it.
    ParametrosNeoGrid ok = GaranteParametrosNeoGrid(f.db, 1);
    ok.PATH_LEITURA_ARQ = dir.path();
    ok.PDR_BUSCA_ARQ = u"PD*"_s;
    ok.PDR_BUSCA_ARQ_EXTENSAO = u".TXT"_s;
    ok.PARAM_TIPO_COD_VEND = u"0"_s;
    ok.PARAM_TIPO_LSTPRC_PDR = u"0"_s;
    // Fills each slot, because one empty movement type or unit would be refused before the case
    // under test is reached.
    for (auto &t : ok.TIPO_MOVTO_PD)
        t = 1;
    for (QString &u : ok.UNID)
        u = u"UN"_s;
    ok.COD_CFOP_BONIF = u"1,4,5,7"_s;
    // Must hold before the cases mean anything: it shows that a refusal below comes from the
    // change and not from the base values.
    EXPECT_FALSE(ConfereParametrosNeoGrid(ok));
    struct Caso {
        std::function<void(ParametrosNeoGrid &)> muda;
        QString mensagem;
        int aba;
    };
    // Each case gives the expected message and the tab it belongs to. A path of blanks counts as
    // missing and has another message than a folder that doesn't exist. Setting
    // PARAM_TIPO_COD_VEND to "1" makes the default seller mandatory, and the base values have
    // none. In the list "1,,4" the empty place between the commas is refused.
    const Caso casos[] = {
        {[](auto &p) { p.PATH_LEITURA_ARQ = u"  "_s; },
         u"Informe o diretório para leitura dos arquivos de Pedido!"_s, 1},
        {[&](auto &p) { p.PATH_LEITURA_ARQ = dir.filePath(u"nao-existe"_s); },
         u"Informe um diretório válido para leitura dos arquivos de Pedido!"_s, 1},
        {[](auto &p) { p.PARAM_TIPO_COD_VEND = u"1"_s; }, u"Informe o Vendedor padrão do Pedido!"_s,
         1},
        {[](auto &p) { p.TIPO_MOVTO_PD[3].reset(); },
         u"Informe o tipo de movimento para o Tipo de Pedido 003"_s, 2},
        {[](auto &p) {
             // Two units are missing but one message is expected, for index 6: the check stops at
             // the first gap.
             p.UNID[6].clear();
             p.UNID[9].clear();
         },
         u"Informe a Unidade para MTQ - Metro Cúbico"_s, 3},
        {[](auto &p) { p.COD_CFOP_BONIF = u"1,,4"_s; },
         u"Informe os códigos de CFOP de Bonificação separados por vírgula, ex: 1,4,5,7"_s, 4},
    };
    for (const Caso &c : casos) {
        ParametrosNeoGrid p = ok;
        c.muda(p);
        const auto falha = ConfereParametrosNeoGrid(p);
        // Must be an ASSERT, since falha is read right after; the expected text tells which case
        // went wrong.
        ASSERT_TRUE(falha) << c.mensagem.toStdString();
        EXPECT_EQ(falha->mensagem, c.mensagem);
        EXPECT_EQ(falha->aba, c.aba);
    }
    GravaParametrosNeoGrid(f.db, 1, ok);
    const auto lido = LeParametrosNeoGrid(f.db, 1);
    ASSERT_TRUE(lido);
    // The extension was given as ".TXT" and comes back without its point.
    EXPECT_EQ(lido->PDR_BUSCA_ARQ_EXTENSAO, u"TXT"_s);
    EXPECT_EQ(lido->COD_CFOP_BONIF, u"1,4,5,7"_s);
    // Saving has to update the row that already exists for the company; a second one would make
    // the count 2.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCONFIG_NEOGRID"_s).toInt(), 1);
}
