/*
 * Drives the automatic settlement window on seeded trips: a load or route is loaded, its
 * integration lines may get a holder and account, and the settle handler is called. The tests call
 * the window's handlers directly and then compare the message boxes, the grids and work rows, and
 * the database. WindowFixture sets up the connection, company, user and menu rights before a
 * window is created. Message boxes accumulate in one recorder, so a test with several steps clears
 * it before comparing the texts of the next step.
 */
#include "receivables/ui/frm_baixa_auto.h"

#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/receivables_menu.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/tests/settlement_fixture.h"
#include "receivables/ui/frm_cons_baixado_romaneio.h"
#include "receivables/ui/frm_pesq_viagem.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// The trips of the settlement tests, user 7 ("Ana Souza") signed in with the automatic
// settlement's right and holder 5, the server on 01/12/2026.
struct WindowFixture : tarvo::receivables::testing::TripSettlementFixture {
    tarvo::testing::ScriptedMessages boxes;

    WindowFixture()
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        // The application context keeps pointing at this fixture's connection until the destructor
        // sets it to null.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"Ana Souza"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'Ana Souza', 'ANA')"_s);
        seedReceivablesMenu(db);
        // The rights are copied from the TMENU rows of Contas a Receber, one per menu item, so the
        // menu is seeded first. Deleting these rows is how a later test takes the settlement right
        // away.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TMENU WHERE SISTEMA = 'Contas a Receber'"_s);
    }
    // This body runs before the base class members are destroyed, so the context lets go of the
    // connection while it still exists. Company and user data stay set, and the next fixture
    // overwrites them.
    ~WindowFixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    std::unique_ptr<TfrmBaixaAuto> janela()
    {
        auto w = std::make_unique<TfrmBaixaAuto>(db);
        // The unique_ptr owns the window. With delete on close left on, closing it would delete it
        // a first time and the pointer a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }

    // Loads the load (or, on the route page, the route) typed.
    void carrega(TfrmBaixaAuto &w, int romId, bool rota = false)
    {
        // Page 0 takes a load number and page 1 a route number. The exit handler is called by hand
        // because setting the text does not move the focus, and it is the exit that loads the
        // rows.
        w.pgcBaixa->setCurrentIndex(rota ? 1 : 0);
        (rota ? w.edtCob : w.edtRom)->setText(QString::number(romId));
        if (rota)
            w.edtCobExit();
        else
            w.edtRomExit();
    }

    // Chooses holder 5 and account 101 on every integration line.
    static void vincula(TfrmBaixaAuto &w)
    {
        // Columns 3 and 4 hold combo boxes as cell widgets. The choice goes by item data, so it
        // does not depend on the order of the items; a value that is absent gives index -1, which
        // leaves the combo without a selection.
        for (int r = 0; r < w.dbgIntegracaoCX->rowCount(); ++r) {
            auto *portador = qobject_cast<QComboBox *>(w.dbgIntegracaoCX->cellWidget(r, 3));
            auto *conta = qobject_cast<QComboBox *>(w.dbgIntegracaoCX->cellWidget(r, 4));
            portador->setCurrentIndex(portador->findData(5));
            conta->setCurrentIndex(conta->findData(u"101"_s));
        }
    }
};

TEST(FrmBaixaAuto, LoadsNotClosedAreRefused)
{
    struct Case {
        const char *situacao;
        int romId;
    };
    // The first two cases use a load that exists but has a status other than 2. The last sets the
    // accepted status 2 and asks for number 99, so there it is the number that causes the refusal.
    // All three give the same message and leave the grid and the work rows empty.
    for (const Case &c : {Case{"1", 44}, Case{"0", 44}, Case{"2", 99}}) {
        SCOPED_TRACE(c.situacao);
        // A new fixture for each case starts with no recorded boxes and with the seeded statuses.
        WindowFixture f;
        f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = ?"_s, {QString::fromLatin1(c.situacao)});
        auto w = f.janela();
        f.carrega(*w, c.romId);
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Este Romaneio não foi conferido ou não foi"
                                               " encontrado na base de dados."_s});
        EXPECT_EQ(w->dbgTitBaixa->rowCount(), 0);
        EXPECT_EQ(w->workRows().cds_TabTemp.RecordCount(), 0);
    }
}

