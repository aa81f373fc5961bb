/*
 * Drives the fiscal updater wizard through its widgets and handlers against a seeded database, and
 * checks what the steps show, what they refuse and what a run writes. A Fixture fills the tables,
 * sets the static company and user context and shows the form; its helpers stand in for a user
 * picking an operation, leaving the model field or choosing a box entry. Control runs from
 * operation to tax data to product filter to confirmation, with the advance handlers deciding
 * whether the next step opens. Message boxes are scripted, so their recorded texts tell which
 * check stopped a step. Tests set a widget first and call its handler second, because the handler
 * reads the widget's state.
 */
#include "catalogue/ui/frm_atualizador_fiscal.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/fiscal_updater_run.h"
#include "catalogue/ui/fiscal_updater_selection_page.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/window_opener.h"
#include "invoicing/invoicing_schema.h"
#include "stock/stock_schema.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user MARIA. Product 10 is of the summary model (PIS/COFINS 01, IPI 50 at 5 %);
// product 20 of the detailed model with lines 5102/SP (PIS CST 00, not in the box's list) and
// 6102/RJ (IPI by pauta 1,5 per CX of 12); product 30 belongs to company 2 only. CFOP 5102 is an
// exit, 1102 an entry. Fiscal text 1001.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema,
                    invoicing::registerInvoicingSchema, commercial::registerCommercialSchema}};
    // Bound to t, so t has to stay declared above it.
    db::Database &db = t.db();
    // Declared before form, so it exists while the form is built and is destroyed after it.
    ScriptedMessages boxes;
    std::unique_ptr<TfrmAtualizadorFiscalProd> form;

    Fixture()
    {
        // Runs again for each Fixture in the same process, so the registration has to bear being
        // repeated.
        registerFiscalUpdaterRoutines();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        // The context is static rather than tied to db; it is filled before the form is created
        // and shown.
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 3;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);

        // TIPO_INF_FISC separates the two models: '0' keeps the taxes in this row, '1' takes them
        // from CE_PRODUTOS_TRIB. Product 30 exists under company 2 only, so a lookup that forgot
        // COD_EMP would find it.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC, ICMS,"
                " COD_FISCAL, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI, IPI) VALUES"
                " (1, 10, 'ARROZ', '0', 18, 1001, '01', 1.65, '01', 7.6, '50', 5),"
                " (1, 11, 'FEIJAO', '0', 18, 1001, '01', 1.65, '01', 7.6, '50', 5),"
                " (1, 20, 'OLEO', '1', 0, 1001, '01', 1.65, '01', 7.6, '50', 0),"
                " (2, 30, 'OUTRA EMPRESA', '0', 7, 1001, '01', 1, '01', 1, '50', 1)"_s);
        // The 5102 line charges IPI by rate (5, pauta 0), the 6102 line by pauta (rate 0, pauta
        // 1.5). That contrast is what lets a test see the form pick the IPI mode from the line it
        // loads.
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, COD_FISCAL,"
                " CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI, ALIQ_IPI, VLR_PAUTA_IPI,"
                " UNID_TRIB, FATOR_QTD_TRIB) VALUES"
                " (1, 20, '5102', 'SP', 12, 1001, '00', 0, '00', 0, '50', 5, 0, NULL, NULL),"
                " (1, 20, '6102', 'RJ', 7, 1001, '01', 1.65, '01', 7.6, '50', 0, 1.5, 'CX', 12)"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1001, 'TRIBUTADO')"_s);
        // EST gives the direction of the operation, 'S' for exit and 'E' for entry;
        // ExitCfopTranslatesThePisCst depends on 5102 being 'S'.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST) VALUES"
                " (1, 1, '5102', 'VENDA', 'S'), (1, 2, '1102', 'COMPRA', 'E'),"
                " (1, 3, '6102', 'VENDA FORA', 'S')"_s);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'SAO PAULO'),"
                " ('RJ', 'RIO DE JANEIRO')"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES"
                " (1, 'CX', 'CAIXA')"_s);
        // For an exit CFOP the pair is read from CST_PARA back to CST_DE, so a PIS CST of 50 turns
        // into 01.
        db.exec(u"INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA, TRIBUTADA) VALUES"
                " ('PIS/COFINS', '01', '50', 'S'), ('IPI', '50', '00', 'S')"_s);

        form = std::make_unique<TfrmAtualizadorFiscalProd>(db, 1);
        form->FormShow();
    }
    ~Fixture()
    {
        // The form goes first, while the user data and the database it was opened with are still
        // in place.
        form.reset();
        // Static state outlives the Fixture; without this the next test in the process would start
        // with MARIA as its user.
        db::TRyApplicationContext::SetUserData({});
    }

    void escolheOperacao(int op)
    {
        // setChecked() doesn't emit clicked(), so the click handler is called by hand, and only
        // then the advance button's, which moves on with the operation just chosen.
        form->cxrdgTipoOper->button(op)->setChecked(true);
        form->cxrdgTipoOperClick();
        form->btnAvancarOperacaoClick();
    }
    void modelo(const QString &codigo)
    {
        // setText() moves no focus, so the exit handler that looks the product up has to be called
        // explicitly.
        form->edtCodProd->setText(codigo);
        form->edtCodProdExit();
    }
    static void escolhe(QComboBox *box, const QString &code)
    {
        // findData() returns -1 for a code that isn't listed, and setCurrentIndex(-1) empties the
        // box. A mistyped code in a test therefore selects nothing instead of failing here.
        box->setCurrentIndex(box->findData(code));
    }
    // Counts steps from 1, while the passoAtivado signal and the tab indexes count from 0.
    int passo() const { return form->passoAtivo(); }
};

} // namespace

