/*
 * Exercises the system parameters window against a test database: its pages, the controls that
 * depend on others, saving and refusing, and what changes with the user's rights. The fixture
 * signs in a user and seeds the parameter rows, then a test opens the window, starts an edit and
 * reads the outcome from the controls and the tables. Controls are found by a "TABLE.COLUMN" key,
 * and one key may have more than one control. Rows, session user and queued answers have to be in
 * place before the window or click that uses them.
 */
#include "admin/admin_schema.h"
#include "admin/parametros_sistema.h"
#include "admin/ui/tf_param.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/senhas_liberacao.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// ANA (7) holds "Param. Sistema" and the administrator right, BIA (8) the routine only and CAIO
// (9) the routine without the alter right.
struct ParametersWindow {
    // The window edits columns in the parameter tables of many modules, so their schemas are
    // registered here; without one of them, the reads or the inserts below would find no table.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema,
         stock::registerStockSchema, sales::registerSalesSchema,
         invoicing::registerInvoicingSchema, receivables::registerReceivablesSchema,
         payables::registerPayablesSchema, purchasing::registerPurchasingSchema,
         collection::registerCollectionSchema, treasury::registerTreasurySchema,
         integrations::registerIntegrationsSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    // Initialised before the constructor body runs, so it holds the limits in force before they
    // are lowered; the destructor puts these back.
    PasswordHashLimits limites = passwordHashLimits();

    ParametersWindow()
    {
        // Hashing limits are process-wide. They are brought to the minimum because saving a
        // release password hashes it, which would be slow at normal cost.
        setPasswordHashLimits(minimumPasswordHashLimits());
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        entra(7);
        app::seedMenuCatalogue(db);
        // Inserts the routine only if the seeded catalogue lacks it, so a menu that already has
        // 13/5 does not end up with the entry twice.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) SELECT 'Principal', 13, 5, 'Param. Sistema', 'S', 'S', 1 WHERE NOT"
                " EXISTS (SELECT 1 FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 13 AND"
                " ITEM = 5)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 7, 'ANA', 'Ana', 'S'), (1, 8, 'BIA', 'Bia', 'S'), (1, 9, 'CAIO', 'Caio',"
                " 'S')"_s);
        // The placeholders are the user, the menu, the item and the alter flag. Item 99/1 is the
        // administrator right, given to 7 alone; 9 gets the routine with 'N' for altering.
        const QString direito = u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                                " (1, ?, 'Principal', ?, ?, 'S', ?, 'S')"_s;
        db.exec(direito, {7, 13, 5, u"S"_s});
        db.exec(direito, {7, 99, 1, u"S"_s});
        db.exec(direito, {8, 13, 5, u"S"_s});
        db.exec(direito, {9, 13, 5, u"N"_s});
        // The receivables batch counter starts at 40, the value that the counter test goes below
        // and then above.
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, LOTE_CR, NOMEFANTASIA) VALUES"
                " (1, 40, 'DISTRIBUIDORA')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (QTD_IMP, TIPO_MOVTO_CONSIGNADO, TIPO_PESQ_PROD) VALUES"
                " (1, 2, 0)"_s);
        // These choices leave the dependent controls open at the start: 'V' keeps the price list
        // lookups enabled, and the 'N' for duplicate EAN lets the forced "Sim" be noticed.
        db.exec(u"INSERT INTO CE_PARAMETRO (EMPENHO_ABERTO, HAB_CAD_DUP_EAN,"
                " VASILHAME_CR_TIPO_CALCULO) VALUES ('A', 'N', 'V')"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP) VALUES (1)"_s);
        // One stored year, so the sharing grid starts with a single row and added rows are easy to
        // count.
        db.exec(u"INSERT INTO NF_PERC_PARTILHA_ICMS (COD_EMP, ANO, PERCENTUAL) VALUES"
                " (1, '2024', 40)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 2, 'CONSIGNADO'), (1, 3, 'RETORNO')"_s);
    }
    ~ParametersWindow()
    {
        // Done in the body, while the database member is still alive, so the static context is not
        // left pointing at a destroyed connection.
        db::TRyApplicationContext::ResetForTesting();
        setPasswordHashLimits(limites);
    }
    // Changes the session user for windows opened afterwards, so tests call it before opening the
    // next window. Rights are stored by user code, and the code is all that tells 8 and 9 apart
    // here. The nickname shows up in one of the window's questions.
    void entra(int usuario)
    {
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = usuario;
        u.name = usuario == 7 ? u"ANA"_s : u"BIA"_s;
        u.nickname = usuario == 7 ? u"Ana"_s : u"Bia"_s;
        db::TRyApplicationContext::SetUserData(u);
    }
    std::unique_ptr<TF_param> janela()
    {
        auto w = std::make_unique<TF_param>(db, nullptr);
        // The unique_ptr is the owner, so closing must not delete the window as well. A test can
        // also destroy it early with reset().
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

// Gives the i-th control of a key as a combo box. value() returns null past the end of the list
// and the cast returns null for another kind of widget, so tests check the number of controls
// before using the second one.
QComboBox *combo(TF_param &w, const QString &chave, int i = 0)
{
    return qobject_cast<QComboBox *>(w.controles(chave).value(i));
}

} // namespace