TEST(FrmBaixaAuto, SettlesALoadWithItsCashLines)
{
    WindowFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Baixa Automática ::"_s);
    f.carrega(*w, 44);
    // Stops here if the load was refused and prints the boxes, since the row counts below would
    // only repeat that failure.
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(w->dbgTitBaixa->rowCount(), 3);
    EXPECT_EQ(w->workRows().cds_TabTemp.RecordCount(), 3);
    EXPECT_EQ(w->workRows().cds_Exibir_Rec_Parc.RecordCount(), 3);
    EXPECT_EQ(w->edtVlrTotalCar->text(), u"300,00"_s);
    EXPECT_EQ(w->edtVlrTotRec->text(), u"300,00"_s);
    EXPECT_EQ(w->mskDtMovtoCar->text(), u"01/12/26"_s);
    ASSERT_EQ(w->dbgIntegracaoCX->rowCount(), 2);
    // The integration panel is opened before the layout check, so the window is measured in its
    // expanded state.
    w->btnIntegracaoCXClick();
    EXPECT_TRUE(w->integracaoExpandida());
    EXPECT_EQ(w->btnIntegracaoCX->text(), u"-"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmBaixaAuto"_s);
    ASSERT_EQ(w->dbgIntegracaoCX->rowCount(), 2);
    // Loaded again, as when the focus leaves the number twice: the rows are not doubled.
    f.carrega(*w, 44);
    EXPECT_EQ(w->workRows().cds_TabTemp.RecordCount(), 3);
    EXPECT_EQ(w->workRows().cds_Exibir_Rec_Parc.RecordCount(), 3);
    f.vincula(*w);
    w->btnBaixarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Baixa efetuada com sucesso"_s});
    // Settling moves the load from status 2 to 3, writes two cash movements for the two
    // integration lines and dates the three instalments as paid.
    EXPECT_EQ(f.scalar(u"SELECT SITUACAO FROM LG_ROMANEIO WHERE ROMID = 44"_s).toString(), u"3"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE COD_BAIXA LIKE 'BXA%'"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 3);
    // Cleared.
    EXPECT_TRUE(w->edtRom->text().isEmpty());
    EXPECT_EQ(w->dbgIntegracaoCX->rowCount(), 0);
    EXPECT_EQ(w->workRows().cds_TabTemp.RecordCount(), 0);

    // Loaded again: settled, shown read-only.
    f.boxes.clear();
    // The grid still lists the three instalments, but the work rows stay at 0 and both the button
    // and the movement date are disabled, so a settled load offers nothing to settle a second
    // time.
    f.carrega(*w, 44);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Romaneio já baixado pelo processo automático"_s});
    EXPECT_FALSE(w->btnBaixar->isEnabled());
    EXPECT_EQ(w->dbgTitBaixa->rowCount(), 3);
    EXPECT_EQ(w->workRows().cds_TabTemp.RecordCount(), 0);
    EXPECT_FALSE(w->mskDtMovtoCar->isEnabled());
}

TEST(FrmBaixaAuto, HolderObligationStopsALoadAndOpensThePanel)
{
    WindowFixture f;
    f.db.exec(u"UPDATE CR_PARAMETROS SET OBRIG_VINC_CXBC = 'S'"_s);
    auto w = f.janela();
    f.carrega(*w, 44);
    // The integration lines were left without a holder, which the parameter forbids for a load.
    // The refusal must come before anything is written: the status stays 2 and no receipt row
    // exists.
    w->btnBaixarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Obrigatório vínculo de Portador(Caixa e Bancos)"_s});
    EXPECT_TRUE(w->integracaoExpandida());
    EXPECT_EQ(f.scalar(u"SELECT SITUACAO FROM LG_ROMANEIO WHERE ROMID = 44"_s).toString(), u"2"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
}

TEST(FrmBaixaAuto, ARouteSettlesWithoutHolderWhateverTheObligation)
{
    WindowFixture f;
    f.db.exec(u"UPDATE CR_PARAMETROS SET OBRIG_VINC_CXBC = 'S'"_s);
    // An instalment that still has a boleto stops a route from settling, so the links are removed
    // to leave the holder obligation as the only condition under test.
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = NULL"_s);
    auto w = f.janela();
    f.carrega(*w, 60, true);
    EXPECT_FALSE(w->btnCancelarBoletos->isVisibleTo(w.get()));
    w->btnBaixarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Baixa efetuada com sucesso"_s});
    EXPECT_EQ(f.scalar(u"SELECT SITUACAO FROM CR_ROMANEIO WHERE ROMID = 60"_s).toString(), u"3"_s);
    // No holder was chosen, so the route is settled without a cash movement.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
}

TEST(FrmBaixaAuto, ALineWithHolderNeedsTheMovementDate)
{
    WindowFixture f;
    auto w = f.janela();
    f.carrega(*w, 44);
    f.vincula(*w);
    // Cleared after loading, because loading a load fills this date. The holders are already
    // linked, so the missing date is what stops the settlement.
    w->mskDtMovtoCar->clear();
    w->btnBaixarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a data do movimento."_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
}

TEST(FrmBaixaAuto, WithoutTheRightNothingIsSettled)
{
    WindowFixture f;
    auto w = f.janela();
    f.carrega(*w, 44);
    // The rights are removed while the window is open and the load is already on it, which shows
    // that the right is checked when settling and not just on opening.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    w->btnBaixarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Usuário sem acesso à rotina Baixa Automática."_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
}

TEST(FrmBaixaAuto, ALoadInstalmentWithABoletoClearsTheWindow)
{
    WindowFixture f;
    // For a load the boleto is found while loading, and the window is emptied at once. A route in
    // the same situation loads normally and is stopped at settlement, as the next test shows.
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8001 WHERE TITULO = 11"_s);
    auto w = f.janela();
    f.carrega(*w, 44);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text,
              u"Existe boleto emitido para título do romaneio!\rCancele o boleto para realizar a"
              " baixa! \rTítulo: 11 Fil: 1 Série: 1\rTipo: NF Parcela: 1 Nº Boleto: 8001"_s);
    EXPECT_EQ(w->dbgTitBaixa->rowCount(), 0);
    EXPECT_TRUE(w->edtRom->text().isEmpty());
}

TEST(FrmBaixaAuto, ARouteWithBoletosSettlesOnceTheyAreCancelled)
{
    WindowFixture f;
    auto w = f.janela();
    f.carrega(*w, 60, true);
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_TRUE(w->btnCancelarBoletos->isVisibleTo(w.get()));
    f.vincula(*w);
    w->btnBaixarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Existem parcelas com boletos vinculados! Efetue o"
                                           " cancelamento dos boletos antes de continuar!"_s});
    // The refusal leaves the receipts untouched, although the holders were already linked.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);

    f.boxes.clear();
    w->btnCancelarBoletosClick();
    EXPECT_TRUE(w->pnlBoletos->isVisibleTo(w.get()));
    // Settling is disabled while the boleto panel is open, and comes back once the cancellation
    // has succeeded.
    EXPECT_FALSE(w->btnBaixar->isEnabled());
    ASSERT_EQ(w->dbgBoletos->rowCount(), 1);
    EXPECT_EQ(w->dbgBoletos->item(0, 0)->text(), u"20/1"_s);
    EXPECT_EQ(w->dbgBoletos->item(0, 2)->text(), u"100,00"_s);
    // The first confirmation is answered yes but has no reason filled in, so a second box asks for
    // it and nothing is cancelled yet. The second attempt asks the question again and needs its
    // own yes.
    f.boxes.answerYes();
    w->btnConfirmarClick();
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Ana Souza, deseja realmente cancelar os boletos"
                                            " exibidos?"_s,
                                            u"Informe o motivo do cancelamento!"_s}));
    w->edtMotivo->setText(u"recebido em espécie"_s);
    f.boxes.clear();
    f.boxes.answerYes();
    w->btnConfirmarClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Boletos cancelados com sucesso!"_s);
    EXPECT_FALSE(w->pnlBoletos->isVisibleTo(w.get()));
    EXPECT_TRUE(w->btnBaixar->isEnabled());
    EXPECT_FALSE(w->btnCancelarBoletos->isEnabled());
    // The reason was typed in lower case and is stored in upper case, accented letter included.
    EXPECT_EQ(f.scalar(u"SELECT MOTIVO_CANCEL FROM CB_BOLETOCOBRANCA"_s).toString(),
              u"RECEBIDO EM ESPÉCIE"_s);

    f.boxes.clear();
    w->btnBaixarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Baixa efetuada com sucesso"_s});
    EXPECT_EQ(f.scalar(u"SELECT SITUACAO FROM CR_ROMANEIO WHERE ROMID = 60"_s).toString(), u"3"_s);
}

