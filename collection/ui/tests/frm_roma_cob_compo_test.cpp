/*
 * Tests the window that composes a collection route: a header with seller and departure, plus the
 * titles the seller takes along. A route is created, altered, copied from another, deleted and
 * printed through the window's handlers, and the results are read back from CR_ROMANEIO and
 * CR_ROMANEIO_ITENS. The situation code steers much of it: "0" is open, "1" is in progress, and
 * "2" and "3" refuse changes. Two hooks replace what would wait for a user, one for the modal
 * items dialog and one for the print preview. Both are global, so they are reset after use.
 */
#include "collection/ui/frm_roma_cob_compo.h"

#include "collection/ui/campos_roma_cob.h"
#include "collection/ui/frm_roma_cob_ite.h"
#include "collection/ui/qrp_roma_cob_rel.h"
#include "collection/ui/roma_cob_windows.h"
#include "collection/ui/tests/roma_cob_fixture.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/two_workstations.h"
#include "framework/ui/form_registry.h"
#include "receivables/composicao_romaneio_cobranca.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Seller 3 "CARLOS"; the rights of the routine "Composição" are granted per test. Route 60 of
// the fixture is in progress ("1") with titles 10, 11 and 12.
struct CompoFixture : tarvo::collection::testing::RomaCobFixture {
    CompoFixture()
    {
        // Seller 5 belongs to company 2 and serves as the seller of the foreign route in the copy
        // test.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (2, 5, 'OUTRO', 'S')"_s);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, CIDADE) VALUES"
                " (1, 'DISTRIBUIDORA', 'CAMPINAS')"_s);
        // The menu row alone gives no right; concede() adds the user's row for the same system,
        // menu and item.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Cobrança', 1, 1, 'Composição', 'S', 'S', 1)"_s);
    }
    // The hook set by incluiNoDialogo holds a pointer to this fixture, so it must not stay
    // installed after the fixture is gone.
    ~CompoFixture() { defineExecucaoModalRomaCob({}); }

    // Grants user 7 of company 1 the right to add and alter, and the delete right as told: "N"
    // withholds just that one. It must run before the window is created for the rights to show in
    // its buttons.
    void concede(const char *excluir = "S")
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Cobrança', 1, 1, 'S', 'S', ?)"_s,
                {QString::fromLatin1(excluir)});
    }

    // Shown at once because the tests ask isVisible(), which is false for a child while its window
    // is hidden.
    std::unique_ptr<TfrmRomaCobCompo> janela()
    {
        auto w = std::make_unique<TfrmRomaCobCompo>(db);
        w->show();
        return w;
    }

    // Fills the header of a new or altered route.
    static void cabecalho(TfrmRomaCobCompo &w)
    {
        // Picks the seller by code, not by position, so the order of the list does not matter.
        w.dblVendedor->setCurrentIndex(w.dblVendedor->findData(3));
        w.dbeDatHorSai->setText(u"05/12/2026 08:30"_s);
        w.dbeObsSai->setText(u"ZONA NORTE"_s);
    }

    // The items dialog adds each title typed, then closes.
    void incluiNoDialogo(const QList<int> &titulos)
    {
        // Only installs the script; it runs later, when the window opens the dialog. The titles
        // are therefore captured by value, as the caller's list may be gone by then.
        defineExecucaoModalRomaCob([this, titulos](QDialog &d) {
            // A cast to a reference throws when the dialog is of another class, so a wrong dialog
            // fails the test instead of being filled in.
            auto &ite = dynamic_cast<TfrmRomaCobIte &>(d);
            ite.show();
            for (int t : titulos) {
                digita(ite, t);
                ite.btnAdicionarClick();
            }
            // Zero is the result of a rejected dialog. The items still count, so they are stored
            // by the add button and not by how the dialog closes.
            return 0;
        });
    }

    int rotas() { return count(u"SELECT COUNT(*) FROM CR_ROMANEIO"_s); }
    int itensDe(int romId)
    {
        return count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE ROMID = ?"_s, {romId});
    }
    // Trimmed so that a column padded with blanks still compares equal to a one-character code.
    QString situacao(int romId)
    {
        return scalar(u"SELECT SITUACAO FROM CR_ROMANEIO WHERE ROMID = ?"_s, {romId})
            .toString()
            .trimmed();
    }
};

