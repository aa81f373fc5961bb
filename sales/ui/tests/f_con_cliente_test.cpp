/*
 * Checks the customer search TF_conCliente: which customers a text, code or document finds, in
 * what order, and what the caller gets back. Window tests type into Epesq key by key, because the
 * search reacts to keys, and read the open dataset through listed(). Tests of matching and
 * ordering skip the window, fill a FiltroConsultaCliente, let MontaConsultaCliente build the
 * command for the database's dialect and run it. The login comes from the application context, and
 * seller limits and display options from TUSUARIOS and TPARAMETROS, so these are set before the
 * window is built. The last search is remembered between windows, so the fixture clears it.
 */
#include "sales/ui/f_con_cliente.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with customers in one city; company 2 holds a customer of the same name and code
// as one of company 1's; user 1 of company 1 is logged in.
struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, sales::registerSalesSchema}};
    Fixture()
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::ResetForTesting();
        // The last search outlives its window, so without this a test could open on the results of
        // the one before.
        TF_conCliente::EsqueceUltimaPesquisa();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, COD_VEND, HABVISSUPER)"
                " VALUES (1, 1, 'ANA', 0, 'N')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, PESQ_TRES_DIGITOS) VALUES (1, 'N')"_s);
        // City code 10 exists in both companies under different names, so a join that ignores the
        // company would show RECIFE or double the rows.
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'MACEIO', 'AL'), (2, 10, 'RECIFE', 'PE')"_s);
        // The rows carry the edge cases: 55 has trailing blanks, 57 has 7 as second seller, 61 has
        // no city, and 123 exists in both companies. Codes 1234 and 5123 contain 123, to tell an
        // exact code search from a partial one.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, CIDADE,"
                " VENDEDOR, VENDEDOR2) VALUES"
                " (1, 55, 'BAR DO ZE  ', 'JOSE BAR LTDA', 10, 7, NULL),"
                " (1, 56, 'BAR CENTRAL', 'CENTRAL ME', 10, 8, NULL),"
                " (1, 57, 'MERCADO', 'ABC MERCADO LTDA', 10, 8, 7),"
                " (1, 123, 'ABACATE', 'ZUL LTDA', 10, 8, NULL),"
                " (1, 1234, 'ABELHA', 'ABELHA SA', 10, 7, NULL),"
                " (1, 5123, 'ABRIGO', 'ABRIGO SA', 10, 8, NULL),"
                " (1, 60, 'SÃO JOSÉ MERCEARIA', 'SAO JOSE LTDA', 10, 8, NULL),"
                " (1, 61, 'BAR SEM CIDADE', 'NENHUMA', NULL, 7, NULL),"
                " (2, 58, 'BAR DE OUTRA EMPRESA', 'OUTRA', 10, 7, NULL),"
                " (2, 123, 'ABACATE DA OUTRA', 'OUTRA', 10, 7, NULL)"_s);
        // Seller 7 sold to 56 in company 1, and to 123 only in company 2.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_VEND) VALUES"
                " (1, 1, 56, 7), (1, 2, 57, 8), (2, 3, 123, 7)"_s);
    }
    // The context holds a pointer to this fixture's database. It is cleared here, before the
    // member is destroyed, so that it does not dangle.
    ~Fixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    // Makes the logged-in user a seller. Call it before building the window that should be
    // limited.
    void seller(int codVend) { t.db().exec(u"UPDATE TUSUARIOS SET COD_VEND = ?"_s, {codVend}); }
};

// Reads the codes in list order, so comparisons check the sorting as well. An empty result means
// either no search yet or no match, which is why tests of a held-back search look at Active()
// instead.
QList<int> listed(TF_conCliente &w)
{
    QList<int> codes;
    if (!w.adodtsConsultaCliente.Active())
        return codes;
    for (w.adodtsConsultaCliente.First(); !w.adodtsConsultaCliente.Eof();
         w.adodtsConsultaCliente.Next())
        codes << w.adodtsConsultaCliente.FieldByName(u"CodigoCliente"_s).AsInteger();
    // Leaves the cursor on the first record and not where it stood before, so a test that has
    // picked a row must not call this in between.
    w.adodtsConsultaCliente.First();
    return codes;
}

// Sends one key press per character, as the search and the three-character rule depend on keys.
// The conversion to Latin-1 limits it to plain characters, so accented names are searched without
// accents.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(w, c.toLatin1());
}

} // namespace