TEST(FrmAtualizadorFiscal, OpensOnStepOneWithFourSteps)
{
    Fixture f;
    EXPECT_EQ(f.form->windowTitle(), u":: Atualizador Fiscal de Produtos ::"_s);
    ASSERT_EQ(f.form->dxTabContainerDockSite2->count(), 4);
    EXPECT_EQ(f.form->dxTabContainerDockSite2->tabText(0), u"Operação"_s);
    EXPECT_EQ(f.form->dxTabContainerDockSite2->tabText(1), u"Dados Tributários"_s);
    EXPECT_EQ(f.form->dxTabContainerDockSite2->tabText(2), u"Regra de Aplicação"_s);
    EXPECT_EQ(f.form->dxTabContainerDockSite2->tabText(3), u"Confirmação"_s);
    EXPECT_EQ(f.passo(), 1);
    EXPECT_EQ(f.form->cxrdgTipoOper->checkedId(), 0);
    EXPECT_TRUE(f.form->lblOperacao->isHidden());
    // The form is found under its class name once shown; ClosingClearsTheGlobalReference covers
    // the other end.
    EXPECT_EQ(ui::instanciaUnica<TfrmAtualizadorFiscalProd>(u"TfrmAtualizadorFiscalProd"_s),
              f.form.get());
}

