// The fiscal average-cost closing register: opened by the invoice menu's class, a new closing
// refused on its data and the branch's months, a complete run stored with its run row, a
// closed month refusing Alterar, and the formula shown on the advanced page.
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "reports/ui/frm_execucoes_custo_medio.h"
#include "reports/ui/reports_windows.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::MessageButton;

namespace {

// Puts back the session's user and company the test replaced.
struct ContextoFechamentoRestaurado {
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContextCompanyData company;
    ContextoFechamentoRestaurado()
    {
        db::TRyApplicationContext::GetUserData(user);
        db::TRyApplicationContext::GetCompanyData(company);
    }
    ~ContextoFechamentoRestaurado()
    {
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(nullptr);
        // The next test's window must not find one of these windows' focus left behind.
        if (QWidget *foco = QApplication::focusWidget())
            foco->clearFocus();
        QApplication::setActiveWindow(nullptr);
    }
};

class TelaFechamentoCustoMedio : public ::testing::Test {
protected:
    ContextoFechamentoRestaurado contexto;
    TelaFechamentoCustoMedio()
    {
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 5, 2, 'S', 'S',"
                    " 'S')"_s);
        f.db().exec(u"UPDATE CE_PRODUTOS SET COD_CTCONT_INVENTARIO = '1.1.4' WHERE COD_EMP = 1"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"Ana Souza"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(&f.db());
        forgetFormClasses();
        reports::registerReportsWindows();
        janela.reset(qobject_cast<reports::TfrmExecucoesCustoMedio *>(
            CriaFormPorNome(u"TfrmExecucoesCustoMedio"_s)));
        forgetFormClasses();
    }
    reports::TfrmExecucoesCustoMedio &w() { return *janela; }
    int execucoes()
    {
        return f.db().scalar(u"SELECT COUNT(*) FROM NF_FECHTO_EXECUCOES WHERE COD_EMP = 1"_s).toInt();
    }
    void novo(const QString &mes, const QString &ano)
    {
        w().actNovo->trigger();
        w().dbedtMes->setText(mes);
        w().dbedtAno->setText(ano);
    }

    invoicing::testing::FiscalDatabase f;
    tarvo::testing::ScriptedMessages boxes;
    std::unique_ptr<reports::TfrmExecucoesCustoMedio> janela;
};

TEST_F(TelaFechamentoCustoMedio, ANewClosingRunsOnceAndStoresItsRunRow)
{
    ASSERT_NE(janela, nullptr);
    w().setAttribute(Qt::WA_DeleteOnClose, false);
    w().show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w().windowTitle(), u":: Fechamento Custo Médio ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w(), u"TfrmExecucoesCustoMedio"_s);

    novo(u"13"_s, u"2024"_s);
    w().btnProcessar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"ANA, mês inválido."_s});
    boxes.clear();
    w().dbedtMes->setText(u"1"_s);
    w().dbedtAno->setText(u"24"_s);
    w().btnProcessar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"ANA, ano deve possuir 4 dígitos."_s});

    // No earlier closing: keep the default settings, then both confirmations.
    boxes.clear();
    w().dbedtAno->setText(u"2024"_s);
    boxes.answer(MessageButton::No).answer(MessageButton::Yes).answer(MessageButton::Yes);
    w().btnProcessar->click();
    ASSERT_EQ(boxes.texts().size(), 4) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(boxes.texts().last(), u"Fechamento processado com sucesso!"_s);
    EXPECT_TRUE(w().processado());
    EXPECT_EQ(execucoes(), 1);
    EXPECT_EQ(w().dbgExecucoes->model()->rowCount(), 1);
    EXPECT_EQ(w().dbgExecucoes->model()->index(0, 1).data().toString(), u"ANA"_s);
    EXPECT_EQ(w().dbgExecucoes->model()->index(0, 5).data().toString(), u"Sim"_s);
    EXPECT_EQ(w().dataset()->FieldByName(u"STATUS_FECHADO"_s).AsString(), u"Aberto"_s);
    w().pgcPrincipal->setCurrentWidget(w().tbsDetalhe);
    tarvo::testing::expectFitsClerkScreens(&w(), u"TfrmExecucoesCustoMedio_registro"_s);

    // February skips nothing; March would leave a gap.
    boxes.clear();
    novo(u"03"_s, u"2024"_s);
    w().btnProcessar->click();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Validar mês e ano anteriores que não foram processados!\n"
                          "Processamento deste mês e ano não permitido."_s});
    w().actCancelar->trigger();

    // The open January is run again, now closed: one more run row; then Alterar is refused.
    boxes.clear();
    w().actAlterar->trigger();
    w().dbcbbStatus->setCurrentText(u"Fechado"_s);
    boxes.answer(MessageButton::Yes).answer(MessageButton::Yes);
    w().btnProcessar->click();
    EXPECT_EQ(boxes.texts().last(), u"Fechamento processado com sucesso!"_s);
    EXPECT_EQ(execucoes(), 2);
    EXPECT_TRUE(boxes.texts().first().contains(u"\"BLOQUEADAS\""_s));
    boxes.clear();
    w().actAlterar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"ANA, alteração não permitida. Fechamento do custo médio deste "
                          "registro já processado anteriormente."_s});
}

