/*
 * Checks the window that finds boletos already issued and prints them again, searching by
 * customer, by load or by document number. The three searches fill one grid and one dataset, and
 * the print button works on the current row of that grid. The fixture supplies the database, a
 * data module and a recorder of printed boletos, so a reprint is judged by what reached the
 * recorder and by the tables staying unchanged. Handlers are called directly, in the order a
 * user's typing and clicking would run them.
 */
#include "collection/ui/frm_reimp_boleto.h"

#include "commercial/sales_menu_table.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "collection/tests/reimp_fixture.h"
#include "collection/ui/collection_windows.h"
#include "receivables/ui/receivables_windows.h"
#include "receivables/ui/tests/titulos_cliente_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// Adds to the shared reprint data what this window needs besides: the application context, the
// extra tables and load 7, which holds document 1520. The base class is built first, so db is
// ready when this constructor body runs.
struct Fixture : reimp_fixture::ReimpFixture {
    tarvo::testing::ScriptedMessages boxes;
    Fixture()
    {
        // The context is global and keeps a pointer to this fixture's database, so the destructor
        // has to take it back.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        titulos_cliente_fixture::CriaTabelasDeFora(db);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 7, 1520, 'NF', '1', 1)"_s);
    }
    // Without this the global context would go on pointing at a database that is destroyed with
    // the fixture, and the next user of the context would follow it.
    ~Fixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    // The window works on the fixture's db and dm, so it must be destroyed before the fixture. The
    // tests get this by declaring the fixture first.
    std::unique_ptr<TfrmReimpBoleto> janela()
    {
        auto w = std::make_unique<TfrmReimpBoleto>(db, &dm);
        // The unique_ptr owns the window. If closing it also deleted it, the pointer would delete
        // it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
};

// Reads one grid column from top to bottom. Each row needs an item in that column, because
// QTableWidget gives a null pointer for a cell never filled.
QStringList coluna(QTableWidget *g, int c)
{
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r)
        l << g->item(r, c)->text();
    return l;
}

// Takes the class name from the menu table instead of writing it here, so a menu row naming a
// class that cannot be opened makes the test fail.
TEST(FrmReimpBoleto, OpensFromTheSalesMenuRowAndFits)
{
    Fixture f;
    registerReceivablesWindows();
    tarvo::collection::registerCollectionWindows();
    const auto &linhas = commercial::TabelaMenuVendas();
    const auto linha = std::find_if(linhas.begin(), linhas.end(),
                                    [](const auto &l) { return l.caption == u"Reimpressão"_s; });
    // Ends the test when the caption is missing, since the end iterator must not be dereferenced
    // below.
    ASSERT_NE(linha, linhas.end());
    QWidget *w = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
    ASSERT_NE(w, nullptr);
    auto *janela = qobject_cast<TfrmReimpBoleto *>(w);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: ReImpressão de Boletos ::"_s);
    QStringList paginas;
    for (int i = 0; i < janela->pgcReimp->count(); ++i)
        paginas << janela->pgcReimp->tabText(i);
    EXPECT_EQ(paginas, (QStringList{u"Cliente"_s, u"Romaneio"_s, u"Boleto"_s}));
    QStringList titulos;
    for (int c = 0; c < janela->dbgBoletos->columnCount(); ++c)
        titulos << janela->dbgBoletos->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, (QStringList{u"Núm.Docto"_s, u"Emissão"_s, u"Vencimento"_s, u"Valor"_s,
                                    u"Banco"_s, u"Carteira"_s, u"Situação"_s}));
    // No search has run yet, so there is no row to print.
    EXPECT_FALSE(janela->btnImprimir->isEnabled());
    janela->show();
    // The window starts on the document page, although it is the last of the three tabs.
    EXPECT_EQ(janela->pgcReimp->currentIndex(), TfrmReimpBoleto::PaginaBoleto);
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmReimpBoleto"_s);
    janela->close();
}

