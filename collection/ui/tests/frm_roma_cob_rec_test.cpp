/*
 * Takes the route receipt window through altering, saving, creating, cancelling and closing, and
 * reads the outcome back from CR_ROMANEIO and its item and receipt tables. The window opens on the
 * company's highest route; AlterarExecute() or NovoExecute() has to put it in edit before
 * SalvarExecute() or an item action is tried. The modal event window is replaced through
 * defineExecucaoModalRomaCob() by a function that writes the rows it would write. Two cases reach
 * the window from outside, by its registered name and from the titles window, where it shows a
 * route with the toolbar disabled.
 */
#include "collection/ui/frm_roma_cob_rec.h"

#include "collection/ui/campos_roma_cob.h"
#include "collection/ui/frm_eveto_roma_cob.h"
#include "collection/ui/roma_cob_windows.h"
#include "collection/ui/tests/roma_cob_fixture.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/form_registry.h"
#include "receivables/ui/tf_tituloscli.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Route 60 of the fixture (in progress, seller 3, titles 10, 11 and 12) came back; the clerk
// holds the routine "Recebimento" of "Cobrança".
struct RecFixture : tarvo::collection::testing::RomaCobFixture {
    RecFixture()
    {
        // Seller 3 must exist and be active for the new route case, which picks him in the combo
        // by code.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Cobrança', 1, 3, 'Recebimento', 'S', 'S', 1)"_s);
        // Refers to the menu row above by system, menu and item. All three rights are given here,
        // and the rights case takes them away one at a time.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Cobrança', 1, 3, 'S', 'S', 'S')"_s);
        // The creator is JOSE while the saving user is ANA, so a save that overwrote the creator
        // would show.
        db.exec(u"UPDATE CR_ROMANEIO SET USUARIO = 'JOSE', DATHORSAI = ?"_s,
                {QDateTime(QDate(2026, 12, 5), QTime(8, 0))});
    }
    // The replacement function is kept outside the fixture and may capture a case's locals by
    // reference, so it is taken out here before it can be called with them gone.
    ~RecFixture() { defineExecucaoModalRomaCob({}); }

    std::unique_ptr<TfrmRomaCobRec> janela()
    {
        auto w = std::make_unique<TfrmRomaCobRec>(dm);
        w->show();
        return w;
    }
    // Trimmed, so blanks padding the stored value do not disturb the comparison.
    QString situacao(int romId)
    {
        return scalar(u"SELECT SITUACAO FROM CR_ROMANEIO WHERE ROMID = ?"_s, {romId})
            .toString()
            .trimmed();
    }
    // Gives the item occurrence 4, which the grid shows as CLIENTE AUSENTE.
    void ocorrencia(int titulo)
    {
        db.exec(u"UPDATE CR_ROMANEIO_ITENS SET COD_ORM = 4 WHERE COD_PED = ?"_s, {titulo});
    }
    // What the event window writes for a title it adds to the route: the item and its receipt.
    void eventoGravado(int romId, int titulo, int lote)
    {
        // The item goes in through the module's own function. The receipt row carries both route
        // and batch, the payment row the batch alone, so payments of a route are reached through
        // LOTE.
        receivables::InsereItemRomaneioCobranca(db, 1, romId, nf(titulo));
        db.exec(u"INSERT INTO CR_ROMANEIO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                " PARCELA, ROMID, LOTE, VALOR_PAGO, TIPOLIQ) VALUES (1, 1, ?, 'NF', '1', 1, ?, ?,"
                " 100, 'LIQ.TOT')"_s,
                {titulo, romId, lote});
        db.exec(u"INSERT INTO CR_ROMANEIO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO) VALUES"
                " (1, ?, 1, 1, 100)"_s,
                {lote});
    }
};

TEST(TfrmRomaCobRec, SavingChecksTheRouteByTheOccurrenceParameter)
{
    // The route starts in situation "1"; "2" afterwards means the save marked it as checked, "1"
    // that it was refused.
    struct Caso {
        const char *parametro;
        bool todosComOcorrencia;
        const char *situacao; // afterwards
    };
    // Title 10 has an occurrence in each case. With "N" that is not enough, and the route is
    // checked once 11 and 12 have one too; with "S" or an empty parameter the missing ones do not
    // hold it back.
    const Caso casos[] = {{"S", false, "2"}, {"N", false, "1"}, {"N", true, "2"}, {"", false, "2"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.parametro) + (c.todosComOcorrencia ? " all" : " some"));
        RecFixture f;
        f.db.exec(u"UPDATE TPARAMETROS SET OCORR_COB = ?"_s, {QString::fromLatin1(c.parametro)});
        f.ocorrencia(10);
        if (c.todosComOcorrencia) {
            f.ocorrencia(11);
            f.ocorrencia(12);
        }
        auto w = f.janela();
        // ASSERT because the header is optional and the lines after it make no sense on another
        // route.
        ASSERT_EQ(w->cabecalho()->romId, 60);
        EXPECT_EQ(w->dbgItens->rowCount(), 3);
        EXPECT_EQ(w->dbgItens->item(0, 6)->text(), u"CLIENTE AUSENTE"_s);
        w->AlterarExecute();
        ASSERT_TRUE(w->alterando());
        w->SalvarExecute();
        EXPECT_EQ(f.situacao(60), QString::fromLatin1(c.situacao));
        const bool recusado = QString::fromLatin1(c.situacao) == u"1"_s;
        // A refused save leaves the window in alteration, so the clerk can complete the items and
        // save again.
        EXPECT_EQ(w->alterando(), recusado);
        EXPECT_EQ(f.boxes.texts().contains(u"Existem pedidos não conferidos"_s), recusado);
    }
}