TEST(TF_conCliente, FindsTheCompanyCustomersAndKeepsTheChoice)
{
    Fixture f;
    TF_conCliente w(f.t.db(), nullptr);
    EXPECT_EQ(w.windowTitle(), u":: Consulta de Clientes ::"_s);
    w.edtPesquisa->setText(u"bar"_s);
    w.Pesquisa();
    // Two of the names starting with BAR count: 61 is left out for having no city and 58 belongs
    // to company 2.
    EXPECT_EQ(w.cdsClientes.RecordCount(), 2);
    EXPECT_EQ(w.cdsClientes.FieldByName(u"CodigoCliente"_s).AsInteger(), 56); // by trade name

    w.rdbCodigo->setChecked(true);
    w.edtPesquisa->setText(u"55"_s);
    w.Pesquisa();
    QTest::keyClick(w.edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(w.CodCli(), 55);
    // The stored name ends in two blanks, which must be gone from the property.
    EXPECT_EQ(w.property("NomeFantasia").toString(), u"BAR DO ZE"_s);
    EXPECT_EQ(w.property("CodCli").toInt(), 55);
}

TEST(TF_conCliente, NothingIsChosenFromAnEmptyList)
{
    Fixture f;
    TF_conCliente w(f.t.db(), nullptr);
    w.rdbCodigo->setChecked(true);
    // Code 58 exists, but only in company 2, so the list is empty for this user.
    w.edtPesquisa->setText(u"58"_s);
    w.Pesquisa();
    EXPECT_TRUE(w.cdsClientes.IsEmpty());
    // Choosing from an empty list must neither accept the dialog nor set a code; 0 means no
    // customer.
    w.Escolhe();
    EXPECT_EQ(w.CodCli(), 0);
    EXPECT_NE(w.result(), int(QDialog::Accepted));
}

TEST(TF_conCliente, ThreeCharacterRuleHoldsShortTextsBackUnlessErasing)
{
    Fixture f;
    f.t.db().exec(u"UPDATE TPARAMETROS SET PESQ_TRES_DIGITOS = 'S'"_s);
    TF_conCliente w(f.t.db(), nullptr);
    w.show();
    type(w.Epesq, u"AB"_s);
    EXPECT_FALSE(w.adodtsConsultaCliente.Active()) << "two letters search nothing";
    type(w.Epesq, u"E"_s);
    EXPECT_EQ(listed(w), (QList<int>{1234}));
    // Erasing is exempt from the rule: "AB" typed finds nothing, but "AB" reached from "ABE" is
    // searched, and so is "A" after it.
    QTest::keyClick(w.Epesq, Qt::Key_Backspace);
    EXPECT_EQ(listed(w), (QList<int>{123, 1234, 5123})) << "Backspace searches \"AB\"";
    QTest::keyClick(w.Epesq, Qt::Key_Backspace);
    EXPECT_EQ(w.Epesq->text(), u"A"_s);
    EXPECT_EQ(listed(w), (QList<int>{123, 1234, 5123}));

    // Typed in upper case; two letters again hold the search back.
    QTest::keyClick(w.Epesq, 'c');
    EXPECT_EQ(w.Epesq->text(), u"AC"_s);
    EXPECT_EQ(listed(w), (QList<int>{123, 1234, 5123}));

    // The code search is never held back.
    w.rbcodigo->click();
    type(w.Epesq, u"55"_s);
    EXPECT_EQ(listed(w), (QList<int>{55}));
}

// A code matches whole, even with cbsemel checked: 123 brings neither 1234 nor 5123, nor the
// customer 123 of company 2. CodCli already follows the current row, before anything is confirmed.
TEST(TF_conCliente, CodeListsOnlyThatCustomerOfTheCompany)
{
    for (bool semelhanca : {false, true}) {
        Fixture f;
        TF_conCliente w(f.t.db(), nullptr);
        w.show();
        w.rbcodigo->click();
        w.cbsemel->setChecked(semelhanca);
        type(w.Epesq, u"123"_s);
        EXPECT_EQ(listed(w), (QList<int>{123})) << "semelhança " << semelhanca;
        EXPECT_EQ(w.tbCliente.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"ABACATE"_s);
        EXPECT_EQ(w.CodCli(), 123);
    }
}

// With semelhanca the text may stand anywhere in the name, otherwise it must begin it: "merc"
// finds MERCADO and SÃO JOSÉ MERCEARIA in the first case, only MERCADO in the second. Letters in a
// code search give an empty list and not an error.
TEST(TF_conCliente, TextSearchesFoldCaseAndAccentsAndNeedACity)
{
    struct Case {
        CampoConsultaCliente campo;
        bool semelhanca;
        QString texto;
        QList<int> expected;
    } cases[] = {
        {CampoConsultaCliente::NomeFantasia, false, u"sao jose"_s, {60}},
        {CampoConsultaCliente::NomeFantasia, true, u"merc"_s, {57, 60}},
        {CampoConsultaCliente::NomeFantasia, false, u"merc"_s, {57}},
        {CampoConsultaCliente::NomeFantasia, false, u"bar"_s, {56, 55}}, // 61 has no city
        {CampoConsultaCliente::RazaoSocial, false, u"ab"_s, {57, 1234, 5123}},
        {CampoConsultaCliente::NomeFantasia, false, u"50%"_s, {}},
        {CampoConsultaCliente::Codigo, false, u"abc"_s, {}},
    };
    Fixture f;
    for (const Case &c : cases) {
        FiltroConsultaCliente filtro;
        filtro.company = 1;
        filtro.campo = c.campo;
        filtro.semelhanca = c.semelhanca;
        filtro.texto = c.texto;
        // The SQL depends on the engine's dialect, and the values travel apart from it, so both
        // parts of the command must be given to the dataset.
        const ComandoConsultaCliente cmd = MontaConsultaCliente(f.t.db().dialect(), filtro);
        db::Dataset list(f.t.db());
        list.setSql(cmd.sql);
        list.setParams(cmd.params);
        list.Open();
        QList<int> codes;
        for (list.First(); !list.Eof(); list.Next())
            codes << list.FieldByName(u"CodigoCliente"_s).AsInteger();
        EXPECT_EQ(codes, c.expected) << c.texto.toStdString();
    }
}

// The register keeps a CNPJ/CPF as its digits: typed with or without its mask, whole or its
// beginning (anywhere with "por semelhança"), it finds the same customers, in document order.
TEST(TF_conCliente, DocumentSearchComparesTheKeptDigitsWithOrWithoutTheMask)
{
    Fixture f;
    // Customer 58 of company 2 gets the same document as 55, so a search without the company would
    // list both. Codes missing from the CASE end up with no document.
    f.t.db().exec(u"UPDATE TCLIENTES SET CNPJ = CASE COD_CLI WHEN 55 THEN '11222333000181'"
                  " WHEN 56 THEN '11222444000190' WHEN 57 THEN '12345678062'"
                  " WHEN 123 THEN '00112223000155' WHEN 1234 THEN '12999999000100'"
                  " WHEN 5123 THEN '13000000000100' WHEN 58 THEN '11222333000181' END"_s);
    const struct {
        bool semelhanca;
        QString texto;
        QList<int> expected;
    } cases[] = {
        {false, u"11222333000181"_s, {55}},
        {false, u"11.222.333/0001-81"_s, {55}}, // not the other company's 58
        {false, u"11.222"_s, {55, 56}},
        {false, u"123.456.780-62"_s, {57}},
        {false, u"12"_s, {57, 1234}},
        {false, u"1299"_s, {1234}},
        {false, u"13"_s, {5123}},
        {false, u"1123"_s, {}},
        {true, u"112"_s, {123, 55, 56}},
        {true, u"0001-81"_s, {55}},
        {false, u"abc"_s, {}},
    };
    for (const auto &c : cases) {
        FiltroConsultaCliente filtro;
        filtro.company = 1;
        filtro.campo = CampoConsultaCliente::Cnpj;
        filtro.semelhanca = c.semelhanca;
        filtro.texto = c.texto;
        const ComandoConsultaCliente cmd = MontaConsultaCliente(f.t.db().dialect(), filtro);
        db::Dataset list(f.t.db());
        list.setSql(cmd.sql);
        list.setParams(cmd.params);
        list.Open();
        QList<int> codes;
        for (list.First(); !list.Eof(); list.Next())
            codes << list.FieldByName(u"CodigoCliente"_s).AsInteger();
        EXPECT_EQ(codes, c.expected) << c.texto.toStdString() << " semelhança " << c.semelhanca;
    }
}

// Names in the order a person reads them on both engines: accents set apart only on equal
// letters, so "Álvaro" files between "Alberto" and "Amanda" (bytewise it would come last).
TEST(TF_conCliente, NamesAreListedInTheOrderAPersonReadsThem)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, CIDADE)"
                  " VALUES (1, 70, 'Amanda', 'Amanda ME', 10), (1, 71, 'Álvaro', 'Álvaro ME', 10),"
                  " (1, 72, 'Alberto', 'Alberto ME', 10)"_s);
    const struct {
        CampoConsultaCliente campo;
        QList<int> expected;
    } cases[] = {
        {CampoConsultaCliente::NomeFantasia, {123, 1234, 5123, 72, 71, 70}},
        {CampoConsultaCliente::RazaoSocial, {57, 1234, 5123, 72, 71, 70}},
    };
    for (const auto &c : cases) {
        FiltroConsultaCliente filtro;
        filtro.company = 1;
        filtro.campo = c.campo;
        filtro.texto = u"a"_s;
        const ComandoConsultaCliente cmd = MontaConsultaCliente(f.t.db().dialect(), filtro);
        db::Dataset list(f.t.db());
        list.setSql(cmd.sql);
        list.setParams(cmd.params);
        list.Open();
        QList<int> codes;
        for (list.First(); !list.Eof(); list.Next())
            codes << list.FieldByName(u"CodigoCliente"_s).AsInteger();
        EXPECT_EQ(codes, c.expected) << int(c.campo);
    }
}

