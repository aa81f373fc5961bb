// The blocking-parameter, order-profile and payment-term windows: a new blocking code starts
// with action "A" and keeps its code on edit, a repeated profile refused, "1.500,00" stored as
// 1500.00, a payment term repeating another refused with the fixed text, and each window on a
// clerk's screen.

#include "salesforce/ui/frm_parametros_comerciais.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "salesforce/tests/cadastros_comerciais_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// Drives three registration windows through their actions and widgets against a test database,
// then checks the message texts, the stored rows and the list dataset. The template binds one
// window type to the database fixture and the scripted message boxes. A test builds it, seeds rows
// if it needs them, calls abre and only then dereferences w. The helpers for choosing and typing
// also raise the events a user would cause, because setting a widget's value from code does not
// raise all of them.
template <typename Janela> struct Tela : tarvo::salesforce::testing::CadastrosComerciaisDb {
    tarvo::testing::ScriptedMessages caixas;
    // Null until abre runs. Declared after caixas, so the window is destroyed before the message
    // script and the database base it works with.
    std::unique_ptr<Janela> w;

    void abre()
    {
        w = std::make_unique<Janela>();
        // The unique_ptr owns the window. With delete on close set, closing it would free it once
        // and the pointer would free it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    static void escolhe(QComboBox *c, const QString &comeco)
    {
        for (int i = 0; i < c->count(); ++i) {
            // Matches by prefix, so a caller may give only the code, as in "C - " or "C01". The
            // first match in combo order wins.
            if (c->itemText(i).startsWith(comeco)) {
                c->setCurrentIndex(i);
                // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
                // user, so slots connected to it run only through this line.
                Q_EMIT c->activated(i);
                return;
            }
        }
        // A non-fatal failure: the test goes on with the former selection, so later checks may
        // fail as a consequence.
        ADD_FAILURE() << "no item " << comeco.toStdString();
    }
    static void digita(QLineEdit *e, const QString &texto)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // Key events pass through the edit's validator and per-key handling, which setText would
        // bypass.
        QTest::keyClicks(e, texto);
    }
};

