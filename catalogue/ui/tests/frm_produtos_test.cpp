/*
 * Drives the product window against a seeded test database and checks what a clerk would see, what
 * the window's record holds and what reaches the tables. Each test builds a Fixture, which seeds
 * the rows, fills the application context and shows the window; the test then triggers actions,
 * sets fields or calls exit handlers. Message boxes are read back from boxes and windows that
 * would open modally from modais, so no test waits for a user. The context is static and shared by
 * the tests, so the Fixture sets it before making the window and clears it after deleting it.
 */
#include "catalogue/ui/frm_produtos.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/product_barcodes.h"
#include "catalogue/tax_reference_tables.h"
#include "catalogue/ui/catalogue_windows.h"
#include "catalogue/ui/product_fiscal_lines_tab.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user 5 ("MARIA") with every right on the product routine. Products 10 "ARROZ
// BRANCO 5KG" (EAN 7891000000014, summary fiscal model) and 20 "FEIJAO 1KG" (EAN 7892000000016,
// auxiliary code 17892000000013) of company 1, and 30 of company 2. Descriptions are built
// ('N'), codes may be typed, and an auxiliary code may not repeat another product's EAN.
struct Fixture {
    // Declared before db because members are initialised in declaration order and db is bound to
    // the database that t owns. The list names the schemas of the other areas too, since the seeds
    // and the window also touch tables such as TDIVISAO, VD_PARAMETRO and NF_PARAMETROS.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema,
                    invoicing::registerInvoicingSchema, sales::registerSalesSchema,
                    treasury::registerTreasurySchema, purchasing::registerPurchasingSchema,
                    pricing::registerPricingSchema, payables::registerPayablesSchema,
                    commercial::registerCommercialSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Turns null if the window is destroyed during a test; deleting the null pointer in the
    // destructor then does nothing.
    QPointer<TfrmProdutos> w;
    // Class names of the windows handed to exibeModal, in the order they were opened.
    QStringList modais;

