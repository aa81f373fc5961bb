/*
 * Checks the record builders for the Genexis exchange files, the parameter row behind them, the
 * date check and the proposed file names. Most tests build rows in memory, pass them to a
 * Registros function and examine the returned list of byte records: its length, a few slices at
 * fixed offsets, then the whole content against a golden file. The sales, order and loss tests
 * share vendas(), so a change to its two rows shifts the golden files of all three. The tests of
 * parameters and layout version use a test database that holds the integrations schema alone, and
 * insert their rows after first checking the case without a row.
 */
#include "integrations/arquivos_genexis.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "integrations/plano_visita_genexis.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Fourteen digits, copied unchanged into most headers: with version "10" the sales header is
// "HVENDA" + "10" + these digits, 22 characters.
const QString kFabricante = u"12345678000199"_s;

// Two sales rows: a return of 12 and a sale of 12,5 at 1234,5.
QList<VendaGenexis> vendas()
{
    // The quantity is held twice, in qtd and qtdNumeric. The eight-character quantity of versions
    // 09 and 10 is checked against qtd, the twenty-character one against qtdNumeric, so both need
    // a value.
    VendaGenexis a;
    a.cnpjDist = u"11222333000144"_s;
    a.cnpjCli = u"55666777000188"_s;
    a.dtVenda = QDate(2026, 12, 18);
    a.numDoc = u"4711"_s;
    a.codProd = u"100"_s;
    a.qtd = -12;
    a.qtdNumeric = -12;
    a.precoVenda = 1234.5;
    a.codVend = u"7"_s;
    a.tipoDoc = u"D"_s;
    a.cep = u"01310100"_s;
    a.codLote = u"L1"_s;
    a.validadeLote = u"202701"_s;
    a.diaValidadeLote = u"31"_s;
    a.unid = u"KG"_s;
    a.prazo = 28;
    a.produtoSugerido = u"S"_s;
    // Starts as a copy, so distributor, customer, date and product stay equal in both rows. From
    // here qtd is 12 and qtdNumeric 12.5, which shows which of the two a layout reads; in the
    // first row both are -12.
    VendaGenexis b = a;
    b.numDoc = u"4712"_s;
    b.qtd = 12;
    b.qtdNumeric = 12.5;
    b.precoVenda = 2;
    b.tipoDoc.clear();
    b.unid = u"CX"_s;
    // Without a suggested product the order record loses its last character, 96 instead of 97.
    b.produtoSugerido.clear();
    return {a, b};
}

// Puts a line end after every record, the last one included. The builders return records without
// it, so the sizes checked in the tests don't count those two bytes. An empty list gives no bytes.
QByteArray arquivo(const QList<QByteArray> &registros)
{
    QByteArray out;
    for (const QByteArray &r : registros)
        out += r + "\r\n";
    return out;
}

// TARVO_TEST_DATA must expand to a string literal, because it is joined to "/" at compile time.
QString golden(const char *nome)
{
    return QStringLiteral(TARVO_TEST_DATA "/") + QLatin1String(nome);
}

} // namespace

