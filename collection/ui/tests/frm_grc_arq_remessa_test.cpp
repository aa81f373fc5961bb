/*
 * Takes TfrmGrcArqRemessa through opening, search and generation with a CobreBem engine whose
 * account is a recording object. The fixture grants the menu right, puts the instalments into
 * portfolio 109 and points its remittance folder at a temporary directory; pesquisada() returns a
 * window already searched. The tests then follow the lock between filters and generate button, and
 * the refusals for a missing right or bank.
 */
#include "collection/ui/frm_grc_arq_remessa.h"

#include "collection/conta_cobrebem.h"
#include "collection/motor_cobrebem.h"
#include "collection/tdm_cobranca.h"
#include "collection/ui/tests/janela_cobranca_fixture.h"
#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Titles 10–12 of branch 1 composed into bank 341, CobreBem portfolio 109 (bank-issued boletos
// from 1000, remittance 7); user 7 may generate remittance files.
struct RemessaJanelaFixture : tarvo::collection::testing::JanelaCobrancaFixture {
    QTemporaryDir dir;
    TdmCobranca dm{db};
    // Declared after dm because its initialiser installs the engine into dm; the reference stays
    // valid as long as dm keeps that engine.
    ContaCobreBemGravador &conta = instala(dm);

    static ContaCobreBemGravador &instala(TdmCobranca &modulo)
    {
        auto conta = std::make_unique<ContaCobreBemGravador>();
        // The reference is taken before the move, which hands ownership to the engine but leaves
        // the object at the same address.
        ContaCobreBemGravador &gravador = *conta;
        modulo.InstalaMotores(std::make_unique<MotorCobreBem>(std::move(conta)), nullptr, nullptr);
        return gravador;
    }

    RemessaJanelaFixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        direito(receivables::kItemGeracaoRemessa);
        // Has no WHERE, so it puts every instalment of the base fixture into this portfolio and
        // marks it as chosen for remittance.
        db.exec(u"UPDATE CR_PARCELAS SET BANCOB = '341', CARCOB = '109',"
                " DT_CMP_CAR = '2026-11-20 00:00:00'"_s);
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
                " NOSSONUMERO, BANCO_EMI_BOL, SEQ_REMESSA, DIRREMESSA) VALUES (1, '341', '109',"
                " 'SIMPLES', 'COBREBEM', 1000, 'S', 7, ?)"_s,
                {dir.path()});
    }

    std::unique_ptr<TfrmGrcArqRemessa> pesquisada()
    {
        auto w = std::make_unique<TfrmGrcArqRemessa>(db, &dm);
        // The unique_ptr owns the window; deletion on close would free it twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window is never shown here, so its opening code is called directly.
        w->FormShow();
        w->edtBanco->setText(u"341"_s);
        w->edtBancoExit();
        w->btnPesquisarClick();
        return w;
    }
};

TEST(FrmGrcArqRemessa, OpensFromTheReceivablesMenuRowAndFits)
{
    RemessaJanelaFixture f;
    auto *janela = f.abreDoMenu<TfrmGrcArqRemessa>(u"Geração Arq. Remessa"_s);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Geração Arquivo Remessa ::"_s);
    EXPECT_FALSE(janela->btnGerar->isEnabled());
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmGrcArqRemessa"_s);
    janela->close();
    EXPECT_TRUE(f.boxes.empty());
}

TEST(FrmGrcArqRemessa, SearchThenGenerateWritesTheFileAndUnlocksTheFilters)
{
    RemessaJanelaFixture f;
    auto w = f.pesquisada();
    EXPECT_EQ(w->cbbCarCob->currentText().left(3), u"109"_s);
    EXPECT_EQ(w->mskQtdTitulos->text(), u"3"_s);
    EXPECT_EQ(w->mskVlrTotal->text(), u"300,00"_s);
    EXPECT_EQ(w->edtDirRemessa->text(), f.dir.path());
    ASSERT_TRUE(w->btnGerar->isEnabled());
    EXPECT_FALSE(w->edtBanco->isEnabled());
    w->btnGerarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Arquivo de cobrança gerado com sucesso!"_s});
    // The 7 in the name matches the SEQ_REMESSA stored by the fixture.
    EXPECT_TRUE(QFile::exists(QDir(f.dir.path()).filePath(u"CB7.REM"_s)));
    EXPECT_FALSE(w->btnGerar->isEnabled());
    EXPECT_TRUE(w->edtBanco->isEnabled());
    // Nothing waits any more: a new search leaves "&Gerar" off and says nothing.
    w->btnPesquisarClick();
    EXPECT_EQ(w->mskQtdTitulos->text(), u"0"_s);
    EXPECT_FALSE(w->btnGerar->isEnabled());
    // Still the one success message from the generation.
    EXPECT_EQ(f.boxes.count(), 1);
}

TEST(FrmGrcArqRemessa, AUserWithoutTheRightIsRefusedOnOpening)
{
    RemessaJanelaFixture f;
    // Takes away the right that the fixture's constructor granted, before the window is created.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    auto *w = new TfrmGrcArqRemessa(f.db, &f.dm);
    QPointer<TfrmGrcArqRemessa> guarda(w);
    w->show();
    ASSERT_EQ(f.boxes.count(), 1);
    QCoreApplication::processEvents();
    // processEvents does not run deferred deletions outside an event loop, so they are sent
    // explicitly; the QPointer then shows that the refused window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
}

TEST(FrmGrcArqRemessa, SearchWithoutBankAsksForIt)
{
    RemessaJanelaFixture f;
    TfrmGrcArqRemessa w(f.db, &f.dm);
    // This window lives on the stack and must not delete itself.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.btnPesquisarClick();
    // The trailing space belongs to the message text, and the comparison is exact.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Preencha o Código Bancário "_s});
}

} // namespace