TEST(TfrmRomaCobRec, ReSavingKeepsTheCreatorTheArrivalAndARouteWithoutItems)
{
    RecFixture f;
    // A route without items can still be saved: the observation is written, but the situation does
    // not move to checked.
    f.db.exec(u"DELETE FROM CR_ROMANEIO_ITENS"_s);
    f.db.exec(u"UPDATE CR_ROMANEIO SET DATHORCHG = ?"_s,
              {QDateTime(QDate(2026, 12, 5), QTime(17, 40))});
    auto w = f.janela();
    w->AlterarExecute();
    EXPECT_EQ(w->dbeDatHorChg->text(), u"05/12/2026 17:40"_s);
    w->dbeObsEnt->setText(u"TUDO CERTO"_s);
    w->SalvarExecute();
    EXPECT_EQ(f.situacao(60), u"1"_s); // no items: unchanged
    EXPECT_EQ(f.scalar(u"SELECT USUARIO FROM CR_ROMANEIO"_s).toString(), u"JOSE"_s);
    // The saving user goes to USUA_INCALT, apart from the creator in USUARIO.
    EXPECT_EQ(f.scalar(u"SELECT USUA_INCALT FROM CR_ROMANEIO"_s).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(f.scalar(u"SELECT DATHORCHG FROM CR_ROMANEIO"_s)),
              QDateTime(QDate(2026, 12, 5), QTime(17, 40)));
    EXPECT_EQ(f.scalar(u"SELECT OBSENT FROM CR_ROMANEIO"_s).toString(), u"TUDO CERTO"_s);
    // An empty arrival starts at the alteration; without it nothing is saved.
    f.db.exec(u"UPDATE CR_ROMANEIO SET DATHORCHG = NULL"_s);
    // Reads the route again, because the window still holds the arrival loaded before the update.
    w->InstSelectRecRoma(60);
    w->AlterarExecute();
    // Just the day is compared, as the proposed time is the moment of the alteration.
    EXPECT_EQ(dataHoraDigitada(w->dbeDatHorChg->text()).date(), QDate::currentDate());
    w->dbeDatHorChg->clear();
    w->SalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Informe a Data e Hora da Chegada"_s);
    EXPECT_TRUE(f.scalar(u"SELECT DATHORCHG FROM CR_ROMANEIO"_s).isNull());
    tarvo::testing::expectFitsClerkScreens(w.get());
}

TEST(TfrmRomaCobRec, AnExpenseWithoutReasonAsksFirst)
{
    RecFixture f;
    // With "S" missing occurrences do not stop the save, so the question about the reason is all
    // that stands in the way.
    f.db.exec(u"UPDATE TPARAMETROS SET OCORR_COB = 'S'"_s);
    auto w = f.janela();
    w->AlterarExecute();
    w->dbeVlrRetDesp->setText(u"25,50"_s);
    f.boxes.answerNo();
    w->SalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Deseja cadastrar em branco o campo Motivo?"_s);
    // No cancels the save and brings up the page at index 1; the alteration stays open and the
    // amount unwritten.
    EXPECT_EQ(w->pgcRec->currentIndex(), 1);
    EXPECT_TRUE(w->alterando());
    EXPECT_TRUE(f.scalar(u"SELECT VLRRETDESP FROM CR_ROMANEIO"_s).isNull());
    f.boxes.answerYes();
    w->SalvarExecute();
    EXPECT_FALSE(w->alterando());
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VLRRETDESP FROM CR_ROMANEIO"_s).toDouble(), 25.5);
    // Yes stores the amount 25.5 and leaves the reason null, not an empty text.
    EXPECT_TRUE(f.scalar(u"SELECT OBSRETDESP FROM CR_ROMANEIO"_s).isNull());
}