TEST(TF_conCliente, SellerLimitFollowsTheCallerMode)
{
    struct Case {
        ModoConsultaCliente modo;
        int carteira;
        // For seller 7 the first two modes go by orders sold, giving 56, whose own seller is 8.
        // ListaPedidos goes by the customer's seller, giving 55. Geral sets no limit from the
        // login, only the seller passed to DefineVendedorCarteira.
        QList<int> expected;
    } cases[] = {
        // Orders of seller 7 in company 1 only: 56 (its order of company 2 is for 123).
        {ModoConsultaCliente::AssistenteKit, 0, {56}},
        {ModoConsultaCliente::CancelaPedido, 0, {56}},
        {ModoConsultaCliente::ListaPedidos, 0, {55}},
        {ModoConsultaCliente::Geral, 0, {56, 55}},
        // The typed seller filter: first, second or third seller.
        {ModoConsultaCliente::Geral, 8, {56}},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.seller(7);
        TF_conCliente w(f.t.db(), c.modo, nullptr);
        // Set before typing, because each key may already run the search.
        w.DefineVendedorCarteira(c.carteira);
        w.show();
        type(w.Epesq, u"BAR"_s);
        EXPECT_EQ(listed(w), c.expected) << int(c.modo) << " carteira " << c.carteira;
    }
    Fixture f;
    TF_conCliente w(f.t.db(), nullptr);
    w.DefineVendedorCarteira(7);
    w.show();
    w.cbsemel->setChecked(true);
    type(w.Epesq, u"A"_s);
    // The filter reads the customer's seller columns and not the orders: 56 also contains an A and
    // was sold to by seller 7, but stays out because its seller is 8.
    EXPECT_EQ(listed(w), (QList<int>{1234, 55, 57})) << "VENDEDOR2 7 is listed";
}

