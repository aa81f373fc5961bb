// The alert-rule window: values typed with the comma (letters ignored), limit 2 emptied and
// disabled by "<", a range refused when its limits meet, the palette by name, and the window
// on a clerk's screen.

#include "salesforce/ui/frm_regras_alertas.h"

#include "framework/testing/layout_check.h"
#include "salesforce_ui_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// Types and chooses values in the alert-rule window, triggers its actions and reads back the
// messages and the AFVC_REGRAS_VLR_KG rows. Janela grants the rights and seeds the palette before
// building the window, which works on the dados object kept beside it. Since dados is declared
// first, it outlives the window. A refused save shows as a message with browseMode still false.
struct Janela : SalesforceUiFixture {
    DadosRegrasAlertas dados{db()};
    std::unique_ptr<TfrmRegrasAlertas> w;

    Janela()
    {
        concedeTudo();
        SemeiaPaletaCores(db());
        w = std::make_unique<TfrmRegrasAlertas>(&dados);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    void escolhe(QComboBox *combo, const QString &texto)
    {
        // findText matches the whole text, so ">" does not pick ">=". A text that is not found
        // gives -1 and clears the selection without failing the test.
        combo->setCurrentIndex(combo->findText(texto));
        Q_EMIT combo->activated(combo->currentIndex());
    }
    void digita(QLineEdit *e, const QString &texto)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }
};

TEST(TfrmRegrasAlertas, ARangeWhoseLimitsMeetIsRefusedAndTenAndAHalfSaved)
{
    Janela j;
    TfrmRegrasAlertas &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Regras para Alertas AFV ::"_s);
    EXPECT_EQ(w.menu(), 4);
    EXPECT_EQ(w.item(), 8);
    w.actNovo->trigger();
    ASSERT_FALSE(w.browseMode());
    // The letter is dropped as it is typed, so the keys 1, a, 0 leave "10".
    j.digita(w.dbeRegraValor1, u"1a0"_s);
    EXPECT_EQ(w.dbeRegraValor1->text(), u"10"_s);
    j.escolhe(w.wwdbcbbRegraOp1, u">"_s);
    EXPECT_TRUE(w.grbLimite2->isEnabled());
    // Above 10 and below 10 leaves no value in the range, so equal limits are refused. Raising
    // this one to 10,5 makes the rule valid.
    j.digita(w.dbeRegraValor2, u"10"_s);
    j.escolhe(w.wwdbcbbRegraOp2, u"<"_s);
    w.dbmMensagem->setPlainText(u"Preço por quilo fora da faixa"_s);
    j.escolhe(w.lckCor, u"Vermelho Claro"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_regras_alertas_detalhe"_s);

    w.actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Valor Limite 1 deve ser inferior ao Valor Limite "
                                            "2.\nOperação cancelada!"_s});
    EXPECT_FALSE(w.browseMode());
    j.digita(w.dbeRegraValor2, u"10,5"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    QSqlQuery q = j.db().exec(u"SELECT REGRA, VALOR_1, OPERADOR_1, VALOR_2, OPERADOR_2, MENSAGEM,"
                              " COR FROM AFVC_REGRAS_VLR_KG"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10.5);
    // The message is stored without its accent: "Preço" becomes "Preco".
    EXPECT_EQ(q.value(5).toString(), u"Preco por quilo fora da faixa"_s);
    // The colour is chosen by name but stored as its hexadecimal code.
    EXPECT_EQ(q.value(6).toString(), u"#F44336"_s);
    // Ends the open SELECT, which on some drivers would keep the table locked when the rule is
    // deleted below.
    q.finish();
    // Still the one message of the refused save, so the accepted one raised none.
    EXPECT_EQ(j.caixas.count(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_regras_alertas_lista"_s);

    // Set before the trigger, because the confirmation is asked while the action runs.
    j.caixas.answerYes();
    w.actExcluir->trigger();
    EXPECT_EQ(j.db().scalar(u"SELECT COUNT(*) FROM AFVC_REGRAS_VLR_KG"_s).toInt(), 0);
    // The window's dataset must be emptied too, not just the table.
    EXPECT_EQ(j.dados.adodtsRegAlertas.RecordCount(), 0);
}

TEST(TfrmRegrasAlertas, LessThanEmptiesAndDisablesLimit2)
{
    Janela j;
    TfrmRegrasAlertas &w = *j.w;
    w.actNovo->trigger();
    j.digita(w.dbeRegraValor1, u"5"_s);
    j.escolhe(w.wwdbcbbRegraOp1, u">="_s);
    j.digita(w.dbeRegraValor2, u"8"_s);
    j.escolhe(w.wwdbcbbRegraOp2, u"<="_s);
    // Limit 2 already holds "<=" and 8 at this point, so the change to "<" has to clear values
    // that were entered, not just disable empty fields.
    j.escolhe(w.wwdbcbbRegraOp1, u"<"_s);
    EXPECT_FALSE(w.grbLimite2->isEnabled());
    EXPECT_TRUE(w.dbeRegraValor2->text().isEmpty());
    EXPECT_EQ(w.wwdbcbbRegraOp2->currentIndex(), -1);
    w.dbmMensagem->setPlainText(u"Abaixo"_s);
    j.escolhe(w.lckCor, u"Azul Claro"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u" | "_s).toStdString();
    // An emptied limit is stored as null. A 0 here would read as a real limit.
    EXPECT_TRUE(j.db().scalar(u"SELECT VALOR_2 FROM AFVC_REGRAS_VLR_KG"_s).isNull());
    // Browsing again, nothing is disabled by the rule shown.
    EXPECT_TRUE(w.grbLimite2->isEnabled());
}

} // namespace
