/*
 * Exercises the windows for fiscal codes, states, cities, activities and banks, which share the
 * same actions, record set and status text. The fixture signs in an administrator of company 1 and
 * seeds rows for two companies, so that company filters and code numbering can be told apart.
 * Tests type with real key events, save, and then check the message shown, the dataset state or
 * the stored row. After a refused save the window must still be in edit or insert, and several
 * tests go on from that point without typing the rest again.
 */
#include "admin/admin_schema.h"
#include "admin/cadastro_atividades_bancos.h"
#include "admin/cadastro_cfo.h"
#include "admin/cadastro_geografia.h"
#include "admin/ui/frm_atividades_bancos.h"
#include "admin/ui/frm_cfo.h"
#include "admin/ui/frm_estados_cidades.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "admin/ui/tests/administradora_teste.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Administrator 7 "ANA" of company 1 with the registers' rights; rows of companies 1 and 2.
struct RegistersWindow {
    // Kept before db, which is a reference into it and is initialised right after.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema,
         stock::registerStockSchema, invoicing::registerInvoicingSchema,
         treasury::registerTreasurySchema, logistics::registerLogisticsSchema,
         purchasing::registerPurchasingSchema, collection::registerCollectionSchema,
         pricing::registerPricingSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    // The author passed to GravaCFO for the seeded fiscal codes.
    const AutorCadastro ana{7, u"ANA"_s};

    RegistersWindow()
    {
        // Rights are granted for the five registers, so one fixture serves each window opened
        // below.
        teste::EntraComoAdministradora(db, {DireitoCadastroCFO(), DireitoCadastroEstados(),
                                            DireitoCadastroCidades(), DireitoCadastroAtividades(),
                                            DireitoCadastroBancos()});
        // Supplies the countries offered by the city window, among them ARGENTINA; 1058, used for
        // the seeded cities, is Brasil.
        SemeiaPaises(db);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, COD_IBGE, COD_EST) VALUES"
                " ('SP', 'São Paulo', 35, 26), ('MG', 'Minas Gerais', 31, 13),"
                " ('EX', 'Exterior', 99, 28)"_s);
        // The same code is stored for both companies. Company 1's list must show it once, which
        // proves the company filter.
        CadastroCFO venda;
        venda.codFiscal = u"5102"_s;
        venda.descricao = u"VENDA"_s;
        GravaCFO(db, venda, 1, ana);
        GravaCFO(db, venda, 2, ana);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE, COD_PAIS) VALUES"
                " (1, 1, 'CAMPINAS', 'SP', 3509502, 1058), (2, 2, 'BELO HORIZONTE', 'MG',"
                " 3106200, 1058)"_s);
        db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES"
                " (1, 1, 'MERCADO'), (2, 2, 'PADARIA')"_s);
        db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME, BANCO_FIDC) VALUES"
                " (1, '001', 'BANCO DO BRASIL', 'N'), (2, '237', 'BRADESCO', 'N')"_s);
    }
    ~RegistersWindow() { db::TRyApplicationContext::ResetForTesting(); }

    // Builds whichever register window the test names; it needs only a constructor that takes the
    // database.
    template <typename W> std::unique_ptr<W> janela()
    {
        auto w = std::make_unique<W>(db);
        // The unique_ptr deletes the window, so Qt must not do it on close.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

// Checks the list page, then the detail page reached through Alterar, and cancels so that no edit
// stays open. There must be a row to alter, which is why each register has one for company 1.
template <typename W> void confereTelas(W &w, const QString &nome)
{
    tarvo::testing::expectFitsClerkScreens(&w, nome);
    w.actAlterar->trigger();
    tarvo::testing::expectFitsClerkScreens(&w, nome + u"-detalhe"_s);
    w.actCancelar->trigger();
}

} // namespace