    // extraSql runs after the seeds and before the window is constructed, so it can change a
    // setting that the window reads while it is being built.
    explicit Fixture(const QString &extraSql = QString())
    {
        seedCatalogueMenu(db);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 15, 'S', 'S', 'S')"_s);
        db.exec(
            u"INSERT INTO CE_PARAMETRO (HAB_DIG_DESCR_PRODUTO, HAB_DIG_COD_PROD, HAB_EMPENHO,"
            " HAB_CUSTOPORFILIAL, EXIBE_COD_PROD_ALFANUMERICO) VALUES ('N', 'S', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_PESQ_PROD) VALUES (1)"_s);
        seedTabelasTributarias(db);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, CRT, UF) VALUES (1, 1, 3, 'SP')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, VALIDA_CONS_FISCAL,"
                " CONSIDERA_CODPROD_ALFANUMERICO) VALUES (1, 'S', 'N')"_s);
        db.exec(u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA) VALUES"
                " (1, 'SP', '1', '10063021', 0, '0')"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS)"
                " VALUES (1, 1, 'TRIBUTADO', '00')"_s);
        // Product 10 holds everything a save checks.
        db.exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROCODBAR, UNID,"
            " TIPO_INF_FISC, VR_COMPRA, LUCRO, VR_VENDA, GRUPO, FABRICANTE, CLASSE, MARCA,"
            " COMISSAO, PESO_LIQ, PESO_BRUTO, INC_ICM, ORIG_MERC, ICMS, BASEICMS, COD_FISCAL,"
            " NBM, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI, TIPO_ITEM) VALUES"
            " (1, 10, 'ARROZ BRANCO 5KG', '7891000000014', 'UN', '0', 10, 50, 15, 5, 1, 1, 4,"
            " 0, 5, 5.1, 'S', '0', 18, 0, 1, '10063021', '01', 1.65, '01', 7.6, 'XX', '00'),"
            " (1, 20, 'FEIJAO 1KG', '7892000000016', 'UN', '1', 5, 20, 6, NULL, NULL, NULL,"
            " NULL, NULL, NULL, NULL, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            " NULL, NULL),"
            " (2, 30, 'ARROZ OUTRA EMPRESA', '7893000000015', 'UN', '1', 1, 1, 1, NULL, NULL,"
            " NULL, NULL, NULL, NULL, NULL, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            " NULL, NULL, NULL)"_s);
        // Gives product 20 a second code in a separate table, beside the EAN in its own PROCODBAR.
        // The bar code search has to look in both places.
        db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID)"
                " VALUES (1, 20, '17892000000013', 12, 'CX')"_s);
        db.exec(
            u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 5, 'CEREAIS')"_s);
        db.exec(
            u"INSERT INTO CE_EMBALAGEM (COD_EMP, COD_EMB, DESCRICAO) VALUES (1, 3, 'PCT 5KG')"_s);
        db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES"
                " (1, 4, 'CAMIL ALIMENTOS S.A. FILIAL')"_s);
        db.exec(
            u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'UN', 'UNIDADE'),"
            " (1, 'CX', 'CAIXA')"_s);
        if (!extraSql.isEmpty())
            db.exec(extraSql);

        // The context must hold the connection, company 1 and user 5 before the window is
        // constructed. The company limits the products listed, and the nickname is what an altered
        // product is stamped with.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.nickname = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);

        w = new TfrmProdutos(db);
        // Takes the place of showing a window modally: it records the class name and closes the
        // form, so the click that opened it returns at once. className() includes the namespace,
        // which is why the expected names are written as tarvo::catalogue::...
        w->exibeModal = [this](QWidget *form) {
            modais << QString::fromLatin1(form->metaObject()->className());
            form->close();
        };
        w->show();
    }
    ~Fixture()
    {
        // The window goes first, while the context and the database are still there. Objects
        // waiting on deleteLater are then destroyed by hand, because no event loop runs between
        // tests, and only after that is the context emptied.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    db::Dataset &produtos() { return w->produtos(); }
    QVariant value(const char *field)
    {
        return produtos().FieldByName(QLatin1String(field)).Value();
    }

    // Walks the window's own cursor to the end and leaves it there, so a test that needs a certain
    // row must call select() afterwards. The codes are sorted to keep the comparison independent
    // of the order in which the window lists them.
    QList<int> codes()
    {
        QList<int> out;
        db::Dataset &p = produtos();
        for (p.First(); !p.Eof(); p.Next())
            out << p.FieldByName(u"COD_PROD"_s).AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the test carries on
    // with the cursor wherever it was.
    void select(int code) { ASSERT_TRUE(produtos().Locate(u"COD_PROD"_s, code)); }
};

TEST(FrmProdutos, SearchesTheCompanysProductsByDescriptionCodeAndBarCode)
{
    Fixture f;
    EXPECT_EQ(f.w->windowTitle(), u":: Produtos ::"_s);
    EXPECT_EQ(f.codes(), (QList<int>{10, 20})); // every product of the company at show

    f.w->ckbPorSemelhanca->setChecked(true);
    // Typed in lower case while the descriptions are stored in upper case. Product 30 also begins
    // with ARROZ but belongs to company 2, so only 10 may appear.
    QTest::keyClicks(f.w->edtTxtPesquisa, u"arroz"_s);
    EXPECT_EQ(f.codes(), (QList<int>{10}));

    // An auxiliary code finds its product once; so does the product's own EAN.
    f.w->rdbOpc3->setChecked(true);
    f.w->ckbPorSemelhanca->setChecked(false);
    f.w->edtTxtPesquisa->clear();
    // This code exists only in CE_PRODUTOS_COD_BARRAS, as the box of 12 of product 20, so finding
    // 20 proves that the search goes through the auxiliary codes.
    QTest::keyClicks(f.w->edtTxtPesquisa, u"17892000000013"_s);
    EXPECT_EQ(f.codes(), (QList<int>{20}));
    f.w->edtTxtPesquisa->clear();
    QTest::keyClicks(f.w->edtTxtPesquisa, u"7893000000015"_s); // another company's
    EXPECT_EQ(f.codes(), QList<int>{});

    // "Todos os registros" lists the current company's products whichever way it turns.
    f.w->ckbTodosRegistros->click();
    EXPECT_EQ(f.codes(), (QList<int>{10, 20}));
    // The second click unticks the box. The test has not cleared the foreign bar code from the
    // search field, yet the list must show the company's products and not fall back to the empty
    // result.
    f.w->ckbTodosRegistros->click();
    EXPECT_EQ(f.codes(), (QList<int>{10, 20}));
}

TEST(FrmProdutos, NewStartsWithTheDefaultsBuildsTheDescriptionAndTakesAFiscalLine)
{
    Fixture f;
    f.w->actNovo->trigger();
    ASSERT_EQ(f.produtos().State(), db::DatasetState::Insert);
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsDetalhe);
    EXPECT_EQ(f.w->pgcRegistro->currentWidget(), f.w->tbsPrincipal);

    // Field names with the values a new record must start with. Numbers and texts are both
    // compared as strings, so 300 in a numeric column matches "300", and trimming makes blanks
    // around a stored text irrelevant.
    const struct {
        const char *field;
        QVariant expected;
    } defaults[] = {{"COD_EMP", 1},
                    {"COD_PROD", 0},
                    {"TIPO", u"P"_s},
                    {"INC_ICM", u"S"_s},
                    {"TIPO_INF_FISC", u"1"_s},
                    {"TIPO_ITEM", u"00"_s},
                    {"FATOR_PCUBADO", 300},
                    {"TIPO_UN_PCUBADO", 0},
                    {"INTEGRADO_ECOMM", u"N"_s},
                    {"OBG_LOTE_VALIDADE_MANUAL", u"S"_s},
                    {"FRANQUIA_ENVIA", u"N"_s},
                    {"SITTRIBUT", u"00"_s}};
    for (const auto &d : defaults)
        EXPECT_EQ(f.value(d.field).toString().trimmed(), d.expected.toString()) << d.field;
    // The editors show them; the code may be typed, the detailed fiscal page is shown.
    EXPECT_EQ(f.w->dbcbTipoItem->currentData().toString(), u"00"_s);
    EXPECT_TRUE(f.w->rbDetalhado->isChecked());
    EXPECT_FALSE(f.w->dbeCodProd->isReadOnly());
    EXPECT_EQ(f.w->pgcTributacao->currentWidget(), f.w->tbsDetalhado);

    // Group, packaging and brand build the description: 37 characters, then 15 of the brand.
    f.w->defineCampo(u"GRUPO"_s, 5);
    f.w->defineCampo(u"COD_EMB"_s, 3);
    f.w->defineCampo(u"MARCA"_s, 4);
    // Setting MARCA through defineCampo moves no focus, so the handler for leaving the brand is
    // called directly before the description is read.
    f.w->lcbmarcaExit();
    const QString descricao = f.value("DESCRICAO").toString();
    // "CEREAIS PCT 5KG" has 15 characters and is padded with 22 blanks to 37. The brand "CAMIL
    // ALIMENTOS S.A. FILIAL" is cut to its first 15 characters, "CAMIL ALIMENTOS", giving 52 in
    // all.
    EXPECT_EQ(descricao, u"CEREAIS PCT 5KG"_s.leftJustified(37, u' ') + u"CAMIL ALIMENTOS"_s);
    EXPECT_EQ(f.w->dbeDescricao->text(), descricao);
    // Entering the description of a new product clears it when it is built.
    f.w->dbeDescricaoEnter();
    EXPECT_TRUE(f.value("DESCRICAO").isNull());

    // A fiscal line while inserting a detailed product.
    f.w->tabFiscal->btnAdicionarRegistroFiscal->click();
    // The line can be posted while its product is still being inserted. It counts in this dataset,
    // but the check after Cancel finds CE_PRODUTOS_TRIB empty, so posting a line is not yet the
    // final write.
    db::Dataset &linhas = f.w->linhasFiscais();
    ASSERT_EQ(linhas.State(), db::DatasetState::Insert);
    linhas.FieldByName(u"CFOP"_s).SetValue(u"5102"_s);
    linhas.FieldByName(u"UF"_s).SetValue(u"SP"_s);
    linhas.FieldByName(u"ALIQ_ICMS"_s).SetValue(18);
    linhas.Post();
    EXPECT_EQ(linhas.RecordCount(), 1);

    // Cancel discards everything and lists the products again.
    f.w->actCancelar->trigger();
    EXPECT_EQ(f.produtos().State(), db::DatasetState::Browse);
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsPesquisa);
    // Three is the number of seeded products, 10, 20 and 30, with company 2 included because this
    // count has no company filter.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 3);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB"_s).toInt(), 0);
    EXPECT_EQ(f.codes(), (QList<int>{10, 20}));
    EXPECT_FALSE(f.w->btnAutPre->isEnabled());
}