// Covers the empty table: no current header, nothing to alter, and a first number that cannot come
// from an existing maximum.
TEST(TfrmRomaCobCompo, EmptyRoutesOpenShowingNothingAndTheFirstRouteIsOne)
{
    CompoFixture f;
    // Items go first, so that none is left without its route.
    f.db.exec(u"DELETE FROM CR_ROMANEIO_ITENS"_s);
    f.db.exec(u"DELETE FROM CR_ROMANEIO"_s);
    f.concede();
    auto w = f.janela();
    EXPECT_FALSE(w->cabecalho().has_value());
    EXPECT_TRUE(w->dbeNumero->text().isEmpty());
    EXPECT_EQ(w->dbgItens->rowCount(), 0);
    EXPECT_TRUE(w->Novo->isEnabled());
    EXPECT_FALSE(w->Alterar->isEnabled());
    EXPECT_FALSE(w->Salvar->isEnabled());
    EXPECT_FALSE(w->actIncluir->isEnabled());
    w->NovoExecute();
    EXPECT_EQ(w->dbeNumero->text(), u"1"_s);
    EXPECT_EQ(w->dbeData->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    EXPECT_TRUE(w->dblVendedor->isEnabled());
    // Copying needs a route that is already stored; the button is enabled when altering and stays
    // off for a new one.
    EXPECT_FALSE(w->btnCob->isEnabled());
    CompoFixture::cabecalho(*w);
    w->SalvarExecute();
    // A route saved without printing is open.
    EXPECT_EQ(f.situacao(1), u"0"_s);
    EXPECT_EQ(f.scalar(u"SELECT USUARIO FROM CR_ROMANEIO WHERE ROMID = 1"_s).toString(),
              u"ANA"_s);
    EXPECT_EQ(f.scalar(u"SELECT OBSSAI FROM CR_ROMANEIO WHERE ROMID = 1"_s).toString(),
              u"ZONA NORTE"_s);
    tarvo::testing::expectFitsClerkScreens(w.get());
}

// Two different maxima are at work. Opening takes the highest route of the company, 61 here, while
// a new number follows the highest of all companies: 90 + 1 = 91.
TEST(TfrmRomaCobCompo, OpensTheCompanysHighestRouteAndNumbersOverEveryCompany)
{
    CompoFixture f;
    f.db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (1, 61, '0'),"
              " (2, 90, '0')"_s);
    f.concede();
    auto w = f.janela();
    ASSERT_TRUE(w->cabecalho().has_value());
    EXPECT_EQ(w->cabecalho()->romId, 61);
    w->NovoExecute();
    EXPECT_EQ(w->dbeNumero->text(), u"91"_s);
    // Another company's route is not found by number either.
    w->CancelarExecute();
    w->InstSelectCompo(90);
    EXPECT_FALSE(w->cabecalho().has_value());
    EXPECT_EQ(w->dbgItens->rowCount(), 0);
    w->InstSelectCompo(60);
    EXPECT_EQ(w->dbgItens->rowCount(), 3);
    EXPECT_EQ(w->dbgItens->item(2, 2)->text(), u"CLIENTE 12"_s);
    EXPECT_EQ(w->dbgItens->item(2, 3)->text(), u"Receber"_s);
}