TEST(TF_param, ShowsEveryPageOfTheCatalogueAndFitsTheClerksScreens)
{
    ParametersWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Parâmetros ::"_s);
    EXPECT_EQ(w->pgcPrincipal->currentIndex(), 0);
    QStringList abas;
    for (int i = 0; i < w->pgcPrincipal->count(); ++i)
        abas << w->pgcPrincipal->tabText(i);
    // Compares names and order together, so a page that is missing, added or moved fails here.
    EXPECT_EQ(abas, PaginasParametros());
    // Every parameter has its control, disabled while browsing.
    for (const ParametroSistema &p : CatalogoParametros()) {
        // An assertion that stops the test, since the next line dereferences the same control.
        ASSERT_TRUE(w->controle(p.chave())) << p.chave().toStdString();
        EXPECT_FALSE(w->controle(p.chave())->isEnabled()) << p.chave().toStdString();
    }
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->controle(u"TPARAMETROS.NOMEFANTASIA"_s))->text(),
              u"DISTRIBUIDORA"_s);
    EXPECT_EQ(w->edtContadores.value(ContadorSistema::LoteContasReceber)->text(), u"40"_s);
    EXPECT_FALSE(w->actSalvar->isEnabled());
    // "|" separates the levels of a page path: "Vendas|Bloqueios" is the inner page "Bloqueios" of
    // "Vendas". The second text names the layout check for that page.
    const struct {
        const char16_t *pagina;
        const char16_t *imagem;
    } paginas[] = {{u"Gerais", u"TF_param"},
                   {u"Sequenciais", u"TF_param-sequenciais"},
                   {u"Vendas|Impressão Pedido", u"TF_param-vendas-impressao"},
                   {u"Vendas|Bloqueios", u"TF_param-vendas-bloqueios"},
                   {u"Estoque|Parte 1", u"TF_param-estoque"},
                   {u"Compras", u"TF_param-compras"},
                   {u"Financ. CR/CP|Contas a Receber|Parte 2", u"TF_param-financeiro"},
                   {u"Tributos", u"TF_param-tributos"}};
    // Editing is started first, so the pages are measured with their controls enabled rather than
    // greyed.
    w->actAlterar->trigger();
    for (const auto &p : paginas) {
        w->abrePagina(QString::fromUtf16(p.pagina));
        tarvo::testing::expectFitsClerkScreens(w.get(), QString::fromUtf16(p.imagem));
    }
    w->actCancelar->trigger();
}

