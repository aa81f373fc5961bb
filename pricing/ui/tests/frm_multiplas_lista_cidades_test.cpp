/*
 * Drives the window that links price lists to cities and compares dialog texts, grid rows and the
 * rows of VD_MULTIPLAS_LISTASCIDADE. JanelaCidades builds on FerramentasLista, adds its own links
 * and shows the window. A test usually opens an insertion with novo, saves or cancels through the
 * window's actions, and then reads the result twice: vinculos asks the database, grade asks the
 * grid's model. Questions are answered in advance through boxes, because the dialog is raised
 * inside the action being tested.
 */
#include "pricing/ui/frm_multiplas_lista_cidades.h"

#include "framework/db/dataset_model.h"
#include "framework/ui/form_registry.h"
#include "pricing/ui/pricing_windows.h"
#include "pricing/ui/tests/ferramentas_lista_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::pricing::testing::FerramentasLista;

namespace {

struct JanelaCidades : FerramentasLista {
    QPointer<TfrmMultiplasListaCidades> w;
    JanelaCidades()
    {
        // The link of company 2 is a control row: it has to stay in the table through saves and
        // deletions and must not turn up in the grid of company 1.
        db().exec(u"INSERT INTO VD_MULTIPLAS_LISTASCIDADE (COD_EMP, COD_LSTPRC, COD_CID) VALUES"
                  " (1, 'L1', 1), (2, 'L1', 9)"_s);
        w = new TfrmMultiplasListaCidades(dm.get());
        w->resize(1280, 720);
        w->show();
    }
    // This body runs before the base class members are destroyed, so the window goes while the
    // data module it was given still exists. The QPointer gives null if the window is already
    // gone, and deleting null does nothing.
    ~JanelaCidades() { delete w.data(); }
    QStringList vinculos()
    {
        // Sorting by company, then city, then list fixes the order of the expected strings: list
        // L2 in city 2 comes after list L1 in city 1 and reads "1:L2:2".
        return linhas(u"SELECT COD_EMP, COD_LSTPRC, COD_CID FROM VD_MULTIPLAS_LISTASCIDADE"
                      " ORDER BY COD_EMP, COD_CID, COD_LSTPRC"_s);
    }
    QStringList grade()
    {
        QStringList out;
        QAbstractItemModel *m = w->dbGridMain->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cols;
            for (int c = 0; c < m->columnCount(); ++c)
                cols << m->index(r, c).data().toString();
            out << cols.join(u'|');
        }
        return out;
    }
    // A city of 0 or a null list leaves that choice unmade, which is how the missing-field
    // messages are reached. A failed ASSERT_EQ leaves only this helper, so the calling test goes
    // on.
    void novo(int cidade, const char *lista)
    {
        w->actNovoExecute();
        ASSERT_EQ(w->links().State(), db::DatasetState::Insert);
        if (cidade)
            w->escolheCidade(cidade);
        if (lista)
            w->escolheLista(QString::fromLatin1(lista));
    }
};

} // namespace

TEST(TfrmMultiplasListaCidades, OpensWithTheListTitlesAndWithoutAlterar)
{
    JanelaCidades j;
    registerPricingWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmMultiplasListaCidades"_s));
    EXPECT_EQ(j.w->windowTitle(), u":: Múltiplas Listas por Cidade ::"_s);
    EXPECT_EQ(j.w->sistema(), u"Vendas"_s);
    EXPECT_EQ(j.w->menu(), 1);
    EXPECT_EQ(j.w->item(), 15);
    EXPECT_FALSE(j.w->actAlterar->isVisible());
    EXPECT_FALSE(j.w->actions().contains(j.w->actAlterar));
    QAbstractItemModel *m = j.w->dbGridMain->model();
    ASSERT_EQ(m->columnCount(), 4);
    QStringList titulos;
    for (int c = 0; c < 4; ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Cidade"_s, u"UF"_s, u"Código"_s, u"Lista de Preço"_s}));
    // The list opens with the company's links matching the (empty, contains) search.
    EXPECT_EQ(j.grade(), QStringList{u"MACEIO|AL|L1|LISTA VAREJO"_s});
    // The city lookup holds the company's cities by description.
    ASSERT_EQ(j.w->dblckCidade->count(), 2);
    // City 2 comes before city 1 here because the order follows the description, ARAPIRACA before
    // MACEIO, and not the code.
    EXPECT_EQ(j.w->dblckCidade->itemText(0), u"ARAPIRACA"_s);
}

TEST(TfrmMultiplasListaCidades, SaveChecksThenWritesTheLink)
{
    JanelaCidades j;
    j.novo(0, nullptr);
    j.w->actSalvarExecute();
    // The city is checked before the list. A refusal keeps the insertion open, so the test fills
    // in one missing choice at a time on the same record.
    EXPECT_EQ(j.boxes.last().text, u"Informe a cidade!"_s);
    j.w->escolheCidade(2);
    EXPECT_EQ(j.w->edtUF->text(), u"AL"_s);
    j.w->actSalvarExecute();
    EXPECT_EQ(j.boxes.last().text, u"Informe a lista de preços!"_s);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);

    // The code and the description are one choice.
    j.w->escolheLista(u"L2"_s);
    EXPECT_EQ(j.w->dblckDescLista->currentText(), u"LISTA ATACADO"_s);
    j.w->actSalvarExecute();
    EXPECT_EQ(j.w->statusText(), u"Gravado"_s);
    EXPECT_EQ(j.w->pgcPrincipal->currentWidget(), j.w->tbsPesquisa);
    EXPECT_EQ(j.vinculos(), (QStringList{u"1:L1:1"_s, u"1:L2:2"_s, u"2:L1:9"_s}));
    EXPECT_EQ(j.w->links().State(), db::DatasetState::Browse);
    EXPECT_EQ(j.grade(),
              (QStringList{u"ARAPIRACA|AL|L2|LISTA ATACADO"_s, u"MACEIO|AL|L1|LISTA VAREJO"_s}));
}