// Each version's record length, and the fields the manufacturer checks first.
TEST(ArquivosGenexis, SalesRecordsFollowTheLayoutVersion)
{
    struct Caso {
        const char *versao;
        int tamanho;
        const char *quantidade; // at position 76
        const char *arquivo;
    };
    // The quantity begins at the same place in all four layouts. Widening it from 8 to 20
    // characters takes the record from 152 to 164, the length without a version; version 11 has 13
    // more, 177, and ends with the unit code.
    for (const Caso &c : {Caso{"09", 152, "-0000012", "genexis_vendas_09.txt"},
                          Caso{"10", 152, "-0000012", "genexis_vendas_10.txt"},
                          Caso{"11", 177, "-00000000000012.0000", "genexis_vendas_11.txt"},
                          Caso{"", 164, "-00000000000012.0000", "genexis_vendas_sem_versao.txt"}}) {
        SCOPED_TRACE(c.versao);
        const QList<QByteArray> r =
            RegistrosVendasGenexis(QString::fromLatin1(c.versao), kFabricante, vendas());
        // One header and two sales. This is an ASSERT because the at() calls below need the three
        // records to exist; a failure here also ends the loop for the remaining versions.
        ASSERT_EQ(r.size(), 3);
        // With an empty version nothing takes its place: the manufacturer's digits follow "HVENDA"
        // directly.
        EXPECT_EQ(r.at(0), "HVENDA" + QByteArray(c.versao) + kFabricante.toLatin1());
        EXPECT_EQ(r.at(1).size(), c.tamanho);
        EXPECT_EQ(r.at(2).size(), c.tamanho);
        // mid counts from zero, so 75 is position 76 of the layout. The minus sign takes the first
        // character and the zeros come after it: "-" and seven digits make eight.
        EXPECT_TRUE(r.at(1).mid(75).startsWith(c.quantidade));
        // 1234.5 becomes five integer digits, a point and two decimals, eight characters in all.
        EXPECT_TRUE(r.at(1).contains("01234.50"));
        // The row holds the CEP as eight bare digits; the hyphen is put in while the record is
        // built.
        EXPECT_TRUE(r.at(1).contains("01310-100"));
        tarvo::testing::expectBytesMatchGolden(arquivo(r), golden(c.arquivo));
    }
    // 12 in the short versions; 12,5 in twenty characters in the others.
    EXPECT_EQ(RegistrosVendasGenexis(u"10"_s, kFabricante, vendas()).at(2).mid(75, 8),
              "00000012");
    // 12.5 gives fifteen integer digits, the point and four decimals. The same row gives 00000012
    // in version 10, since that layout takes qtd.
    EXPECT_EQ(RegistrosVendasGenexis(u"11"_s, kFabricante, vendas()).at(2).mid(75, 20),
              "000000000000012.5000");
    // The unit code closes version 11: "0002" for KG, "0001" otherwise.
    EXPECT_TRUE(RegistrosVendasGenexis(u"11"_s, kFabricante, vendas()).at(1).endsWith("0002"));
    EXPECT_TRUE(RegistrosVendasGenexis(u"11"_s, kFabricante, vendas()).at(2).endsWith("0001"));
}

TEST(ArquivosGenexis, StockOrdersAndLossesRecords)
{
    // A negative fraction and a positive whole number, because the version 10 layout writes them
    // differently.
    const QList<EstoqueGenexis> estoque{{u"11222333000144"_s, u"100"_s, -12.5, u"KG"_s},
                                        {u"11222333000144"_s, u"101"_s, 12, u"UN"_s}};
    const QDate base(2026, 12, 31);
    const QList<QByteArray> dez = RegistrosEstoqueGenexis(u"10"_s, kFabricante, base, estoque);
    ASSERT_EQ(dez.size(), 3);
    EXPECT_EQ(dez.at(0), "HESTOQ10" + kFabricante.toLatin1() + "20261231");
    // Here the zeros come before the sign, "000-12,5", unlike the "-0000012" of the sales records,
    // and the decimal mark is a comma. The whole number on the next line has no decimals at all.
    // As mid(29) runs to the end of the record, a version 10 record has 29 + 8 = 37 characters.
    EXPECT_EQ(dez.at(1).mid(29), "000-12,5");
    EXPECT_EQ(dez.at(2).mid(29), "00000012");
    const QList<QByteArray> onze = RegistrosEstoqueGenexis(u"11"_s, kFabricante, base, estoque);
    // Version 11 keeps the zeros before the sign but uses a point and four decimals: twelve zeros
    // and "-12.5000" fill the twenty characters.
    EXPECT_EQ(onze.at(1).mid(29, 20), "000000000000-12.5000");
    EXPECT_EQ(onze.at(1).size(), 81);
    tarvo::testing::expectBytesMatchGolden(arquivo(dez), golden("genexis_estoque_10.txt"));
    tarvo::testing::expectBytesMatchGolden(arquivo(onze), golden("genexis_estoque_11.txt"));

    // Orders: the suggested product's first character at 97; without one the record ends at 96.
    const QList<QByteArray> pedidos = RegistrosPedidosGenexis(kFabricante, vendas());
    ASSERT_EQ(pedidos.size(), 3);
    // The distributor isn't an argument of the call, so the header takes it from the rows.
    EXPECT_EQ(pedidos.at(0), "HPEDIDO" + kFabricante.toLatin1() + "11222333000144");
    EXPECT_EQ(pedidos.at(1).size(), 97);
    EXPECT_EQ(pedidos.at(2).size(), 96);
    EXPECT_EQ(pedidos.at(1).mid(77, 8), "-0000012");
    // Three fields in a row: the price in eight characters, the term of 28 days in three digits
    // and the one letter of the suggested product. 85 + 8 + 3 + 1 gives the 97 checked above.
    EXPECT_EQ(pedidos.at(1).mid(85, 12), "01234.50028S");
    tarvo::testing::expectBytesMatchGolden(arquivo(pedidos), golden("genexis_pedidos.txt"));

    const QList<QByteArray> perdas = RegistrosPerdasGenexis(kFabricante, vendas());
    ASSERT_EQ(perdas.size(), 3);
    EXPECT_EQ(perdas.at(0).size(), 36);
    EXPECT_EQ(perdas.at(1).size(), 74);
    // Quantity and price, eight characters each, close the record: 58 + 16 = 74.
    EXPECT_EQ(perdas.at(1).mid(58), "-000001201234.50");
    tarvo::testing::expectBytesMatchGolden(arquivo(perdas), golden("genexis_perdas.txt"));

    // An empty result: no records, not even the header.
    EXPECT_TRUE(RegistrosVendasGenexis(u"10"_s, kFabricante, {}).isEmpty());
    EXPECT_TRUE(RegistrosEstoqueGenexis(u"10"_s, kFabricante, base, {}).isEmpty());
}

