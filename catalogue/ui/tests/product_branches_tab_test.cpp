/*
 * Drives the branch tab and the e-commerce tab of a product through their own widgets, on a seeded
 * test database, and checks both what the widgets show and what the dataset holds. A test builds
 * one of the tabs on the fixture's FiliaisProduto, which works on the dataset rows, so moving rows
 * to another branch is what makes the tab show another record. Editing needs two things: the
 * fixture flag editando, read through a callback, and the tab's own switch. Message boxes go to
 * ScriptedMessages, which records their texts and supplies the answers.
 */
#include "catalogue/ui/product_branches_tab.h"
#include "catalogue/ui/product_ecommerce_tab.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/ry_check_combo.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/tdm_compras2.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Adjacent plain literals are joined before the call, so a long accented text can be split over
// lines and still be decoded as one UTF-8 string.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Company 1, branches 1 to 3. Product 100 has rows for branch 1 (department 10 "BEBIDAS" >
// section 20 "CERVEJAS" > location 30 "GONDOLA" > sub-category 40 "LATAS") and branch 2 (no
// hierarchy). Branch 1 also has department 11 "LIMPEZA", with no sections, and the B2B stores
// 1, 2, 11 and 21.
struct Fixture {
    // Declaration order matters from here on: db refers into t, rows is built on db, and filiais
    // and dm on those. Moving a member above one it uses would hand it an object not yet
    // constructed.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    purchasing::registerPurchasingSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    // Read through the lambda below at the time of the call, so a test can set it after the
    // fixture is built.
    bool editando = false;
    db::Dataset rows{db};
    // The context is given as callbacks, not values. The first one captures this, so a copied or
    // moved Fixture would still read the flag of the old one. The user name "MARIA" is the one
    // that later turns up in USUARIO_ALT.
    FiliaisProduto filiais{db, rows,
                           ContextoFiliaisProduto{[this] { return editando; },
                                                  [] { return 1; },
                                                  [] { return 100; },
                                                  [] { return u"S"_s; },
                                                  [] { return u"MARIA"_s; },
                                                  [] { return u"MA"_s; },
                                                  {}}};
    receipt::Tdm_compras2 dm{db};
    ECommerceProduto ecommerce;

