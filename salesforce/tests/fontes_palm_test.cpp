/*
 * Runs the queries that feed the handheld packs against a small database and checks the columns,
 * rows, order and computed values they return. Each test builds its own DistribuicaoDb, fills it
 * through the fixture's helpers or plain SQL, and hands its connection to the query functions.
 * Results are read from a RowSet by row index and column name, so the row order matters to nearly
 * every value checked. Rows of a second company, seller or branch are planted beside the expected
 * ones, so a dropped filter changes a count or an amount.
 */
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/tests/distribuicao_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::salesforce::testing {
namespace {

// Turns one column into a list in row order, so a single comparison covers which rows came, how
// many and in what order. No rows give an empty list; a null or non-numeric value reads as 0.
QList<int> inteiros(const db::RowSet &rows, const QString &coluna)
{
    QList<int> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.value(i, coluna).toInt();
    return out;
}

// With no data, only the SQL itself and the column names are exercised; the filters and sums need
// rows and are covered by the tests below.
TEST(FontesPalm, EverySourceRunsOnTheEmptyDatabaseAndNamesTheColumnsItsTableReads)
{
    DistribuicaoDb f;
    const QDate hoje(2026, 5, 4);
    // run delays the query until the loop, where a throw can be caught and labelled with fonte.
    // colunas lists names that must be present; extra columns and their order are not checked.
    struct Case {
        const char *fonte;
        std::function<db::RowSet()> run;
        QStringList colunas;
    };
    // The lambdas hold f and hoje by reference, so both must be declared before this table and
    // outlive the loop.
    const Case cases[] = {
        {"classes", [&] { return SP_ERP_CONSPDA_CLASSE(f.db(), 1); },
         {u"COD_CLASSES"_s, u"DESCRICAO"_s}},
        {"cidades", [&] { return SP_ERP_CONSPDA_CIDADES(f.db(), 1); },
         {u"COD_CIDADE"_s, u"NOME"_s, u"COD_LSTPRC"_s}},
        {"condpagto", [&] { return SP_ERP_CONSPDA_CONDPAGTO(f.db(), 1); },
         {u"COD_PAGTO"_s, u"DESCRICAO"_s, u"COD_LSTPRC"_s}},
        {"produtos empenho pronta entrega",
         [&] {
             // Designated initialisers must follow the order in which the struct declares its
             // fields; a field left out keeps its default.
             return SP_ERP_CONSPDA_LISTAPRODUTOS_EMPENHO(
                 f.db(), {.PCOD_EMP = 1, .PVENDEDOR = 3, .PPROD_VINCLSTPRC = u"S"_s,
                          .PCOD_FIL = 2, .PHAB_PRONTAENTREGA = u"S"_s, .PDESC_PROD = u"S"_s});
         },
         {u"COD_PROD"_s, u"ESTOQUE"_s, u"VR_VENDA"_s, u"PAD_ENC"_s, u"VR_COMPRA"_s}},
        {"estoque por filial", [&] { return SP_PDA_CONSESTOQUEPORFILIAL(f.db(), 1, 2); },
         {u"COD_PROD"_s, u"ESTOQUE"_s}},
        {"aliquotas", [&] { return SP_ERP_CONSNF_ALIQ(f.db(), 1); },
         {u"ESTADO"_s, u"ALIQ_ICMS"_s, u"SIT_TRIB"_s}},
        {"tratamento fiscal", [&] { return SP_ERP_CONS_TRAT_FISCAL(f.db(), 1, 4); },
         {u"COD_TRAT_FISC"_s, u"RED_BAS_CALC_FE"_s}},
        {"clientes", [&] { return SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(f.db(), 1, u"P1"_s, u"N"_s, hoje); },
         {u"COD_CLI"_s, u"CIDADE"_s, u"QTD_TIT_ABE"_s, u"QTD_TIT_VEN"_s, u"DAT_LIM_CRED"_s}},
        {"pedidos", [&] { return SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(f.db(), 1, 5, {101, 105}); },
         {u"COD_PED"_s, u"DT_CADASTRO_PDA"_s, u"APELIDO_TIPOMOVTO"_s}},
        {"itens", [&] { return SP_ERP_CONS_ITEM_PEDIDO_GERAR_PDB(f.db(), 1, 1, 101); },
         {u"COD_PED"_s, u"COD_FILIAL"_s, u"QTD_FAT"_s, u"TIPO_OPER"_s}},
        {"roteiro", [&] { return SP_ERP_CONSPDA_ROTEIRO_VISITA(f.db(), 1, 3); },
         {u"VISITA"_s, u"SEQ_ATEND"_s, u"COD_CLI"_s}},
        {"listas", [&] { return SP_ERP_CONSPDA_LSTPRCPROD(f.db(), 1, 3, 2, u"S"_s); },
         {u"COD_LSTPRC"_s, u"COD_PROD"_s, u"UNID"_s, u"VR_VENDA"_s, u"DESCONTO_MAXIMO"_s}},
        {"preco por quantidade", [&] { return SP_ERP_CONS_ITENS_LSTPRC_ITEMQTD(f.db(), 1); },
         {u"QTD_MIN"_s, u"QTD_MAX"_s, u"VLR_VENDA_MIN"_s}},
        {"credito", [&] { return ConsultaCreditoClientes(f.db(), 1, 3, hoje); },
         {u"COD_CLI"_s, u"VLR_ATU_LIM_CRED"_s, u"CTRL_CRED"_s}},
        {"parcelas", [&] { return SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(f.db(), 1, u"P1"_s); },
         {u"COD_TITULO"_s, u"TIPO"_s, u"NUM_BOLETO"_s, u"VLR_PAGO"_s}},
        {"sinc auto", [&] { return ConsultaSincAuto(f.db(), 1, u"P1"_s); },
         {u"HORA_AUTO"_s, u"DIA_ULTSINC"_s}},
        {"config", [&] { return SP_ERP_CONS_CONFIG_GERAR_PDB(f.db(), 1, u"P1"_s); },
         {u"SENHA_PDA"_s, u"FTP_SINCRON"_s, u"HAB_VERBACOMERCIAL"_s, u"VLR_MIN_FAT_PED"_s}},
    };
    for (const Case &c : cases) {
        // Declared outside the macro so the checks after it can still read the result.
        db::RowSet rows;
        // A throw ends the test here, since there would be no columns to look at. The checks below
        // carry on after a failure, so one run names every column a source lacks.
        ASSERT_NO_THROW(rows = c.run()) << c.fonte;
        EXPECT_TRUE(rows.isEmpty()) << c.fonte;
        for (const QString &coluna : c.colunas)
            EXPECT_GE(rows.columnIndex(coluna), 0) << c.fonte << ": " << coluna.toStdString();
    }
}

TEST(FontesPalm, ProductsAreTheCompanysActiveOnesOnePerListWithTheVanBranchStock)
{
    DistribuicaoDb f;
    // Product 12 carries a date that takes it out of the results. Company 2 reuses code 10 with
    // stock 70, so a query that ignores the company shows up as an extra row or a wrong amount.
    f.produto(1, 10, u"ARROZ TIPO 1"_s, 50);
    f.produto(1, 11, u"FEIJAO"_s, 0);
    f.produto(1, 12, u"INATIVO"_s, 9, QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    f.produto(2, 10, u"OUTRA EMPRESA"_s, 70);
    for (const QString &l : {u"A"_s, u"B"_s, u"C"_s})
        f.lista(1, l);
    f.lista(1, u"X"_s, u"N"_s); // not for handhelds
    // A different price per list lets a row be tied to its list. Product 11 is priced only on X,
    // so it must vanish from the results by list while staying in the plain one.
    f.precoLista(1, u"A"_s, 10, 10.1);
    f.precoLista(1, u"B"_s, 10, 10.2);
    f.precoLista(1, u"C"_s, 10, 10.3);
    f.precoLista(1, u"X"_s, 11, 1);
    // Stock and holds differ per branch so each formula has its own answer: branch 2 alone gives 8
    // - 3 = 5, the company less all holds gives 50 - (3 + 40) = 7.
    f.estoqueFilial(1, 2, 10, 8, 3);
    f.estoqueFilial(1, 5, 10, 100, 40);

    // With the other arguments at their defaults there is one row per active product, with the
    // company's stock and the product's own price and full description.
    SP_ERP_CONSPDA_LISTAPRODUTOS_Args args{.PCOD_EMP = 1, .PVENDEDOR = 3};
    db::RowSet todos = SP_ERP_CONSPDA_LISTAPRODUTOS(f.db(), args);
    EXPECT_EQ(inteiros(todos, u"COD_PROD"_s), (QList<int>{10, 11}));
    EXPECT_DOUBLE_EQ(todos.value(0, u"ESTOQUE"_s).toDouble(), 50);
    EXPECT_DOUBLE_EQ(todos.value(0, u"VR_VENDA"_s).toDouble(), 9.5);
    EXPECT_EQ(todos.value(0, u"DESCRICAO"_s).toString(), u"ARROZ TIPO 1"_s);
    EXPECT_EQ(todos.value(0, u"CLASSE"_s).toString(), u"3"_s);

    // By list: one row per handheld list, the list's price; the branch's stock less its holds.
    args.PPROD_VINCLSTPRC = u"S"_s;
    // args is reused, so the branch and PDESC_PROD set here still apply to the last call below,
    // where only the two flags are turned off.
    args.PCOD_FIL = 2;
    args.PHAB_PRONTAENTREGA = u"S"_s;
    args.PDESC_PROD = u"S"_s;
    db::RowSet listas = SP_ERP_CONSPDA_LISTAPRODUTOS_EMPENHO(f.db(), args);
    EXPECT_EQ(inteiros(listas, u"COD_PROD"_s), (QList<int>{10, 10, 10}));
    // Rows follow the lists A, B, C, so index 2 holds C's price.
    EXPECT_DOUBLE_EQ(listas.value(2, u"VR_VENDA"_s).toDouble(), 10.3);
    EXPECT_DOUBLE_EQ(listas.value(0, u"ESTOQUE"_s).toDouble(), 5);
    EXPECT_EQ(listas.value(0, u"DESCRICAO"_s).toString(), u"ARR"_s);

    // The company's stock less every branch's holds.
    args.PPROD_VINCLSTPRC = u"N"_s;
    args.PHAB_PRONTAENTREGA = u"N"_s;
    db::RowSet empenho = SP_ERP_CONSPDA_LISTAPRODUTOS_EMPENHO(f.db(), args);
    EXPECT_DOUBLE_EQ(empenho.value(0, u"ESTOQUE"_s).toDouble(), 50 - 43);
    // Product 11 has no branch row, so there is no hold to take from its zero stock.
    EXPECT_DOUBLE_EQ(empenho.value(1, u"ESTOQUE"_s).toDouble(), 0);

    // Here too product 11 is left out, as its only price is on list X, and the rows come in list
    // order.
    db::RowSet precos = SP_ERP_CONSPDA_LSTPRCPROD(f.db(), 1, 3, 0, u"N"_s);
    EXPECT_EQ(inteiros(precos, u"COD_PROD"_s), (QList<int>{10, 10, 10}));
    EXPECT_EQ(precos.value(1, u"COD_LSTPRC"_s).toString(), u"B"_s);
}

TEST(FontesPalm, CustomersAreTheHandheldSellersWithTheirOpenAndOverdueInstalments)
{
    DistribuicaoDb f;
    const QDate hoje(2026, 5, 4);
    f.pda(1, u"P1"_s, 3);
    f.cliente(1, 20, u"CLIENTE DO VENDEDOR"_s, 3);
    f.cliente(1, 21, u"OUTRO VENDEDOR"_s, 4);
    f.cliente(2, 20, u"OUTRA EMPRESA"_s, 3);
    // One title a day late, one due in ten days, one late but settled, and one of company 2 under
    // the same number 500. That leaves two open instalments, one of them overdue.
    f.parcela(1, 500, 20, hoje.addDays(-1), 100);
    f.parcela(1, 501, 20, hoje.addDays(10), 50);
    f.parcela(1, 502, 20, hoje.addDays(-9), 70, true);
    f.parcela(2, 500, 20, hoje.addDays(-1), 999);

    db::RowSet clientes = SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(f.db(), 1, u"P1"_s, u"N"_s, hoje);
    ASSERT_EQ(inteiros(clientes, u"COD_CLI"_s), (QList<int>{20}));
    EXPECT_EQ(clientes.value(0, u"QTD_TIT_ABE"_s).toInt(), 2);
    EXPECT_EQ(clientes.value(0, u"QTD_TIT_VEN"_s).toInt(), 1);
    // The S argument drops the seller filter but keeps the company's: customer 21 joins, company
    // 2's customer 20 still does not.
    EXPECT_EQ(inteiros(SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(f.db(), 1, u"P1"_s, u"S"_s, hoje),
                       u"COD_CLI"_s),
              (QList<int>{20, 21}));

    db::RowSet credito = ConsultaCreditoClientes(f.db(), 1, 3, hoje);
    ASSERT_EQ(credito.size(), 1);
    // The fixture's limit of 1000 less the open 100 + 50. Counting the settled 70 would give 780.
    EXPECT_DOUBLE_EQ(credito.value(0, u"VLR_ATU_LIM_CRED"_s).toDouble(), 1000 - 150);
    EXPECT_EQ(credito.value(0, u"CTRL_CRED"_s).toString(), u"S"_s);

    db::RowSet parcelas = SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(f.db(), 1, u"P1"_s);
    EXPECT_EQ(inteiros(parcelas, u"COD_TITULO"_s), (QList<int>{500, 501}));
    EXPECT_EQ(inteiros(SP_ERP_CONSPDA_ROTEIRO_VISITA(f.db(), 1, 3), u"COD_CLI"_s),
              (QList<int>{20}));
    // The lookup is by handheld and company together; 0 is the answer when that company has no
    // such handheld.
    EXPECT_EQ(GetVendedor(f.db(), u"P1"_s, 1), 3);
    EXPECT_EQ(GetVendedor(f.db(), u"P1"_s, 2), 0);
}

// The handheld shows the open instalments in this order: by customer, due date, title and
// instalment, whatever order the rows are written or read in.
TEST(FontesPalm, TheFinancialPositionIsByCustomerDueDateTitleAndInstalment)
{
    DistribuicaoDb f;
    const QDate hoje(2026, 5, 4);
    f.pda(1, u"P1"_s, 3);
    f.cliente(1, 20, u"CLIENTE B"_s, 3);
    f.cliente(1, 10, u"CLIENTE A"_s, 3);
    // Written in an order that matches no sort key, so rows returned as inserted would fail.
    f.parcela(1, 700, 20, hoje.addDays(5), 10);
    f.parcela(1, 600, 20, hoje.addDays(5), 10);
    f.parcela(1, 800, 20, hoje.addDays(-3), 10);
    f.parcela(1, 900, 10, hoje.addDays(30), 10);
    // Adds a further instalment to a title already written by the helper, whose rows are
    // instalment 1. The insert names no customer, so the title has to supply it.
    const auto outra = [&](int titulo, int parcela, const QDate &vencimento) {
        f.db().exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR) VALUES (1, 1, ?, 'DM', '1', ?, ?, 10)"_s,
                    {titulo, parcela, QDateTime(vencimento, QTime(0, 0))});
    };
    outra(600, 2, hoje.addDays(5));
    outra(800, 3, hoje.addDays(1));

    const db::RowSet parcelas = SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(f.db(), 1, u"P1"_s);
    // Customer 10 leads although its title is due last. For customer 20 the dates give 800/1 at -3
    // and 800/3 at +1; the tie at +5 is settled by title, 600 before 700, and then by instalment,
    // 600/1 before 600/2.
    EXPECT_EQ(inteiros(parcelas, u"COD_CLI"_s), (QList<int>{10, 20, 20, 20, 20, 20}));
    EXPECT_EQ(inteiros(parcelas, u"COD_TITULO"_s), (QList<int>{900, 800, 800, 600, 600, 700}));
    EXPECT_EQ(inteiros(parcelas, u"PARCELA"_s), (QList<int>{1, 1, 3, 1, 2, 1}));
}

TEST(FontesPalm, ConsultaProdutosPicksTheBranchStockOrTheListWithOrWithoutHolds)
{
    DistribuicaoDb f;
    f.produto(1, 10, u"ARROZ"_s, 50);
    f.estoqueFilial(1, 2, 10, 8, 3);
    // This setting is what shortens the description to ARR in the P results below.
    f.db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ABREV_PROD) VALUES (1, 'S')"_s);
    ConsultaProdutosArgs args{.empresa = 1, .vendedor = 3, .filial = 2, .tipo = u"E"_s,
                              .habProntaEntrega = u"S"_s, .prodVincLstPreco = u"N"_s,
                              .habEstoqFil = u"S"_s};
    db::RowSet estoque = ConsultaProdutos(f.db(), args);
    // Type E returns exactly these two columns in this order, and the branch's 8 without taking
    // off the 3 held.
    EXPECT_EQ(estoque.columns, (QStringList{u"COD_PROD"_s, u"ESTOQUE"_s}));
    EXPECT_DOUBLE_EQ(estoque.value(0, u"ESTOQUE"_s).toDouble(), 8);

    struct Case {
        const char *habEmpenho;
        double estoque;
    };
    // A null means the parameter table has no row, and that must act like S: 8 - 3 = 5. Only an
    // explicit N leaves the holds in, giving 8.
    const Case cases[] = {{nullptr, 5}, {"S", 5}, {"N", 8}};
    args.tipo = u"P"_s;
    for (const Case &c : cases) {
        // Cleared on each pass so that a case never sees the row of the one before.
        f.db().exec(u"DELETE FROM CE_PARAMETRO"_s);
        if (c.habEmpenho)
            f.db().exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES (?)"_s,
                        {QString::fromLatin1(c.habEmpenho)});
        const db::RowSet rows = ConsultaProdutos(f.db(), args);
        EXPECT_DOUBLE_EQ(rows.value(0, u"ESTOQUE"_s).toDouble(), c.estoque)
            << (c.habEmpenho ? c.habEmpenho : "no row");
        EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"ARR"_s);
    }
}

} // namespace
} // namespace tarvo::salesforce::testing