// A value wider than its field is refused naming the field, never cut.
TEST(ArquivosGenexis, AValueWiderThanItsFieldIsRefusedNamingIt)
{
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    struct Caso {
        const char *campo;
        void (*muda)(VendaGenexis &);
    };
    // Each change makes one value too wide. The CEP has nine digits, and after the first five
    // there are four left for positions 6 to 8; the quantity has nine digits for eight characters;
    // 100000 would be written 100000.00, nine characters where the price has eight.
    for (const Caso &c : {Caso{"NUM_DOC", [](VendaGenexis &v) { v.numDoc = QString(21, u'9'); }},
                          Caso{"CEP (6-8)", [](VendaGenexis &v) { v.cep = u"013101000"_s; }},
                          Caso{"QTD", [](VendaGenexis &v) { v.qtd = 123456789; }},
                          Caso{"PRECO_VENDA", [](VendaGenexis &v) { v.precoVenda = 100000; }}}) {
        SCOPED_TRACE(c.campo);
        QList<VendaGenexis> linhas = vendas();
        // The second row is the one changed, so the refusal has to come even though the row before
        // it is valid.
        c.muda(linhas[1]);
        // Written as a try block because the message has to be read as well. ADD_FAILURE is not
        // fatal, so the other cases still run.
        try {
            RegistrosVendasGenexis(u"10"_s, kFabricante, linhas);
            ADD_FAILURE() << "not refused";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.campo))) << e.message().toStdString();
        }
    }
}

TEST(ArquivosGenexis, TheLayoutVersionComesFromTheCompanysParameterRow)
{
    tarvo::testing::TestDatabase t{registerIntegrationsSchema};
    db::Database &db = t.db();
    // There is no row for the company yet, and Exige must refuse with this exact text, which tells
    // the user where to set the version.
    try {
        ExigeVersaoLayoutGenexis(db, 1, ArquivoVersionadoGenexis::Vendas);
        ADD_FAILURE() << "no parameter row accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Versão do layout não especificado, faça a indicação na rotina"
                               " Genexis-Parâmetros"_s);
    }
    // Company 1 gets a stock version but no sales version, company 2 a stock version of its own,
    // and company 3 stays without a row.
    db.exec(u"INSERT INTO VD_PARAM_GENEXIS (COD_EMP, VERSAO_LAYOUT_ESTOQUES) VALUES (1, '11'),"
            " (2, '10')"_s);
    // A row whose sales version is unset is accepted and gives an empty version, which is the ""
    // layout of the sales records; only the missing row was refused above.
    EXPECT_EQ(ExigeVersaoLayoutGenexis(db, 1, ArquivoVersionadoGenexis::Vendas), QString());
    EXPECT_EQ(VersaoLayoutGenexis(db, 1, ArquivoVersionadoGenexis::Estoque), u"11"_s);
    EXPECT_EQ(VersaoLayoutGenexis(db, 2, ArquivoVersionadoGenexis::Estoque), u"10"_s);
    // This function reports a missing row as an empty result instead of throwing.
    EXPECT_FALSE(VersaoLayoutGenexis(db, 3, ArquivoVersionadoGenexis::Estoque));
}

