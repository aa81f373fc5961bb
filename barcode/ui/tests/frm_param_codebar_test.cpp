// The bar-code parameters window: the current company's branches, saved and deleted through
// the parameter rules with the tares held in the window, on seven detail pages.

#include "barcode/ui/frm_param_codebar.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/parametros_codebar.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// User 7 ("ANINHA") of company 1 holds the parameters' right (menu 1, item 2). Company 1 has
// branches 1 and 2; branch 1 has its parameters with a pallet, a forklift and both passwords;
// company 2's branch 1 has a row of its own. Supplier 10 of company 1 is "ACME".
struct ParamJanelaFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema,
                                    purchasing::registerPurchasingSchema}};
    tarvo::testing::ScriptedMessages caixas;

    ParamJanelaFixture()
    {
        // Lowered before the seeding below, which saves two passwords for each company and would
        // otherwise hash them at the normal cost. The setting belongs to the process, so the
        // destructor puts the default back.
        setPasswordHashLimits(minimumPasswordHashLimits());
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::Database &db = t.db();
        // The loop below saves as user 7 for companies 1 and 2, so the right is granted in both.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'ZodeZev', 1, 2, 'S', 'S', 'S'),"
                " (2, 7, 'ZodeZev', 1, 2, 'S', 'S', 'S')"_s);
        // Branch 2 of company 1 gets no parameters here, which leaves it free for the test that
        // inserts a new row.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 10, 'ACME LTDA', 'ACME')"_s);
        // Both companies get the same branch number and the same contents. A read, save or delete
        // that forgot the company would show up as a wrong count or a changed row in company 2.
        for (int empresa : {1, 2}) {
            catalogue::GravacaoParametrosCodeBar g;
            g.empresa = empresa;
            g.filial = 1;
            g.valores = catalogue::PadroesParametrosCodeBar();
            // With this flag on, a password has to go with it; the window refuses the pair without
            // one, as the first test shows.
            g.valores.insert(u"EXIGE_SENHA_LIMPAR_PROD_PED"_s, u"S"_s);
            g.senhaLimparProdPed = u"limpa"_s;
            g.senhaLibItemConfLote = u"libera"_s;
            g.pallets = {{u"PBR"_s, 25.5}};
            g.empilhadeiras = {{u"HYSTER"_s, 3200}};
            g.usuario = 7;
            g.apelidoUsuario = u"ANINHA"_s;
            catalogue::GravaParametrosCodeBar(db, g);
        }
    }
    ~ParamJanelaFixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        setPasswordHashLimits(defaultPasswordHashLimits());
    }

    std::unique_ptr<TfrmParamCodeBar> janela()
    {
        auto w = std::make_unique<TfrmParamCodeBar>();
        // Ownership stays with the unique_ptr; closing must not delete the window.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Only the column name is joined into the text; company and branch are bound. The company
    // defaults to 1, the one the window works on.
    QVariant coluna(const QString &nome, int filial, int empresa = 1)
    {
        return t.db().scalar(u"SELECT "_s + nome +
                                 u" FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                             {empresa, filial});
    }
    // Counts across both companies unless the filter names COD_EMP. Leaving it out works for
    // branch 2, which only company 1 has.
    int linhas(const QString &tabela, const QString &filtro)
    {
        return t.db().scalar(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE "_s + filtro).toInt();
    }
};

// Selects by the entry's stored data and not its caption, such as 2 for the branch or "N" for
// "Não"-type choices. The activated signal is sent by hand because setCurrentIndex does not raise
// it.
void escolhe(QComboBox *combo, const QVariant &valor)
{
    const int i = combo->findData(valor);
    ASSERT_GE(i, 0) << valor.toString().toStdString();
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
}

// Column 0 takes the name and column 1 the weight, both as text. item() is null for a cell that
// was never filled, so the row must first be added with the window's own button.
void digitaNaGrade(QTableWidget *grade, int linha, const QString &nome, const QString &peso)
{
    grade->item(linha, 0)->setText(nome);
    grade->item(linha, 1)->setText(peso);
}

TEST(TfrmParamCodeBar, SavesANewBranchWithItsDefaultsTaresAndPasswordAfterTheRefusals)
{
    ParamJanelaFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Parâmetros - ZodeZev ::"_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 1); // company 2's row is not listed
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_param_codebar"_s);

    w->actNovo->trigger();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    EXPECT_EQ(w->cbbConsideraEst->currentText(), u"Sim"_s);
    EXPECT_EQ(w->grdPallet->rowCount(), 0);
    // Without a branch the save stops at the first page, where the branch is chosen.
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe a Filial."_s});
    EXPECT_EQ(w->pgcDetalhe->currentWidget(), w->tbsRegistro);
    f.caixas.clear();

    escolhe(w->cbbFilial, 2);
    w->btnNovoPallet->click();
    // The weight is typed with a decimal comma: "30,250" must reach the table as 30.25.
    digitaNaGrade(w->grdPallet, 0, u"CHEP"_s, u"30,250"_s);
    w->btnNovoPallet->click(); // left blank: still being typed, so dropped
    w->btnNovaEmpilhadeira->click();
    digitaNaGrade(w->grdEmpilhadeira, 0, u"PALETEIRA"_s, u"80"_s);
    // Ticks the flag but leaves its password empty, so the next save is refused and the window
    // turns to the page with the missing field.
    w->ckbExigeSenhaLimpar->click();
    w->actSalvar->trigger();
    EXPECT_EQ(
        f.caixas.texts(),
        QStringList{u"Informe a senha para a limpeza de peso - Conf. Peso Produto x Pedido"_s});
    EXPECT_EQ(w->pgcDetalhe->currentWidget(), w->tbsExpedicao);
    // The refused save wrote nothing, not even the parts that were already filled in.
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM"_s, u"COD_DIV = 2"_s), 0);
    f.caixas.clear();

    // Only the current page of a tab widget is visible, so each one is brought forward before it
    // is measured. The insert is still open during the loop.
    for (QWidget *pagina : {w->tbsRegistro, w->tbsExpedicao, w->tbsWms, w->tbsEtiquetas, w->tbsPcp,
                            w->tbsColetor, w->tbsEstoquePcp}) {
        w->pgcDetalhe->setCurrentWidget(pagina);
        tarvo::testing::expectFitsClerkScreens(w.get(),
                                               u"frm_param_codebar_"_s + pagina->objectName());
    }
    QTest::keyClicks(w->edtSenhaLimparProdPed, u"Segredo"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
    // Compares each default with the stored column as text, so a parameter added to the defaults
    // is covered without changing the test. The flag ticked above is left out and checked on its
    // own.
    const QVariantMap padroes = catalogue::PadroesParametrosCodeBar();
    for (auto it = padroes.cbegin(); it != padroes.cend(); ++it)
        if (it.key() != u"EXIGE_SENHA_LIMPAR_PROD_PED"_s) {
            EXPECT_EQ(f.coluna(it.key(), 2).toString(), it.value().toString())
                << it.key().toStdString();
        }
    EXPECT_EQ(f.coluna(u"EXIGE_SENHA_LIMPAR_PROD_PED"_s, 2).toString(), u"S"_s);
    EXPECT_TRUE(f.coluna(u"MODELO_ETIQUETA"_s, 2).isNull());
    EXPECT_EQ(f.coluna(u"USUARIO_CAD"_s, 2).toString(), u"ANINHA"_s);
    // Typed as "Segredo" and accepted as "segredo": letter case does not count in these passwords.
    EXPECT_TRUE(catalogue::VerificaSenhaCodeBar(
        f.t.db(), 1, 2, catalogue::SenhaCodeBar::LimparProdPed, u"segredo"_s));
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM_PALLET"_s,
                       u"COD_EMP = 1 AND COD_DIV = 2 AND TIPO = 'CHEP' AND PESO = 30.25"_s),
              1);
    // The looser filter counts all pallets of the branch. One row means the blank line was dropped
    // and not saved beside CHEP.
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM_PALLET"_s, u"COD_DIV = 2"_s), 1);
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM_EMPILHADEIRA"_s,
                       u"COD_EMP = 1 AND COD_DIV = 2 AND DESCRICAO = 'PALETEIRA'"_s),
              1);
}