    Fixture()
    {
        // Company data is set by a static call and so outlives the fixture. The destructor puts an
        // empty value back, so that company 1 does not carry over into the next test.
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // Three branches are created but the product gets rows for two of them, which leaves
        // branch 3 as the free one for the test that adds a row.
        for (int filial : {1, 2, 3})
            db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, ?, ?)"_s,
                    {filial, u"LOJA %1"_s.arg(filial)});
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, DESCRICAO, COD_DEPTO)"
                " VALUES (1, 10, 1, 'BEBIDAS', 1), (1, 11, 1, 'LIMPEZA', 2)"_s);
        db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, ID_DEPTO, COD_DIV, DESCRICAO, COD_SECAO)"
                " VALUES (1, 20, 10, 1, 'CERVEJAS', 1)"_s);
        db.exec(u"INSERT INTO CC_LOCAL (COD_EMP, ID_LOCAL, ID_DEPTO, ID_SECAO, COD_DIV, DESCRICAO,"
                " COD_LOCAL) VALUES (1, 30, 10, 20, 1, 'GONDOLA', 1)"_s);
        db.exec(u"INSERT INTO CC_SUBCATEGORIA (COD_EMP, ID_SUBCATEGORIA, ID_DEPTO, ID_SECAO,"
                " ID_LOCAL, COD_DIV, DESCRICAO, COD_SUBCATEGORIA)"
                " VALUES (1, 40, 10, 20, 30, 1, 'LATAS', 1)"_s);
        // The ids 10, 20, 30 and 40 must match the hierarchy inserted above, or the description
        // fields would have nothing to show. Branch 2 holds NULL in all four, which serves the
        // cases without a classification.
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN, ID_DEPTO,"
                " ID_SECAO, ID_LOCAL, ID_SUBCATEGORIA, SITUACAO)"
                " VALUES (1, 1, 100, 5, 10, 20, 30, 40, 'S'), (1, 2, 100, 0, NULL, NULL, NULL,"
                " NULL, 'N')"_s);
        // The fifth store belongs to branch 2, so a list for branch 1 has four entries. The ids 1,
        // 2, 11 and 21 share digits on purpose of the check: comparing parts of a text instead of
        // whole ids would mix up 2 and 21.
        db.exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS (ID_PARAMETRO, COD_EMP, COD_DIV, ID_LOJA,"
                " NOME_LOJA) VALUES (1, 1, 1, 1, 'A'), (2, 1, 1, 2, 'B'), (3, 1, 1, 11, 'C'),"
                " (4, 1, 1, 21, 'D'), (5, 1, 2, 7, 'E')"_s);
        // Loading starts after the last insert, so that the lists, the stores and the branch rows
        // read here include the seeded data.
        for (NivelHierarquia nivel : {NivelHierarquia::Departamento, NivelHierarquia::Secao,
                                      NivelHierarquia::Local, NivelHierarquia::SubCategoria})
            FiliaisProduto::RestauraListaHierarquia(dm, nivel);
        ecommerce.CarregaLojasB2B(db, 1);
        ecommerce.CarregaClassificacaoMercadologica(db, 1);
        filiais.CarregaDadosFiliais();
    }
    ~Fixture() { db::TRyApplicationContext::SetCompanyData({}); }

    // Returns false when no row has that branch. Tests assert the result, since otherwise the
    // checks after it would run on whatever row is current.
    bool vaiPara(int filial) { return rows.Locate(u"COD_FIL"_s, filial); }
    // Picks a branch as a user would. Qt does not emit activated when the index is changed from
    // code, so the signal is sent by hand after the index is set. ASSERT_GE needs a void function
    // and leaves just this helper, not the calling test.
    static void escolhe(QComboBox *combo, int filial)
    {
        const int indice = combo->findData(filial);
        ASSERT_GE(indice, 0);
        combo->setCurrentIndex(indice);
        Q_EMIT combo->activated(indice);
    }
};

// Neither editando nor the tab's own switch is turned on here, so the whole test runs in browse
// state.
TEST(ProductBranchesTab, BrowsingShowsTheRowReadOnly)
{
    Fixture f;
    ProductBranchesTab tab(f.filiais, f.dm);
    ASSERT_TRUE(f.vaiPara(1));
    EXPECT_EQ(tab.cbbFilial->currentText(), u"1-LOJA 1"_s);
    // The stored 5 is shown with three decimals and a comma.
    EXPECT_EQ(tab.edtEstMin->text(), u"5,000"_s);
    EXPECT_EQ(tab.edtDepartamento->text(), u"BEBIDAS"_s);
    EXPECT_EQ(tab.edtSubCategoria->text(), u"LATAS"_s);
    EXPECT_TRUE(tab.edtEstMin->isReadOnly());
    EXPECT_FALSE(tab.btnDepartamento->isEnabled());

    // Clicking add or clear while browsing must change nothing: the two seeded rows stay two and
    // the clear panel does not open.
    tab.btnAdicionarClassMerc->click();
    tab.btnLimparClassifMerc->click();
    EXPECT_EQ(f.rows.RecordCount(), 2);
    // The tab is not shown in this test, so isVisible would be false for any child. isHidden tells
    // whether the widget itself was hidden.
    EXPECT_TRUE(tab.pnlLimparClassifMerc->isHidden());

    tab.setCustoPorFilial(false);
    EXPECT_TRUE(tab.edtVrCompra->isHidden());
    EXPECT_TRUE(tab.edtVrVenda->isHidden());
    tab.setTipoCalculo(1);
    EXPECT_EQ(tab.lblLucro->text(), u"* MarkUp D"_s);
}