TEST(TfrmRomaCobRec, AnItemWithAReceiptRowStaysUntilTheReceiptGoes)
{
    RecFixture f;
    // The returned batch number is needed further down to take away this receipt and no other.
    const int lote = f.loteGravado({12}, 100);
    auto w = f.janela();
    w->AlterarExecute();
    // The grid lists titles 10, 11 and 12, so row 2 is title 12, the one with the receipt.
    w->dbgItens->setCurrentCell(2, 0);
    w->actExcluirExecute();
    EXPECT_EQ(f.boxes.last().text, u"Não é permitido excluir este Titulo da Cobrança porque já"
                                   " está em processo de baixa"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS"_s), 3);
    // Removing the receipt row is enough to free the item; the same call then deletes it.
    f.db.exec(u"DELETE FROM CR_ROMANEIO_PARCELAS WHERE LOTE = ?"_s, {lote});
    w->dbgItens->setCurrentCell(2, 0);
    w->actExcluirExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 12"_s), 0);
}

TEST(TfrmRomaCobRec, ARouteCreatedHereGoesWithItsReceiptsWhenCancelledOrLeft)
{
    // salva counts when fecha is true; cancelling is done here without an answer prepared.
    struct Caso {
        const char *nome;
        bool fecha;
        bool salva; // the answer to the question at closing
    };
    const Caso casos[] = {
        {"cancelled", false, false}, {"closed, not saved", true, false}, {"closed, saved", true, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        RecFixture f;
        // With "S" the route can be saved as checked although the item added below has no
        // occurrence.
        f.db.exec(u"UPDATE TPARAMETROS SET OCORR_COB = 'S'"_s);
        // A receipt of route 60 in the same tables, there to show that undoing route 61 removes
        // nothing else.
        const int loteAntigo = f.loteGravado({10}, 100);
        auto w = f.janela();
        w->NovoExecute();
        ASSERT_TRUE(w->incluindo());
        // One above the company's highest route, 60 + 1.
        EXPECT_EQ(w->dbeNumero->text(), u"61"_s);
        // Not before it is saved and altered again.
        w->btnRecLoteClick();
        EXPECT_EQ(f.boxes.last().text,
                  u"O romaneio está em modo de inclusão\ro recebimento em Lote só é permitido"
                  " quando o romaneio estiver em modo de alteração"_s);
        // The seller is still empty; adding an item is refused before the event window would open.
        w->actIncluirExecute();
        EXPECT_EQ(f.boxes.last().text, u"Informe o vendedor"_s);
        w->dblVendedor->setCurrentIndex(w->dblVendedor->findData(3));
        // Called in place of running the dialog. It checks that the event window was the one to
        // open and that the form knows an item is being added, then writes title 13 with batch
        // 900.
        defineExecucaoModalRomaCob([&f, &w](QDialog &d) {
            EXPECT_NE(dynamic_cast<TfrmEvetoRomaCob *>(&d), nullptr);
            EXPECT_TRUE(w->incluindoItem());
            f.eventoGravado(w->cabecalho()->romId, 13, 900);
            return 0;
        });
        w->actIncluirExecute();
        EXPECT_FALSE(w->incluindoItem());
        EXPECT_TRUE(w->cabecalhoGravado());
        // The function returned 0, the value of QDialog::Rejected, and the new item is shown all
        // the same: the grid follows the database, not the dialog's result.
        EXPECT_EQ(w->dbgItens->rowCount(), 1);
        // Adding an item has already written the header, before any save. That is why leaving the
        // route unsaved has to delete rows and not just forget the edit.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO WHERE ROMID = 61"_s), 1);
        if (c.fecha) {
            // close() asks whether to save, so the answer must be ready before it.
            c.salva ? f.boxes.answerYes() : f.boxes.answerNo();
            w->close();
        } else {
            w->CancelarExecute();
        }
        // Header, item, receipt and payment stay or go together: one of each after a save, none
        // otherwise.
        const int resta = c.salva ? 1 : 0;
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO WHERE ROMID = 61"_s), resta);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE ROMID = 61"_s), resta);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE ROMID = 61"_s), resta);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO WHERE LOTE = 900"_s), resta);
        if (c.salva) {
            EXPECT_EQ(f.situacao(61), u"2"_s);
        }
        // The earlier route's receipt is untouched.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE LOTE = ?"_s,
                          {loteAntigo}),
                  1);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE ROMID = 60"_s), 3);
    }
}