TEST(TF_param, DependentControlsFollowTheirParameters)
{
    ParametersWindow f;
    auto w = f.janela();
    w->actAlterar->trigger();
    const QString ean = u"CE_PARAMETRO.HAB_CAD_DUP_EAN"_s;
    EXPECT_TRUE(w->controle(ean)->isEnabled());
    // 85 "1-Código de Barras" forces 236 to "Sim" and disables it.
    w->escolhe(u"VD_PARAMETRO.TIPO_PESQ_PROD"_s, u"1"_s);
    EXPECT_FALSE(w->controle(ean)->isEnabled());
    // The fixture stored 'N', so "Sim" here was put in by the dependency. Going back to 0 releases
    // the control again.
    EXPECT_EQ(combo(*w, ean)->currentText(), u"Sim"_s);
    w->escolhe(u"VD_PARAMETRO.TIPO_PESQ_PROD"_s, u"0"_s);
    EXPECT_TRUE(w->controle(ean)->isEnabled());
    // 241 "Aquisição" disables both 242 lookups.
    const QString lista = u"CE_PARAMETRO.VASILHAME_CR_COD_LSTPRC"_s;
    // One column shown by two lookups; both have to follow the rule, hence the loop over the
    // controls after the change.
    ASSERT_EQ(w->controles(lista).size(), 2);
    EXPECT_TRUE(w->controles(lista).value(1)->isEnabled());
    w->escolhe(u"CE_PARAMETRO.VASILHAME_CR_TIPO_CALCULO"_s, u"A"_s);
    for (QWidget *c : w->controles(lista))
        EXPECT_FALSE(c->isEnabled());
    // 505 enables 506; 512 "Sim" enables 513 and 514.
    const QString dias = u"CC_PARAMETROS.DIAS_ACEITE_PARCELAS"_s;
    w->escolhe(u"CC_PARAMETROS.VALIDA_FINANC_PEDIDO_RECEBTO"_s, u"N"_s);
    // 'N' and 'S' are both chosen explicitly, so the result does not depend on how an empty column
    // is treated when the window opens.
    EXPECT_FALSE(w->controle(dias)->isEnabled());
    w->escolhe(u"CC_PARAMETROS.VALIDA_FINANC_PEDIDO_RECEBTO"_s, u"S"_s);
    EXPECT_TRUE(w->controle(dias)->isEnabled());
    w->escolhe(u"CC_PARAMETROS.EXIBE_ESTOQUE_CD"_s, u"N"_s);
    EXPECT_FALSE(w->controle(u"CC_PARAMETROS.EXIBE_PROD_SEM_ESTOQUE_CD"_s)->isEnabled());
    EXPECT_FALSE(w->controle(u"CC_PARAMETROS.BLOQ_PED_SEM_ESTOQUE_CD"_s)->isEnabled());
    w->escolhe(u"CC_PARAMETROS.EXIBE_ESTOQUE_CD"_s, u"S"_s);
    EXPECT_TRUE(w->controle(u"CC_PARAMETROS.BLOQ_PED_SEM_ESTOQUE_CD"_s)->isEnabled());
    // 71 and 212 are one column: a choice in one shows in the other.
    const QString consignado = u"VD_PARAMETRO.TIPO_MOVTO_CONSIGNADO"_s;
    ASSERT_EQ(w->controles(consignado).size(), 2);
    EXPECT_EQ(combo(*w, consignado, 1)->currentData().toString(), u"2"_s);
    // The first control is set and activated() is emitted by hand, because setCurrentIndex alone
    // does not send it. Entries are found by their data, the code as text, and the second control
    // moves from "2" to "3".
    QComboBox *primeiro = combo(*w, consignado, 0);
    primeiro->setCurrentIndex(primeiro->findData(u"3"_s));
    Q_EMIT primeiro->activated(primeiro->currentIndex());
    EXPECT_EQ(combo(*w, consignado, 1)->currentData().toString(), u"3"_s);
    // Parameter 19 only for the administrator.
    EXPECT_TRUE(w->controle(u"TPARAMETROS.PAIS_EXECUCAO"_s)->isEnabled());
    w->actCancelar->trigger();
    // The first window is left out of its edit before the user changes; the new one is opened
    // under BIA's code.
    f.entra(8);
    auto outra = f.janela();
    outra->actAlterar->trigger();
    // Stops the test if the edit did not start. Controls are disabled while browsing too, so
    // without this the next check would pass for the wrong reason.
    ASSERT_TRUE(outra->editando());
    EXPECT_FALSE(outra->controle(u"TPARAMETROS.PAIS_EXECUCAO"_s)->isEnabled());
    EXPECT_TRUE(outra->controle(u"TPARAMETROS.NOMEFANTASIA"_s)->isEnabled());
    outra->actCancelar->trigger();
}