TEST(FrmProdutos, ATypedCodeAlreadyInUseIsReportedOnLeavingIt)
{
    Fixture f;
    f.w->actNovo->trigger();
    // Code 30 belongs to company 2 and is still refused, so the check looks beyond the current
    // company. 0 is the value a new record starts with and, like an empty field, counts as no
    // typed code; 99 is free.
    for (const auto &[typed, refused] :
         {std::pair{"30", true}, std::pair{"20", true}, std::pair{"0", false}, std::pair{"", false},
          std::pair{"99", false}}) {
        // Without this the message from the first refused code would still be in the list, and the
        // codes that should pass would look refused.
        f.boxes.clear();
        f.w->dbeCodProd->setText(QString::fromLatin1(typed));
        // setText() does not move the focus, so the exit handler that does the check has to be
        // called by the test.
        f.w->dbeCodProdExit();
        EXPECT_EQ(
            f.boxes.texts().contains(u"Este código de produto já existe, favor fornecer outro."_s),
            refused)
            << typed;
    }
    EXPECT_EQ(f.produtos().State(), db::DatasetState::Insert);
}

// Uses product 10 because its TIPO_INF_FISC is '0', the summary model. A new product starts with
// '1' and therefore shows the other fiscal page.
TEST(FrmProdutos, AlterReadsTheRowStampsItAndShowsItsFiscalModel)
{
    Fixture f;
    f.select(10);
    f.w->actAlterar->trigger();
    ASSERT_EQ(f.produtos().State(), db::DatasetState::Edit);
    EXPECT_EQ(f.value("COD_PROD").toInt(), 10);
    EXPECT_EQ(f.value("USUARIO").toString().trimmed(), u"MARIA"_s);
    EXPECT_FALSE(f.value("DT_ALTERA").isNull());
    EXPECT_EQ(f.value("SITTRIBUT").toString(), u"00"_s);
    EXPECT_TRUE(f.w->btnAutPre->isEnabled());
    EXPECT_TRUE(f.w->dbeCodProd->isReadOnly());
    EXPECT_EQ(f.w->pgcTributacao->currentWidget(), f.w->tbsResumido); // summary model
    EXPECT_TRUE(f.w->rbResumido->isChecked());

    // Typed values reach the record; Cancel writes nothing.
    f.w->defineCampo(u"VR_VENDA"_s, u"16,5"_s);
    // The text "16,5" uses the decimal comma and must arrive in the record as the number 16.5.
    EXPECT_DOUBLE_EQ(f.value("VR_VENDA").toDouble(), 16.5);
    f.w->actCancelar->trigger();
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 10"_s).toDouble(), 15.0);
}