TEST(FrmAtualizadorFiscal, WalksTheFourStepsAndRuns)
{
    Fixture f;
    QList<int> ativados;
    // Connected after the Fixture has shown the form, so the activation on opening isn't in the
    // list. The first 0 recorded comes from choosing the operation.
    QObject::connect(f.form.get(), &TfrmAtualizadorFiscalProd::passoAtivado,
                     [&ativados](int i) { ativados << i; });

    // Step 1: "Atualizar tributação entre produtos".
    f.escolheOperacao(2);
    EXPECT_EQ(f.passo(), 2);
    EXPECT_TRUE(f.form->passo1Passado());
    EXPECT_FALSE(f.form->lblOperacao->isHidden());
    EXPECT_EQ(f.form->lblOperacao->text(), u"Atualizar tributação entre produtos"_s);
    EXPECT_FALSE(f.form->edtCEST->isHidden());
    EXPECT_FALSE(f.form->lblDica->isHidden());

    // Step 2: no model, nothing filled, then only the ICMS rate.
    f.form->rdbNaoUtilizarModelo->setChecked(true);
    f.form->cxrdgModeloClick();
    // With every field empty the advance is refused: the wizard stays on step 2 and the step isn't
    // marked as passed.
    f.form->btnAvancarDadosTribClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe pelo menos um campo a ser atualizado!"_s});
    EXPECT_EQ(f.passo(), 2);
    EXPECT_FALSE(f.form->passo2Passado());
    // Filling one field is enough to go on. The comma is the decimal separator, so the working row
    // must hold 12.0.
    f.form->edtICMS->setText(u"12,00"_s);
    f.form->btnAvancarDadosTribClick();
    EXPECT_EQ(f.passo(), 3);
    EXPECT_TRUE(f.form->passo2Passado());
    ASSERT_EQ(f.form->dados().linhasTrabalho.size(), 1);
    EXPECT_DOUBLE_EQ(f.form->dados().linhasTrabalho[0].value(u"ICMS"_s).toDouble(), 12.0);
    // This set decides which columns the run may write. ICMS alone is in it, which is why the PIS
    // rate of the same line is still 1.65 after the update.
    EXPECT_EQ(f.form->dados().camposPreenchidos, QSet<QString>{u"ICMS"_s});

    // Step 3: every product, then on to step 4.
    f.form->paginaFiltro->rdbTodos->setChecked(true);
    f.form->paginaFiltro->cxrdgTipoProdutoClick();
    f.boxes.clear();
    f.form->paginaFiltro->btnAvancarFiltroClick();
    EXPECT_EQ(f.passo(), 4) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(f.form->paginaFiltro->passado());
    // Choosing another operation first shows step 1 again (the reset).
    EXPECT_EQ(ativados, (QList<int>{0, 1, 2, 3}));

    // Step 4: "Salvar".
    f.boxes.clear();
    // The answer is scripted before the trigger because saving asks for confirmation first. That
    // is also why the success text is looked for as the last message and not as the only one.
    f.boxes.answerYes();
    f.form->actSalvarAtualizacao->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Operação efetuada com sucesso!"_s);
    // One run leaves one row here and one item row per line reached. Product 20 is the only
    // detailed product of company 1 and has two lines, hence 2 items, although its 5102 line
    // already stood at 12 before the run.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG"_s).toInt(), 1);
    // Without "Inclui produtos com modelo fiscal resumido" the update reaches the detailed
    // lines only, and of them only the ICMS rate.
    EXPECT_EQ(
        f.db.scalar(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG"_s).toInt(), 2);
    // This line started at 7, so reading 12 proves the write; the 5102 line couldn't show it,
    // having been seeded with 12.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT ALIQ_ICMS FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 1 AND"
                                 " COD_PROD = 20 AND CFOP = '6102'"_s)
                         .toDouble(),
                     12.0);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT ALIQ_PIS FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 1 AND"
                                 " COD_PROD = 20 AND CFOP = '6102'"_s)
                         .toDouble(),
                     1.65);
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT ICMS FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s)
            .toDouble(),
        18.0);
    // After a committed run the wizard starts over.
    EXPECT_EQ(f.passo(), 1);
    EXPECT_TRUE(f.form->lblOperacao->isHidden());
    EXPECT_FALSE(f.form->passo1Passado());
    EXPECT_FALSE(f.form->passo2Passado());
    // The working rows are dropped with the step marks, so a second save can't repeat the previous
    // run's data.
    EXPECT_TRUE(f.form->dados().linhasTrabalho.isEmpty());
}

TEST(FrmAtualizadorFiscal, RunRefusedWhenStepThreeWasSkipped)
{
    Fixture f;
    f.escolheOperacao(1);
    f.modelo(u"10"_s);
    f.form->btnAvancarDadosTribClick();
    ASSERT_EQ(f.passo(), 3) << f.boxes.texts().join(u'|').toStdString();
    // Back to step 2 and Ctrl+S: step 3 was never passed.
    f.form->btnRetornarFiltroClick();
    // Clears what the earlier steps may have recorded, so that the size check below counts only
    // messages from the save.
    f.boxes.clear();
    f.form->actSalvarAtualizacao->trigger();
    // Exactly one message means that the refusal comes in place of the confirmation question, not
    // after it.
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(
        f.boxes.texts()[0].startsWith(u"MARIA ATENÇÃO! Não foi possível efetivar a alteração!"_s));
    EXPECT_EQ(f.passo(), 2);
    EXPECT_FALSE(f.form->passo2Passado()); // showing step 2 again clears its mark
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG"_s).toInt(), 0);
}