TEST(TF_param, ARefusedSaveOpensThePageAndFieldAndStoresNothing)
{
    ParametersWindow f;
    auto w = f.janela();
    w->actAlterar->trigger();
    // Turning this block on needs a release password, and none is stored yet, so the save has to
    // refuse.
    w->escolhe(u"VD_PARAMETRO.BLOQ_PED_ESTQ_ZER"_s, u"S"_s);
    w->actSalvar->trigger();
    // The whole list is compared, which also proves that a single message was shown.
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Informe a Senha para desbloquear o produto quando for negativo ou"
                          " zerado"_s});
    EXPECT_EQ(w->pgcPrincipal->tabText(w->pgcPrincipal->currentIndex()), u"Vendas"_s);
    EXPECT_EQ(w->focusWidget(),
              w->edtSenhas.value(u"VD_PARAMETRO.SEN_DESB_PED_ESTQ_ZER"_s));
    EXPECT_TRUE(w->editando());
    // The column is still NULL, so the chosen 'S' was not written before the refusal.
    EXPECT_TRUE(f.db.scalar(u"SELECT BLOQ_PED_ESTQ_ZER FROM VD_PARAMETRO"_s).isNull());
    // With the password typed the save goes through; the password is never shown again.
    w->edtSenhas.value(u"VD_PARAMETRO.SEN_DESB_PED_ESTQ_ZER"_s)->setText(u"libera"_s);
    w->actSalvar->trigger();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(f.db.scalar(u"SELECT BLOQ_PED_ESTQ_ZER FROM VD_PARAMETRO"_s).toString(), u"S"_s);
    // Kept to be compared after the next save, which is made with the password field empty.
    const QString hash =
        sales::SenhaLiberacaoGuardada(f.db, sales::SenhaLiberacao::EstoqueZerado);
    EXPECT_FALSE(hash.isEmpty());
    w->actAlterar->trigger();
    EXPECT_TRUE(w->edtSenhas.value(u"VD_PARAMETRO.SEN_DESB_PED_ESTQ_ZER"_s)->text().isEmpty());
    // Saved untouched, the hash stays (the release dialogs accept the same password).
    w->actSalvar->trigger();
    // An empty password field means "no change" once a password exists, while on the first save it
    // was refused. Were the empty text hashed and stored, this comparison would fail.
    EXPECT_EQ(sales::SenhaLiberacaoGuardada(f.db, sales::SenhaLiberacao::EstoqueZerado), hash);
}

