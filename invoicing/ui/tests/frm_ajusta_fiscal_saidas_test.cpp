/*
 * Drives the fiscal adjustment window for outgoing invoices through its public widgets and checks
 * the grids, the message boxes and the rows it leaves in the database. Rows are seeded before the
 * window is built; the search option and text are set before Pesquisa() runs, and the list grid is
 * read after it. Message boxes are recorded beside the database, so a test compares the whole list
 * of texts and clears it before the next action it wants to judge.
 */
#include "invoicing/ui/frm_ajusta_fiscal_saidas.h"

#include "framework/db/database.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

// Compared by equality with the window's text, both when a cell is edited and when the correction
// is saved, so accents and punctuation must match.
const QString kSomatoria =
    u"Somatória de Base de Cálculo, Isentas e Outras diferente do Valor Contábil!"_s;

// Invoice 900 (COD_LANC 41, not yet emitted) of customer 2 with items 1 (10,00) and 2 (20,00);
// invoice 901 already emitted.
struct Fixture {
    // Declared first so that it is destroyed last; a window created after the fixture in a test
    // goes away before its database and message recorder.
    FiscalDatabase f;
    ScriptedMessages boxes;
    Fixture()
    {
        // The headers carry no VR_LV totals, so those the first test reads back can only come from
        // saving. The bound date belongs to 901 alone.
        f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_CLI, NF, SERIE,"
                    " ESPECIE_NF, CFOP, DT_EMISSAO) VALUES (1, 1, 41, 2, 900, '1', 'NF', '5102',"
                    " NULL), (1, 1, 42, 2, 901, '1', 'NF', '5102', ?)"_s,
                    {QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
        // Each item adds up as seeded: item 1 has base 10 + 0 + 0 against 10, item 2 has 0 +
        // exempt 20 + 0 against 20.
        f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                    " VR_TOTAL, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, VR_LV_ISENTAS,"
                    " VR_LV_OUTRAS, CFOP_NFS) VALUES"
                    " (1, 1, 41, 1, '100', 1, 10, 10, 10, 1.8, 0, 0, '5102'),"
                    " (1, 1, 41, 2, '200', 1, 20, 20, 0, 0, 20, 0, NULL),"
                    " (1, 1, 42, 1, '100', 1, 5, 5, 5, 0.9, 0, 0, NULL)"_s);
    }
};

TEST(TfrmAjustaFiscalSaidas, ACorrectionIsRefusedUntilItAddsUpThenSavedWithItsTotals)
{
    Fixture x;
    invoicing::TfrmAjustaFiscalSaidas w(x.f.db(), 1);
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Ajuste Lançamentos de Saídas ::"_s);
    // Opened from the menu: only the invoice without emission date.
    ASSERT_EQ(w.grdLista->rowCount(), 1);
    EXPECT_EQ(w.grdLista->item(0, 5)->text(), u"900"_s);
    // The items' 10 and 20 added together, shown with a decimal comma.
    EXPECT_EQ(w.grdLista->item(0, 8)->text(), u"30,00"_s);
    // Ticking the box reloads the list by itself: 901 appears without a call to Pesquisa().
    w.chkTodos->setChecked(true);
    EXPECT_EQ(w.grdLista->rowCount(), 2);
    w.chkTodos->setChecked(false);
    w.rbOpcoes[invoicing::TfrmAjustaFiscalSaidas::NumNF]->setChecked(true);
    w.edtPesquisa->setText(u"900"_s);
    w.Pesquisa();
    ASSERT_EQ(w.grdLista->rowCount(), 1);

    w.actAlterar->trigger();
    EXPECT_EQ(w.pgcPrincipal->currentIndex(), 1);
    ASSERT_EQ(w.grdItens->rowCount(), 2);
    EXPECT_EQ(w.stbPainel0->text(), u"Alterar"_s);
    // Changing the cell's text runs the same check as typing: 9,00 + 0 + 0 is not 10,00, so the
    // message comes before any attempt to save.
    w.grdItens->item(0, 4)->setText(u"9,00"_s); // base 9,00 against 10,00
    EXPECT_EQ(x.boxes.texts(), QStringList{kSomatoria});
    // Lets pending layout work finish before the window is measured.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_ajusta_fiscal_saidas"_s);
    x.boxes.clear();
    w.actSalvar->trigger();
    EXPECT_EQ(x.boxes.texts(), QStringList{kSomatoria});
    EXPECT_EQ(w.pgcPrincipal->currentIndex(), 1); // still editing

    x.boxes.clear();
    // 10,004 rounds to 10,00, and 10,00 + 0 + 0 equals the item's 10,00. The boxes were cleared
    // before these edits, so the empty list below covers the edits as well as the save.
    w.grdItens->item(0, 4)->setText(u"10,004"_s); // adds up once rounded
    w.grdItens->item(0, 7)->setText(u"0"_s);
    w.edtSerie->setText(u"2"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(x.boxes.texts().isEmpty()) << x.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(w.stbPainel0->text(), u"Gravado"_s);
    EXPECT_EQ(w.pgcPrincipal->currentIndex(), 0);
    // The header now holds the sums of its items: 10 + 20 = 30, base 10 + 0 = 10, exempt 0 + 20 =
    // 20. The base is 10 and not 10.004, so the rounded value is the one stored.
    QSqlQuery q = x.f.db().exec(u"SELECT SERIE, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS,"
                                " VR_LV_ISENTAS FROM NF_LANC WHERE COD_LANC = 41"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), u"2"_s);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 30);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 20);
}