namespace {

// Builds the expected month: 31 letters whatever the month's length, S on the given days and N on
// the rest. Days count from 1 and the string from 0, so day 8 is at index 7; a day outside 1 to 31
// would index outside the string.
QString letras(std::initializer_list<int> dias)
{
    QString out(31, u'N');
    for (int d : dias)
        out[d - 1] = u'S';
    return out;
}

} // namespace

// June 2026 has 30 days and five Mondays (ISO weeks 23 to 27); February 2027 has 28 days.
TEST(PlanoVisitaGenexis, TheRulesMarkTheDaysOfTheMonth)
{
    using R = RegraVisitaGenexis;
    // Both months start on a Monday, so their Mondays are 1, 8, 15, 22 and, in June, 29.
    const QDate junho(2026, 6, 1), fevereiro(2027, 2, 1);
    const QString seg = u"SEGUNDA-FEIRA"_s, qui = u"QUINTA-FEIRA"_s;
    struct Caso {
        const char *nome;
        QDate mes;
        QList<R> regras;
        QString esperado;
    };
    // The number after the weekday is the kind of rule. Kind 0 takes that weekday in each week;
    // kind 1 goes by the parity in the fourth value, so parity 1 takes weeks 23, 25 and 27, which
    // are 1, 15 and 29 June; kind 2 takes the week of the month in the third value. Several rules
    // add their days together, and an unknown kind or weekday name marks nothing and raises no
    // error. February leaves days 29 to 31 as N.
    const QList<Caso> casos{
        {"no rules", junho, {}, letras({})},
        {"every Monday", junho, {R{seg, 0}}, letras({1, 8, 15, 22, 29})},
        {"Mondays and Thursdays", junho, {R{seg, 0}, R{qui, 0}},
         letras({1, 4, 8, 11, 15, 18, 22, 25, 29})},
        {"odd weeks", junho, {R{seg, 1, 0, 1}}, letras({1, 15, 29})},
        {"even weeks", junho, {R{seg, 1, 0, 0}}, letras({8, 22})},
        {"second week", junho, {R{seg, 2, 2}}, letras({8})},
        {"unknown type", junho, {R{seg, 3}}, letras({})},
        {"unknown weekday name", junho, {R{u"MONDAY"_s, 0}}, letras({})},
        {"February", fevereiro, {R{seg, 0}}, letras({1, 8, 15, 22})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DiasVisitaGenexis(c.mes, c.regras), c.esperado);
    }
    // The first days of a month in the last week of the month before: Friday 1 May 2026.
    EXPECT_EQ(SemanaDoMesGenexis(QDate(2026, 5, 1)), 5);
    // The count restarts at 1 on Monday 4 May, three days after the first of the month.
    EXPECT_EQ(SemanaDoMesGenexis(QDate(2026, 5, 4)), 1);

    // The second customer has neither a code nor rules and still gets a record.
    const QList<QByteArray> r = RegistrosPlanoVisitaGenexis(
        kFabricante, u"11222333000144"_s, junho,
        {{u"55666777000188"_s, u"12"_s, {R{seg, 0}}}, {u"55666777000189"_s, {}, {}}});
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(0), "HPLANVIS" + kFabricante.toLatin1() + "11222333000144202606");
    // Fifteen characters come before the twenty of the code, which leaves 31, the length of one
    // month of day letters: 15 + 20 + 31 = 66.
    EXPECT_EQ(r.at(1).size(), 66);
    EXPECT_EQ(r.at(2).mid(15, 20), QByteArray(20, ' '));
    tarvo::testing::expectBytesMatchGolden(arquivo(r), golden("genexis_plano_visita.txt"));
    EXPECT_TRUE(RegistrosPlanoVisitaGenexis(kFabricante, {}, junho, {}).isEmpty());
}