TEST(TF_param, TheIcmsGridAndTheCountersFollowTheEditState)
{
    ParametersWindow f;
    auto w = f.janela();
    // Browsing: nothing added, counters closed.
    w->btnAdicionarPartilhaClick();
    EXPECT_EQ(w->grdPartilha->rowCount(), 1);
    w->actAlterar->trigger();
    // Two clicks take the grid from the stored row to 3. Cancelling goes back to 1, and the table
    // has not been written to.
    w->btnAdicionarPartilhaClick();
    w->btnAdicionarPartilhaClick();
    EXPECT_EQ(w->grdPartilha->rowCount(), 3);
    w->actCancelar->trigger();
    EXPECT_EQ(w->grdPartilha->rowCount(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM NF_PERC_PARTILHA_ICMS"_s).toInt(), 1);
    // "Habilitar Alteração" asks first; then a counter below its value is refused.
    w->actAlterar->trigger();
    // Owned by the window, so this pointer must not be used after the reset() further down.
    QLineEdit *lote = w->edtContadores.value(ContadorSistema::LoteContasReceber);
    EXPECT_FALSE(lote->isEnabled());
    f.caixas.answerYes();
    w->btnHabilitarAlteracao->click();
    EXPECT_EQ(f.caixas.last().text,
              u"Tem certeza que não tem nenhum usuário utilizando o sistema?"_s);
    ASSERT_TRUE(lote->isEnabled());
    // 12 is under the stored 40 and is refused with the current value in the message; the edit
    // stays open with the counters enabled, so 60 can be typed and saved directly.
    lote->setText(u"12"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text,
              u"O contador \"7. Núm.Lote Recebimento - CR\" não pode ficar abaixo do valor atual"
              " (40)."_s);
    lote->setText(u"60"_s);
    w->actSalvar->trigger();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(f.db.scalar(u"SELECT LOTE_CR FROM TPARAMETROS"_s).toInt(), 60);
    // The permission to change counters ends with the save and has to be asked for again in the
    // next edit.
    EXPECT_FALSE(lote->isEnabled());
    w.reset();
    // Without the administrator right the counters stay closed.
    f.entra(8);
    // Earlier messages are dropped so that the refusal can be compared as the only one.
    f.caixas.clear();
    auto outra = f.janela();
    // BIA can edit the parameters, so the button is reached in edit mode and it is the missing
    // administrator right that refuses the counters.
    outra->actAlterar->trigger();
    outra->btnHabilitarAlteracao->click();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Esta operação é permitida somente ao administrador do sistema."_s});
    EXPECT_FALSE(outra->edtContadores.value(ContadorSistema::PedidoVenda)->isEnabled());
    outra->actCancelar->trigger();
    // Without the alter right, no "Alterar".
    f.entra(9);
    auto terceira = f.janela();
    EXPECT_FALSE(terceira->actAlterar->isEnabled());
}

TEST(TF_param, TheToledoScaleGetsItsDefaultFileOnceAfterTheQuestion)
{
    ParametersWindow f;
    // Both columns are set before the window is opened; the button is expected to be enabled with
    // them.
    f.db.exec(u"UPDATE VD_PARAMETRO SET HAB_SEPARAUTOMAT = 'S', TIPO_BALSEPARAUTOMT = 1"_s);
    QTemporaryDir pasta;
    auto w = f.janela();
    QStringList abertos;
    // The file goes to a temporary folder, and opening it only records the path, so the test
    // starts no external program.
    w->pastaBalanca = pasta.path();
    w->abreArquivo = [&](const QString &a) { abertos << a; };
    ASSERT_TRUE(w->btnConfigurarBalanca->isEnabled());
    const QString ini = pasta.filePath(u"P05.INI"_s);
    // No: nothing is written nor opened.
    f.caixas.answerNo();
    // Answering no has to leave both results out: no file on the disk and no path handed over to
    // be opened.
    w->btnConfigurarBalancaClick();
    EXPECT_EQ(f.caixas.last().text,
              u"Deseja criar arquivo de configuração(serão destacadas configurações padrão ref."
              " aos campos) ?"_s);
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_TRUE(abertos.isEmpty());
    f.caixas.answerYes();
    w->btnConfigurarBalancaClick();
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(abertos, QStringList{ini});
    QFile arquivo(ini);
    // Opened without the Text flag, so the carriage returns are kept and the "\r" endings can be
    // checked after splitting at "\n".
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = arquivo.readAll().split('\n');
    // The split gives an empty thirteenth part after the last line end; 12 would mean that the
    // last line was not ended.
    EXPECT_EQ(linhas.size(), 13); // twelve lines, each ended
    EXPECT_EQ(linhas.value(0), "[CFG]\r");
    EXPECT_EQ(linhas.value(11), "UmStop=1\r");
    arquivo.close();
    // An existing file is opened as it is, without asking.
    f.caixas.clear();
    w->btnConfigurarBalancaClick();
    EXPECT_TRUE(f.caixas.empty());
    // The second path comes from this click, added to the one opened right after the file was
    // created.
    EXPECT_EQ(abertos.size(), 2);
}

TEST(TF_param, AnIntegratorsParametersAndPriceListsAreEditedAndSavedWithTheRest)
{
    ParametersWindow f;
    // Origin 2 exists in both companies, so the count of 2 in the combo box shows that origins are
    // filtered by company and not by code alone.
    f.db.exec(u"INSERT INTO WEB_PEDIDO_ORIGEM (COD_EMP, COD_ORIGEM, DESCRICAO_ORIGEM) VALUES"
              " (1, 0, 'ERP'), (1, 2, 'PORTAL B2B'), (2, 2, 'DE OUTRA EMPRESA')"_s);
    f.db.exec(u"INSERT INTO PARAM_INTEGRADORES (COD_EMP, COD_DIV, COD_ORIGEM, NOME_PARAM,"
              " VALOR_PARAM, NOME_PARAM_EXIBICAO) VALUES (1, 1, 0, 'PRAZO', '5', 'Prazo'),"
              " (1, 1, 2, 'TIPO_MOVTO', '1', 'Tipo de movimento')"_s);
    f.db.exec(u"INSERT INTO LISTPRC_INTEGRADORES (COD_EMP, COD_ORIGEM, COD_UNIDADE, DESC_UNIDADE,"
              " LISTA_PRECO) VALUES (1, 2, 7, 'CAIXA', '10')"_s);
    auto w = f.janela();
    EXPECT_EQ(w->cbxIntegrador->count(), 2);
    // The window opens on origin 0, with its one parameter. The price list grid is hidden there
    // and appears for origin 2, which has a list.
    ASSERT_EQ(w->grdIntegradores->rowCount(), 1);
    EXPECT_EQ(w->grdIntegradores->item(0, 1)->text(), u"PRAZO"_s);
    EXPECT_TRUE(w->grdListasIntegrador->isHidden());
    w->escolheIntegrador(2);
    ASSERT_EQ(w->grdIntegradores->rowCount(), 1);
    EXPECT_EQ(w->grdIntegradores->item(0, 1)->text(), u"TIPO_MOVTO"_s);
    EXPECT_FALSE(w->grdListasIntegrador->isHidden());
    w->actAlterar->trigger();
    w->abrePagina(u"Integradores"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TF_param-integradores"_s);
    // Column 2 holds the value in both grids. The price list gets eleven characters, one more than
    // the ten its column takes.
    w->grdIntegradores->item(0, 2)->setText(u"3"_s);
    w->grdListasIntegrador->item(0, 2)->setText(u"12345678901"_s);
    w->actSalvar->trigger();
    // A value longer than its column is refused naming the page and the field.
    EXPECT_EQ(f.caixas.last().text,
              u"Integradores, \"Lista Preço\" de CAIXA: o texto passa de 10 caracteres."_s);
    EXPECT_TRUE(w->editando());
    // The refused save left the edit open with the parameter's new value still in its grid, so
    // only the price list has to be typed again.
    w->grdListasIntegrador->item(0, 2)->setText(u"20"_s);
    w->actSalvar->trigger();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(f.db.scalar(u"SELECT VALOR_PARAM FROM PARAM_INTEGRADORES WHERE COD_ORIGEM = 2"_s)
                  .toString(),
              u"3"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT LISTA_PRECO FROM LISTPRC_INTEGRADORES"_s).toString(), u"20"_s);
    // Origin 0 keeps its 5: the grid shows one origin at a time, and saving must not touch the
    // other's value.
    EXPECT_EQ(f.db.scalar(u"SELECT VALOR_PARAM FROM PARAM_INTEGRADORES WHERE COD_ORIGEM = 0"_s)
                  .toString(),
              u"5"_s);
}

TEST(TF_param, TheBoletoMessageDefaultAndItsHelpAndTheInnerFirstPages)
{
    ParametersWindow f;
    auto w = f.janela();
    const QString chave = u"CR_PARAMETROS.MSG_INST_CAIXA_DESC_TOTAL"_s;
    // Browsing: the default is not offered.
    w->btnRestaurarMensagemClick();
    // No answer was queued, and no question may appear: the button does nothing until an edit is
    // started.
    EXPECT_TRUE(f.caixas.empty());
    w->actAlterar->trigger();
    f.caixas.answerYes();
    w->btnRestaurarMensagemClick();
    // "Ana" is the nickname from the session, not the user's name "ANA".
    EXPECT_EQ(f.caixas.last().text,
              u"Ana, deseja restaurar a mensagem padrão para impressão no boleto?"_s);
    // Read from the window's values and then from the control, so the restored text has to reach
    // both before it is saved.
    EXPECT_EQ(w->valor(chave).toString(), u"CONCEDER DESCONTO DE R$#VALOR ATÉ O DIA #DATA"_s);
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->controle(chave))->text(),
              u"CONCEDER DESCONTO DE R$#VALOR ATÉ O DIA #DATA"_s);
    w->btnAjudaMensagem->click();
    EXPECT_EQ(f.caixas.last().text,
              u"#VALOR -> Será impresso o valor do desconto concedido no formato 0.000,00\n"
              "#DATA -> Será impressa a data de vencimento do boleto no formato dd/mm/yyyy"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT MSG_INST_CAIXA_DESC_TOTAL FROM CR_PARAMETROS"_s).toString(),
              u"CONCEDER DESCONTO DE R$#VALOR ATÉ O DIA #DATA"_s);
    // Entering "Estoque" shows its first inner page.
    w->abrePagina(u"Estoque|Parte 2"_s);
    // The outer page is left and entered again, because the return to the first inner page happens
    // on the change of tab; "Parte 2" was open before.
    w->pgcPrincipal->setCurrentIndex(0);
    w->pgcPrincipal->setCurrentIndex(PaginasParametros().indexOf(u"Estoque"_s));
    // Looks among the page's direct children only, so a tab widget nested deeper cannot be taken
    // for the inner one. The empty name matches a widget of any name.
    auto *abas = w->pgcPrincipal->currentWidget()->findChild<QTabWidget *>(
        QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(abas);
    EXPECT_EQ(abas->currentIndex(), 0);
}