// Adding an item stores the header early, because the items need a route number to hang on.
// Cancelling must then undo both, although the user never pressed save.
TEST(TfrmRomaCobCompo, CancellingANewRouteAfterAnItemLeavesNeitherItemsNorHeader)
{
    struct Caso {
        const char *nome;
        QList<int> titulos;
        bool fecha; // leaves by closing the window instead of "Cancelar"
    };
    // Title 10 is already in route 60. Using it again shows that the undo deletes by route and not
    // by title: route 60 must keep its three items.
    const Caso casos[] = {{"before any item", {}, false},
                          {"after one item", {13}, false},
                          {"closed after two items", {13, 10}, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CompoFixture f;
        f.concede();
        auto w = f.janela();
        w->NovoExecute();
        CompoFixture::cabecalho(*w);
        if (!c.titulos.isEmpty()) {
            f.incluiNoDialogo(c.titulos);
            w->actIncluirExecute();
            EXPECT_TRUE(w->cabecalhoGravado());
            const int romId = w->cabecalho()->romId;
            // Route 60 is the highest stored, so the new one is 61.
            EXPECT_EQ(romId, 61);
            EXPECT_EQ(f.itensDe(romId), int(c.titulos.size()));
            EXPECT_EQ(w->dbgItens->rowCount(), int(c.titulos.size()));
        }
        if (c.fecha)
            w->close();
        else
            w->CancelarExecute();
        EXPECT_EQ(f.rotas(), 1);
        EXPECT_EQ(f.itensDe(61), 0);
        EXPECT_EQ(f.itensDe(60), 3);
        // After a cancel the window goes back to the route shown before; after a close there is no
        // screen left to check.
        if (!c.fecha) {
            EXPECT_EQ(w->cabecalho()->romId, 60);
            EXPECT_FALSE(w->incluindo());
        }
    }
}

// Situation "1" protects single items but not the route as a whole, which still goes, with its
// items, for a user who has the delete right.
TEST(TfrmRomaCobCompo, AnItemOfARouteInProgressStaysWhileTheWholeRouteGoesWithTheRight)
{
    CompoFixture f;
    f.concede();
    auto w = f.janela();
    ASSERT_EQ(w->cabecalho()->romId, 60);
    ASSERT_TRUE(w->Excluir->isVisible());
    // Alter mode enables the item buttons; the route in progress keeps its items.
    w->AlterarExecute();
    w->actExcluirExecute();
    EXPECT_EQ(f.boxes.last().text, u"Não é permitido excluir ítens desta Cobrança.\rPorque a"
                                   " Cobrança está em Andamento ou já foi Conferido"_s);
    EXPECT_EQ(f.itensDe(60), 3);
    w->CancelarExecute();
    // Scripted after the refusal above, so the answer goes to the question about deleting the
    // route.
    f.boxes.answerYes();
    w->ExcluirExecute();
    EXPECT_EQ(f.rotas(), 0);
    EXPECT_EQ(f.itensDe(60), 0);
    EXPECT_FALSE(w->cabecalho().has_value());
}

TEST(TfrmRomaCobCompo, RefusalsBySituationAndTheDeleteRight)
{
    struct Caso {
        const char *situacao;
        const char16_t *alterar;
        const char16_t *excluir;
    };
    const Caso casos[] = {
        {"2", u"Não é permitido alterar esta Cobrança\rPorque já foi Conferido",
         u"Não é permitido excluir este Romaneio.\rPorque o Romaneio já foi Conferido"},
        {"3", u"Romaneio baixado pelo processo automático, alteração não permitida.",
         u"Romaneio baixado pelo processo automático, exclusão não permitida."}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.situacao);
        CompoFixture f;
        // Changed before the window is created, so the window loads the route with this situation.
        f.db.exec(u"UPDATE CR_ROMANEIO SET SITUACAO = ?"_s, {QString::fromLatin1(c.situacao)});
        f.concede();
        auto w = f.janela();
        w->AlterarExecute();
        EXPECT_FALSE(w->alterando());
        w->ExcluirExecute();
        // The list has exactly the two refusals: a closed route is refused before any question
        // about deleting is asked.
        EXPECT_EQ(f.boxes.texts(),
                  (QStringList{QString::fromUtf16(c.alterar), QString::fromUtf16(c.excluir)}));
        EXPECT_EQ(f.rotas(), 1);
    }
    CompoFixture f;
    f.concede("N");
    auto w = f.janela();
    EXPECT_FALSE(w->Excluir->isVisible());
    // Hiding the button is not the only barrier: the handler called directly deletes nothing
    // either, and does so without a message.
    w->ExcluirExecute();
    EXPECT_EQ(f.rotas(), 1);
    EXPECT_TRUE(f.boxes.empty());
    // A catalogue naming the routine by its menu caption gives the same rights.
    f.db.exec(u"UPDATE TMENU SET DESCRICAO = 'Composição Romaneio de Cobrança'"_s);
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET EXCLUIR = 'S'"_s);
    // A second window is needed, since the first was opened under the old rights.
    auto outra = f.janela();
    EXPECT_TRUE(outra->Excluir->isVisible());
    EXPECT_TRUE(outra->Novo->isVisible());
}

