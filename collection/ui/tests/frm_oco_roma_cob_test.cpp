#include "collection/ui/frm_oco_roma_cob.h"

#include "collection/ui/tests/janela_cobranca_fixture.h"
#include "framework/testing/layout_check.h"
#include "receivables/tdm_roma_cob.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// The routine "Ocorrência" of "Cobrança" (menu 1, item 1) granted in full to user 7 of
// company 1; occurrences 1 and 3 of company 1, 2 of company 2.
struct OcoFixture : tarvo::collection::testing::JanelaCobrancaFixture {
    receivables::TdmRomaCob dm{db};

    OcoFixture()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Cobrança', 1, 1, 'Ocorrência', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Cobrança', 1, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CR_OCORRENCIAROMANEIO (COD_ORM, DESCRICAO, COD_EMP) VALUES"
                " (1, 'CLIENTE AUSENTE', 1), (2, 'CLIENTE MUDOU', 2), (3, 'FECHADO', 1)"_s);
    }
    std::unique_ptr<TfrmOcoRomaCob> janela()
    {
        auto w = std::make_unique<TfrmOcoRomaCob>(&dm);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // A route item of that company visited with that occurrence.
    void itemCom(int empresa, int codOrm)
    {
        db.exec(u"INSERT INTO CR_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO,"
                " SERIE, PARCELA, TIPO, COD_ORM) VALUES (?, 5, 1, 10, 'NF', '1', 1, '1', ?)"_s,
                {empresa, codOrm});
    }
    QList<int> codigosListados()
    {
        QList<int> codes;
        db::Dataset &d = dm.adoqryRomaCobOcorr;
        for (d.First(); !d.Eof(); d.Next())
            codes << d.FieldByName(u"COD_ORM"_s).AsInteger();
        return codes;
    }
};

TEST(FrmOcoRomaCob, OpensWithEveryRowItsCaptionAndColumnsAndFits)
{
    OcoFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Ocorrências do Romaneio de Cobrança ::"_s);
    EXPECT_EQ(w->sistema(), u"Cobrança"_s);
    EXPECT_EQ(w->menu(), 1);
    EXPECT_EQ(w->item(), 1);
    EXPECT_EQ(f.codigosListados().size(), 3);
    auto *modelo = w->dbGridMain->model();
    ASSERT_NE(modelo, nullptr);
    QStringList titulos;
    for (int c = 0; c < modelo->columnCount(); ++c)
        titulos << modelo->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Código"_s, u"Descrição"_s}));
    EXPECT_TRUE(w->rdbOpc2->isChecked());
    EXPECT_TRUE(w->ckbPorSemelhanca->isChecked());
    EXPECT_TRUE(w->actExcluir->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmOcoRomaCob"_s);
    w->close();
    EXPECT_FALSE(f.dm.adoqryRomaCobOcorr.Active());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// The search lists only the current company's rows, by code or by description, equal or
// containing the text.
TEST(FrmOcoRomaCob, SearchesTheCompanysOccurrences)
{
    const struct {
        bool porCodigo;
        bool semelhanca;
        const char *texto;
        QList<int> codigos;
    } cases[] = {
        {false, true, "CLIENTE", {1}},
        {false, true, "a", {1, 3}},
        {false, false, "FECHADO", {3}},
        {false, false, "FECH", {}},
        {true, false, "3", {3}},
        {true, false, "2", {}},
        {true, true, "1", {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texto);
        OcoFixture f;
        auto w = f.janela();
        (c.porCodigo ? w->rdbOpc1 : w->rdbOpc2)->click();
        w->ckbPorSemelhanca->setChecked(c.semelhanca);
        w->edtTxtPesquisa->setText(QString::fromUtf8(c.texto));
        w->PesquisaOcorrencias();
        EXPECT_EQ(f.codigosListados(), c.codigos);
        // Closed, the shared dataset reads every row again for the other route windows.
        w->close();
        f.dm.adoqryRomaCobOcorr.Open();
        EXPECT_EQ(f.codigosListados().size(), 3);
    }
}

// An occurrence any route item uses, of this company or another, is never deleted; an unused
// one goes after the confirmation.
TEST(FrmOcoRomaCob, AnOccurrenceInUseByAnyCompanyIsNotDeleted)
{
    const struct {
        int empresaDoItem; // 0: no route item uses it
        bool apagada;
    } cases[] = {{1, false}, {2, false}, {0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.empresaDoItem);
        OcoFixture f;
        if (c.empresaDoItem)
            f.itemCom(c.empresaDoItem, 3);
        auto w = f.janela();
        ASSERT_TRUE(f.dm.adoqryRomaCobOcorr.Locate(u"COD_ORM"_s, 3));
        if (c.apagada)
            f.boxes.answerYes();
        w->actExcluir->trigger();
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_OCORRENCIAROMANEIO WHERE COD_ORM = 3"_s),
                  c.apagada ? 0 : 1);
        if (!c.apagada) {
            EXPECT_EQ(f.boxes.texts(),
                      QStringList{u"Exclusão não permitida! Ocorrência já utilizada."_s});
            EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
        }
    }
}

// A blank description is refused; a new row takes the next code of the one sequence every
// company shares, in upper case, with the company that created it.
TEST(FrmOcoRomaCob, SavesWithTheSharedSequence)
{
    OcoFixture f;
    auto w = f.janela();
    w->actNovo->trigger();
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a Descrição"_s});
    EXPECT_EQ(f.dm.adoqryRomaCobOcorr.State(), db::DatasetState::Insert);
    QTest::keyClicks(w->dbeDescricao, u"portao fechado"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.scalar(u"SELECT DESCRICAO FROM CR_OCORRENCIAROMANEIO WHERE COD_ORM = 4"
                       " AND COD_EMP = 1"_s)
                  .toString(),
              u"PORTAO FECHADO"_s);
}

} // namespace