// The unversioned kinds and the customers: lengths, goals and terms as the manufacturer reads
// them; a customer's name wider than its field is refused, never cut.
TEST(ArquivosGenexis, CustomersGoalsAndTermsRecords)
{
    // Name and city hold accented letters, while the sizes and offsets below count bytes. If such
    // a letter took more room than its field allows for, the CEP would no longer start at 143.
    ClienteGenexis c;
    c.cnpjDist = u"11222333000144"_s;
    c.cnpjCli = u"55666777000188"_s;
    c.razaoSocial = u"PADARIA SÃO JOÃO LTDA"_s;
    c.endereco = u"AV PAULISTA 1000"_s;
    c.bairro = u"BELA VISTA"_s;
    c.cep = u"01310100"_s;
    c.cidade = u"SÃO PAULO"_s;
    c.estado = u"SP"_s;
    c.tipoLoja = 3;
    const QList<QByteArray> clientes = RegistrosClientesGenexis(u"10"_s, kFabricante, {c});
    ASSERT_EQ(clientes.size(), 2);
    // Kind and version are filled with spaces to eight characters before the manufacturer, unlike
    // the sales header, where they are not padded.
    EXPECT_EQ(clientes.at(0), "HPDV10  " + kFabricante.toLatin1());
    EXPECT_EQ(clientes.at(1).size(), 320);
    EXPECT_EQ(clientes.at(1).mid(143, 9), "01310-100");
    EXPECT_EQ(clientes.at(1).mid(290, 10), "0         "); // a null route
    EXPECT_EQ(clientes.at(1).mid(310, 10), "3         ");
    tarvo::testing::expectBytesMatchGolden(arquivo(clientes), golden("genexis_clientes_10.txt"));
    // One character more than the name may have. The records checked above are already built and
    // don't change with it.
    c.razaoSocial = QString(41, u'A');
    try {
        RegistrosClientesGenexis(u"10"_s, kFabricante, {c});
        ADD_FAILURE() << "a 41-character name was accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"RAZAO_SOCIAL"_s)) << e.message().toStdString();
    }

    const QList<QByteArray> objetivos = RegistrosObjetivosVendedorGenexis(
        kFabricante, {{u"11222333000144"_s, u"7"_s, u"4"_s, 2.5, 50000, 3, 2027},
                      {u"11222333000144"_s, u"8"_s, u"4"_s, 3.5, 1234.5, 3, 2027}});
    ASSERT_EQ(objetivos.size(), 3);
    // The month and year at the end of each row, 3 and 2027, go into the header as 202703.
    EXPECT_EQ(objetivos.at(0), "HOBJVEND" + kFabricante.toLatin1() + "11222333000144202703");
    EXPECT_EQ(objetivos.at(1).size(), 54);
    // Halves to even: 2,5 gives 2 and 3,5 gives 4.
    EXPECT_EQ(objetivos.at(1).mid(35), "0000000002050000.00");
    // Ten digits for the rounded number and nine characters for the goal: 0000000004 and
    // 001234.50.
    EXPECT_EQ(objetivos.at(2).mid(35), "0000000004001234.50");
    tarvo::testing::expectBytesMatchGolden(arquivo(objetivos),
                                           golden("genexis_objetivos_vendedor.txt"));

    // One row serves both term files: the file by customer leaves out the date and the document
    // number, the file by sale keeps them.
    const QList<PrazoGenexis> prazos{
        {u"11222333000144"_s, u"55666777000188"_s, QDate(2026, 12, 18), u"4711"_s, 28}};
    const QList<QByteArray> porCliente = RegistrosPrazosClientesGenexis(kFabricante, prazos);
    const QList<QByteArray> porVenda = RegistrosPrazosVendasGenexis(kFabricante, prazos);
    EXPECT_EQ(porCliente.at(0).size(), 36);
    EXPECT_EQ(porCliente.at(1), "D55666777000188028");
    EXPECT_EQ(porVenda.at(0), "HPRPGVDA" + kFabricante.toLatin1() + "11222333000144");
    // The letter D, the date as year, month and day, the document number filled to twenty
    // characters, the customer's CNPJ and the term in three digits.
    EXPECT_EQ(porVenda.at(1), "D202612184711                55666777000188028");
    EXPECT_TRUE(RegistrosPrazosVendasGenexis(kFabricante, {}).isEmpty());
}