// Follows one added row from its defaults, through a refused branch, to the post and a later edit.
TEST(ProductBranchesTab, AddedRowTakesAFreeBranchOnly)
{
    Fixture f;
    f.editando = true;
    ProductBranchesTab tab(f.filiais, f.dm);
    tab.setProdutoEditando(true);
    ScriptedMessages boxes;
    tab.btnAdicionarClassMerc->click();
    ASSERT_EQ(f.rows.State(), db::DatasetState::Insert);
    // The defaults are on screen before a branch has been picked: zero quantities and an active
    // situation.
    EXPECT_EQ(tab.edtEstMax->text(), u"0,000"_s);
    EXPECT_EQ(tab.cbbSituacao->currentText(), u"Ativo"_s);

    // Branch 2 already has a row, so the choice is refused with a message. The dataset stays in
    // Insert, which lets the user pick another branch without starting again.
    Fixture::escolhe(tab.cbbFilial, 2);
    EXPECT_EQ(boxes.texts(), QStringList{S("A Filial selecionada já existe nas configurações, "
                                           "não é permitido duplicar a Filial.")});
    EXPECT_EQ(f.rows.State(), db::DatasetState::Insert);

    // Branch 3 is free, and choosing it is enough to post the row: no further click is made, the
    // state returns to Browse and the count goes from 2 to 3. The message count is still 1, from
    // the earlier refusal.
    Fixture::escolhe(tab.cbbFilial, 3);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);
    EXPECT_EQ(f.rows.RecordCount(), 3);
    EXPECT_EQ(f.rows.FieldByName(u"USUARIO_ALT"_s).AsString(), u"MARIA"_s);

    // Typed values go to the current row.
    tab.edtDiasEntrega->setText(u"12"_s);
    // QLineEdit::setText clears the modified flag and does not emit editingFinished. Both are
    // supplied by hand so that the field looks typed into and then left.
    tab.edtDiasEntrega->setModified(true);
    Q_EMIT tab.edtDiasEntrega->editingFinished();
    EXPECT_EQ(f.rows.FieldByName(u"DIAS_ENTREGA"_s).AsInteger(), 12);
}

// Walks the lookup buttons from the top level down, on a row with a full hierarchy and on one
// without.
TEST(ProductBranchesTab, HierarchyLookupsCascade)
{
    Fixture f;
    f.editando = true;
    ProductBranchesTab tab(f.filiais, f.dm);
    tab.setProdutoEditando(true);
    ASSERT_TRUE(f.vaiPara(1));
    QStringList oferecidos;
    // Takes the place of the list dialog. It receives the list as offered, moves it to the wanted
    // record and returns whether one was chosen. On the way it collects the descriptions, so the
    // test can check what was on offer.
    tab.escolheNaLista = [&](db::Dataset &lista, NivelHierarquia) {
        for (lista.First(); !lista.Eof(); lista.Next())
            oferecidos << lista.FieldByName(u"DESCRICAO"_s).AsString();
        return lista.Locate(u"ID_DEPTO"_s, u"11"_s);
    };
    ScriptedMessages boxes;
    tab.btnDepartamento->click();
    EXPECT_EQ(oferecidos, (QStringList{u"BEBIDAS"_s, u"LIMPEZA"_s}));
    EXPECT_EQ(tab.edtDepartamento->text(), u"LIMPEZA"_s);
    // A new department makes the old lower levels invalid. The row had section 20, location 30 and
    // sub-category 40, and after the change from department 10 to 11 the section text is empty and
    // the sub-category is null.
    EXPECT_TRUE(tab.edtSecao->text().isEmpty());
    EXPECT_TRUE(f.rows.FieldByName(u"ID_SUBCATEGORIA"_s).IsNull());

    // "LIMPEZA" has no sections; on the other row nothing can be chosen before a department.
    tab.btnSecao->click();
    EXPECT_EQ(boxes.texts(),
              QStringList{S("Não há Seções cadastradas para esta filial e departamento!")});
    boxes.clear();
    // Stores the new department before the dataset moves to branch 2; the last check of the test
    // depends on it.
    f.rows.Post();
    ASSERT_TRUE(f.vaiPara(2));
    // Branch 2 has no section either, so the location button asks for the level directly above it
    // and offers no list.
    tab.btnLocal->click();
    EXPECT_EQ(boxes.texts(), QStringList{S("Não há Categorias/Locais para serem selecionados! "
                                           "Escolha primeiro uma Seção!")});
    // The lists are unfiltered again, so the inspector finds every description.
    ASSERT_TRUE(f.vaiPara(1));
    EXPECT_EQ(tab.edtDepartamento->text(), u"LIMPEZA"_s);
}