TEST(FrmProdutos, AnAuxiliaryCodeThatIsAnotherProductsEanIsRefused)
{
    Fixture f;
    f.select(10);
    f.w->actAlterar->trigger();
    // The list of auxiliary codes must already be open once the product is being altered;
    // appending to a closed dataset would hide what is tested here.
    db::Dataset &codes = f.w->codigosBarras();
    ASSERT_TRUE(codes.Active());
    codes.Append();
    codes.FieldByName(u"COD_BARRAS"_s).SetValue(u"7892000000016"_s);
    codes.FieldByName(u"FATOR"_s).SetValue(1);
    codes.FieldByName(u"UNID"_s).SetValue(u"UN"_s);
    // The code is the EAN of product 20 while product 10 is being altered. Post must throw so that
    // the row is not accepted, and the message names the product that already has the code.
    EXPECT_ANY_THROW(codes.Post());
    EXPECT_EQ(f.boxes.last().text, msgCodigoBarrasEmOutroProduto(20, u"FEIJAO 1KG"_s));
    EXPECT_EQ(codes.State(), db::DatasetState::Insert); // kept as typed
    // The refusal also brings forward the page tbsArmazenamento, whichever page of the record was
    // showing before.
    EXPECT_EQ(f.w->pgcRegistro->currentWidget(), f.w->tbsArmazenamento);
}