TEST(ArquivosGenexis, SalesForceProductsAndEquipmentRecords)
{
    const QList<QByteArray> fv = RegistrosForcaVendasGenexis(
        u"10"_s, kFabricante,
        {{u"11222333000144"_s, u"55666777000188"_s, u"1"_s, u"GERENTE"_s, u"2"_s,
          u"SUPERVISORA"_s, u"7"_s, u"VENDEDOR SÉRGIO"_s}});
    ASSERT_EQ(fv.size(), 2);
    EXPECT_EQ(fv.at(0), "HFV10   " + kFabricante.toLatin1());
    EXPECT_EQ(fv.at(1).size(), 229);
    // Codes are text: aligned to the left and filled with spaces, not with zeros.
    EXPECT_EQ(fv.at(1).mid(159, 20), "7                   ");

    const QList<QByteArray> produtos = RegistrosProdutosGenexis(
        kFabricante, QDate(2026, 12, 18),
        {{u"11222333000144"_s, u"DANONE LTDA"_s, 100, u"C"_s, u"7891234567895"_s, u"1"_s,
          u"IOGURTE NATURAL 170G"_s, u"LÁCTEOS"_s, u"A"_s}});
    // One product gives three records, because a record for the distributor, starting with I,
    // stands between the header and the product. This header carries the date but not the
    // manufacturer.
    ASSERT_EQ(produtos.size(), 3);
    EXPECT_EQ(produtos.at(0), "HCADPROD   20261218");
    EXPECT_EQ(produtos.at(1), "I11222333000144");
    EXPECT_EQ(produtos.at(2).size(), 277);
    EXPECT_EQ(produtos.at(2).mid(49, 14), "100           ");
    EXPECT_EQ(produtos.at(2).mid(249, 1), "A");

    const QList<QByteArray> equipamentos = RegistrosEquipamentosGenexis(
        kFabricante, {{u"11222333000144"_s, u"55666777000188"_s, 3, 2}});
    ASSERT_EQ(equipamentos.size(), 2);
    EXPECT_EQ(equipamentos.at(0).size(), 36);
    // The last two values, 3 and 2, are written with two digits each: 0302.
    EXPECT_EQ(equipamentos.at(1), "D55666777000188" "0302");
    // The three kinds share one golden file, in this order, so adding or moving a kind changes the
    // file.
    QByteArray todos;
    for (const QList<QByteArray> &r : {fv, produtos, equipamentos})
        todos += arquivo(r);
    tarvo::testing::expectBytesMatchGolden(todos, golden("genexis_fv_produtos_equipamentos.txt"));
}

TEST(ArquivosGenexis, ProposedFileNames)
{
    using T = TipoArquivoGenexis;
    const QDate fim(2026, 12, 18);
    // The server's date differs from the period's end in day, month and year, so each name shows
    // which of the two it took.
    const QDateTime servidor(QDate(2027, 1, 1), QTime(7, 5, 9, 42));
    struct Caso {
        T tipo;
        const char *desc;
        const char *nome;
    };
    // Sales, stock and orders use the period's end, customers and the visit plan the server's
    // date; the time in a dated name is the server's. For sales that is 1812, 2026, 070509 and the
    // 42 milliseconds. For losses and sale terms "N" gives the bare date and time, and the other
    // value shown gives a fixed name without a date; orders and the visit plan keep their prefix
    // with "N".
    for (const Caso &c : {Caso{T::Vendas, "S", "VENDASDA1812202607050942"},
                          Caso{T::Clientes, "S", "CLIENTESDA0101202707050942"},
                          Caso{T::Estoque, "S", "ESTOQUEDA1812202607050942"},
                          Caso{T::PerdaTroca, "S", "PERDASDNN"},
                          Caso{T::PerdaTroca, "N", "1812202607050942"},
                          Caso{T::PrazoVendas, "", "PRPGVDADNN"},
                          Caso{T::PrazoVendas, "N", "1812202607050942"},
                          Caso{T::PlanoVisitacao, "N", "PLANVIS0101202707050942"},
                          Caso{T::Pedidos, "N", "PEDIDO1812202607050942"}}) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(NomeArquivoGenexis(c.tipo, fim, servidor, QString::fromLatin1(c.desc)),
                  QString::fromLatin1(c.nome));
    }
}