TEST(ProductBranchesTab, ClearPanelAndRemove)
{
    Fixture f;
    f.editando = true;
    ProductBranchesTab tab(f.filiais, f.dm);
    tab.setProdutoEditando(true);
    ScriptedMessages boxes;
    tab.btnLimparClassifMerc->click();
    EXPECT_FALSE(tab.pnlLimparClassifMerc->isHidden());
    // No row exists for branch 9. The panel closes all the same, and a message reports that
    // nothing was found.
    tab.edtCodDiv->setText(u"9"_s);
    tab.btnOKLimpar->click();
    EXPECT_TRUE(tab.pnlLimparClassifMerc->isHidden());
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há registros para esta filial!"_s});

    tab.btnLimparClassifMerc->click();
    // Opening the panel again starts with an empty code, so the 9 typed before cannot be applied
    // by mistake.
    EXPECT_TRUE(tab.edtCodDiv->text().isEmpty());
    tab.edtCodDiv->setText(u"1"_s);
    tab.btnOKLimpar->click();
    // The row is read through the same dataset without a reload by the test, so clearing must also
    // reach the rows already on screen.
    ASSERT_TRUE(f.vaiPara(1));
    EXPECT_TRUE(f.rows.FieldByName(u"ID_DEPTO"_s).IsNull());
    EXPECT_TRUE(tab.edtDepartamento->text().isEmpty());

    boxes.clear();
    // The answer is set before the click because the question is asked and answered while the
    // click is being handled.
    boxes.answerYes();
    // Acts on the current row, here branch 1 after the search above. Of the two rows one is left.
    tab.btnRemoverClassMerc->click();
    EXPECT_EQ(boxes.last().text, u"Confirma a exclusão da Filial?"_s);
    EXPECT_EQ(f.rows.RecordCount(), 1);
}

