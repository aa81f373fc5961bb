/*
 * Checks the monthly sales workbook by saving it to disk and reading it back, so what is compared
 * is what the saved file holds. A fixture fills a test database with two orders that belong in the
 * January sheet and others that must stay out, and each test builds its own fixture and asks for
 * one month. January covers the sums and the styling, February the month without sales. The reader
 * returns cells and styles as tab-separated strings, and the expected values are written in the
 * same form.
 */
#include "integrations/base_vendas_danone.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "framework/testing/xlsx_reader.h"
#include "integrations/integrations_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1 DISTRIBUIDORA, branch 1 (CNPJ 01222333000181, telephone 011 3333-4444);
// manufacturer 7 with product 10 (code 00123, 0,5 kg). January 2026: customer 100 (CNPJ
// 01234567000190, CEP 01310100) has two finalised orders of 2 and 3 units for 10 and 15, and an
// open one; customer 101 a finalised order of another manufacturer's product; company 2's
// customer a finalised order of its product 10.
struct Base {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerIntegrationsSchema}};
    // Refers to the database owned by t, so t must stay declared before it: members are
    // initialised in declaration order.
    db::Database &db = t.db();

    Base()
    {
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'DISTRIBUIDORA'),"
                " (2, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, TELEFONES)"
                " VALUES (1, 1, 'DISTRIBUIDORA', '01222333000181', '011 3333-4444')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'SAO PAULO', 'SP')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, COD_AUX,"
                " PESO_LIQ) VALUES (1, 10, 'IOGURTE', 7, '00123', 0.5), (1, 11, 'OUTRO', 8,"
                " '9', 1), (2, 10, 'DE OUTRA', 7, '1', 1)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP, CIDADE, UF,"
                " ENDERECO, BAIRRO) VALUES (1, 100, 'MERCADO A', '01234567000190', '01310100',"
                " 5, 'SP', 'AV PAULISTA', 'BELA VISTA'), (1, 101, 'MERCADO B', '2', '2', 5, 'SP',"
                " NULL, NULL), (2, 100, 'DE OUTRA', '3', '3', NULL, 'SP', NULL, NULL)"_s);
        // All five orders share this moment, so a request for January can find them and one for
        // February finds none.
        const QDateTime dia(QDate(2026, 1, 15), QTime(10, 0));
        // The rows that must be left out differ from the good ones in one respect at a time: order
        // 3 in its situation, order 4 in its product's manufacturer, the last one in its company.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO)"
                " VALUES (1, 1, 1, 100, ?, 'F'), (1, 2, 1, 100, ?, 'F'), (1, 3, 1, 100, ?, 'A'),"
                " (1, 4, 1, 101, ?, 'F'), (2, 1, 1, 100, ?, 'F')"_s,
                {dia, dia, dia, dia, dia});
        // The amounts make a leak visible. If the open order 3 were counted, customer 100 would
        // show 14 units and 115 instead of 5 and 25.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, 1, 1, '10', 2, 10), (1, 2, 1, '10', 3, 15), (1, 3, 1, '10', 9, 90),"
                " (1, 4, 1, '11', 1, 1), (2, 1, 1, '10', 1, 1)"_s);
    }
    // Builds the sheet for the given month of 2026, saves it and reads it back. The file name is
    // fixed, so a second call on the same fixture overwrites the first workbook; the temporary
    // folder goes away with the fixture.
    tarvo::testing::PlanilhaLida planilha(int mes)
    {
        const XlsxWriter x = PlanilhaBaseVendasDanone(
            db, {.empresa = 1, .filial = 1, .fabricante = 7, .mes = mes, .ano = 2026});
        const QString arquivo = pasta.filePath(u"base.xlsx"_s);
        x.save(arquivo);
        return tarvo::testing::LePlanilha(arquivo);
    }
    QTemporaryDir pasta;
};

// Gives the cells expected in rows 1 to 4, in the reader's order. Only the month's name and the
// number of active customers vary between the tests.
QStringList cabecalho(const QString &mes, int ativos)
{
    // Each entry is the cell's reference, its value, "b" for bold and "f=" with the number format,
    // where "@" is the text format. G3 has no format entry because the count is written as a
    // number, not as text.
    return {u"A1\tBase de Vendas Mensal\tb\tf=@"_s,
            u"A2\tDistribuidora:\tb\tf=@"_s,
            u"B2\tDISTRIBUIDORA\tb\tf=@"_s,
            u"A3\tMês de referência:\tb\tf=@"_s,
            u"B3\t"_s + mes + u" / 2026\tb\tf=@"_s,
            u"F3\tN° Clientes Ativos\tb\tf=@"_s,
            u"G3\t"_s + QString::number(ativos) + u"\tb"_s,
            u"A4\tCNPJ do Distribuidor:\tb\tf=@"_s,
            u"B4\t01222333000181\tb\tf=@"_s,
            u"D4\tFone:\tb\tf=@"_s,
            u"E4\t011 3333-4444\tb\tf=@"_s};
}

} // namespace

