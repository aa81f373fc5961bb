/*
 * Checks the window that maintains the occurrence register: what the user's rights show, how new
 * codes are numbered, and what is left open when it closes. The window works on the dataset of the
 * fixture's dm, so the cases read the pending state there and the saved rows in
 * CR_OCORRENCIAROMANEIO. Rights are granted with concede() before janela() opens the window. The
 * flag given to janela() decides whether closing the window also closes the dataset.
 */
#include "collection/ui/frm_roma_cob_ocorr.h"

#include "collection/ui/tests/janela_cobranca_fixture.h"
#include "framework/testing/layout_check.h"
#include "receivables/tdm_roma_cob.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// The routine "Ocorrência" of "Cobrança"; user 7 may add and change occurrences when granted.
struct OcorrenciaFixture : tarvo::collection::testing::JanelaCobrancaFixture {
    // Built over db, which exists first as a member of the base. Windows use this module's
    // dataset, so the fixture has to outlive them.
    receivables::TdmRomaCob dm{db};

    OcorrenciaFixture()
    {
        // System, menu and item (Cobrança, 1, 5) are repeated in concede(); a grant under other
        // numbers would not belong to this routine.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Cobrança', 1, 5, 'Ocorrência', 'S', 'S', 1)"_s);
    }

    // Kept out of the constructor so that a case can open the window with no grant at all.
    void concede()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR) VALUES (1, 7, 'Cobrança', 1, 5, 'S', 'S')"_s);
    }

    // Opened as the event window opens it: modal, over the route module's dataset.
    std::unique_ptr<TfrmRomaCobOcorr> janela(bool filhoMdi = false)
    {
        auto w = std::make_unique<TfrmRomaCobOcorr>(dm, filhoMdi);
        w->setWindowModality(Qt::ApplicationModal);
        w->open();
        return w;
    }
};

TEST(FrmRomaCobOcorr, OpensModallyWithItsCaptionGridAndFits)
{
    OcorrenciaFixture f;
    f.concede();
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Romaneio de Cobrança Ocorrência ::"_s);
    EXPECT_TRUE(w->isModal());
    auto *modelo = w->dbgOcorr->model();
    EXPECT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), u"Código"_s);
    EXPECT_EQ(modelo->headerData(1, Qt::Horizontal).toString(), u"Descrição"_s);
    // An empty register offers only "Novo"; nothing is ever deleted here.
    EXPECT_TRUE(w->actNovo->isEnabled());
    EXPECT_FALSE(w->actAlterar->isEnabled());
    EXPECT_FALSE(w->actSalvar->isEnabled());
    EXPECT_FALSE(w->actExcluir->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRomaCobOcorr"_s);
}

TEST(FrmRomaCobOcorr, WithoutTheIncludeRightNovoIsWithdrawn)
{
    OcorrenciaFixture f;
    auto w = f.janela();
    // With no grant row both actions are hidden, not merely disabled.
    EXPECT_FALSE(w->actNovo->isVisible());
    EXPECT_FALSE(w->actAlterar->isVisible());
}

TEST(FrmRomaCobOcorr, NewCodesStartAtOneAndFollowTheHighestOfAnyCompany)
{
    OcorrenciaFixture f;
    f.concede();
    auto w = f.janela();
    w->actNovo->trigger();
    EXPECT_EQ(w->dbeCodigo->text(), u"1"_s);
    // The grid is locked while a row is pending and comes back after the save below.
    EXPECT_FALSE(w->dbgOcorr->isEnabled());
    // A blank description is refused and the row stays pending.
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a Descrição"_s});
    EXPECT_EQ(f.dm.adoqryRomaCobOcorr.State(), db::DatasetState::Insert);
    // Sent as key strokes, so the field's change to capitals takes part: lower case goes in,
    // capitals are shown and stored.
    QTest::keyClicks(w->dbeDescricao, u"cliente ausente"_s);
    EXPECT_EQ(w->dbeDescricao->text(), u"CLIENTE AUSENTE"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.scalar(u"SELECT COD_ORM FROM CR_OCORRENCIAROMANEIO WHERE COD_EMP = 1 AND"
                       " DESCRICAO = 'CLIENTE AUSENTE'"_s)
                  .toInt(),
              1);
    EXPECT_TRUE(w->actAlterar->isEnabled());
    EXPECT_TRUE(w->dbgOcorr->isEnabled());

    // Company 1's highest code is 1, but company 2 now holds 8, so the next new code is 8 + 1 = 9.
    f.db.exec(u"INSERT INTO CR_OCORRENCIAROMANEIO (COD_ORM, DESCRICAO, COD_EMP) VALUES"
              " (8, 'FECHADO', 2)"_s);
    w->actNovo->trigger();
    EXPECT_EQ(w->dbeCodigo->text(), u"9"_s);
    QTest::keyClicks(w->dbeDescricao, u"mudou"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_OCORRENCIAROMANEIO WHERE COD_ORM = 9"_s), 1);
}

TEST(FrmRomaCobOcorr, CancelLeavesNothingAndClosingKeepsTheEventWindowsList)
{
    OcorrenciaFixture f;
    f.concede();
    {
        // The inner block destroys the window before the dataset is checked, so what is seen is
        // the state it leaves behind.
        auto w = f.janela();
        w->actNovo->trigger();
        QTest::keyClicks(w->dbeDescricao, u"rascunho"_s);
        // Cancelling drops the pending insert; the register is empty again, so Alterar is disabled
        // once more.
        w->actCancelar->trigger();
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_OCORRENCIAROMANEIO"_s), 0);
        EXPECT_TRUE(w->actNovo->isEnabled());
        EXPECT_FALSE(w->actAlterar->isEnabled());
        w->btnFechar->click();
    }
    // Opened with filhoMdi false, the window leaves the dataset open for the one that opened it.
    EXPECT_TRUE(f.dm.adoqryRomaCobOcorr.Active());
    {
        // With filhoMdi true, closing the window closes the dataset as well.
        auto w = f.janela(true);
        w->btnFechar->click();
    }
    EXPECT_FALSE(f.dm.adoqryRomaCobOcorr.Active());
}

} // namespace