TEST(FrmAtualizadorFiscal, ModelOfAnotherCompanyIsRefused)
{
    Fixture f;
    f.escolheOperacao(1);
    // The code is in CE_PRODUTOS, but for company 2. The form was opened for company 1 and must
    // answer as if the product didn't exist, leaving both the model lines and the description
    // empty.
    f.modelo(u"30"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto não cadastrado!"_s});
    EXPECT_TRUE(f.form->linhasModelo().isEmpty());
    EXPECT_TRUE(f.form->edtDescProd->text().isEmpty());
}

TEST(FrmAtualizadorFiscal, SummaryModelFillsStepTwo)
{
    Fixture f;
    f.escolheOperacao(1);
    // Operation 1 fixes the choice between using a model and not using one, so this button can't
    // be changed; the CFOP box isn't offered either.
    EXPECT_FALSE(f.form->rdbUtilizarModelo->isEnabled());
    EXPECT_TRUE(f.form->dblckCodCFOP->isHidden());
    f.modelo(u"10"_s);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    EXPECT_EQ(f.form->edtDescProd->text(), u"ARROZ"_s);
    // Rates are shown with two decimals and a comma: the stored 18 becomes "18,00" and the IPI of
    // 5 becomes "5,00", which selects the rate mode.
    EXPECT_EQ(f.form->edtICMS->text(), u"18,00"_s);
    EXPECT_EQ(f.form->edtIPI->text(), u"5,00"_s);
    EXPECT_TRUE(f.form->rdbAliq->isChecked());
    EXPECT_EQ(f.form->wwdbcbbSitTribPIS->currentData().toString(), u"01"_s);
    // Two boxes present the same fiscal text, one by code and one by description, so loading the
    // model has to set both.
    EXPECT_EQ(f.form->dblckCodTextoFiscal->currentText(), u"1001"_s);
    EXPECT_EQ(f.form->dblckTextoFiscal->currentText(), u"TRIBUTADO"_s);
    EXPECT_TRUE(f.form->dblckCFOPFiltro->isHidden()); // summary model: no line filter
}

TEST(FrmAtualizadorFiscal, DetailedModelLineWithPautaSwitchesIpiMode)
{
    Fixture f;
    f.escolheOperacao(0);
    f.modelo(u"20"_s);
    EXPECT_FALSE(f.form->dblckCFOPFiltro->isHidden());
    Fixture::escolhe(f.form->dblckCFOPFiltro, u"6102"_s);
    Fixture::escolhe(f.form->dblckEstadosFiltro, u"RJ"_s);
    // The line is looked up on leaving the state filter, so both the CFOP and the state must be
    // chosen before this call.
    f.form->dblckEstadosFiltroExit();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.form->linhasModelo().size(), 1);
    // The 6102/RJ line has rate 0 and pauta 1.5, so pauta mode is chosen and the rate field is
    // locked. Decimals differ by field: two for the rate, four for the pauta, three for the
    // factor.
    EXPECT_TRUE(f.form->rdbPauta->isChecked());
    EXPECT_EQ(f.form->edtIPI->text(), u"0,00"_s);
    EXPECT_EQ(f.form->edtPautaIPI->text(), u"1,5000"_s);
    EXPECT_FALSE(f.form->edtIPI->isEnabled());
    EXPECT_TRUE(f.form->edtPautaIPI->isEnabled());
    EXPECT_EQ(f.form->edtFatorQtdTrib->text(), u"12,000"_s);

    // A line filter no line matches empties step 2.
    Fixture::escolhe(f.form->dblckCFOPFiltro, u"1102"_s);
    // Product 20 has no line under 1102. Besides showing the message, the form takes back the CFOP
    // filter and the values loaded from the previous line, so nothing of 6102 lingers in step 2.
    f.form->dblckEstadosFiltroExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{msgSemModelo()});
    EXPECT_TRUE(f.form->edtICMS->text().isEmpty());
    EXPECT_EQ(f.form->dblckCFOPFiltro->currentIndex(), -1);
}