// The same city and list cannot be linked twice; a second list for the city can.
TEST(TfrmMultiplasListaCidades, DuplicateLinkIsRefused)
{
    JanelaCidades j;
    j.novo(1, "L1");
    j.w->actSalvarExecute();
    EXPECT_EQ(j.boxes.last().text, u"A lista LISTA VAREJO já está vinculada a cidade MACEIO!"_s);
    EXPECT_EQ(j.w->links().State(), db::DatasetState::Insert);
    EXPECT_EQ(j.vinculos(), (QStringList{u"1:L1:1"_s, u"2:L1:9"_s}));

    // The refused record is still being inserted, so changing only the list is enough to make the
    // pair unique and save it.
    j.w->escolheLista(u"L2"_s);
    j.w->actSalvarExecute();
    EXPECT_EQ(j.vinculos(), (QStringList{u"1:L1:1"_s, u"1:L2:1"_s, u"2:L1:9"_s}));
}

// After a save the list shows the new link only when it matches the search in force.
TEST(TfrmMultiplasListaCidades, SearchInForceDecidesWhatTheListShows)
{
    JanelaCidades j;
    j.w->rdbOpc2->setChecked(true);
    j.w->edtTxtPesquisa->setText(u"L1"_s);
    j.w->ckbPorSemelhanca->setChecked(false);
    // setChecked does not emit clicked, so the search text and the exact-match option are set
    // first and this click then runs the search with both.
    j.w->rdbOpc2->click();
    EXPECT_EQ(j.grade(), QStringList{u"MACEIO|AL|L1|LISTA VAREJO"_s});
    j.novo(2, "L2");
    j.w->actSalvarExecute();
    EXPECT_EQ(j.grade(), QStringList{u"MACEIO|AL|L1|LISTA VAREJO"_s});
    // Showing all records lifts the L1 filter, and the L2 link saved above joins the first one,
    // which makes two rows.
    j.w->ckbTodosRegistros->click();
    EXPECT_EQ(j.grade().size(), 2);
}

TEST(TfrmMultiplasListaCidades, DeleteRemovesTheLinkAfterItsQuestion)
{
    JanelaCidades j;
    ASSERT_EQ(j.w->links().RecordCount(), 1);
    j.boxes.answerYes();
    j.w->actExcluirExecute();
    EXPECT_EQ(j.boxes.last().text, u"Deseja realmente excluir este registro?"_s);
    EXPECT_EQ(j.w->statusText(), u"Excluido"_s);
    EXPECT_EQ(j.vinculos(), QStringList{u"2:L1:9"_s});
    // Only the link goes: the price list table still holds its three rows.
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO"_s).toInt(), 3);
}

TEST(TfrmMultiplasListaCidades, Picture)
{
    JanelaCidades j;
    j.novo(2, "L2");
    j.w->actSalvarExecute();
    FerramentasLista::foto(*j.w, u"frm_multiplas_lista_cidades"_s);
    // A second insertion, never saved, puts the detail page on screen for the picture; the cancel
    // at the end closes it before the window is destroyed.
    j.novo(1, "L2");
    FerramentasLista::foto(*j.w, u"frm_multiplas_lista_cidades_detalhe"_s);
    j.w->actCancelarExecute();
}
