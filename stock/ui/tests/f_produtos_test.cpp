/*
 * Each test drives the product window as a user would, with actions, edits and exit handlers, and
 * then checks both the widgets and the rows left in the database. The fixture builds a seeded test
 * database, points the static application context at it and records the message boxes, whose
 * answers a test queues beforehand. The fixture is declared before the window, so the window is
 * destroyed first, while the database and context still exist. Rows and parameters a test needs
 * beyond the seed are written before its window is constructed. The small helpers find widgets by
 * object name and fill in a complete new product, which the insert tests save or spoil.
 */
#include "stock/ui/f_produtos.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/rights_actions.h"
#include "pricing/pricing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with user 5 logged in, one product, and the register rows that the window's combos
// offer.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema, pricing::registerPricingSchema,
                    catalogue::registerCatalogueSchema}};
    ScriptedMessages boxes;

    // With rights false the TUSUARIOS_MENU row is left out and everything else is seeded the same,
    // so any difference in the window's actions comes from that row alone.
    explicit Fixture(bool rights = true)
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        // Saving stamps this nickname into the product's USUARIO column, where the insert and
        // alter tests look for it.
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);

        app::seedMenuCatalogue(db);
        // The rights row below refers to the routine by the same system, menu and item (Estoques,
        // 1, 5), so these numbers must change together.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Estoques', 1, 0, 'Cadastros', 'S', 'S', 1),"
                " ('Estoques', 1, 5, 'Produtos', 'S', 'S', 1)"_s);
        if (rights)
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 5, 'S', 'S', 'S')"_s);

        // With these settings product codes are generated, the margin label reads "Lucro %" and
        // spbEstoq is hidden. The typed-codes test changes HAB_DIG_COD_PROD, TIPO_CALC_VR_VENDA
        // and HAB_EMPENHO to get the opposite of each.
        db.exec(u"INSERT INTO CE_PARAMETRO (QTD_CASAS_DECIM_CUST_REPOS, TIPO_CALC_VR_VENDA,"
                " HAB_DIG_COD_PROD, HAB_DIG_DESCR_PRODUTO, OBRIGATORIO_SETOR_ESTOQ, HAB_EMPENHO)"
                " VALUES (2, 0, 'N', 'N', 'N', 'N')"_s);
        // Group 1's ICMS base 10, IPI 5 and fiscal code 3 are the values the auto-fill tests
        // expect to see. Group 9 belongs to company 2.
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO, BASEICMS, ICMS,"
                " COD_FISCAL, IPI, IVA_ST) VALUES (1, 1, 'ARROZ', 10, 18, 3, 5, 40),"
                " (2, 9, 'OUTRA EMPRESA', 0, 0, 0, 0, 0)"_s);
        // preencheNovo picks its combo entries by text, so the descriptions and unit codes seeded
        // from here on must match the ones it names.
        db.exec(
            u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES (1, 1, 'TIO JOAO')"_s);
        db.exec(
            u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'SECOS')"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES"
                " (1, 'UN', 'UNIDADE'), (1, 'CX', 'CAIXA')"_s);
        // The percentages decide the price item written for a new product. A sale value of 20
        // raised by 10% is 22.00, and 22.00 less the 5% maximum discount gives the minimum of
        // 20.90.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, HAB_INC_AUTPROD,"
                " PERCREAJUSTEPADRAO, PERCDESCONTOMAXIMO, PERCCOMISSAO)"
                " VALUES (1, 'A', 'S', 10, 5, 0)"_s);
        // Product 42 heads a tree; all its required fields are filled.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, GRUPO, MARCA, UNID,"
                " CLASSE, PESO_LIQ, PESO_BRUTO, VR_COMPRA, LUCRO, VR_VENDA, COMISSAO, ICMS,"
                " ORIG_MERC, SITTRIBUT, TIPO_INF_FISC, FATOR, FATORUN, PE_QTD, PE_UNID, INC_ICM,"
                " OBS) VALUES (1, 42, 'CESTA', 1, 1, 'UN', 1, 1, 1, 10, 50, 15, 0, 18, '0', '00',"
                " '0', 6, 'CX', 10, 'CX', 'S', 'velha')"_s);
        // This component row is what makes 42 a tree head. Component 7 gets no product row of its
        // own, so CE_PRODUTOS starts with exactly one row, which the counts below rely on.
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE) VALUES (1, 42, 7, 1)"_s);
    }
    // The destructor body runs before the members are destroyed, so the static context lets go of
    // the database while it still exists.
    ~Fixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    db::Database &db() { return t.db(); }
    // Returns the first value of the query as a number, so it also serves to read a single stored
    // code. A null result reads as 0.
    qint64 count(const QString &sql) { return db().scalar(sql).toLongLong(); }
};