TEST(FrmAtualizadorFiscal, CstOutsideTheListLeavesTheBoxEmptyAndIsAskedFor)
{
    Fixture f;
    f.escolheOperacao(0);
    f.modelo(u"20"_s);
    Fixture::escolhe(f.form->dblckCFOPFiltro, u"5102"_s);
    Fixture::escolhe(f.form->dblckEstadosFiltro, u"SP"_s);
    f.form->dblckEstadosFiltroExit();
    EXPECT_EQ(f.form->wwdbcbbSitTribPIS->currentIndex(), -1); // "00" is not in the list
    f.boxes.clear();
    // The exit handler returns false when it rejects the box. A CST that the model held but the
    // list lacks is thus asked for again instead of passing as blank.
    EXPECT_FALSE(f.form->wwdbcbbSitTribPISExit());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe uma CST de PIS válida!"_s});
}

TEST(FrmAtualizadorFiscal, PisAndCofinsCstFollowEachOther)
{
    Fixture f;
    f.escolheOperacao(0);
    Fixture::escolhe(f.form->wwdbcbbSitTribPIS, u"06"_s);
    // Both change handlers copy their CST to the other box, so the test goes one way with 06 and
    // back with 50; a single direction would leave half of the pair unchecked.
    f.form->wwdbcbbSitTribPISChange();
    EXPECT_EQ(f.form->wwdbcbbSitTribCOFINS->currentData().toString(), u"06"_s);
    Fixture::escolhe(f.form->wwdbcbbSitTribCOFINS, u"50"_s);
    f.form->wwdbcbbSitTribCOFINSChange();
    EXPECT_EQ(f.form->wwdbcbbSitTribPIS->currentData().toString(), u"50"_s);
}

TEST(FrmAtualizadorFiscal, ExitCfopTranslatesThePisCst)
{
    Fixture f;
    f.escolheOperacao(0);
    f.form->rdbNaoUtilizarModelo->setChecked(true);
    f.form->cxrdgModeloClick();
    EXPECT_FALSE(f.form->dblckCodCFOP->isHidden());
    Fixture::escolhe(f.form->dblckCodCFOP, u"5102"_s);
    Fixture::escolhe(f.form->wwdbcbbSitTribPIS, u"50"_s);
    f.form->edtAliqPIS->setText(u"1,65"_s);
    // Returning true means the CST was accepted, here after being replaced: 5102 is an exit, and
    // the seeded pair 01/50 turns the chosen 50 into 01.
    EXPECT_TRUE(f.form->wwdbcbbSitTribPISExit());
    EXPECT_EQ(f.form->wwdbcbbSitTribPIS->currentData().toString(), u"01"_s);
}

TEST(FrmAtualizadorFiscal, PautaNeedsAPositiveFactor)
{
    Fixture f;
    f.escolheOperacao(0);
    f.form->rdbNaoUtilizarModelo->setChecked(true);
    f.form->cxrdgModeloClick();
    // The CFOP, state, fiscal text and CST boxes are filled so that the factor is the one thing
    // left to object to; the loop compares the whole message list.
    Fixture::escolhe(f.form->dblckCodCFOP, u"1102"_s);
    Fixture::escolhe(f.form->dblckEstados, u"SP"_s);
    Fixture::escolhe(f.form->dblckCodTextoFiscal, u"1001"_s);
    Fixture::escolhe(f.form->wwdbcbbSitTribPIS, u"06"_s);
    Fixture::escolhe(f.form->wwdbcbbSitTribCOFINS, u"06"_s);
    Fixture::escolhe(f.form->wwdbcbbSitTribIPI, u"99"_s);
    f.form->rdbPauta->setChecked(true);
    f.form->rdbPautaClick();
    EXPECT_FALSE(f.form->edtIPI->isEnabled());
    f.form->edtPautaIPI->setText(u"1,5"_s);
    // Zero and a negative value are both tried because the rule is strictly greater than zero. A
    // refusal leaves the wizard on step 2, so the second value can be tried without rebuilding
    // anything.
    for (const QString &fator : {u"0"_s, u"-1,000"_s}) {
        f.form->edtFatorQtdTrib->setText(fator);
        f.boxes.clear();
        f.form->btnAvancarDadosTribClick();
        EXPECT_EQ(f.boxes.texts(),
                  QStringList{u"Fator de quantidade tributável deve ser maior que zero quando IPI "
                              "calculado por pauta!"_s});
        EXPECT_EQ(f.passo(), 2);
    }
}