// The typed text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST(TfrmAjustaFiscalSaidas, TheSearchTakesTheTypedTextLiterally)
{
    Fixture x;
    x.f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_CLI, NF, SERIE,"
                  " ESPECIE_NF, CFOP) VALUES (1, 1, 43, 3, 902, '1', 'NF', '5102'),"
                  " (1, 1, 44, 4, 903, '1', 'NF', '5102'),"
                  " (1, 1, 45, 5, 904, '1', 'NF', '5102')"_s);
    x.f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                  " VR_TOTAL, VR_LV_CONTABIL) VALUES (1, 1, 43, 1, '100', 1, 1, 1),"
                  " (1, 1, 44, 1, '100', 1, 1, 1), (1, 1, 45, 1, '100', 1, 1, 1)"_s);
    // CLIENTE_B and CLIENTEXB differ only where "_" would act as a wildcard. Naming std::pair in
    // the first element fixes the list's type, and the other braces convert to it.
    for (const auto &[cliente, razao] :
         {std::pair{3, u"CLIENTE_B"_s}, {4, u"CLIENTEXB"_s}, {5, u"D'ARC; -- 5%"_s}})
        x.f.db().exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = ? WHERE COD_EMP = 1 AND COD_CLI = ?"_s,
                      {razao, cliente});
    invoicing::TfrmAjustaFiscalSaidas w(x.f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.rbOpcoes[invoicing::TfrmAjustaFiscalSaidas::FornecedorCliente]->setChecked(true);
    // As a wildcard, "CLIENTE_" would find two names and "%" all of them; taken literally, each
    // finds one. "CLIENTE" gives 4: invoices 902 and 903 plus customer 2's 900 and 901, so a
    // search by name also lists an invoice already emitted.
    const struct {
        QString texto;
        bool semelhanca;
        int achados;
    } casos[] = {
        {u"CLIENTE_"_s, true, 1},       {u"_"_s, true, 1},
        {u"5%"_s, true, 1},             {u"%"_s, true, 1},
        {u"D'ARC"_s, true, 1},          {u"; --"_s, true, 1},
        {u"' OR '1' = '1"_s, true, 0},  {u"D'ARC; -- 5%"_s, false, 1},
        {u"' OR '1' = '1"_s, false, 0}, {u"CLIENTE"_s, true, 4},
    };
    for (const auto &k : casos) {
        w.chkSemelhanca->setChecked(k.semelhanca);
        w.edtPesquisa->setText(k.texto);
        w.Pesquisa();
        EXPECT_EQ(w.grdLista->rowCount(), k.achados) << k.texto.toStdString();
    }
}

// A name by similarity is found whatever the case typed or kept, accented letters too, on both
// engines; the whole name is compared as it is.
TEST(TfrmAjustaFiscalSaidas, TheSearchBySimilarityIgnoresCase)
{
    Fixture x;
    // Customer 2 has two invoices, so in the cases below 2 means the name was found and 0 that it
    // was not.
    x.f.db().exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'Mercearia São João' WHERE COD_EMP = 1"
                  " AND COD_CLI = 2"_s);
    invoicing::TfrmAjustaFiscalSaidas w(x.f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.rbOpcoes[invoicing::TfrmAjustaFiscalSaidas::FornecedorCliente]->setChecked(true);
    // "SÃO JOÃO" needs case folding beyond ASCII, while "sao joao" finds nothing because accents
    // still count. With similarity off, a difference in case alone is enough to miss.
    const struct {
        QString texto;
        bool semelhanca;
        int achados;
    } casos[] = {
        {u"mercearia"_s, true, 2},           {u"SÃO JOÃO"_s, true, 2},
        {u"são joão"_s, true, 2},            {u"sao joao"_s, true, 0},
        {u"Mercearia São João"_s, false, 2}, {u"MERCEARIA SÃO JOÃO"_s, false, 0},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.texto.toStdString());
        w.chkSemelhanca->setChecked(k.semelhanca);
        w.edtPesquisa->setText(k.texto);
        w.Pesquisa();
        EXPECT_EQ(w.grdLista->rowCount(), k.achados);
    }
}