// Finds a descendant by object name and type. The check is an EXPECT because ASSERT macros cannot
// be used in a function that returns a value; a missing widget is reported by name and null goes
// back to the caller.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Selects a combo entry by its visible text. The ASSERT leaves only this helper, so after a
// failure the calling test still goes on.
void escolhe(TF_Produtos &w, const char *combo, const QString &text)
{
    auto *c = child<QComboBox>(w, combo);
    const int index = c->findText(text);
    // findText gives -1 for a text that is not listed, and entry 0 is the blank choice, so a real
    // entry has index 1 or more.
    ASSERT_GE(index, 1) << combo;
    c->setCurrentIndex(index);
}

// setText() does not emit editingFinished or move the focus, so a test that needs the work done on
// leaving a field calls the exit handler itself.
void digita(TF_Produtos &w, const char *edit, const QString &text)
{
    child<QLineEdit>(w, edit)->setText(text);
}

// Fills what a new product needs, as the user would.
void preencheNovo(TF_Produtos &w)
{
    escolhe(w, "lcbgrupo", u"ARROZ"_s);
    escolhe(w, "lcbmarca", u"TIO JOAO"_s);
    // The description is composed from the chosen group and brand, so both must be selected before
    // this call.
    w.ComporDescricaoExit();
    escolhe(w, "lcbclasse", u"SECOS"_s);
    escolhe(w, "lcbunid", u"UN"_s);
    digita(w, "dbePesoLiq", u"1,500"_s);
    digita(w, "dbePesoBruto", u"1,600"_s);
    digita(w, "dbeFator", u"6"_s);
    escolhe(w, "lcbFatorUn", u"CX"_s);
    digita(w, "DBEdit22", u"10,00"_s);
    digita(w, "DBEdit24", u"100,00"_s);
    // Works out the sale value from the two edits above, so both must be filled first: 10,00 with
    // a margin of 100% gives 20,000.
    w.DBEdit22Exit();
    digita(w, "dbeComissao", u"0"_s);
    digita(w, "dbePeQtd", u"10"_s);
    escolhe(w, "lcbPeUnid", u"CX"_s);
    digita(w, "dbeOrigMerc", u"0"_s);
    w.DBCheckBox2->setChecked(true);
    // setChecked() does not emit clicked, so the click handler has to be called by hand.
    w.DBCheckBox2Click();
}

} // namespace

TEST(FProdutos, NewProductIsSavedWithItsPriceListItemAndTheWindowShowsIt)
{
    Fixture f;
    TF_Produtos w(f.db());
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Produtos ::"_s);
    EXPECT_FALSE(ui::acaoRetirada(w.novo));
    EXPECT_EQ(w.lblLucro->text(), u"Lucro %"_s);

    w.novo->trigger();
    EXPECT_EQ(w.estado(), TF_Produtos::Estado::Insercao);
    EXPECT_TRUE(w.novo->isChecked());
    EXPECT_FALSE(w.DBEdit1->isEnabled()); // codes are generated
    preencheNovo(w);
    EXPECT_EQ(w.DBEdit25->text(), u"20,000"_s); // sale value from purchase and margin
    // The brand starts 37 characters into the description: the 5 letters of ARROZ and 32 spaces.
    EXPECT_EQ(w.DBEdit3->text(), u"ARROZ"_s + QString(32, u' ') + u"TIO JOAO"_s);

    w.salvar->trigger();
    // On failure the recorded messages are printed, which tells which check stopped the save.
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w.estado(), TF_Produtos::Estado::Navegacao);
    EXPECT_FALSE(w.novo->isChecked());
    EXPECT_EQ(w.DBEdit1->text(), u"43"_s); // after product 42

    // USUARIO, TIPO and PROCODBAR are not among the fields preencheNovo enters. The save supplies
    // them: the user's nickname, 'P', and the new product code as text.
    QSqlQuery p = f.db().exec(u"SELECT DESCRICAO, VR_VENDA, USUARIO, TIPO, DT_DESATIVACAO, INC_ICM,"
                              " PROCODBAR FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 43"_s);
    ASSERT_TRUE(p.next());
    // Trimming ignores padding at the ends only; the 32 spaces inside the description must be
    // stored as shown.
    EXPECT_EQ(p.value(0).toString().trimmed(), u"ARROZ"_s + QString(32, u' ') + u"TIO JOAO"_s);
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), 20.0);
    EXPECT_EQ(p.value(2).toString().trimmed(), u"ANA"_s);
    EXPECT_EQ(p.value(3).toString(), u"P"_s);
    EXPECT_TRUE(p.value(4).isNull()); // "Produto Ativo": no deactivation date
    EXPECT_EQ(p.value(5).toString(), u"S"_s);
    EXPECT_EQ(p.value(6).toString(), u"43"_s);
    QSqlQuery item = f.db().exec(u"SELECT VR_VENDA, VR_CUSTO_ATUAL, VLR_MIN FROM VD_LISTAPRECO_ITEM"
                                 " WHERE COD_EMP = 1 AND COD_LSTPRC = 'A' AND COD_PROD = 43"_s);
    ASSERT_TRUE(item.next());
    // List A raises the sale value of 20 by 10%. The item's VR_CUSTO_ATUAL is the product's sale
    // value of 20, not its purchase value of 10, and the minimum is 22 less 5%.
    EXPECT_DOUBLE_EQ(item.value(0).toDouble(), 22.0);
    EXPECT_DOUBLE_EQ(item.value(1).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(item.value(2).toDouble(), 20.9);
}