TEST(MasterRegisterWindows, EachListsTheCurrentCompanysRowsAndFits)
{
    RegistersWindow f;
    auto cfo = f.janela<TfrmCFO>();
    EXPECT_EQ(cfo->windowTitle(), u":: CFO ::"_s);
    EXPECT_EQ(cfo->registros.RecordCount(), 1);
    // The seed sets no movement type, and a record stored that way is shown as "Entradas".
    EXPECT_EQ(cfo->registros.FieldByName(u"TIPO_MOVTO"_s).AsString(), u"Entradas"_s);
    // Toggling the box must not bring in company 2's record; the count stays at 1.
    cfo->ckbTodosRegistros->click();
    EXPECT_EQ(cfo->registros.RecordCount(), 1);
    confereTelas(*cfo, u"TfrmCFO"_s);
    auto cidades = f.janela<TfrmCidades>();
    EXPECT_EQ(cidades->registros.RecordCount(), 1);
    confereTelas(*cidades, u"TfrmCidades"_s);
    auto atividades = f.janela<TfrmAtividades>();
    EXPECT_EQ(atividades->registros.RecordCount(), 1);
    confereTelas(*atividades, u"TfrmAtividades"_s);
    auto bancos = f.janela<TfrmBancos>();
    EXPECT_EQ(bancos->registros.RecordCount(), 1);
    confereTelas(*bancos, u"TfrmBancos"_s);
    // The states are the whole database's.
    auto estados = f.janela<TfrmEstados>();
    // T_ESTADOS has no company column in the seed, so SP, MG and EX are listed for whoever is
    // signed in.
    EXPECT_EQ(estados->registros.RecordCount(), 3);
    confereTelas(*estados, u"TfrmEstados"_s);
}

TEST(MasterRegisterWindows, ANewCfoIsKeyedWithItsDefaultsAndARefusalKeepsItEditable)
{
    RegistersWindow f;
    auto w = f.janela<TfrmCFO>();
    w->actNovo->trigger();
    // These values are set by Novo itself, before any key is pressed.
    EXPECT_TRUE(w->dbckMovEstoque->isChecked());
    EXPECT_EQ(w->dbcbLancamentoFiscal->currentData().toString(), u"S"_s);
    EXPECT_EQ(w->dbcbEst->currentData().toString(), u"E"_s);
    QTest::keyClicks(w->dbeDescricao, u"venda fora"_s);
    QTest::keyClicks(w->dbeCodFis, u"51A2"_s); // the edit takes digits only
    // The letter is dropped, leaving three digits, and that short code is what the first save
    // refuses.
    EXPECT_EQ(w->dbeCodFis->text(), u"512"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Código Fiscal inserido não é válido!"_s);
    // Still inserting, so the description typed once survives two refusals and is what the last
    // save stores.
    EXPECT_EQ(w->registros.State(), db::DatasetState::Insert);
    w->dbeCodFis->clear();
    // Valid in form but already used by company 1, so this reaches the duplicate check rather than
    // the format check.
    QTest::keyClicks(w->dbeCodFis, u"5102"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Cód. Fiscal já cadastrado em outro registro!"_s);
    w->dbeCodFis->clear();
    QTest::keyClicks(w->dbeCodFis, u"6102"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM TCFO WHERE COD_EMP = 1 AND"
                          " COD_FISCAL = '6102'"_s)
                  .toString(),
              u"VENDA FORA"_s);
}

TEST(MasterRegisterWindows, StatesTakeNoNewRowAndNoDeletion)
{
    RegistersWindow f;
    auto w = f.janela<TfrmEstados>();
    w->actNovo->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Não é possível cadastrar um novo Estado!"_s);
    w->actExcluir->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Não é possível excluir um Estado!"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM T_ESTADOS"_s).toInt(), 3);
    // Alterar edits the current row, so SP has to be located first for the later query to find the
    // change.
    w->registros.Locate(u"SIGLA"_s, u"SP"_s);
    w->actAlterar->trigger();
    // The description cannot be changed here; the freight value can, typed as 0,25 and stored as
    // 0.25.
    EXPECT_TRUE(w->dbeDescricao->isReadOnly());
    QTest::keyClicks(w->dbeVrFrete, u"0,25"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VR_FRETE FROM T_ESTADOS WHERE SIGLA = 'SP'"_s).toDouble(), 0.25);
}

TEST(MasterRegisterWindows, TheCitySearchByStateTakesLowerCaseLettersOnly)
{
    RegistersWindow f;
    auto w = f.janela<TfrmCidades>();
    w->rdbOpc3->setChecked(true);
    // Capitals are rejected key by key, so the edit stays empty instead of converting them.
    QTest::keyClicks(w->edtTxtPesquisa, u"SP"_s);
    EXPECT_TRUE(w->edtTxtPesquisa->text().isEmpty());
    QTest::keyClicks(w->edtTxtPesquisa, u"sp"_s);
    // Lower-cased before comparing, so the check does not depend on the case in which the edit
    // shows the letters.
    EXPECT_EQ(w->edtTxtPesquisa->text().toLower(), u"sp"_s);
    // The list follows the typing; no search button is pressed. One row would also be the
    // unfiltered count, so the "mg" search below is what shows that the filter works.
    EXPECT_EQ(w->registros.RecordCount(), 1);
    w->edtTxtPesquisa->clear();
    QTest::keyClicks(w->edtTxtPesquisa, u"mg"_s);
    // Another company's city is not this company's.
    EXPECT_EQ(w->registros.RecordCount(), 0);
}