TEST(TfrmRomaCobRec, AnotherCompanysRouteAndTheRights)
{
    RecFixture f;
    // Route 90 is above 60 but belongs to company 2, so neither the opening nor a direct request
    // may load it.
    f.db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (2, 90, '0')"_s);
    auto w = f.janela();
    EXPECT_EQ(w->cabecalho()->romId, 60); // the company's highest, not 90
    w->InstSelectRecRoma(90);
    // Asking for it empties the window; the previous route does not stay on view.
    EXPECT_FALSE(w->cabecalho().has_value());
    EXPECT_EQ(w->dbgItens->rowCount(), 0);

    // The right is asked again at the write.
    w->InstSelectRecRoma(60);
    w->AlterarExecute();
    // Taken away while the alteration is already open, so a check made just at AlterarExecute()
    // would miss it.
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'"_s);
    f.db.exec(u"UPDATE TPARAMETROS SET OCORR_COB = 'S'"_s);
    // Run under guarded(), after which the refusal is seen as an error box and the route still has
    // situation "1".
    ui::guarded([&] { w->SalvarExecute(); });
    EXPECT_EQ(f.situacao(60), u"1"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    w->CancelarExecute();

    // Without the rights the window does not open.
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    f.boxes.clear();
    auto sem = f.janela();
    // Lets queued events run before the visibility is read.
    QApplication::processEvents();
    EXPECT_FALSE(sem->isVisible());
    EXPECT_EQ(f.boxes.count(), 1);
}

TEST(TfrmRomaCobRec, TheTitlesWindowShowsARouteWithTheToolbarOff)
{
    RecFixture f;
    QObject programa; // the main window keeps the program's route module
    // The module and the registered windows have to be there before CriaFormPorNome() can build
    // the form by name.
    receivables::CriaDmRomaCob(f.db, programa);
    registerRomaCobWindows();
    std::unique_ptr<QWidget> w(CriaFormPorNome(u"TfrmRomaCobRec"_s));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Recebimento do Romaneio de Cobrança ::"_s);
    // Makes 61 the highest route, so showing 60 proves that the requested route wins over the one
    // the window opens on by itself.
    f.db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (1, 61, '0')"_s);
    // Called by name, as for a caller that holds a plain QWidget; it comes before show(), and the
    // result is asserted because a missing method would just return false.
    ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "MostraRomaneio", Q_ARG(int, 60)));
    w->show();
    auto *rec = dynamic_cast<TfrmRomaCobRec *>(w.get());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->cabecalho()->romId, 60);
    EXPECT_EQ(rec->dbgItens->rowCount(), 3);
    EXPECT_FALSE(rec->tlbRec->isEnabled());
    EXPECT_FALSE(rec->Alterar->isEnabled());
    EXPECT_FALSE(rec->btnRecLote->isEnabled());
    EXPECT_EQ(TfrmRomaCobRec::instancia(), rec);
}

TEST(TfrmRomaCobRec, TheRouteEllipsisOfTheTitlesWindowOpensTheReceiptOnThatRoute)
{
    RecFixture f;
    QObject programa;
    receivables::CriaDmRomaCob(f.db, programa);
    registerRomaCobWindows();
    receivables::TF_tituloscli titulos(f.db);
    // Counts the runs of the check, since a check that never ran would otherwise pass unnoticed.
    int vistas = 0;
    const auto olha = [&vistas] {
        auto *rec = TfrmRomaCobRec::instancia();
        ASSERT_NE(rec, nullptr);
        ++vistas;
        EXPECT_TRUE(rec->isModal());
        EXPECT_EQ(rec->cabecalho()->romId, 60);
        EXPECT_FALSE(rec->tlbRec->isEnabled());
        // Ends the modal run; without it AbreRomaneioCobranca() would not return.
        rec->close();
    };
    // Queued before the call, because the call blocks while the window is open; the timer fires
    // inside the window's event loop.
    QTimer::singleShot(0, &titulos, olha);
    titulos.AbreRomaneioCobranca(60);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(TfrmRomaCobRec::instancia(), nullptr); // freed when it closed
    // Route 0 opens nothing. No check is queued this time, so a window that did open would hold
    // the call.
    titulos.AbreRomaneioCobranca(0);
    EXPECT_EQ(vistas, 1);
}

} // namespace

// A new route's date and departure come from the server's clock, whatever zone the workstation
// runs in.
TEST(TfrmRomaCobRec, ANewRouteIsDatedByTheServersClockWhateverTheMachinesZone)
{
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 5), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 6), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        RecFixture f;
        // Must come before the window and NovoExecute(), which read the clock for the new header.
        f.db.setFixedClock(agora);
        auto w = f.janela();
        w->NovoExecute();
        ASSERT_TRUE(w->cabecalho().has_value());
        // The route's date is the day at midnight and its departure the full moment: for 05/12
        // 23:40 they are 05/12 00:00 and 05/12 23:40.
        EXPECT_EQ(w->cabecalho()->data, QDateTime(agora.date(), QTime()));
        EXPECT_EQ(w->cabecalho()->dathorsai, agora);
    });
}