// Altering takes a route from "1" back to "0" unless it is printed in the same alteration. The
// user who created it stays in USUARIO, while the one who altered it goes to USUA_INCALT.
TEST(TfrmRomaCobCompo, AnAlteredRouteSavedWithoutPrintingIsOpenAgain)
{
    CompoFixture f;
    f.db.exec(u"UPDATE CR_ROMANEIO SET USUARIO = 'JOSE'"_s);
    f.concede();
    auto w = f.janela();
    w->AlterarExecute();
    EXPECT_TRUE(w->alterando());
    EXPECT_TRUE(w->btnCob->isEnabled());
    // The header check first.
    w->dblVendedor->setCurrentIndex(0);
    w->SalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Informe o Vendedor"_s);
    // Fills in the seller again, so that the save gets past that check and reaches the one on
    // departure.
    CompoFixture::cabecalho(*w);
    w->dbeDatHorSai->clear();
    w->SalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Informe a Data e Hora da Saída"_s);
    // A refused save keeps the window in alter mode, with the values still there to correct.
    EXPECT_TRUE(w->alterando());
    CompoFixture::cabecalho(*w);
    w->SalvarExecute();
    EXPECT_FALSE(w->alterando());
    EXPECT_EQ(f.situacao(60), u"0"_s);
    EXPECT_EQ(f.scalar(u"SELECT USUARIO FROM CR_ROMANEIO WHERE ROMID = 60"_s).toString(),
              u"JOSE"_s);
    EXPECT_EQ(f.scalar(u"SELECT USUA_INCALT FROM CR_ROMANEIO WHERE ROMID = 60"_s).toString(),
              u"ANA"_s);
    EXPECT_EQ(f.scalar(u"SELECT COD_VEND FROM CR_ROMANEIO WHERE ROMID = 60"_s).toInt(), 3);
    // An open route lets its items go, one at a time and without asking.
    w->AlterarExecute();
    w->dbgItens->setCurrentCell(0, 0);
    w->actExcluirExecute();
    EXPECT_EQ(f.itensDe(60), 2);
    // Title 10 was in route 60 only, so counting over every route is enough to show that the first
    // row was the one removed.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 10"_s), 0);
}

// Captures the printed document through the preview hook, turns it into text and looks for each
// expected piece. The second half checks how printing affects the situation.
TEST(TfrmRomaCobCompo, TheRouteSheetListsDistinctLinesWithCityDateAndSignature)
{
    CompoFixture f;
    // A second instalment of title 10 with the same value and dates prints on the same line.
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
              " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 1, 10, 'NF', '1', 2, ?, 100, 'A')"_s,
              {QDateTime(QDate(2026, 12, 1), QTime())});
    // The closing 2 is the instalment just created. The route now has four items, of which two
    // belong to title 10.
    receivables::InsereItemRomaneioCobranca(f.db, 1, 60, {1, u"NF"_s, 10, u"1"_s, 2});
    f.db.exec(u"UPDATE CR_ROMANEIO SET COD_VEND = 3, OBSSAI = 'ZONA NORTE'"_s);
    // A New Year's Eve evening: the sheet is dated by the server clock's wall time, not by a
    // UTC clock already in the next year.
    f.db.setFixedClock(QDateTime(QDate(2026, 12, 31), QTime(22, 30)));
    f.concede();
    auto w = f.janela();
    report::Document impresso;
    // Receives the finished document in place of the preview window. It captures a local by
    // reference, so it is removed right after the print.
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    w->actImprimirExecute();
    report::setPreviewHook({});
    ASSERT_EQ(impresso.pages.size(), 1u);
    // Printing a route only shown leaves its situation alone.
    EXPECT_EQ(f.situacao(60), u"1"_s);
    const QString texto = report::dumpPages(impresso);
    for (const QString &esperado :
         {u":: ERP - Tarvo ::"_s, u"Relatório de Cobranças"_s, u"Página: 1"_s,
          u"Num.Romaneio: 60"_s, u"Observação  : ZONA NORTE"_s, u"Vendedor    : CARLOS"_s,
          u"Dt.Emissão"_s, u"Dt.Vencto"_s, u"CLIENTE 11"_s, u"01/11/26"_s, u"01/12/26"_s,
          u"300,00"_s, u"Confirmo a retirada do(s) orçamento(s) acima relacionado(s)."_s,
          u"Assinatura"_s, u"CAMPINAS, 31 de dezembro de 2026"_s, u"31/12/26"_s}) {
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_TRUE(texto.contains(esperado));
    }
    // Both instalments of title 10 share customer, dates and value, so they collapse into one
    // line.
    EXPECT_EQ(texto.count(u"CLIENTE 10"_s), 1);
    // With this environment variable set to a file path, the page is also saved as a picture to
    // look at; the checks do not depend on it.
    if (const QByteArray destino = qgetenv("TARVO_PAGE_PNG"); !destino.isEmpty()) {
        // At 4 pixels per unit, 840 x 1188 is a page of 210 x 297, the millimetres of an A4 sheet.
        QImage pagina(QSize(840, 1188), QImage::Format_RGB32);
        // A new QImage has undefined contents, so it needs a background before painting.
        pagina.fill(Qt::white);
        QPainter p(&pagina);
        report::paintPage(p, impresso.pages.front(), 4.0);
        // The painter must let go of the image before it is saved.
        p.end();
        pagina.save(QString::fromLocal8Bit(destino));
    }

    // Printing while altering saves the route as in progress; an empty route prints nothing.
    f.db.exec(u"UPDATE CR_ROMANEIO SET SITUACAO = '0'"_s);
    // The situation was changed behind the window's back, so the route is read again before it is
    // altered.
    w->InstSelectCompo(60);
    w->AlterarExecute();
    CompoFixture::cabecalho(*w);
    // An empty function, not an empty hook: the preview is swallowed because only the situation
    // matters here.
    report::setPreviewHook([](const report::Document &, const QString &) {});
    w->actImprimirExecute();
    report::setPreviewHook({});
    EXPECT_EQ(f.situacao(60), u"1"_s);
    f.db.exec(u"DELETE FROM CR_ROMANEIO_ITENS"_s);
    // The items were deleted directly in the table; this brings the window's list in line with it,
    // so that printing finds it empty.
    w->ConsultaItensComposicao(60);
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.last().text, u"Não é possível imprimir esta Cobrança porque não há ítens a"
                                   " serem impressos"_s);
}