TEST(MasterRegisterWindows, ACityInSpWithAnotherCountryIsSavedAsBrasilAfterTheMessage)
{
    RegistersWindow f;
    auto w = f.janela<TfrmCidades>();
    w->actNovo->trigger();
    QTest::keyClicks(w->dbeDescricao, u"sumare"_s);
    w->dblcbUF->setCurrentIndex(w->dblcbUF->findText(u"SP"_s));
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the test emits it to run the window's handling.
    Q_EMIT w->dblcbUF->activated(w->dblcbUF->currentIndex());
    w->dblcbPais->setCurrentIndex(w->dblcbPais->findText(u"ARGENTINA"_s));
    Q_EMIT w->dblcbPais->activated(w->dblcbPais->currentIndex());
    // Six digits are one short. The 6 typed after the refusal is appended and completes 3523106,
    // which begins with 35, the code seeded for SP.
    QTest::keyClicks(w->dbeCodIBGE, u"352310"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Código do IBGE deve ser preenchido corretamente"_s);
    EXPECT_EQ(w->registros.State(), db::DatasetState::Insert);
    QTest::keyClicks(w->dbeCodIBGE, u"6"_s);
    w->actSalvar->trigger();
    // Unlike the IBGE refusal, this message does not stop the save: the country is replaced and
    // the record is stored with 1058.
    EXPECT_EQ(f.caixas.last().text,
              u"País inválido para a UF selecionada!\rBrasil será automaticamente posicionado."_s);
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_PAIS FROM TCIDADES WHERE DESCRICAO = 'SUMARE'"_s).toInt(),
              1058);
}

TEST(MasterRegisterWindows, ABankRenumberedWhileAWalletUsesItStaysBeingEdited)
{
    RegistersWindow f;
    // Ties a wallet to bank 001, the only bank company 1 lists and so the one being altered.
    f.db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR) VALUES (1, '001', '1')"_s);
    auto w = f.janela<TfrmBancos>();
    w->actAlterar->trigger();
    w->dbecod->clear();
    // 237 exists only for company 2, so the refusal comes from the wallet and not from a duplicate
    // number.
    QTest::keyClicks(w->dbecod, u"237"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text,
              u"Existe uma carteira de cobrança vinculada à esse banco! Alteração não permitida!"_s);
    EXPECT_EQ(w->registros.State(), db::DatasetState::Edit);
    // The refused change is still open, so it is dropped before a new bank is started.
    w->actCancelar->trigger();
    w->actNovo->trigger();
    EXPECT_EQ(w->dbcbBancoFidc->currentData().toString(), u"N"_s);
    QTest::keyClicks(w->dbecod, u"33"_s);
    QTest::keyClicks(w->dbeNome, u"santander"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Número do banco deve conter 3 caracteres!"_s);
    w->dbecod->clear();
    // The number is text of exactly three characters: "33" is refused, and the leading zero of
    // "033" is kept in the table.
    QTest::keyClicks(w->dbecod, u"033"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT NOME FROM CB_BANCOB WHERE COD_EMP = 1 AND COD_BAN = '033'"_s)
                  .toString(),
              u"SANTANDER"_s);
}

TEST(MasterRegisterWindows, ANewActivityShowsZeroUntilSaved)
{
    RegistersWindow f;
    auto w = f.janela<TfrmAtividades>();
    w->actNovo->trigger();
    EXPECT_EQ(w->dbeCodigo->text(), u"0"_s);
    QTest::keyClicks(w->dbeDescricao, u"atacado"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    // Codes 1 and 2 are in use, the second by company 2, so the next is 3. The dataset stands on
    // the new record after the save, which lets the code be read without a search.
    EXPECT_EQ(w->registros.FieldByName(u"COD_ATIV"_s).AsInteger(), 3);
}