// The stored lists are read as codes ("1,4,5,7" as the parameter window stores them), never
// spliced; the bonus types follow the sales types.
TEST(ArquivosGenexis, TheParameterRowsListsAreReadAsCodes)
{
    tarvo::testing::TestDatabase t{registerIntegrationsSchema};
    db::Database &db = t.db();
    EXPECT_FALSE(LeParametrosGenexis(db, 1));
    // The empty result of a missing row may be passed straight on: Exige refuses it itself.
    EXPECT_THROW(ExigeTiposVendaGenexis(LeParametrosGenexis(db, 1)), Error);
    // Company 1 has proper lists and a NULL one, company 2 a blank sales list, company 3 text that
    // is not a list of codes.
    db.exec(u"INSERT INTO VD_PARAM_GENEXIS (COD_EMP, COD_TIPO_MOVTO_VENDA, COD_TIPO_MOVTO_BONIF,"
            " COD_TIPO_MOVTO_TROCA) VALUES (1, '1,4,5,7', '9', NULL), (2, ' ', '9', '3'),"
            " (3, '1) OR (1=1', NULL, NULL)"_s);
    const auto um = LeParametrosGenexis(db, 1);
    ASSERT_TRUE(um);
    EXPECT_EQ(ExigeTiposVendaGenexis(um), (QList<int>{1, 4, 5, 7, 9}));
    // A NULL list reads as empty, and a column left out of the INSERT reads as "N".
    EXPECT_TRUE(um->tiposTroca.isEmpty());
    EXPECT_EQ(um->ocultaDadosCliente, u"N"_s);
    const auto dois = LeParametrosGenexis(db, 2);
    ASSERT_TRUE(dois);
    // A blank sales list doesn't stop the row from being read; it is refused below, when the sales
    // types are required, even though a bonus type exists.
    EXPECT_EQ(dois->tiposTroca, QList<int>{3});
    try {
        ExigeTiposVendaGenexis(dois);
        ADD_FAILURE() << "bonus types alone accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"Necessário parametrizar pelo menos um Tipo de Movimento para Venda."_s);
    }
    try {
        // Text that is no list fails already on reading, and the message names the column.
        LeParametrosGenexis(db, 3);
        ADD_FAILURE() << "a list that is no codes accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"COD_TIPO_MOVTO_VENDA"_s)) << e.message().toStdString();
    }
}

TEST(ArquivosGenexis, ThePeriodIsCheckedBeforeAnyFile)
{
    struct Caso {
        const char *inicio;
        const char *fim;
        bool soInicio;
        const char *mensagem; // empty: accepted
        const char *campo;
    };
    // "  /  /  " is a date with nothing typed in. The end may stay blank only when soInicio is
    // set. Equal dates are accepted, and a start after the end is reported on the start field.
    for (const Caso &c : {Caso{"  /  /  ", "31/12/26", false, "Informe a data inicial", "De"},
                          Caso{"31/02/26", "31/12/26", false, "A data 31/02/26 é inválida.", "De"},
                          Caso{"01/12/26", "  /  /  ", true, "", ""},
                          Caso{"01/12/26", "  /  /  ", false, "Informe a data final", "até"},
                          Caso{"01/12/26", "32/12/26", false, "A data 32/12/26 é inválida.", "até"},
                          Caso{"02/12/26", "01/12/26", false,
                               "A data inicial é maior que a data final", "De"},
                          Caso{"01/12/26", "01/12/26", false, "", ""}}) {
        SCOPED_TRACE(c.inicio);
        const auto r = ConfereDatasGenexis(QString::fromLatin1(c.inicio),
                                           QString::fromLatin1(c.fim), c.soInicio);
        // An empty expected text means the period is accepted, and continue then skips the checks
        // that need a result.
        if (!*c.mensagem) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->campo, QString::fromUtf8(c.campo));
        // True for just the two invalid-date messages. Both ends are tested because "A data
        // inicial é maior que a data final" starts the same way but is not one of them.
        EXPECT_EQ(r->caixaSimples, r->mensagem.startsWith(u"A data "_s) &&
                                       r->mensagem.endsWith(u"inválida."_s));
    }
}