TEST(ProductEcommerceTab, StoresChosenOnARowComeBackWhole)
{
    Fixture f;
    f.editando = true;
    ProductEcommerceTab tab(f.filiais, f.ecommerce);
    // The buttons start locked even though editando is already true. HabilitaEdicaoFiliais is the
    // tab's own switch, and the fields stay locked beyond that until the edit button is clicked.
    EXPECT_FALSE(tab.btnAddFilial->isEnabled());
    tab.HabilitaEdicaoFiliais(true);
    ASSERT_TRUE(f.vaiPara(1));
    EXPECT_TRUE(tab.btnEditFilial->isEnabled());
    EXPECT_FALSE(tab.grpParametrosGerais->isEnabled());

    tab.btnEditFilial->click();
    EXPECT_TRUE(tab.grpParametrosGerais->isEnabled());
    EXPECT_TRUE(tab.btnSaveFilial->isEnabled());
    ASSERT_EQ(tab.cbbLojasB2B->itemCount(), 4);
    // The item texts are store ids, not names. Every store but 2 is ticked, which gives "1,11,21"
    // in the row after saving.
    for (int i = 0; i < tab.cbbLojasB2B->itemCount(); ++i) {
        if (tab.cbbLojasB2B->itemText(i) != u"2"_s)
            tab.cbbLojasB2B->setChecked(i, true);
    }
    tab.chkHabEcomm->setChecked(true);
    tab.btnSaveFilial->click();
    ASSERT_EQ(f.rows.State(), db::DatasetState::Browse);
    EXPECT_EQ(f.rows.FieldByName(u"B2B_LOJAS_HABILITADAS"_s).AsString(), u"1,11,21"_s);
    EXPECT_EQ(f.rows.FieldByName(u"HAB_ECOMM"_s).AsString(), u"S"_s);

    // Going to branch 2 and back forces the ticks to be rebuilt from the stored text. Branch 2
    // must show none of the ticks of branch 1, and on return store 2 must stay clear although "21"
    // contains its digit.
    ASSERT_TRUE(f.vaiPara(2));
    EXPECT_TRUE(tab.cbbLojasB2B->checkedTexts().isEmpty());
    ASSERT_TRUE(f.vaiPara(1));
    EXPECT_EQ(tab.cbbLojasB2B->checkedTexts(), (QStringList{u"1"_s, u"11"_s, u"21"_s}));
    EXPECT_TRUE(tab.chkHabEcomm->isChecked());
}

// On this tab the duplicate is caught when saving, whereas the branch tab refuses it as soon as
// the branch is chosen.
TEST(ProductEcommerceTab, SaveRefusesADuplicateBranchWithAnErrorBox)
{
    Fixture f;
    f.editando = true;
    ProductEcommerceTab tab(f.filiais, f.ecommerce);
    tab.HabilitaEdicaoFiliais(true);
    ScriptedMessages boxes;
    tab.btnAddFilial->click();
    ASSERT_EQ(f.rows.State(), db::DatasetState::Insert);
    // A new row starts with real values, "N" and 0, not with nulls.
    EXPECT_EQ(f.rows.FieldByName(u"HAB_ECOMM"_s).AsString(), u"N"_s);
    EXPECT_EQ(f.rows.FieldByName(u"UNID_ECOMM"_s).AsInteger(), 0);
    Fixture::escolhe(tab.cbbFilial, 1);
    tab.btnSaveFilial->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, u"Aviso"_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    // The refused row stays in Insert, so it can be corrected or given up. Cancelling then drops
    // it and the two seeded rows remain.
    EXPECT_EQ(f.rows.State(), db::DatasetState::Insert);

    tab.btnCancelFilial->click();
    EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);
    EXPECT_EQ(f.rows.RecordCount(), 2);
}

TEST(ProductEcommerceTab, TreeShowsTheRowsClassification)
{
    Fixture f;
    ProductEcommerceTab tab(f.filiais, f.ecommerce);
    ASSERT_TRUE(f.vaiPara(1));
    ASSERT_EQ(tab.trvClassification->topLevelItemCount(), 1);
    QStringList ramos;
    // Follows the first child from the root until a node has none, which is enough here because
    // the tree holds a single path: department, section, location, sub-category.
    for (QTreeWidgetItem *item = tab.trvClassification->topLevelItem(0); item;
         item = item->childCount() ? item->child(0) : nullptr)
        ramos << item->text(0);
    EXPECT_EQ(ramos, (QStringList{u"BEBIDAS"_s, u"CERVEJAS"_s, u"GONDOLA"_s, u"LATAS"_s}));
    EXPECT_TRUE(tab.pnlAvisoClassificacao->isHidden());

    // Without a department the tree is emptied, not left with the path of the previous row, and
    // the notice panel appears in its place.
    ASSERT_TRUE(f.vaiPara(2));
    EXPECT_EQ(tab.trvClassification->topLevelItemCount(), 0);
    EXPECT_FALSE(tab.pnlAvisoClassificacao->isHidden());
}

} // namespace