TEST(FrmBaixaAuto, ASearchedLoadIsLoadedIntoACleanWindow)
{
    WindowFixture f;
    auto w = f.janela();
    // The executor stands in for the user in the search window: it types the number, searches and
    // picks the result while the click handler runs. It is static, so it is reset right after the
    // click; otherwise it would act on searches made by later tests.
    TfrmPesqViagem::setExecutor([](TfrmPesqViagem &busca) {
        busca.edtPesquisa->setText(u"44"_s);
        busca.Pesquisa();
        busca.Escolhe();
    });
    w->btnPesqRomClick();
    TfrmPesqViagem::setExecutor(nullptr);
    EXPECT_EQ(TfrmPesqComposicao::ModoChamada(), u"Baixa Automátca"_s);
    EXPECT_EQ(w->edtRom->text(), u"44"_s);
    EXPECT_EQ(w->workRows().cds_TabTemp.RecordCount(), 3);
}

TEST(FrmBaixaAuto, ChangingTheModeClearsTheWindow)
{
    WindowFixture f;
    auto w = f.janela();
    f.carrega(*w, 44);
    ASSERT_EQ(w->dbgIntegracaoCX->rowCount(), 2);
    // Changing the mode empties the window, so the load must be typed again. The same load gives 2
    // lines in the initial mode and 3 in this one.
    w->grpTipointCX->button(2)->click();
    EXPECT_EQ(w->dbgIntegracaoCX->rowCount(), 0);
    f.carrega(*w, 44);
    ASSERT_EQ(w->dbgIntegracaoCX->rowCount(), 3);
    EXPECT_EQ(w->dbgIntegracaoCX->item(0, 0)->text(), u"NF CHEQUE 01/12/26"_s);
}

TEST(FrmConsBaixadoRomaneio, ListsTheSettledInstalmentsOfTheTrip)
{
    WindowFixture f;
    // Just title 10 gets a payment date, so the list must have exactly one row.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = '2026-12-01 00:00:00' WHERE TITULO = 10"_s);
    auto w = f.janela();
    w->edtRom->setText(u"44"_s);
    // The start value of -1 tells a callback that did not run apart from a list that came up
    // empty.
    int linhas = -1;
    QString descricao;
    TfrmCons_Baixado_Romaneio::setExibidor([&](TfrmCons_Baixado_Romaneio &lista) {
        // The values are copied out inside the callback, while the list window is certain to
        // exist, and compared after the click has returned.
        linhas = lista.DBGrid1->rowCount();
        descricao = lista.DBGrid1->item(0, 5)->text();
        EXPECT_EQ(lista.windowTitle(), u":: Titulos Baixados do Romaneio ::"_s);
        tarvo::testing::expectFitsClerkScreens(&lista);
    });
    w->btnExibirTitBxRomaClick();
    TfrmCons_Baixado_Romaneio::setExibidor(nullptr);
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(descricao, u"Título já baixado"_s);
}

} // namespace