TEST(FrmProdutos, OpensTheConsistencyReportCalculatorCommitmentViewAndGs1Help)
{
    registerCatalogueWindows();
    Fixture f;
    f.w->btnConsistencia->click();
    f.w->tabFiscal->SpeedButton1->click();
    f.w->spbEstoq->click();
    // The list is compared in click order, so it also shows that each button opened exactly one
    // window. The third window comes from the stock module.
    EXPECT_EQ(f.modais, (QStringList{u"tarvo::catalogue::TrptrelConsistenciaFiscal"_s,
                                     u"tarvo::catalogue::TfrmCalculadoraImpostos"_s,
                                     u"tarvo::stock::TfrmEmpenho"_s}));
    f.w->cxbtnAjudaGS1->click();
    EXPECT_EQ(f.boxes.last().text,
              u"Licença GS1 Brasil da empresa que gerou o código de barras do produto. \n"
              "Este código é o prefixo do GTIN(EAN) do produto (GTIN8, GTIN12, GTIN13 e GTIN14), "
              "podendo variar seu tamanho de acordo com a licença adquirida junto a GS1 Brasil.\n\n"
              "Utilização no sistema: impressão de etiqueta GS1-128, compondo o código SSCC "
              "(Código de série da unidade logística)"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);

    // The consistency report only while the product is not being edited.
    f.modais.clear();
    f.w->actNovo->trigger();
    // The same button opened a window above. With a product being inserted it must open nothing,
    // and since modais was just cleared an empty list proves it.
    f.w->btnConsistencia->click();
    EXPECT_TRUE(f.modais.isEmpty());
}

TEST(FrmProdutos, SaveWritesTheAlteredProductOrKeepsTheRecordAfterARefusal)
{
    Fixture f;
    // Product 10 is the seeded row that has everything a save checks; product 20 lacks its group,
    // brand and fiscal data.
    f.select(10);
    f.w->actAlterar->trigger();
    f.w->defineCampo(u"VR_VENDA"_s, u"16,50"_s);
    f.w->actSalvar->trigger();
    // A successful save shows no box, only the status text. If one does appear, its text is
    // printed with the failure and tells which check stopped the save.
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 10"_s).toDouble(), 16.5);
    EXPECT_EQ(f.produtos().State(), db::DatasetState::Browse);
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsPesquisa);
    EXPECT_EQ(f.w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.codes(), (QList<int>{10, 20})); // the list is back

    // A new product without its unit: told, and the record stays as typed.
    f.w->actNovo->trigger();
    // Only the description is filled in, so UNID is empty and the save stops at the sales unit.
    // The record stays in Insert on the detail page and the table keeps its three rows.
    f.w->defineCampo(u"DESCRICAO"_s, u"MILHO"_s);
    f.w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.last().text, u"Unidade de Venda deve ser selecionada!"_s);
    EXPECT_EQ(f.produtos().State(), db::DatasetState::Insert);
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsDetalhe);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 3);
}

TEST(FrmProdutos, AHeadOfficeFranchiseBranchLeavesTheProductsReadOnly)
{
    // The UPDATE needs no WHERE because the fixture seeds a single TDIVISAO row. It runs before
    // the window is built, and the actions are checked without any further step.
    Fixture f(u"UPDATE TDIVISAO SET MATRIZ = 'S', FRANQUIA = 'S'"_s);
    for (QAction *action :
         {f.w->actNovo, f.w->actAlterar, f.w->actSalvar, f.w->actExcluir, f.w->actCopiaProduto}) {
        EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    // Triggering the action from code must have no effect either; otherwise a hidden button could
    // still start an insert.
    f.w->actNovo->trigger();
    EXPECT_EQ(f.produtos().State(), db::DatasetState::Browse);
}

} // namespace