// A customer's boletos, greatest number first; "Imprimir" reprints the current row and leaves
// every table as it was.
TEST(FrmReimpBoleto, CustomerSearchReprintsTheCurrentRowWritingNothing)
{
    Fixture f;
    auto w = f.janela();
    w->pgcReimp->setCurrentIndex(TfrmReimpBoleto::PaginaCliente);
    w->edtCodCli->setText(u"77"_s);
    // Setting the text moves no focus, so the exit handler that looks up the customer is called by
    // hand.
    w->edtCodCliExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cliente não encontrado na base de dados !"_s});
    f.boxes.clear();
    // typed and searched at once, without leaving the box
    w->edtCodCli->setText(u"10"_s);
    w->btnPesqClienteClick();
    EXPECT_EQ(w->edtNomeFantasia->text(), u"BOM PRECO"_s);
    // Document 1520/3 appears twice, once open and once cancelled: the customer search lists
    // cancelled boletos as well, below the open one.
    EXPECT_EQ(coluna(w->dbgBoletos, TfrmReimpBoleto::ColSituacao),
              (QStringList{u"EM ABERTO"_s, u"EM ABERTO"_s, u"CANCELADO"_s}));
    EXPECT_EQ(coluna(w->dbgBoletos, TfrmReimpBoleto::ColDocto),
              (QStringList{u"1700/1"_s, u"1520/3"_s, u"1520/3"_s}));
    EXPECT_EQ(w->dbgBoletos->item(1, TfrmReimpBoleto::ColValor)->text(), u"100,00"_s);
    EXPECT_EQ(w->dbgBoletos->item(1, TfrmReimpBoleto::ColVencimento)->text(), u"10/05/2024"_s);
    ASSERT_TRUE(w->btnImprimir->isEnabled());

    // Taken just before printing, so the comparison at the end covers the reprint and nothing
    // else.
    const auto antes = f.conteudo();
    // Row 1 is chosen because it is not the first: if printing ignored the current row, 1700/1
    // would come out instead of 1520/3.
    w->dbgBoletos->setCurrentCell(1, 0);
    w->btnImprimirClick();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // Stops here if nothing was printed, since the next line reads the first element.
    ASSERT_EQ(f.ry->impressos.size(), 1u);
    EXPECT_EQ(f.ry->impressos[0].ListadeBoletos.at(0).SeuNumero, u"1520/3"_s);
    EXPECT_EQ(f.conteudo(), antes);
}

// A load's boletos and a typed document number; each search clears the other pages' boxes.
TEST(FrmReimpBoleto, LoadAndDocumentSearches)
{
    Fixture f;
    auto w = f.janela();
    w->edtCodCli->setText(u"10"_s);
    // Loads customer 10, so that the later check for 0 has something to see cleared.
    w->edtCodCliExit();
    w->pgcReimp->setCurrentIndex(TfrmReimpBoleto::PaginaRomaneio);
    w->edtRomaneio->setText(u"7"_s);
    w->btnPesqRomaneioClick();
    EXPECT_TRUE(w->edtCodCli->text().isEmpty());
    EXPECT_EQ(w->ClienteCarregado(), 0);
    // The customer search shows 1520/3 twice, once cancelled; the load search gives a single row
    // for it.
    EXPECT_EQ(coluna(w->dbgBoletos, TfrmReimpBoleto::ColDocto), QStringList{u"1520/3"_s});

    w->pgcReimp->setCurrentIndex(TfrmReimpBoleto::PaginaBoleto);
    w->edtDocumento->setText(u"1520/3"_s);
    w->btnPesqBoletoClick();
    EXPECT_TRUE(w->edtRomaneio->text().isEmpty());
    ASSERT_EQ(w->Boletos().RecordCount(), 1);
    EXPECT_EQ(w->Boletos().FieldByName(u"NOSSONUMERO"_s).AsInteger(), 100);
    // No cell is selected first: with a single boleto found, the search alone leaves the window
    // ready to print.
    w->btnImprimirClick();
    EXPECT_EQ(f.ry->impressos.size(), 1u);

    w->edtDocumento->setText(u"9999"_s);
    w->btnPesqBoletoClick();
    // A number that does not exist empties the grid and disables printing, so the previous result
    // cannot be printed by mistake. It gives no message, unlike an unknown customer.
    EXPECT_EQ(w->dbgBoletos->rowCount(), 0);
    EXPECT_FALSE(w->btnImprimir->isEnabled());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

} // namespace