TEST_F(TelaFechamentoCustoMedio, TheAdvancedPageShowsTheFormulaOfTheCheckedTerms)
{
    ASSERT_NE(janela, nullptr);
    w().setAttribute(Qt::WA_DeleteOnClose, false);
    w().show();
    novo(u"01"_s, u"2024"_s);
    boxes.answer(MessageButton::Yes); // change the default settings: the advanced page opens
    w().btnProcessar->click();
    EXPECT_EQ(w().pgcPrincipal->currentWidget(), w().tbsAvancado);
    EXPECT_TRUE(w().grbCalculo->isEnabled());
    w().ckbICMSST->click();
    w().ckbIPI->click();
    w().ckbICMS->click();
    EXPECT_EQ(w().mmFormula->toPlainText(), u"( Vlr. Produto )\n    -\n( PIS + COFINS)"_s);
    tarvo::testing::expectFitsClerkScreens(&w(), u"TfrmExecucoesCustoMedio_avancado"_s);
    boxes.answer(MessageButton::Yes).answer(MessageButton::Yes);
    w().btnProcessar->click();
    EXPECT_EQ(boxes.texts().last(), u"Fechamento processado com sucesso!"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT INC_VARCALC_ICMS || INC_VARCALC_PISCOF FROM"
                            " NF_FECHTO_EXECUCOES WHERE COD_EMP = 1"_s)
                  .toString(),
              u"NS"_s);
}

// The typed text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search by branch.
TEST_F(TelaFechamentoCustoMedio, TheSearchByBranchTakesTheTypedTextLiterally)
{
    ASSERT_NE(janela, nullptr);
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO) VALUES"
                " (1, 1, 1, 2024), (1, 10, 1, 2024), (1, 21, 1, 2024)"_s);
    w().rdbOpc1->setChecked(true);
    const struct {
        QString texto;
        bool semelhanca;
        int achados;
    } casos[] = {
        {u"1"_s, true, 3},              {u"1_"_s, true, 0},
        {u"_"_s, true, 0},              {u"%"_s, true, 0},
        {u"'"_s, true, 0},              {u"; --"_s, true, 0},
        {u"' OR '1' = '1"_s, true, 0},  {u"10"_s, false, 1},
        {u"' OR '1' = '1"_s, false, 0},
    };
    for (const auto &k : casos) {
        w().ckbPorSemelhanca->setChecked(k.semelhanca);
        w().edtTxtPesquisa->setText(k.texto);
        w().PesquisaFechamentos(false);
        EXPECT_EQ(w().dataset()->RecordCount(), k.achados) << k.texto.toStdString();
    }
}

} // namespace
