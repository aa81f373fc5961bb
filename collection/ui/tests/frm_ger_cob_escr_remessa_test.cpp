/*
 * Drives the remittance page of TfrmGerCobEscr from search to generated file, on a database
 * prepared by the receivables fixture. The fixture adds the bank rows and enters the company
 * before a window exists; abre() then makes the choices in the order the page needs and runs the
 * search. The tests trigger actGerar and compare message boxes, totals, files and the stored
 * sequence, once for a successful run and once for a refused one.
 */
#include "collection/ui/frm_ger_cob_escr.h"

#include "collection/ui/tests/contexto_janela.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "collection/tests/remessa_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

struct RemessaJanelaFixture : receivables::testing::RemessaFixture {
    tarvo::testing::ScriptedMessages boxes;
    QPointer<QWidget> janela;

    RemessaJanelaFixture()
    {
        db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '033', 'SANTANDER'),"
                " (1, '237', 'BRADESCO')"_s);
        collection::testing::EntraNaEmpresa(db);
    }
    // The body runs before the members and the base are destroyed, so janela, boxes and db still
    // exist during this call.
    ~RemessaJanelaFixture() { collection::testing::SaiDaEmpresa(janela); }

    // The window with the branches 1 and 2 checked, the portfolio chosen and its generation
    // list searched.
    TfrmGerCobEscr *abre(const char *banco, const char *carteira)
    {
        auto *w = collection::testing::Mostra(new TfrmGerCobEscr(db, nullptr), janela);
        for (int i = 0; i < w->cckFilialRemessa->itemCount(); ++i)
            w->cckFilialRemessa->setChecked(i, i < 2);
        w->cbbBanco->setCurrentIndex(
            w->cbbBanco->findText(QString::fromLatin1(banco), Qt::MatchStartsWith));
        // The handler fills the portfolio combo, so it has to run before findText looks for the
        // portfolio.
        w->cbbBancoChange();
        w->cbbCarCob->setCurrentIndex(
            w->cbbCarCob->findText(QString::fromLatin1(carteira), Qt::MatchStartsWith));
        w->cbbCarCobChange();
        // Set after cbbCarCobChange, which writes the portfolio's own proposal into this edit and
        // would overwrite the path.
        w->edtPathArqInt->setText(pasta.path() + u"\\REMESSA.txt"_s);
        w->cxPesqClick();
        return w;
    }
};

} // namespace

TEST(FrmGerCobEscrRemessa, GenerateWritesTheFileAndEmptiesTheGenerationList)
{
    RemessaJanelaFixture f;
    TfrmGerCobEscr *w = f.abre("033", "101");
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmGerCobEscr"_s);
    ASSERT_EQ(w->edtQtdTitulos->text(), u"3"_s);
    w->actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Arquivo de remessa gerado com sucesso!"_s});
    EXPECT_TRUE(w->RemessaGerada);
    // The path typed with a backslash and .txt comes back with the platform's separator and .TXT.
    EXPECT_EQ(w->edtPathArqInt->text(), QDir(f.pasta.path()).filePath(u"REMESSA.TXT"_s));
    EXPECT_EQ(w->edtQtdTitulos->text(), u"0"_s);
    EXPECT_EQ(w->edtVlrTotal->text(), u"0,00"_s);
    EXPECT_EQ(f.seqRemessa("033", "101"), 8);
    EXPECT_EQ(f.auditorias(), 1);
    // Nothing is left to generate: the window says so before any run.
    f.boxes.clear();
    w->actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não há títulos para geração do arquivo de remessa."_s});
    EXPECT_FALSE(w->RemessaGerada);
}

TEST(FrmGerCobEscrRemessa, APackPortfolioOnAStationWithoutThePackWritesNothing)
{
    RemessaJanelaFixture f;
    TfrmGerCobEscr *w = f.abre("237", "009");
    ASSERT_EQ(w->edtQtdTitulos->text(), u"2"_s);
    w->actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Componente de boleto ACBr não está instalado nesta estação."_s});
    EXPECT_FALSE(w->RemessaGerada);
    EXPECT_TRUE(f.arquivos().isEmpty());
    // A refusal leaves the list as searched, with both titles still waiting and the sequence at 7.
    EXPECT_EQ(w->edtQtdTitulos->text(), u"2"_s);
    EXPECT_EQ(f.seqRemessa("237", "009"), 7);
}