TEST(FProdutos, AFailedCheckShowsItsPageAndKeepsTheInsertState)
{
    Fixture f;
    TF_Produtos w(f.db());
    w.show();
    w.novo->trigger();
    preencheNovo(w);
    // Emptied after the full fill, so the purchase value is the one required field missing and a
    // single message is expected.
    digita(w, "DBEdit22", QString());
    w.salvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Valor Compra deve ser preenchido !"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    // The window turns to the page that holds the refused field, so the user sees what to correct.
    EXPECT_EQ(w.pgcProdutos->tabText(w.pgcProdutos->currentIndex()), u"Comercial"_s);
    EXPECT_EQ(w.estado(), TF_Produtos::Estado::Insercao);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s), 1);
}

// The window's own checks let the repeated fiscal line through and the database refuses it.
// Product, price item and fiscal lines must then be given up together.
TEST(FProdutos, ADatabaseFailureWritesNothingAndKeepsTheUsersValues)
{
    Fixture f;
    TF_Produtos w(f.db());
    w.show();
    w.novo->trigger();
    preencheNovo(w);
    w.rbDetalhado->setChecked(true);
    for (int row = 0; row < 2; ++row) { // the same CFOP and state twice
        w.adicionaLinhaFiscal();
        // The table takes ownership of each item, so nothing has to be deleted here.
        w.dbgFiscal->setItem(row, 0, new QTableWidgetItem(u"5102"_s));
        w.dbgFiscal->setItem(row, 1, new QTableWidgetItem(u"sp"_s));
        w.dbgFiscal->setItem(row, 2, new QTableWidgetItem(u"18,00"_s));
    }
    // The window turns the state to upper case when the cell is set, so the rows are compared as
    // SP and not as typed.
    EXPECT_EQ(w.dbgFiscal->item(1, 1)->text(), u"SP"_s);
    w.salvar->trigger();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(w.estado(), TF_Produtos::Estado::Insercao);
    EXPECT_EQ(w.DBEdit25->text(), u"20,000"_s);
    // The one row is product 42 from the seed. Price items and fiscal lines start empty, so a zero
    // there means nothing of the new product remained.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB"_s), 0);
}