TEST(TF_conCliente, SupervisorVisibilityLimitsToTheSupervisedSellers)
{
    Fixture f;
    // The user sees supervisor 200 only, hence seller 8. Customer 55 belongs to seller 7, who is
    // under supervisor 100, so it is not listed although the user is seller 7.
    f.t.db().exec(u"UPDATE TUSUARIOS SET HABVISSUPER = 'S', COD_VEND = 7"_s);
    f.t.db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_SUP_VDA) VALUES"
                  " (1, 7, 'SETE', 100), (1, 8, 'OITO', 200)"_s);
    f.t.db().exec(
        u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 1, 200)"_s);
    TF_conCliente w(f.t.db(), ModoConsultaCliente::AssistenteKit, nullptr);
    w.show();
    type(w.Epesq, u"BAR"_s);
    EXPECT_EQ(listed(w), (QList<int>{56}));
    EXPECT_EQ(w.adodtsConsultaCliente.FieldByName(u"Vendedor"_s).AsString(), u"OITO"_s);
}

TEST(TF_conCliente, EnterClosesUnconfirmedAndDoubleClickConfirms)
{
    Fixture f;
    {
        TF_conCliente w(f.t.db(), nullptr);
        w.show();
        type(w.Epesq, u"BAR"_s);
        // Enter accepts the dialog and leaves the code of the current row, yet Confirmado stays
        // false. A caller that needs a deliberate choice has to ask for both.
        QTest::keyClick(w.Epesq, Qt::Key_Return);
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        EXPECT_FALSE(w.Confirmado());
        EXPECT_EQ(w.CodCli(), 56);
    }
    {
        TF_conCliente w(f.t.db(), nullptr);
        w.show();
        type(w.Epesq, u"BAR"_s);
        const QModelIndex second = w.DBGrid1->model()->index(1, 1);
        // visualRect is in viewport coordinates, so the mouse events must go to the viewport and
        // not to the grid.
        const QRect cell = w.DBGrid1->visualRect(second);
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(w.Confirmado());
        EXPECT_EQ(w.CodCli(), 55);
    }
}