TEST(TfrmParamCodeBar, AlteringKeepsThePasswordsLinksTheProductionFlagsAndFindsTheSupplier)
{
    ParamJanelaFixture f;
    auto w = f.janela();
    // Kept as stored, to be compared after a save that leaves the password field empty.
    const QString senhaAntes = f.coluna(u"SENHA_LIMPAR_PROD_PED"_s, 1).toString();
    w->actAlterar->trigger();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Edit);
    EXPECT_FALSE(w->cbbFilial->isEnabled()); // the key stays
    EXPECT_EQ(w->grdPallet->rowCount(), 1);
    // The field opens empty even though a password exists, so an empty field on an edit has to
    // mean "keep it".
    EXPECT_TRUE(w->edtSenhaLimparProdPed->text().isEmpty());

    // The two flags move together. Ticking the quantity ticks the inputs, and unticking the inputs
    // unticks the quantity. The third click touches only the inputs, yet both columns are expected
    // as 'S' after saving.
    w->ckbMovEstQtdPcp->click();
    EXPECT_TRUE(w->ckbMovEstInsumoPcp->isChecked());
    w->ckbMovEstInsumoPcp->click();
    EXPECT_FALSE(w->ckbMovEstQtdPcp->isChecked());
    w->ckbMovEstInsumoPcp->click();

    // isVisible is false for anything on a hidden page, so the page must be current or the checks
    // below would say nothing about the combo.
    w->pgcDetalhe->setCurrentWidget(w->tbsEtiquetas);
    escolhe(w->cbbConsideraEst, u"N"_s);
    EXPECT_FALSE(w->cbbMovEst->isVisible());
    escolhe(w->cbbConsideraEst, u"S"_s);
    EXPECT_TRUE(w->cbbMovEst->isVisible());

    w->pgcDetalhe->setCurrentWidget(w->tbsPcp);
    QTest::keyClicks(w->dbeCodForn, u"99"_s);
    w->btnPesqForn->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Fornecedor não cadastrado!"_s});
    f.caixas.clear();
    // Without this the next keys would be added to the old code, giving 9910 instead of 10.
    w->dbeCodForn->clear();
    QTest::keyClicks(w->dbeCodForn, u"10"_s);
    w->btnPesqForn->click();
    EXPECT_EQ(w->dbeFantasia->text(), u"ACME"_s);

    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Equal stored text shows that the empty field left the password untouched.
    EXPECT_EQ(f.coluna(u"SENHA_LIMPAR_PROD_PED"_s, 1).toString(), senhaAntes);
    EXPECT_TRUE(catalogue::VerificaSenhaCodeBar(
        f.t.db(), 1, 1, catalogue::SenhaCodeBar::LiberaItemConfLote, u"LIBERA"_s));
    EXPECT_EQ(f.coluna(u"MOVEST_QTD_PCP"_s, 1).toString(), u"S"_s);
    EXPECT_EQ(f.coluna(u"MOVEST_INSUMO_PCP"_s, 1).toString(), u"S"_s);
    EXPECT_EQ(f.coluna(u"COD_FORN"_s, 1).toInt(), 10);
    EXPECT_EQ(f.coluna(u"USUARIO_ALT"_s, 1).toString(), u"ANINHA"_s);
    // Saving an edit writes back the pallets held in the window; a count of 1 shows that the old
    // row was not doubled.
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM_PALLET"_s, u"COD_EMP = 1 AND COD_DIV = 1"_s), 1);
    EXPECT_EQ(w->dbeFantasia->text(), u"ACME"_s); // read back with the list
    // Company 2's row is untouched.
    EXPECT_EQ(f.coluna(u"MOVEST_QTD_PCP"_s, 1, 2).toString(), u"N"_s);
}