// The month's finalised orders of the current company, summed per customer and product; CNPJ,
// CEP and the product's code keep their zeros as text.
TEST(BaseVendasDanone, TheMonthsSheetSumsTheCompanysFinalisedOrders)
{
    Base b;
    const tarvo::testing::PlanilhaLida p = b.planilha(1);
    EXPECT_EQ(p.nome, u"Base Vendas Mensal - Janeiro"_s);
    const QStringList celulas = p.celulas;
    const QStringList cab = cabecalho(u"Janeiro"_s, 1);
    // The two twelves are the column titles A5 to L5 and one data row A6 to L6. Stopping here on a
    // short list keeps the comparisons below from reporting the same lack again.
    ASSERT_GE(celulas.size(), cab.size() + 12 + 12);
    EXPECT_EQ(celulas.mid(0, cab.size()), cab);
    EXPECT_EQ(celulas.mid(cab.size(), 1), QStringList{u"A5\tCNPJ/CFP\tb\tf=@"_s});
    // Taking everything up to the end of the list also proves there is no second data row. J6 is 2
    // + 3 = 5 units, K6 is 5 x 0.5 kg = 2.5 and L6 is 10 + 15 = 25.
    EXPECT_EQ(celulas.mid(cab.size() + 12),
              (QStringList{u"A6\t01234567000190\tf=@"_s, u"B6\tMERCADO A\tf=@"_s,
                           u"C6\tAV PAULISTA\tf=@"_s, u"D6\tBELA VISTA\tf=@"_s,
                           u"E6\tSAO PAULO\tf=@"_s, u"F6\tSP\tf=@"_s, u"G6\t01310100\tf=@"_s,
                           u"H6\t00123\tf=@"_s, u"I6\tIOGURTE\tf=@"_s, u"J6\t5\tf=#,##0.00"_s,
                           u"K6\t2.5\tf=#,##0.00"_s, u"L6\t25\tf=#,##0.00"_s}));
}

TEST(BaseVendasDanone, AMonthWithoutSalesGivesTheHeaderWithNoCustomers)
{
    Base b;
    const tarvo::testing::PlanilhaLida p = b.planilha(2);
    EXPECT_EQ(p.nome, u"Base Vendas Mensal - Fevereiro"_s);
    const QStringList cab = cabecalho(u"Fevereiro"_s, 0);
    // An exact size, unlike the January test: the header and the twelve titles are there and no
    // row follows them.
    ASSERT_EQ(p.celulas.size(), cab.size() + 12);
    EXPECT_EQ(p.celulas.mid(0, cab.size()), cab);
}

// The header's look: title and month white on black, the title in 24 points, F4:G4 black,
// A1:I4 bold, the column titles bold over a thin line, column G closed on the right to row 300;
// the header's texts all shown.
TEST(BaseVendasDanone, TheHeaderHasItsMergesFillsFontsAndLines)
{
    Base b;
    const tarvo::testing::PlanilhaLida p = b.planilha(1);
    // The CNPJ's merge stops before "Fone:" in D4.
    EXPECT_EQ(p.mesclas, (QStringList{u"A1:G1"_s, u"B3:D3"_s, u"B4:C4"_s}));
    // Looks up a cell's appearance, the part after the first tab. A cell with no entry gives a
    // null string, which compares equal to an empty one, so QString() in the table below means "no
    // styling".
    const auto estilo = [&](const QString &ref) {
        for (const QString &c : p.estilos)
            if (c.section(u'\t', 0, 0) == ref)
                return c.section(u'\t', 1);
        return QString();
    };
    // Most cases come in pairs on either side of an edge: G1 and H1 for the title's fill, D3 and
    // E3 for the month's, I4 and J4 for the bold area, G300 and G301 for the line on the right of
    // column G.
    const struct {
        QString ref, aparencia;
    } casos[] = {{u"A1"_s, u"b\tfill=000000\tfont=FFFFFF\ttamanho=24"_s},
                 {u"B1"_s, u"b\tfill=000000"_s},
                 {u"G1"_s, u"b\tfill=000000\tborda-direita"_s},
                 {u"H1"_s, u"b"_s},
                 {u"A2"_s, u"b"_s},
                 {u"B3"_s, u"b\tfill=000000\tfont=FFFFFF"_s},
                 {u"D3"_s, u"b\tfill=000000\tfont=FFFFFF"_s},
                 {u"E3"_s, u"b"_s},
                 {u"B4"_s, u"b"_s},
                 {u"F4"_s, u"b\tfill=000000"_s},
                 {u"G4"_s, u"b\tfill=000000\tborda-direita"_s},
                 {u"I4"_s, u"b"_s},
                 {u"J4"_s, QString()},
                 {u"A5"_s, u"b\tborda-baixo"_s},
                 {u"G5"_s, u"b\tborda-direita\tborda-baixo"_s},
                 {u"L5"_s, u"b\tborda-baixo"_s},
                 {u"A6"_s, QString()},
                 {u"G6"_s, u"borda-direita"_s},
                 {u"G300"_s, u"borda-direita"_s},
                 {u"G301"_s, QString()}};
    for (const auto &c : casos)
        EXPECT_EQ(estilo(c.ref), c.aparencia) << c.ref.toStdString();
    // A merged range shows only its first cell, so a merge reaching D4 would hide this label.
    EXPECT_TRUE(p.celulas.contains(u"D4\tFone:\tb\tf=@"_s));
}