TEST(TfrmRomaCobCompo, TheLongDateOfTheSheet)
{
    // Covers the blank after the city, which is dropped, and a one-digit day, which gets its zero:
    // 5 becomes "05".
    EXPECT_EQ(CidadeDataExtenso(u"SÃO PAULO "_s, QDate(2024, 3, 5)),
              u"SÃO PAULO, 05 de março de 2024"_s);
    EXPECT_EQ(CidadeDataExtenso(u"CAMPINAS"_s, QDate(2026, 12, 31)),
              u"CAMPINAS, 31 de dezembro de 2026"_s);
}

// Copying adds another route's titles to the one being altered. The source number is typed, so it
// may be foreign, not a number, or valid, and each case is tried in that order on the same window.
TEST(TfrmRomaCobCompo, TheCopyTakesOnlyARouteOfTheCompany)
{
    CompoFixture f;
    f.db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, SITUACAO, COD_VEND, DATHORSAI) VALUES"
              " (1, 61, '0', 3, ?), (2, 62, '0', 5, ?)"_s,
              {QDateTime(QDate(2026, 12, 5), QTime(8, 0)), QDateTime(QDate(2026, 12, 5), QTime(8, 0))});
    receivables::InsereItemRomaneioCobranca(f.db, 1, 61, f.nf(10));
    f.db.exec(u"INSERT INTO CR_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO,"
              " SERIE, PARCELA, TIPO) VALUES (2, 62, 1, 13, 'NF', '1', 1, '0')"_s);
    f.concede();
    auto w = f.janela();
    ASSERT_EQ(w->cabecalho()->romId, 61);
    w->AlterarExecute();
    w->btnCobClick();
    EXPECT_TRUE(w->pnlCob->isVisible());
    w->edtCodRomCob->setText(u"62"_s);
    w->btnConfirmaCobClick();
    // Route 62 exists, but in company 2, and gets the same answer as a number that does not exist.
    EXPECT_EQ(f.boxes.last().text, u"Romaneio de Cobrança não encontrado"_s);
    EXPECT_EQ(f.itensDe(61), 1);
    // Text that is not a number ends in an error box, and the window stays usable for the next
    // try.
    w->edtCodRomCob->setText(u"6x"_s);
    w->btnConfirmaCobClick();
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    w->edtCodRomCob->setText(u"60"_s);
    w->btnConfirmaCobClick();
    EXPECT_EQ(f.boxes.last().text, u"A janela será fechada para atualização dos dados"_s);
    EXPECT_EQ(f.itensDe(61), 3); // 10 was there; 11 and 12 came from route 60
    EXPECT_EQ(f.itensDe(60), 3);
    // A successful copy closes the window, as its message announces; the refusals before it did
    // not.
    EXPECT_FALSE(w->isVisible());
}