TEST(TfrmParamCodeBar, CancelDiscardsTareChangesAndDeleteTakesTheTaresAlong)
{
    ParamJanelaFixture f;
    auto w = f.janela();
    w->actAlterar->trigger();
    // The delete button works on the current row, so one has to be selected first.
    w->grdPallet->setCurrentCell(0, 0);
    w->btnExcluiPallet->click();
    EXPECT_EQ(w->grdPallet->rowCount(), 0);
    w->actCancelar->trigger();
    // The removal happened only in the window's copy, so cancelling brings the pallet back and the
    // table still has its row.
    EXPECT_EQ(w->grdPallet->rowCount(), 1);
    EXPECT_FALSE(w->btnNovoPallet->isEnabled());
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM_PALLET"_s, u"COD_EMP = 1"_s), 1);

    // Without the right to delete nothing goes.
    f.t.db().exec(u"UPDATE TUSUARIOS_MENU SET EXCLUIR = 'N' WHERE COD_EMPRESA = 1"_s);
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM"_s, u"COD_EMP = 1"_s), 1);
    f.caixas.clear();

    // Gives the right back, and the same action now goes through.
    f.t.db().exec(u"UPDATE TUSUARIOS_MENU SET EXCLUIR = 'S'"_s);
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM"_s, u"COD_EMP = 1"_s), 0);
    // Both tare tables must be emptied with the parameters, or rows would be left for a branch
    // that has none.
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM_PALLET"_s, u"COD_EMP = 1"_s), 0);
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM_EMPILHADEIRA"_s, u"COD_EMP = 1"_s), 0);
    // Company 2 has the same branch number, so its surviving row shows that the delete was limited
    // by company.
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_PARAM"_s, u"COD_EMP = 2"_s), 1);
    EXPECT_EQ(w->dataset()->RecordCount(), 0);
}

} // namespace