TEST(TF_conCliente, CallerModesHandBackTheCustomer)
{
    Fixture f;
    {
        TF_conCliente w(f.t.db(), ModoConsultaCliente::Boleto, nullptr);
        QList<int> handed;
        // Given before typing, because the first customer is handed over as soon as the search
        // fills the list, and later ones as the row changes.
        w.DefineAoCarregarCliente([&](int code) { handed << code; });
        w.show();
        type(w.Epesq, u"BAR"_s);
        QTest::keyClick(w.DBGrid1, Qt::Key_Down);
        EXPECT_EQ(handed.first(), 56);
        EXPECT_EQ(handed.last(), w.CodCli());
    }
    {
        // The returns wizard reads a close without confirmation as no customer chosen.
        TF_conCliente w(f.t.db(), ModoConsultaCliente::Devolucao, nullptr);
        w.show();
        type(w.Epesq, u"BAR"_s);
        QTest::keyClick(w.Epesq, Qt::Key_Return);
        // In this mode the code is withheld: the same Enter that gave 56 in the default mode gives
        // 0 here.
        EXPECT_EQ(w.CodCli(), 0);
    }
}

TEST(TF_conCliente, DisplayChoiceAndRightsAndPreviousResults)
{
    Fixture f;
    // Written before the window is built, as the checked buttons are read as soon as it opens.
    f.t.db().exec(u"UPDATE TUSUARIOS SET TIPO_EXIBICAO = 1"_s);
    f.t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                  " VALUES (1, 1, 'VENDAS', 1, 7)"_s);
    {
        TF_conCliente w(f.t.db(), nullptr);
        w.show();
        EXPECT_TRUE(w.rbrazao->isChecked());
        EXPECT_TRUE(w.cbsemel->isChecked());
        type(w.Epesq, u"LTDA"_s);
        // Sorted by company name, the field being searched: ABC MERCADO, JOSE BAR, SAO JOSE, ZUL.
        // The searched name also moves to the first name column.
        EXPECT_EQ(listed(w), (QList<int>{57, 55, 60, 123}));
        EXPECT_EQ(w.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), u"Razão Social"_s);
        EXPECT_EQ(w.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), u"Nome Fantasia"_s);
        EXPECT_EQ(w.DBGrid1->model()->data(w.DBGrid1->model()->index(0, 3)).toString(),
                  u"MACEIO"_s);
    }
    // A non-seller finds the last search listed; a seller never does.
    {
        // Nothing is typed here, so the rows can only come from the search made in the window
        // closed above.
        TF_conCliente w(f.t.db(), nullptr);
        w.show();
        EXPECT_EQ(listed(w), (QList<int>{57, 55, 60, 123}));
    }
    f.seller(7);
    TF_conCliente w(f.t.db(), nullptr);
    w.show();
    EXPECT_FALSE(w.adodtsConsultaCliente.Active());
}

TEST(TF_conCliente, Picture)
{
    Fixture f;
    // Only seller 8 gets a name, so the list also has customers whose seller 7 has no row here.
    f.t.db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 8, 'OITO')"_s);
    TF_conCliente w(f.t.db(), nullptr);
    w.show();
    w.cbsemel->setChecked(true);
    type(w.Epesq, u"A"_s);
    QCoreApplication::processEvents();
    // Grabbed before the size check, so the picture has the size the window opened with.
    const QImage shot = w.grab().toImage();
    EXPECT_GE(shot.width(), 530);
    tarvo::testing::expectFitsClerkScreens(&w, u"consulta_clientes"_s);
    tarvo::testing::salvaFoto(shot, u"consulta_clientes"_s);
}