TEST(FrmAtualizadorFiscal, AnotherOperationEmptiesEverything)
{
    Fixture f;
    f.escolheOperacao(1);
    f.modelo(u"10"_s);
    f.form->btnAvancarDadosTribClick();
    ASSERT_EQ(f.passo(), 3);
    f.form->btnRetornarFiltroClick();
    f.form->btnRetornarDadosTribClick();
    EXPECT_EQ(f.passo(), 1);
    EXPECT_FALSE(f.form->passo1Passado());
    f.form->cxrdgTipoOper->button(2)->setChecked(true);
    // Changing the operation is what empties the form. The model code, rates, working rows and the
    // marks of steps 2 and 3 all belong to the former operation and must not reach the new one.
    f.form->cxrdgTipoOperClick();
    EXPECT_EQ(f.passo(), 1);
    EXPECT_TRUE(f.form->edtCodProd->text().isEmpty());
    EXPECT_TRUE(f.form->edtICMS->text().isEmpty());
    EXPECT_TRUE(f.form->dados().linhasTrabalho.isEmpty());
    EXPECT_TRUE(f.form->linhasModelo().isEmpty());
    EXPECT_FALSE(f.form->passo2Passado());
    EXPECT_FALSE(f.form->paginaFiltro->passado());
}

TEST(FrmAtualizadorFiscal, TotalCopyListsTheModelLines)
{
    Fixture f;
    f.escolheOperacao(3);
    // The total copy takes whole lines from the model, so step 2 shows a grid of them in place of
    // the single tax fields.
    EXPECT_FALSE(f.form->grdLinhasModelo->isHidden());
    EXPECT_TRUE(f.form->grpICMS->isHidden());
    f.modelo(u"20"_s);
    ASSERT_EQ(f.form->dados().linhasTrabalho.size(), 2) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.form->grdLinhasModelo->model()->rowCount(), 2);
    // Built from two tables: the line's COD_FISCAL 1001 and the description that CE_FISCAL gives
    // it.
    EXPECT_EQ(f.form->dados().linhasTrabalho[0].value(u"TEXTO_FISCAL"_s).toString(),
              u"1001 - TRIBUTADO"_s);

    // click() both toggles the box and emits clicked(), so no handler call is needed. Lines start
    // ticked, and this leaves none.
    f.form->wwchkSelecionaTodos->click(); // unticks every line
    f.boxes.clear();
    f.form->btnAvancarDadosTribClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Selecione ao menos uma linha de tributação para prosseguir!"_s});
    // The cast isn't checked at run time; it holds as long as the grid works on a
    // QStandardItemModel directly, without a proxy. The tick sits in column 0.
    auto *model = static_cast<QStandardItemModel *>(f.form->grdLinhasModelo->model());
    model->item(1, 0)->setCheckState(Qt::Checked);
    f.boxes.clear();
    f.form->btnAvancarDadosTribClick();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.passo(), 3);
}

TEST(FrmAtualizadorFiscal, RestartAsksFirst)
{
    Fixture f;
    f.escolheOperacao(2);
    // Answering no must leave the wizard where it was. The second call gets yes and returns to
    // step 1, with the operation label hidden again.
    f.boxes.answerNo();
    f.form->actReiniciarProcessoExecute();
    EXPECT_EQ(f.passo(), 2);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja iniciar uma nova operação?"_s});
    f.boxes.answerYes();
    f.form->actReiniciarProcessoExecute();
    EXPECT_EQ(f.passo(), 1);
    EXPECT_TRUE(f.form->lblOperacao->isHidden());
}

TEST(FrmAtualizadorFiscal, ClosingClearsTheGlobalReference)
{
    Fixture f;
    // The Fixture still owns the form after this call, so the null reference comes from closing
    // and not from destruction.
    f.form->FormClose();
    EXPECT_EQ(ui::instanciaUnica<TfrmAtualizadorFiscalProd>(u"TfrmAtualizadorFiscalProd"_s),
              nullptr);
}