TEST(TfrmParamBloqClientes, ANewCodeStartsWithActionAAndKeepsItsCodeOnEdit)
{
    Tela<TfrmParamBloqClientes> j;
    // Company 2 already holds B9, so the save of B9 further down also shows that a code may repeat
    // across companies.
    j.db().exec(u"INSERT INTO TCLIENTES_STATUS (COD_STATUS, COD_EMP, COD_STATUS_INTEGRACAO,"
                " DESCRICAO_STATUS, ACAO) VALUES (4, 2, 'B9', 'DA OUTRA', 'A')"_s);
    j.abre();
    TfrmParamBloqClientes &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Parametrização Bloqueio de Clientes ::"_s);
    EXPECT_EQ(w.lista().RecordCount(), 0); // only the current company's rows
    w.actNovo->trigger();
    EXPECT_EQ(w.cbbAcao->currentData().toString(), u"A"_s);
    j.digita(w.dbeCodigo, u"b9"_s);
    EXPECT_EQ(w.dbeCodigo->text(), u"B9"_s);
    // The description is still empty, so this save is refused. The typed code survives, since only
    // the description and action are added before the next save.
    w.actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Informe a descrição!"_s});
    j.digita(w.dbeDescricao, u"vencido"_s);
    j.escolhe(w.cbbAcao, u"C - "_s);
    w.actSalvar->trigger();
    ASSERT_TRUE(w.browseMode()) << j.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w.lista().RecordCount(), 1);
    EXPECT_EQ(w.lista().FieldByName(u"DESCRICAO_STATUS"_s).AsString(), u"VENCIDO"_s);
    w.actAlterar->trigger();
    EXPECT_TRUE(w.dbeCodigo->isReadOnly());
    EXPECT_EQ(w.dbeCadastroNome->text(), u"MARIA"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_param_bloq_clientes_detalhe"_s);
    // Nothing was typed since actAlterar, yet the save is expected to record the user's name as
    // the one who altered the row.
    w.actSalvar->trigger();
    EXPECT_EQ(j.db().scalar(u"SELECT ALTERACAO_NOME_USER FROM TCLIENTES_STATUS WHERE"
                            " COD_EMP = 1"_s)
                  .toString(),
              u"MARIA"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_param_bloq_clientes_lista"_s);
}

TEST(TfrmPerfilPedido, TwoProfilesWithTheSameValuesAreRefused)
{
    Tela<TfrmPerfilPedido> j;
    j.abre();
    TfrmPerfilPedido &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Perfil Pedido ::"_s);
    // Payment forms with integration code A, B, E, F or G only.
    EXPECT_EQ(w.lckFormaPagto->count(), 2);
    // Both rounds enter the same values: the first is stored, the second is refused and leaves its
    // edit open. That is why exactly one message is expected and why actCancelar is needed
    // afterwards.
    for (int vez = 0; vez < 2; ++vez) {
        w.actNovo->trigger();
        j.escolhe(w.lckFilial, u"C01"_s);
        j.escolhe(w.lckFormaPagto, u"B"_s);
        j.escolhe(w.lckCanal, u"20"_s);
        j.escolhe(w.lckTipoMovto, u"VENDA"_s);
        w.actSalvar->trigger();
    }
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Já existe um perfil de pedido com estas"
                                            " especificações.\nOperação cancelada!"_s});
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_perfil_pedido_detalhe"_s);
    w.actCancelar->trigger();
    EXPECT_EQ(j.contagem(u"PDA_PERFIL_PEDIDO"_s), 1);
    // click toggles the box and also emits clicked, which setChecked would not.
    w.ckbTodosRegistros->click();
    ASSERT_EQ(w.lista().RecordCount(), 1);
    EXPECT_EQ(w.lista().FieldByName(u"APELIDO"_s).AsString(), u"VENDA"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_perfil_pedido_lista"_s);
}

TEST(TfrmPrazos, TypedAmountsAreReadWithTheirSeparatorsAndARepeatedTermRefused)
{
    Tela<TfrmPrazos> j;
    j.abre();
    TfrmPrazos &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Prazos e Características ::"_s);
    // The second round repeats the first, so its save is refused and the detail page stays open
    // until actCancelar.
    for (int vez = 0; vez < 2; ++vez) {
        w.actNovo->trigger();
        j.escolhe(w.lckTipoDocto, u"BOLETO"_s);
        j.escolhe(w.lckPrazo, u"30 DIAS"_s);
        j.digita(w.edtValorInicial, u"1.500,00"_s);
        j.digita(w.edtValorFinal, u"3.000,00"_s);
        // The negative discount is expected to be stored as 0, as the query below checks.
        j.digita(w.edtPercDesconto, u"-1"_s);
        w.actSalvar->trigger();
    }
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Já existe esse registro inserido no banco."_s});
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_prazos_detalhe"_s);
    w.actCancelar->trigger();
    QSqlQuery q = j.db().exec(u"SELECT VALORINICIAL, VALORFINAL, PERCDESCONTO,"
                              " CODIGOINTEGRACAORY FROM PDAS_PRAZOS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1500.00);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 3000.00);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);
    EXPECT_EQ(q.value(3).toString(), u"1|2"_s);
    // A second row would mean the refused round had been written too.
    EXPECT_FALSE(q.next());
    ASSERT_EQ(w.lista().RecordCount(), 1);
    w.actAlterar->trigger();
    // The stored 1500.00 comes back with the same separators that were typed.
    EXPECT_EQ(w.edtValorInicial->text(), u"1.500,00"_s);
    EXPECT_EQ(w.lckPrazo->currentText(), u"30 DIAS - 2"_s);
    w.actCancelar->trigger();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_prazos_lista"_s);
}

} // namespace