TEST(FProdutos, AlteringATreeHeadKeepsItsPricesAndSavesTheRest)
{
    Fixture f;
    TF_Produtos w(f.db());
    w.show();
    w.PosicionarProduto(1, 42);
    EXPECT_EQ(w.DBEdit22->text(), u"10,0000"_s);
    w.alterar->trigger();
    EXPECT_EQ(w.estado(), TF_Produtos::Estado::Edicao);
    // At the stored margin of 50% a purchase value of 11,00 would make the sale value 16,50.
    // Neither may reach the table, where 10 and 15 must stay.
    digita(w, "DBEdit22", u"11,00"_s);
    w.DBEdit22Exit();
    digita(w, "dbeObs", u"nova"_s);
    w.salvar->trigger();
    // The message is a notice and not a refusal: the save goes through and the window returns to
    // browsing.
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_EQ(f.boxes.last().text,
              u"Atenção: O produto não irá sofrer alterações nos campos: Vr.Compra, Vr. Venda, "
              "Lucro, pois este produto é uma árvore de produtos!"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(w.estado(), TF_Produtos::Estado::Navegacao);
    QSqlQuery p = f.db().exec(
        u"SELECT VR_COMPRA, VR_VENDA, OBS, USUARIO FROM CE_PRODUTOS WHERE COD_PROD = 42"_s);
    ASSERT_TRUE(p.next());
    EXPECT_DOUBLE_EQ(p.value(0).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), 15.0);
    EXPECT_EQ(p.value(2).toString(), u"nova"_s);
    EXPECT_EQ(p.value(3).toString().trimmed(), u"ANA"_s);
    // After the save the edit shows the stored price again and not the 11,00 that was typed.
    EXPECT_EQ(w.DBEdit22->text(), u"10,0000"_s);
}

TEST(FProdutos, FiscalAutoFillTakesTheGroupsValues)
{
    Fixture f;
    TF_Produtos w(f.db());
    w.show();
    w.PosicionarProduto(1, 42);
    w.alterar->trigger();
    // The answer is queued before the click because the question opens and is answered while the
    // click is being handled.
    f.boxes.answerYes();
    w.btnAutPre->click();
    // Product 42 is seeded without an ICMS base, IPI or fiscal code, so these texts can only come
    // from group 1.
    EXPECT_EQ(child<QLineEdit>(w, "dbeBaseICMS")->text(), u"10,00"_s);
    EXPECT_EQ(child<QLineEdit>(w, "dbeIPI")->text(), u"5,00"_s);
    EXPECT_EQ(child<QLineEdit>(w, "dbeCodFiscal")->text(), u"3"_s);

    child<QComboBox>(w, "lcbgrupo")->setCurrentIndex(0); // no group
    f.boxes.answerYes();
    w.btnAutPre->click();
    EXPECT_EQ(f.boxes.last().text, u"Mercadoria não selecionada para este produto !"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
}

// A fiscal line shows the text of its fiscal code, read from the fiscal texts register as the
// code is loaded, typed or filled from the group; the text is never written with the line.
TEST(FProdutos, FiscalLinesShowTheTextOfTheirCode)
{
    Fixture f;
    // Code 3 is group 1's fiscal code and 7 is the one on the line below. The two texts differ, so
    // the test can tell which code the window looked up.
    f.db().exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 3, 'ISENTO CONFORME REGULAMENTO'), (1, 7, 'SUBSTITUICAO TRIBUTARIA')"_s);
    f.db().exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                " COD_FISCAL, IVA_ST) VALUES (1, 42, '5102', 'SP', 18, 7, 35)"_s);
    TF_Produtos w(f.db());
    w.show();
    w.PosicionarProduto(1, 42);
    ASSERT_EQ(w.dbgFiscal->rowCount(), 1);
    QStringList titles;
    for (int c = 0; c < w.dbgFiscal->columnCount(); ++c)
        titles << w.dbgFiscal->horizontalHeaderItem(c)->text();
    // The checks below address cells by these positions: 4 is the code, 5 its text and 8 the IVA
    // ST.
    EXPECT_EQ(titles, (QStringList{u"CFOP"_s, u"UF"_s, u"Aliq ICMS"_s, u"Red BC ICMS"_s,
                                   u"Código"_s, u"Texto Fiscal"_s, u"% MVA"_s, u"Aliq ICMS ST"_s,
                                   u"IVA ST"_s, u"Auto"_s}));
    EXPECT_EQ(w.dbgFiscal->item(0, 4)->text(), u"7"_s);
    EXPECT_EQ(w.dbgFiscal->item(0, 5)->text(), u"SUBSTITUICAO TRIBUTARIA"_s);
    // The text follows from the code beside it, so the user may change only the code.
    EXPECT_FALSE(w.dbgFiscal->item(0, 5)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(w.dbgFiscal->item(0, 8)->text(), u"35,00"_s);

    w.alterar->trigger();
    w.dbgFiscal->setItem(0, 4, new QTableWidgetItem(u"99"_s)); // no such text
    // An unknown code empties the text, so the old code's text does not stay beside the new one.
    EXPECT_EQ(w.dbgFiscal->item(0, 5)->text(), QString());
    f.boxes.answerYes();
    w.dbgFiscalEditButtonClick(0); // the group's code 3
    EXPECT_EQ(w.dbgFiscal->item(0, 4)->text(), u"3"_s);
    EXPECT_EQ(w.dbgFiscal->item(0, 5)->text(), u"ISENTO CONFORME REGULAMENTO"_s);
    w.salvar->trigger();
    EXPECT_EQ(w.estado(), TF_Produtos::Estado::Navegacao)
        << f.boxes.texts().join(u" | "_s).toStdString();
    // This reads the stored code itself and is not a count: the line now holds code 3 in place of
    // 7.
    EXPECT_EQ(f.count(u"SELECT COD_FISCAL FROM CE_PRODUTOS_TRIB WHERE COD_PROD = 42"_s), 3);
}