// The class name gives a window that is also reachable through instancia(). Destroying it must
// clear that pointer, or later callers would reach a dead window.
TEST(TfrmRomaCobCompo, RegisteredByClassNameAsOneWindow)
{
    CompoFixture f;
    registerRomaCobWindows();
    ASSERT_TRUE(isFormClassRegistered(u"TfrmRomaCobCompo"_s));
    std::unique_ptr<QWidget> w(CriaFormPorNome(u"TfrmRomaCobCompo"_s));
    ASSERT_NE(dynamic_cast<TfrmRomaCobCompo *>(w.get()), nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Composição Romaneio de Cobrança ::"_s);
    EXPECT_EQ(TfrmRomaCobCompo::instancia(), w.get());
    w.reset();
    EXPECT_EQ(TfrmRomaCobCompo::instancia(), nullptr);
}

// Two connections save new routes at the same time. If both read the same highest number before
// either wrote, they would pick the same next one.
TEST(GravaCabecalhoRomaneioCobranca, TwoWorkstationsCreatingRoutesGetDistinctNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    CompoFixture f;
    constexpr int porEstacao = 10;
    // Guards the list only, which both threads append to. The save itself stays outside the lock,
    // so that the two stations really compete.
    std::mutex guarda;
    QList<int> numeros;
    tarvo::testing::onTwoWorkstations(f.t, u"romaneio cobranca"_s,
                                      [&](int estacao, db::Database &db) {
        for (int i = 0; i < porEstacao; ++i) {
            receivables::CabecalhoRomaneioCobranca c;
            // Each station writes for a company of its own, so numbering that only looked within
            // one company would give the same number twice.
            c.codEmp = 1 + estacao;
            c.situacao = u"0"_s;
            // The number is chosen during the save and written back into the header, from where it
            // is read below.
            receivables::GravaCabecalhoRomaneioCobranca(db, c, true);
            const std::lock_guard<std::mutex> lock(guarda);
            numeros << c.romId;
        }
    });
    ASSERT_EQ(numeros.size(), 2 * porEstacao);
    EXPECT_EQ(QSet<int>(numeros.begin(), numeros.end()).size(), 2 * porEstacao);
    EXPECT_EQ(f.rotas(), 1 + 2 * porEstacao);
    // With 20 distinct numbers after route 60, a maximum of 80 means that none was skipped.
    EXPECT_EQ(f.count(u"SELECT MAX(ROMID) FROM CR_ROMANEIO"_s), 60 + 2 * porEstacao);
}

// Number 60 belongs to company 1, yet company 2 cannot take it either: the table itself refuses
// the row, whatever the program checks.
TEST(GravaCabecalhoRomaneioCobranca, ARouteNumberIsOneOverEveryCompany)
{
    CompoFixture f;
    EXPECT_ANY_THROW(f.db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID) VALUES (2, 60)"_s));
}

} // namespace

// A new route's date and departure come from the server's clock, whatever zone the workstation
// runs in.
TEST(TfrmRomaCobCompo, ANewRouteIsDatedByTheServersClockWhateverTheMachinesZone)
{
    // Twenty minutes before midnight and twenty after it: a date taken from a clock in another
    // zone would easily fall on the neighbouring day.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 5), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 6), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        // A new database for each combination, so the number and the fixed clock of one pass do
        // not reach the next.
        CompoFixture f;
        f.db.setFixedClock(agora);
        auto w = f.janela();
        w->NovoExecute();
        ASSERT_TRUE(w->cabecalho().has_value());
        // The route date carries no time of day, while the departure keeps the hour and minutes of
        // the same server clock.
        EXPECT_EQ(w->cabecalho()->data, QDateTime(agora.date(), QTime()));
        EXPECT_EQ(w->cabecalho()->dathorsai, agora);
    });
}
