/*
 * Checks the help grid of configuration data as a user reads it: its size, headings, column
 * widths, chosen rows and the engine mark in the last column. The free function is tested on a
 * bare table, and the dialog is then built to see that it holds the same number of rows and fits
 * the screens. The texts are compared literally, blanks included, so a reworded or moved row in
 * the grid has to be changed here too.
 */
#include "collection/ui/ajuda_dado_config.h"

#include "framework/testing/layout_check.h"

#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// A cell without an item reads as "<vazia>", which keeps it apart from a cell whose item holds an
// empty text.
QStringList linha(QTableWidget &g, int r)
{
    QStringList out;
    for (int c = 0; c < g.columnCount(); ++c)
        out << (g.item(r, c) ? g.item(r, c)->text() : u"<vazia>"_s);
    return out;
}

} // namespace

// The second filling must replace the first: appended rows would change the count of 48, and
// shifted ones would change row 20. Row 0 carries the headings as ordinary cells, so 47 rows
// remain for data.
TEST(AjudaDadoConfig, FillingTwiceLeavesTheSame48Rows)
{
    QTableWidget grid;
    AjudaDadoConfig(grid);
    const QStringList primeira = linha(grid, 20);
    AjudaDadoConfig(grid);
    EXPECT_EQ(grid.rowCount(), 48);
    EXPECT_EQ(grid.columnCount(), 8);
    EXPECT_EQ(linha(grid, 20), primeira);
    EXPECT_EQ(linha(grid, 0), (QStringList{u"Banco"_s, u"Carteira"_s, u"Descrição"_s,
                                           u"Propriedade"_s, u"Dados 2"_s, u"Dados 3"_s,
                                           u"Dados Adic."_s, u"Modelo"_s}));
    // Widths are fixed for the first four columns; the other four are not checked.
    const int larguras[] = {100, 70, 560, 335};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.columnWidth(c), larguras[c]);
    for (int r = 0; r < 48; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_NE(grid.item(r, c), nullptr) << r << "," << c;
}

// The sampled rows include both ends of the data, 1 and 47, so an inserted or lost row shows up as
// a shift.
TEST(AjudaDadoConfig, TheTellingRowsAsWritten)
{
    QTableWidget grid;
    AjudaDadoConfig(grid);
    // The leading blanks are part of the cell text and push the mark towards the middle of its
    // narrow column.
    const QString x = u"         X"_s;
    struct Case {
        int row;
        QStringList cells;
    };
    // The description of row 1 is taken from the grid itself, so for that row the comparison
    // proves the other seven cells.
    const Case cases[] = {
        {1, {u"001-Banco do Brasil"_s, u"17-7"_s, linha(grid, 1)[2],
             u"\"001.ICOB3=1\" | \"001.ICOB3=2\""_s, x, QString(), x, u"        CB"_s}},
        {11, {u"748-Sicredi"_s, u"Todas"_s, u"Define o tipo de emissão do boleto"_s,
              u"\"1\" (Com Registro) | \"3\" (Sem Registro)"_s, x, QString(), QString(),
              u"        CB"_s}},
        {16, {u"Todos"_s, u"Todas"_s, u"Informa endereço do cedente na impressão do boleto"_s,
              u"ENDERECOCEDENTE=S"_s, QString(), x, QString(), u"        CB"_s}},
        {20, {u"Todos"_s, u"Todas"_s,
              u"Local de pagto = \"Preferencialmente nas casas lotéricas até o valor limite\""_s,
              u"LOCALPAGTO"_s, QString(), QString(), x, u"        CB"_s}},
        {38, {u"Todos"_s, u"Todas"_s,
              u"\"Núm. do boleto igual ao núm. do Título\", não considerar vencto. para "
              "identificação da par.(Utilizar Bradesco) "_s,
              u"\"CapturaNumBoIgualNumTit\""_s, QString(), QString(), x, u"        AC"_s}},
        {44, {u"FIDC/033-Sofisa"_s, u"Todas"_s, u"Definir prefixo Faixa do Nosso Número"_s,
              u"\"FaixaInicialNossoNumero=NumeracaoIni.QtdDigitos\""_s, QString(), QString(), x,
              u"         RY"_s}},
        {46, {u"Todos"_s, u"Todas"_s, u"Altera código do banco para impressão do boleto"_s,
              u"AltCodBco.NumBanco"_s, QString(), QString(), x, u"         RY"_s}},
        {47, {u"033-Santander"_s, u"Todas"_s,
              u"Soma dias a data de multa (data de vencimento + N dias) no arquivo de remessa e "
              "na Impressão do Boleto"_s,
              u"\"AddDataMulta.N\""_s, QString(), QString(), x, u"        AC"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(linha(grid, c.row), c.cells) << c.row;
    // Models: CobreBem up to row 33, ACBr 34 to 41 and 47, the program's own 42 to 46.
    for (int r = 1; r < 48; ++r) {
        // Trimmed because the marks carry different numbers of leading blanks: eight before CB and
        // AC, nine before RY.
        const QString m = grid.item(r, 7)->text().trimmed();
        EXPECT_EQ(m, r <= 33 ? u"CB"_s : (r <= 41 || r == 47) ? u"AC"_s : u"RY"_s) << r;
    }
}

// Building the dialog must fill its grid without a further call, as nothing here fills it.
TEST(AjudaDadoConfig, TheDialogFitsAClerksScreen)
{
    TfrmAjudaDadoConfig dialog;
    EXPECT_EQ(dialog.grdDadoConfig->rowCount(), 48);
    tarvo::testing::expectFitsClerkScreens(&dialog, u"frmAjudaDadoConfig"_s);
}