TEST(FProdutos, DeleteAsksAndRemovesTheProductWithItsRows)
{
    Fixture f;
    f.db().exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
                " VALUES (1, 42, '5102', 'SP', 18)"_s);
    TF_Produtos w(f.db());
    w.show();
    w.PosicionarProduto(1, 42);
    EXPECT_EQ(w.dbgFiscal->rowCount(), 1);
    // First round: answering no must leave the product in place.
    f.boxes.answerNo();
    w.excluir->trigger();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_PROD = 42"_s), 1);
    f.boxes.answerYes();
    w.excluir->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Deseja excluir este produto ?"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_PROD = 42"_s), 0);
    // The product's fiscal line goes with it. The whole table is counted because that line was its
    // only row.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB"_s), 0);
    EXPECT_EQ(w.dbgFiscal->rowCount(), 0);
}

TEST(FProdutos, RightsHelpAndRegistersNotBuiltYet)
{
    Fixture f(false);
    TF_Produtos w(f.db());
    w.show();
    EXPECT_TRUE(ui::acaoRetirada(w.novo));
    EXPECT_TRUE(ui::acaoRetirada(w.alterar));
    EXPECT_TRUE(ui::acaoRetirada(w.excluir));
    // This depends on HAB_EMPENHO and not on the user's rights. isHidden() reports the widget's
    // own state, while isVisible() would also be false on a page that is not showing.
    EXPECT_TRUE(w.spbEstoq->isHidden()); // reservations are off

    child<QPushButton>(w, "Label7")->click();
    EXPECT_EQ(f.boxes.last().text, u"Rotina ainda não disponível"_s);
    w.btnHelpClick();
    EXPECT_EQ(f.boxes.last().text,
              u"Origem da Mercadoria\n0-Nacional\n1-Estrangeira - Importação Direta\n"
              "2-Estrangeira - Adquirida no Mercado Interno"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
}

TEST(FProdutos, TypedCodesAreCheckedOnLeavingTheCode)
{
    Fixture f;
    // Set before the window is constructed, as the label, the code edit and spbEstoq are expected
    // to follow these values.
    f.db().exec(u"UPDATE CE_PARAMETRO SET HAB_DIG_COD_PROD = 'S', HAB_EMPENHO = 'S',"
                " TIPO_CALC_VR_VENDA = 1"_s);
    TF_Produtos w(f.db());
    w.show();
    EXPECT_FALSE(w.spbEstoq->isHidden());
    EXPECT_EQ(w.lblLucro->text(), u"MarkUp D"_s);
    w.novo->trigger();
    EXPECT_TRUE(w.DBEdit1->isEnabled());
    // A code of 0 counts as none given, while 42 is refused because the seed already holds it. The
    // message list below fixes both texts and their order.
    w.DBEdit1->setText(u"0"_s);
    w.DBEdit1Exit();
    w.DBEdit1->setText(u"42"_s);
    w.DBEdit1Exit();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Favor fornecer o código do produto"_s,
                           u"Este código de produto já existe, favor fornecer outro."_s}));
    preencheNovo(w);
    // The exit handler is not called here, so it is the save that must refuse a code with a letter
    // in it.
    w.DBEdit1->setText(u"7B"_s);
    w.salvar->trigger();
    EXPECT_EQ(f.boxes.last().text, u"Código do produto deve ser numérico !"_s);
    EXPECT_EQ(w.estado(), TF_Produtos::Estado::Insercao);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s), 1);
}
