// The segment, structure and distribution-segment registers: typed through their controls and
// saved by the rules, the reserved segments refused before editing, the buttons withdrawn
// without a rights row, the tree beside the pages, and each window on a clerk's screen.

#include "salesforce/ui/frm_cad_estruturas.h"
#include "salesforce/ui/frm_cad_segmento.h"
#include "salesforce/ui/frm_segmento_distrib.h"

#include "framework/testing/layout_check.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce_ui_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// Segments 1 TOTAL, 2 PARC and 3 DIA; datasets 1 PRODUTOS and 2 CLIENTES; DIA has PRODUTOS.
struct Janelas : SalesforceUiFixture {
    // Built on the base fixture's database before the constructor body below inserts the
    // registers, and destroyed before that database goes.
    DadosSegmentacao dados{db()};

    // With direitos false the user keeps no row in TUSUARIOS_MENU, which is what the test of
    // withdrawn buttons needs; every other test takes the default.
    explicit Janelas(bool direitos = true)
    {
        if (direitos)
            concedeTudo();
        // The order of the inserts fixes the ids the tests use: the two reserved segments take 1
        // and 2, so DIA becomes 3, the number written out in the distribution pair below. Another
        // segment seeded before DIA would shift it.
        SemeiaSegmentosReservados(db());
        db().exec(u"INSERT INTO AFVC_SEGMENTOS (NOME, NOME_ARQUIVO_XML, SITUACAO, HAB_ORBELO,"
                  " HAB_SARVIK) VALUES ('DIA', 'XMLPACKDIA.XML', '1', 'S', 'N')"_s);
        db().exec(u"INSERT INTO AFVC_DATASETXML (NOME) VALUES ('PRODUTOS'), ('CLIENTES')"_s);
        db().exec(u"INSERT INTO AFVC_SEGMENTOSDISTRIB (ID_SEGMENTO, ID_DATASETXML)"
                  " VALUES (3, 1)"_s);
        // Sequence 2 is taken and 1 stays free: the structures test types 2 to be refused and then
        // 1 to be saved.
        db().exec(u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ)"
                  " VALUES (1, 'VENDEDOR', 2)"_s);
    }
    // The window keeps working on this fixture's dados, so a test declares it after the Janelas,
    // and it is then destroyed first.
    template <typename W> std::unique_ptr<W> janela()
    {
        auto w = std::make_unique<W>(&dados);
        // The unique_ptr owns the window. Left to delete itself on close, it would be freed a
        // second time when the pointer goes out of scope.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    int contagem(const QString &tabela)
    {
        // A table name cannot be a bound parameter, so it is joined into the SQL text; callers
        // pass literals.
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
};

QStringList titulos(QTableView *grid)
{
    QStringList t;
    // Counts the model's columns, not the view's, so a column hidden in the grid would be listed
    // too.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        t << grid->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

void vaiPara(db::Dataset &d, const QString &campo, const QVariant &valor)
{
    // A fatal assertion returns only from the function it stands in, which must be void. When the
    // row is not found the test is marked failed but still goes on after the call, with the
    // dataset not on the wanted row.
    ASSERT_TRUE(d.Locate(campo, valor));
}

TEST(TfrmCadSegmento, ANewSegmentTypedThroughItsControlsIsSavedByTheRules)
{
    Janelas j;
    auto w = j.janela<TfrmCadSegmento>();
    EXPECT_EQ(w->windowTitle(), u":: Cadastro de Segmentos ::"_s);
    EXPECT_EQ(titulos(w->dbGridMain), (QStringList{u"ID"_s, u"Nome"_s, u"Nome Arquivo XML"_s,
                                                   u"Data Criação"_s, u"Data Alteração"_s,
                                                   u"Situação"_s}));
    EXPECT_EQ(j.dados.adodtsAFVC_Segmentos.RecordCount(), 3);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_cad_segmento_lista"_s);

    w->actNovo->trigger();
    ASSERT_FALSE(w->browseMode());
    EXPECT_EQ(w->cbbSituacao->currentText(), u"Ativo"_s);
    EXPECT_TRUE(w->rdbAdicNao->isChecked());
    // The typed text changes on its way in: the underscore is dropped and the letters are raised,
    // no_ite giving NOITE. The file name follows the name without being typed, as XMLPACK, the
    // name and .XML.
    QTest::keyClicks(w->dbeNome, u"no_ite"_s);
    EXPECT_EQ(w->dbeNome->text(), u"NOITE"_s);
    EXPECT_EQ(w->dbeNomeArquivoXml->text(), u"XMLPACKNOITE.XML"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_cad_segmento_detalhe"_s);

    // Neither application: refused, still inserting, the focus on the seller's.
    w->actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Habilite ao menos uma solução Tarvo para utilização do segmento!"_s});
    EXPECT_FALSE(w->browseMode());
    // Ticking one application is enough to pass. The other box stays as it was, and the row read
    // back below holds N for HAB_ORBELO and S for HAB_SARVIK.
    w->ckbSarvik->click();
    w->actSalvar->trigger();
    EXPECT_TRUE(w->browseMode());
    QSqlQuery q = j.db().exec(u"SELECT NOME_ARQUIVO_XML, HAB_ORBELO, HAB_SARVIK, SITUACAO"
                              " FROM AFVC_SEGMENTOS WHERE NOME = 'NOITE'"_s);
    // value() needs the query placed on a row, so a missing NOITE stops the test here.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"XMLPACKNOITE.XML"_s);
    EXPECT_EQ(q.value(1).toString(), u"N"_s);
    EXPECT_EQ(q.value(2).toString(), u"S"_s);
    EXPECT_EQ(q.value(3).toString(), u"1"_s);
    // After the save the dataset stands on the new row, not back on the first one.
    EXPECT_EQ(j.dados.adodtsAFVC_Segmentos.FieldByName(u"NOME"_s).AsString(), u"NOITE"_s);
    // The list of messages grows through the whole test, so a count still at 1 shows that the
    // second save raised none.
    EXPECT_EQ(j.caixas.count(), 1);
}

TEST(TfrmCadSegmento, TheReservedSegmentsAndALinkedOneAreKeptAsTheyAre)
{
    // Segments 1 and 2 are refused for being reserved. Segment 3 is an ordinary one, refused only
    // because the fixture pairs it with a dataset in AFVC_SEGMENTOSDISTRIB.
    const struct {
        int id;
        bool excluir;
        const char *mensagem;
    } casos[] = {
        {1, false, "Não é permitida a alteração do Segmento TOTAL! Operação cancelada."},
        {2, false, "Não é permitida a alteração do Segmento PARC! Operação cancelada."},
        {1, true, "Não é permitida a exclusão do Segmento TOTAL! Operação cancelada."},
        {3, true,
         "Segmento está vinculado a um ou mais segmentos de distribuição!\nOperação cancelada!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        // A new database and a new message list for each case, so the single expected text cannot
        // come from the case before.
        Janelas j;
        auto w = j.janela<TfrmCadSegmento>();
        // The action works on the dataset's current row, which the window shares through dados, so
        // moving the dataset here chooses the segment.
        vaiPara(j.dados.adodtsAFVC_Segmentos, u"ID_SEGMENTO"_s, c.id);
        (c.excluir ? w->actExcluir : w->actAlterar)->trigger();
        EXPECT_EQ(j.caixas.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(w->browseMode());
        // The refusal comes before the dataset enters edit or delete, so there is nothing pending
        // to cancel.
        EXPECT_EQ(j.dados.adodtsAFVC_Segmentos.State(), db::DatasetState::Browse);
        EXPECT_EQ(j.contagem(u"AFVC_SEGMENTOS"_s), 3);
    }
}

TEST(TfrmCadSegmento, WithoutARightsRowNoActionIsOffered)
{
    Janelas j(false);
    // All three windows are created before the first turn of the loop, and each one gets its owner
    // only at its own turn. The checks in the body are therefore EXPECT: leaving early would leak
    // the windows not yet reached.
    for (ui::TfrmTempManut *w :
         std::initializer_list<ui::TfrmTempManut *>{new TfrmCadSegmento(&j.dados),
                                                    new TfrmCadEstruturas(&j.dados),
                                                    new TfrmSegmentoDistrib(&j.dados)}) {
        std::unique_ptr<ui::TfrmTempManut> dono(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->menu(), 2);
        // An action passes when it is hidden or disabled; it fails only when the user could both
        // see it and trigger it.
        for (QAction *a : {w->actNovo, w->actAlterar, w->actExcluir})
            EXPECT_FALSE(a->isVisible() && a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_EQ(j.contagem(u"AFVC_SEGMENTOS"_s), 3);
}

TEST(TfrmCadEstruturas, ASharedSequenceIsRefusedAndAHandheldsLevelStays)
{
    Janelas j;
    auto w = j.janela<TfrmCadEstruturas>();
    EXPECT_EQ(w->windowTitle(), u":: Cadastro de Estruturas ::"_s);
    EXPECT_EQ(titulos(w->dbGridMain), (QStringList{u"ID"_s, u"Nome"_s, u"Sequência"_s,
                                                   u"Data Criação"_s, u"Data Alteração"_s}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_cad_estruturas_lista"_s);
    w->actNovo->trigger();
    QTest::keyClicks(w->dbeSeq, u"2"_s);
    QTest::keyClicks(w->dbeNome, u"supervisor"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_cad_estruturas_detalhe"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Sequência informada já está sendo utilizada pela \n"
                                            "estrutura 1 - VENDEDOR.\nOperação cancelada!"_s});
    EXPECT_FALSE(w->browseMode());
    // The refused form is still inserting and keeps the 2 typed before. keyClicks adds to the text
    // in the field, so without the clear the 1 would join the 2.
    w->dbeSeq->clear();
    QTest::keyClicks(w->dbeSeq, u"1"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(w->browseMode());
    // The new structure got id 2, the next after the seeded 1, and its name was raised to
    // capitals.
    EXPECT_EQ(j.db().scalar(u"SELECT NOME FROM AFVC_ESTRUTURA_EMPRESA WHERE ID_ESTRUTURA = 2"_s),
              u"SUPERVISOR"_s);

    // This handheld is what ties structure 2 down; without it nothing in the test would stop the
    // deletion.
    j.db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, ID_ESTRUTURA) VALUES (1, '01', 2)"_s);
    vaiPara(j.dados.adodtsAFVC_Estrutura_Emp, u"ID_ESTRUTURA"_s, 2);
    w->actExcluir->trigger();
    // last() is used because the message about the shared sequence is still first in the list.
    EXPECT_EQ(j.caixas.texts().last(), u"Estrutura está vinculada à um PDA!\nOperação cancelada!"_s);
    EXPECT_EQ(j.contagem(u"AFVC_ESTRUTURA_EMPRESA"_s), 2);
}

TEST(TfrmSegmentoDistrib, ThePairIsSavedWithItsAuditAndTheTreeFollows)
{
    Janelas j;
    auto w = j.janela<TfrmSegmentoDistrib>();
    EXPECT_EQ(w->windowTitle(), u":: Segmentos de Distribuição ::"_s);
    EXPECT_EQ(titulos(w->dbGridMain), (QStringList{u"ID"_s, u"Data Criação"_s,
                                                   u"Data Alteração"_s, u"Segmento"_s,
                                                   u"Dataset XML"_s}));
    // Only a segment with at least one pair gets a node: TOTAL and PARC have none here, so DIA
    // stands alone.
    ASSERT_EQ(w->trvSegmentos->topLevelItemCount(), 1);
    EXPECT_EQ(w->trvSegmentos->topLevelItem(0)->text(0), u"DIA"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_segmento_distrib_lista"_s);

    // Unchanged, the edited row is no repetition of itself.
    w->actAlterar->trigger();
    EXPECT_TRUE(w->grbSegmento->isEnabled());
    w->actSalvar->trigger();
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->browseMode());
    EXPECT_FALSE(w->grbSegmento->isEnabled());

    w->actNovo->trigger();
    w->lckNomeSegmento->setCurrentIndex(w->lckNomeSegmento->findText(u"DIA"_s));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself. That signal makes the partner box follow: the name DIA brings id
    // 3, and below the dataset id 2 brings CLIENTES.
    Q_EMIT w->lckNomeSegmento->activated(w->lckNomeSegmento->currentIndex());
    EXPECT_EQ(w->lckIdSegmento->currentText(), u"3"_s);
    w->lckIdDataSet->setCurrentIndex(w->lckIdDataSet->findText(u"2"_s));
    Q_EMIT w->lckIdDataSet->activated(w->lckIdDataSet->currentIndex());
    EXPECT_EQ(w->lckNomeDataSet->currentText(), u"CLIENTES"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_segmento_distrib_detalhe"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(w->browseMode());
    EXPECT_EQ(j.contagem(u"AFVC_SEGMENTOSDISTRIB"_s), 2);
    // Two saves went through the window, the unchanged edit and the new pair, and two audit rows
    // are expected. The pairs are also two, since the edit added none.
    EXPECT_EQ(j.contagem(u"AFVC_SEGMENTOSDISTRIB_AUDITORIA"_s), 2);
    ASSERT_EQ(w->trvSegmentos->topLevelItem(0)->childCount(), 2);
    // CLIENTES comes before PRODUTOS although its dataset id is the higher and it was saved later,
    // so the children do not follow id or insertion order.
    EXPECT_EQ(w->trvSegmentos->topLevelItem(0)->child(0)->text(0), u"CLIENTES"_s);

    // A reserved segment's row is neither edited nor deleted here.
    j.db().exec(u"INSERT INTO AFVC_SEGMENTOSDISTRIB (ID_SEGMENTO, ID_DATASETXML)"
                " VALUES (1, 1)"_s);
    // The row was inserted behind the window's back; the dataset has to be read again before
    // Locate can find it.
    j.dados.PesquisaSegmentosDistrib({1, u""_s, true, true});
    vaiPara(j.dados.adodtsAFVC_SegmentosDistrib, u"ID_SEGMENTO"_s, 1);
    w->actExcluir->trigger();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Não é permitida exclusão do Segmento TOTAL!\nOperação cancelada."_s});
    EXPECT_EQ(j.contagem(u"AFVC_SEGMENTOSDISTRIB"_s), 3);
}

} // namespace

namespace {

// The search line: the typed text under the chosen option, and "Todos os registros" reading
// the whole table both when ticked and when unticked, the options disabled while it is ticked.
TEST(TfrmCadEstruturas, TheSearchLineAndEveryRow)
{
    Janelas j;
    j.db().exec(u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ)"
                " VALUES (2, 'SUPERVISOR', 1)"_s);
    auto w = j.janela<TfrmCadEstruturas>();
    db::Dataset &d = j.dados.adodtsAFVC_Estrutura_Emp;
    EXPECT_EQ(d.RecordCount(), 2);
    // The two rows tell the options apart: sequence 2 is VENDEDOR, while id 2 is SUPERVISOR.
    // Finding VENDEDOR for the text 2 shows that this option searches the sequence.
    w->rdbOpc2->click();
    w->ckbPorSemelhanca->setChecked(false);
    // No button follows the typing, so the search runs as the text changes. The x is not accepted,
    // which leaves 2 in the field.
    QTest::keyClicks(w->edtTxtPesquisa, u"2x"_s);
    EXPECT_EQ(w->edtTxtPesquisa->text(), u"2"_s);
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(u"NOME"_s).AsString(), u"VENDEDOR"_s);
    w->ckbTodosRegistros->click();
    EXPECT_EQ(d.RecordCount(), 2);
    EXPECT_FALSE(w->rdbOpc1->isEnabled());
    EXPECT_FALSE(w->edtTxtPesquisa->isEnabled());
    w->ckbTodosRegistros->click();
    EXPECT_EQ(d.RecordCount(), 2);
    EXPECT_TRUE(w->rdbOpc1->isEnabled());
    EXPECT_TRUE(w->edtTxtPesquisa->isEnabled());
}

} // namespace