// A purchase returned to supplier 2 (payment term 99, whose code COD_CLI holds) beside customer
// 2's invoices: the list names the supplier with its CNPJ, and the search by name finds each
// invoice under its own addressee.
TEST(TfrmAjustaFiscalSaidas, AnInvoiceToASupplierIsListedAndFoundUnderTheSupplier)
{
    Fixture x;
    // Customer and supplier share code 2, so a lookup by code alone would list invoice 905 under
    // MERCADO CENTRAL.
    x.f.db().exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'MERCADO CENTRAL' WHERE COD_EMP = 1"
                  " AND COD_CLI = 2"_s);
    x.f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ, UF) VALUES"
                  " (1, 2, 'FABRICA RIO LTDA', '22333444000190', 'RJ')"_s);
    x.f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_CLI, CPG, NF, SERIE,"
                  " ESPECIE_NF, CFOP) VALUES (1, 1, 46, 2, 99, 905, '1', 'NF', '6202')"_s);
    x.f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                  " VR_TOTAL, VR_LV_CONTABIL) VALUES (1, 1, 46, 1, '100', 1, 7, 7)"_s);
    invoicing::TfrmAjustaFiscalSaidas w(x.f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.rbOpcoes[invoicing::TfrmAjustaFiscalSaidas::FornecedorCliente]->setChecked(true);
    const struct {
        QString texto;
        QList<int> notas;
    } casos[] = {{u"FABRICA"_s, {905}}, {u"MERCADO"_s, {900, 901}}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.texto.toStdString());
        w.chkSemelhanca->setChecked(true);
        w.edtPesquisa->setText(k.texto);
        w.Pesquisa();
        QList<int> achadas;
        for (int r = 0; r < w.grdLista->rowCount(); ++r)
            achadas << w.grdLista->item(r, 5)->text().toInt();
        // The order of the list is not under test, so the numbers are sorted before they are
        // compared.
        std::sort(achadas.begin(), achadas.end());
        EXPECT_EQ(achadas, k.notas);
    }
    // The loop ended on MERCADO, so the supplier is searched again. The row count is asserted
    // first because item() returns null on an empty grid.
    w.edtPesquisa->setText(u"FABRICA"_s);
    w.Pesquisa();
    ASSERT_EQ(w.grdLista->rowCount(), 1);
    EXPECT_EQ(w.grdLista->item(0, 6)->text(), u"FABRICA RIO LTDA"_s);
    EXPECT_EQ(w.grdLista->item(0, 7)->text(), u"22333444000190"_s);
    // Similarity is still ticked from the loop, so the first eight digits are enough to find the
    // whole CNPJ.
    w.rbOpcoes[invoicing::TfrmAjustaFiscalSaidas::Cnpj]->setChecked(true);
    w.edtPesquisa->setText(u"22333444"_s);
    w.Pesquisa();
    EXPECT_EQ(w.grdLista->rowCount(), 1);
}

// With nothing to list yet, both grids show their columns' whole titles, not squeezed beside
// the name that takes the width left.
TEST(TfrmAjustaFiscalSaidas, TheEmptyGridsShowTheirWholeTitles)
{
    // The bare database is used in place of Fixture, whose invoice 900 would fill the list.
    FiscalDatabase f;
    ScriptedMessages boxes;
    invoicing::TfrmAjustaFiscalSaidas w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1000, 600);
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.grdLista->rowCount(), 0);
    for (QTableWidget *grid : {w.grdLista, w.grdItens}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        const QHeaderView *header = grid->horizontalHeader();
        for (int c = 0; c < grid->columnCount(); ++c) {
            // A hidden section has size 0 and would fail the width check.
            if (grid->isColumnHidden(c))
                continue;
            const QString title = grid->horizontalHeaderItem(c)->text();
            // Measured in the header's own font; this is a lower bound that leaves out margins.
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title))
                << title.toStdString();
        }
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

} // namespace
