// The freight bill window: a new freight bill keyed, refused on its key, linked to an entry and
// saved with its freight spread and its title; its searches, carrier lookup, boleto panel, field
// exits, branch list and deletion.

#include "stock/ui/frm_nf_conhecimento_transp.h"

#include "stock/ui/painel_linha_boleto.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 and 2 in SP; carrier 7 in SP with term 5 (30 %/70 %), carrier 9 in SP;
// CFOP 1352 generating accounts, 5352 an outgoing one; goods entry 100 (document 1001) with one
// item of 600.00 dated 05/01/2025; ICMS situations 00, 20 and 90 (listed 00, 90, 20); PIS/COFINS
// situation 51 taxed, 70 not.
struct ConhecimentoJanela : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                    inventory::registerInventorySchema, payables::registerPayablesSchema,
                    receivables::registerReceivablesSchema, registerStockSchema,
                    commissions::registerCommissionsSchema, receipt::registerReceiptSchema}};
    // Refers into t and so must follow it in declaration order.
    db::Database &db = t.db();
    ScriptedMessages boxes;

    ConhecimentoJanela()
    {
        // Today is 10/01/2025 for the tests: the date pickers of the search start on it, and a new
        // freight bill is compared with it when a referenced CT-e is chosen.
        db.setFixedClock(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The rights to include, change and delete belong to the same user and company as the
        // context set above; the tests work through actNovo, actSalvar and actExcluir.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Estoques', 2, 5, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP'), (1, 2, 'DEPOSITO', 'SP')"_s);
        // Carrier 7 brings payment term 5 into the window; carrier 9 has none, which leaves the
        // term combo as it was.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CPG) VALUES"
                " (1, 7, 'TRANSPORTES', 'SP', 5), (1, 9, 'RODOVIARIO', 'SP', NULL)"_s);
        // EST tells the two codes apart: 'E' is an entry and is accepted, 'S' is an exit and makes
        // the window complain.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, CONTAS,"
                " FORA_ESTADO) VALUES (1, 1, '1352', 'FRETE', 'E', 'S', 'N'),"
                " (1, 2, '5352', 'FRETE SAIDA', 'S', 'N', 'N')"_s);
        // SEQ deliberately disagrees with the code order, so a list in the order 00, 90, 20 can
        // only come from SEQ.
        db.exec(u"INSERT INTO CE_CST (COD_CST, DESCRICAO, SEQ) VALUES ('00', 'Tributada', 1),"
                " ('20', 'Com redução', 3), ('90', 'Outras', 2)"_s);
        // The window's situation is matched here with CST_PARA: 51 is taxed and expects a rate, 70
        // is not and expects none.
        db.exec(u"INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA, TRIBUTADA) VALUES"
                " ('PIS/COFINS', '01', '51', 'S'), ('PIS/COFINS', '06', '70', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, 'A VISTA'),"
                " (1, 5, '30 70')"_s);
        // Term 5 has two rows, 30 % after 30 days and 70 % after 60, so a title under it gets two
        // instalments.
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 4, 1, 100, 0), (1, 5, 1, 30, 30), (1, 5, 2, 70, 60)"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, DATA, MODELO)"
                " VALUES (1, 100, 1, 7, 1001, ?, '55')"_s,
                {QDate(2025, 1, 5)});
        // Entry 100 has this one item, and in the tests it is the one entry linked to a freight
        // bill, so nothing has to be shared out between entries.
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VR_LV_CONTABIL,"
                " COD_FIL_EST_FISICO) VALUES (1, 100, 1, '10', 10, 600, 1)"_s);
    }
    // The context is static and outlives the fixture. It is detached here, before the members are
    // destroyed, so that it does not keep pointing at a dead database for the next test.
    ~ConhecimentoJanela() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }

    // A freight bill of model 08 (no key) saved through its rules, without title.
    int salva(int doc, const QDate &data, int fornecedor = 7)
    {
        // Goes straight to receipt::SalvaConhecimento without a window, so tests can prepare rows
        // before opening one. The bill always carries value 100, CFOP 1352 and term 5, whichever
        // carrier is passed.
        receipt::ConhecimentoTransporte c;
        c.empresa = 1;
        c.filial = 1;
        c.fornecedor = fornecedor;
        c.data = c.emissao = c.saida = data;
        c.doc = doc;
        c.modelo = u"08"_s;
        c.cfop = u"1352"_s;
        c.cpg = 5;
        c.tipoFrete = u"9"_s;
        c.natFrete = u"2"_s;
        c.vrProdutos = 100;
        c.cst = u"00"_s;
        c.cstPis = u"50"_s;
        const receipt::ResultadoConhecimento r = receipt::SalvaConhecimento(db, c, u"ANA"_s);
        // EXPECT and not ASSERT: gtest's fatal assertions return without a value and do not
        // compile in a function that returns int.
        EXPECT_TRUE(r.gravado) << r.mensagem.toStdString();
        return r.lanc;
    }

    // The list is read while the window opens, so save the bills a test wants to see before
    // calling this.
    std::unique_ptr<TfrmNFConhecimentoTransp> janela()
    {
        auto w = std::make_unique<TfrmNFConhecimentoTransp>(db);
        // The unique_ptr owns the window. If closing deleted it as well, it would be destroyed
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }

    // Walks the window's own dataset and leaves its cursor at the end. A test that then acts on
    // the current record has to position it again first.
    static QList<int> documentos(TfrmNFConhecimentoTransp &w)
    {
        QList<int> docs;
        db::Dataset &d = w.adoqryConhecimentos;
        for (d.First(); !d.Eof(); d.Next())
            docs << d.FieldByName(u"DOC"_s).AsInteger();
        return docs;
    }

    // Returns the captions in list order, so a comparison checks the order as well as the content.
    static QStringList textos(const QComboBox *c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    }
};

TEST_F(ConhecimentoJanela, NewFreightBillIsSavedWithItsFreightAndTitle)
{
    auto w = std::make_unique<TfrmNFConhecimentoTransp>(db);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Conhecimento de Transporte ::"_s);
    // A disabled action ignores trigger(), so without the right to include the rest of the test
    // would mean nothing.
    ASSERT_TRUE(w->actNovo->isEnabled());
    w->actNovo->trigger();
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->cbModelo->currentData().toString(), u"57"_s);
    w->edtCodForn->setText(u"7"_s);
    // setText() does not emit editingFinished, so the field's exit is called by hand. It fills in
    // the name and takes over the carrier's payment term.
    w->ValidaFornecedor();
    EXPECT_EQ(w->edtNomeForn->text(), u"TRANSPORTES"_s);
    EXPECT_EQ(w->cbCpg->currentData().toInt(), 5);
    w->edtDoc->setText(u"555"_s);
    // Selected by stored code, which keeps the test independent of captions and list order.
    w->cbCfop->setCurrentIndex(w->cbCfop->findData(u"1352"_s));
    w->cbTipoFrete->setCurrentIndex(w->cbTipoFrete->findData(u"0"_s));
    w->cbNatFrete->setCurrentIndex(w->cbNatFrete->findData(u"2"_s));
    // 43 digits, the valid key used further down without its check digit, so the first save must
    // be refused.
    w->edtChave->setText(u"3525011234567800019557001000000123100000123"_s);
    w->edtValor->setText(u"200,00"_s);
    // A referenced CT-e must be the carrier's and dated on or before this one.
    w->EscolheCteReferencia(90, 8, QDate(2025, 1, 9));
    // Carrier 8 in the first call is not the carrier keyed, 7. Here the carrier matches, but 11/01
    // is later than the bill's own date, 10/01.
    w->EscolheCteReferencia(91, 7, QDate(2025, 1, 11));
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Lançamento deve ser do mesmo fornecedor do CTe a ser complementado!"_s,
                           u"Data do CTe a ser complementado deve ser menor ou igual que a do"
                           " atual!"_s}));
    EXPECT_TRUE(w->edtCteRef->text().isEmpty());
    boxes.clear();
    w->cbCst->setCurrentIndex(w->cbCst->findData(u"00"_s));
    w->cbCstPis->setCurrentIndex(w->cbCstPis->findData(u"50"_s));
    // The refusal leaves the window in editing with its fields kept; correcting the key is enough
    // for the second save.
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Chave fiscal eletrônica deve possuir 44 dígitos!"_s});
    boxes.clear();
    // 43 digits and their module-11 check digit.
    w->edtChave->setText(u"35250112345678000195570010000001231000001238"_s);
    w->AdicionaLancamento(100, QDate(2025, 1, 5), 1, 1001);
    EXPECT_EQ(w->lblQtdDocumentos->text(), u"Qtd Documentos: 1"_s);
    // The same entry a second time is refused, and the message names its document, 1001, not its
    // entry number, 100.
    w->AdicionaLancamento(100, QDate(2025, 1, 5), 1, 1001);
    EXPECT_EQ(boxes.texts(), QStringList{u"O documento 1001 já foi informado"_s});
    boxes.clear();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmNFConhecimentoTransp"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    // The whole 200.00 lands on entry 100 because it is the only one linked.
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE LANC = 100"_s).toDouble(),
                     200.0);
    // One instalment for each row of term 5.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CP_PARCELAS"_s).toInt(), 2);
    // Goods entry 100 shares this table but is model 55, so the one row of model 57 is the bill
    // saved here.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM WHERE MODELO = '57'"_s).toInt(), 1);
}

TEST_F(ConhecimentoJanela, SearchesByDocumentDateAndCarrier)
{
    // Each search has to tell these three apart: 501 is carrier 7's on the 3rd, 502 carrier 9's on
    // the 8th and 503 carrier 7's on the 10th, which is today.
    salva(501, QDate(2025, 1, 3));
    salva(502, QDate(2025, 1, 8), 9);
    salva(503, QDate(2025, 1, 10));
    auto w = janela();
    // Opening lists every freight bill unasked; goods entry 100 is in the same table and stays
    // out.
    EXPECT_EQ(documentos(*w), (QList<int>{501, 502, 503}));
    w->edtTxtPesquisa->setText(u"502"_s);
    // False applies the chosen option, which is the document number until another one is checked;
    // true ignores it.
    w->PesquisaConhecimentos(false);
    EXPECT_EQ(documentos(*w), QList<int>{502});

    // "Data": both pickers on today, then any period, both days included, by date.
    w->rdbOpc2->setChecked(true);
    EXPECT_FALSE(w->edtTxtPesquisa->isVisible());
    EXPECT_TRUE(w->dtPesqInicio->isVisible() && w->btnPesqData->isVisible());
    EXPECT_EQ(w->dtPesqInicio->date(), QDate(2025, 1, 10));
    EXPECT_EQ(w->dtPesqFim->date(), QDate(2025, 1, 10));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmNFConhecimentoTransp-data"_s);
    // Both pickers still show the 10th, so one single day is a valid period.
    w->btnPesqData->click();
    EXPECT_EQ(documentos(*w), QList<int>{503});
    // The limits fall exactly on the dates of 501 and 502, so a search that left out either end
    // would lose one of them.
    w->dtPesqInicio->setDate(QDate(2025, 1, 3));
    w->dtPesqFim->setDate(QDate(2025, 1, 8));
    w->btnPesqData->click();
    EXPECT_EQ(documentos(*w), (QList<int>{501, 502}));
    // "Todos os registros" lists every one, whatever the option.
    w->PesquisaConhecimentos(true);
    EXPECT_EQ(documentos(*w), (QList<int>{501, 502, 503}));

    // "Fornecedor": a code confirmed shows its name and searches; an empty one opens the lookup.
    w->rdbOpc3->setChecked(true);
    EXPECT_TRUE(w->edtPesqForn->isVisible() && w->btnPesqForn->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmNFConhecimentoTransp-pesquisa"_s);
    EXPECT_FALSE(w->dtPesqInicio->isVisible());
    w->edtPesqForn->setText(u"9"_s);
    w->ValidaFornecedorPesquisa();
    EXPECT_EQ(w->edtPesqNomeForn->text(), u"RODOVIARIO"_s);
    EXPECT_EQ(documentos(*w), QList<int>{502});
    int consultas = 0;
    // Takes the place of the lookup dialog, which would otherwise wait for a user. The returned
    // value is the carrier chosen.
    w->consultaFornecedor = [&consultas]() -> std::optional<int> {
        ++consultas;
        return 7;
    };
    w->btnPesqForn->click();
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(w->edtPesqForn->text(), u"7"_s);
    // The click alone fills in the code and searches again; no further confirmation is needed.
    EXPECT_EQ(documentos(*w), (QList<int>{501, 503}));
    w->edtPesqForn->setText(u"99"_s);
    // An unknown code gives a message and clears the name but does not search: the list still
    // shows carrier 7's bills.
    w->ValidaFornecedorPesquisa();
    EXPECT_EQ(boxes.texts(), QStringList{u"Fornecedor não cadastrado"_s});
    EXPECT_TRUE(w->edtPesqNomeForn->text().isEmpty());
    EXPECT_EQ(documentos(*w), (QList<int>{501, 503}));
}

TEST_F(ConhecimentoJanela, EmptyCarrierCodeOpensTheLookupWhileKeying)
{
    auto w = janela();
    int consultas = 0;
    // Captured by reference, so each assignment below changes what the next lookup returns;
    // nullopt stands for a lookup left without a choice.
    std::optional<int> escolha = 9;
    w->consultaFornecedor = [&]() -> std::optional<int> {
        ++consultas;
        return escolha;
    };
    // Browsing, an empty code is only left empty.
    w->ValidaFornecedor();
    EXPECT_EQ(consultas, 0);
    w->actNovo->trigger();
    ASSERT_TRUE(w->editando());
    w->ValidaFornecedor();
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(w->edtCodForn->text(), u"9"_s);
    EXPECT_EQ(w->edtNomeForn->text(), u"RODOVIARIO"_s);
    // Carrier 9 has no term of its own: the first of the list stays.
    EXPECT_EQ(w->cbCpg->currentIndex(), 0);
    // Leaving the lookup without a choice must leave both code and name empty, not bring back
    // carrier 9.
    escolha = std::nullopt;
    w->edtCodForn->clear();
    w->ValidaFornecedor();
    EXPECT_TRUE(w->edtCodForn->text().isEmpty());
    EXPECT_TRUE(w->edtNomeForn->text().isEmpty());
    escolha = 7;
    w->btnConsForn->click();
    // The third call is the button's. The other two came from empty codes confirmed while editing;
    // the one confirmed while browsing did not count.
    EXPECT_EQ(consultas, 3);
    EXPECT_EQ(w->edtNomeForn->text(), u"TRANSPORTES"_s);
    EXPECT_EQ(w->cbCpg->currentData().toInt(), 5);
    w->edtCodForn->setText(u"99"_s);
    w->ValidaFornecedor();
    EXPECT_EQ(boxes.texts(), QStringList{u"Fornecedor não cadastrado"_s});
    EXPECT_TRUE(w->edtNomeForn->text().isEmpty());
    // A code that was typed but is unknown gives the message without opening the lookup.
    EXPECT_EQ(consultas, 3);
}

TEST_F(ConhecimentoJanela, BoletoPanelTakesAWholeLine)
{
    // The spaces belong to the value: the line is expected in the database exactly as typed,
    // double space included.
    const QString linha = u"03397971200 00015000912 34567000000  00123480101"_s;
    auto w = janela();
    // Browsing, the box does not change.
    w->chkBoleto->click();
    EXPECT_FALSE(w->chkBoleto->isChecked());
    w->actNovo->trigger();
    EXPECT_FALSE(w->pnlBoleto->isVisible());
    w->chkBoleto->click();
    ASSERT_TRUE(w->pnlBoleto->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmNFConhecimentoTransp-boleto"_s);
    w->pnlBoleto->edtCodBarras->setText(u"03397971200 00015000912"_s);
    // Emitted by hand because setText() does not do it; the check of the line runs on this signal.
    Q_EMIT w->pnlBoleto->edtCodBarras->editingFinished();
    // The message addresses the user by the name held in the context, ANA.
    EXPECT_EQ(boxes.texts(),
              QStringList{u"ANA, a quantidade de caracteres é inválida para a Linha Digitável do"
                          " boleto!\nPor favor, digite um código válido."_s});
    // A refused line keeps the panel open for correction, whereas an accepted one closes it.
    EXPECT_TRUE(w->pnlBoleto->isVisible());
    boxes.clear();
    w->pnlBoleto->edtCodBarras->setText(linha);
    Q_EMIT w->pnlBoleto->edtCodBarras->editingFinished();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(w->pnlBoleto->isVisible());
    // Unchecked the panel goes, checked again it comes back with the line.
    w->chkBoleto->click();
    w->chkBoleto->click();
    EXPECT_TRUE(w->pnlBoleto->isVisible());
    // This button hides the panel without clearing the box or the line; both are found in the
    // saved bill below.
    w->pnlBoleto->cxbtnFecharPainel->click();
    EXPECT_FALSE(w->pnlBoleto->isVisible());

    w->edtCodForn->setText(u"7"_s);
    w->ValidaFornecedor();
    w->edtDoc->setText(u"777"_s);
    // Model 08 needs no electronic key, so edtChave stays empty.
    w->cbModelo->setCurrentIndex(w->cbModelo->findData(u"08"_s));
    w->cbCfop->setCurrentIndex(w->cbCfop->findData(u"1352"_s));
    w->cbTipoFrete->setCurrentIndex(w->cbTipoFrete->findData(u"0"_s));
    w->cbNatFrete->setCurrentIndex(w->cbNatFrete->findData(u"2"_s));
    // Typed and saved without leaving the field: the base still follows the value.
    w->edtValor->setFocus();
    w->edtValor->setText(u"80,00"_s);
    w->cbCst->setCurrentIndex(w->cbCst->findData(u"00"_s));
    w->cbCstPis->setCurrentIndex(w->cbCstPis->findData(u"50"_s));
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s) << boxes.texts().join(u" | "_s).toStdString();
    // The boleto box is stored as COBRANCA 'S'. BC_ICMS equals the 80.00 typed, although edtValor
    // never reported its exit.
    QSqlQuery h = db.exec(u"SELECT COBRANCA, COD_BARRAS, BC_ICMS FROM CE_MOVIM WHERE DOC = 777"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), u"S"_s);
    EXPECT_EQ(h.value(1).toString(), linha);
    EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 80.0);
    // The title receives the same line as the bill. It is the only title in the database, so the
    // query needs no filter.
    EXPECT_EQ(db.scalar(u"SELECT COD_BARRAS FROM CP_TITULOS"_s).toString(), linha);
}

TEST_F(ConhecimentoJanela, FieldExitsFillZeroesAndCheckRatesAndCfop)
{
    auto w = janela();
    w->actNovo->trigger();
    // Left empty, each of these fields must show zero. The trace names the field, since a failure
    // inside the loop would otherwise not tell which one it was.
    for (QLineEdit *e : {w->edtBaseIcms, w->edtAliqIcms, w->edtRedBase, w->edtVrIcms,
                         w->edtDesconto, w->edtValor}) {
        SCOPED_TRACE(e->objectName().toStdString());
        e->clear();
        Q_EMIT e->editingFinished();
        EXPECT_EQ(e->text(), u"0,00"_s);
    }
    // The document value also sets the ICMS base.
    w->edtValor->setText(u"150,00"_s);
    Q_EMIT w->edtValor->editingFinished();
    EXPECT_EQ(w->edtBaseIcms->text(), u"150,00"_s);
    EXPECT_TRUE(boxes.empty());

    const QString pis = u"Situação Tributária do PIS não condiz com a alíquota, reveja o"
                        " lançamento do item antes de continuar!"_s;
    const QString cofins = u"Situação Tributária do COFINS não condiz com a alíquota, reveja o"
                           " lançamento do item antes de continuar!"_s;
    // Both combinations that agree and both that do not, over the two rate fields. An empty
    // mensagem means that no box is expected. cbCstPis supplies the situation for PIS and COFINS
    // alike.
    const struct {
        const char *cst;
        QLineEdit *campo;
        const char *aliquota;
        QString mensagem;
    } casos[] = {
        {"51", w->edtAliqPis, "", pis}, // taxed without a rate
        {"51", w->edtAliqCofins, "7,60", {}},
        {"70", w->edtAliqCofins, "7,60", cofins}, // not taxed with a rate
        {"70", w->edtAliqPis, "", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cst + std::string(" ") + c.aliquota);
        // Cleared in each round, so the first text can only come from the current case.
        boxes.clear();
        w->cbCstPis->setCurrentIndex(w->cbCstPis->findData(QString::fromLatin1(c.cst)));
        c.campo->setText(QString::fromUtf8(c.aliquota));
        Q_EMIT c.campo->editingFinished();
        // value(0) gives an empty string when there is no text, which matches the cases without a
        // message and avoids indexing an empty list.
        EXPECT_EQ(boxes.texts().value(0), c.mensagem);
        // An empty rate becomes 0,00 whether or not the message appears, as in the first and the
        // last case.
        if (!*c.aliquota) {
            EXPECT_EQ(c.campo->text(), u"0,00"_s);
        }
    }

    boxes.clear();
    w->cbCfop->setCurrentIndex(w->cbCfop->findData(u"5352"_s));
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    Q_EMIT w->cbCfop->activated(w->cbCfop->currentIndex());
    // Fatal on purpose: last() below needs a box to read.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              u"CFOP não é válido para esta operação! Escolha um CFOP de entrada!"_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    boxes.clear();
    w->cbCfop->setCurrentIndex(w->cbCfop->findData(u"1352"_s));
    Q_EMIT w->cbCfop->activated(w->cbCfop->currentIndex());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConhecimentoJanela, BranchesFollowTheUsersVisibilityAndSituationsTheirOrder)
{
    {
        // The block closes this window before the user's branch rows are inserted, so the second
        // window builds its lists from the new data.
        auto w = janela();
        EXPECT_EQ(textos(w->cbFilial), (QStringList{u"001-MATRIZ"_s, u"002-DEPOSITO"_s}));
        EXPECT_EQ(textos(w->cbCst),
                  (QStringList{u"00-Tributada"_s, u"90-Outras"_s, u"20-Com redução"_s}));
    }
    // HABVISFIL 'S' switches the restriction on and the row inserted next allows branch 2 alone.
    // Without either row, the first window listed both branches.
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
            " VALUES (1, 1, 'ANA', 'ANA', 'S')"_s);
    db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 1, 2)"_s);
    auto w = janela();
    EXPECT_EQ(textos(w->cbFilial), QStringList{u"002-DEPOSITO"_s});
}

TEST_F(ConhecimentoJanela, DeletionTakesTheFreightBillOutOfTheEntryBook)
{
    const int lanc = salva(501, QDate(2025, 1, 8));
    const QString livro = u"SELECT COUNT(*) FROM VW_ERP_LIVRO_ENTRADA WHERE COD_EMP = 1 AND"
                          " LANC = ?"_s;
    // Confirms that the bill is in the book at first; otherwise a count of 0 after the deletion
    // would prove nothing.
    ASSERT_EQ(db.scalar(livro, {lanc}).toInt(), 1);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT SUB_TOTAL FROM VW_ERP_LIVRO_ENTRADA WHERE LANC = ?"_s, {lanc})
            .toDouble(),
        100.0);
    auto w = janela();
    // The deletion works on the dataset's current record, so the cursor is placed on the bill
    // first.
    ASSERT_TRUE(w->adoqryConhecimentos.Locate(u"LANC"_s, lanc));
    // The answer has to be set before the trigger, because the question is asked and answered
    // inside it. "No" must leave the bill in the book.
    boxes.answerNo();
    w->actExcluir->trigger();
    EXPECT_EQ(db.scalar(livro, {lanc}).toInt(), 1);
    boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(w->statusText(), u"Excluido"_s) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(livro, {lanc}).toInt(), 0);
    // The items have to go along with the header, or they would be left without an entry.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE LANC = ?"_s, {lanc}).toInt(), 0);
    // The window reads its list again after deleting; nothing here asks for a new search.
    EXPECT_TRUE(documentos(*w).isEmpty());
}

TEST_F(ConhecimentoJanela, SearchesReadNoBigTableWhole)
{
    salva(501, QDate(2025, 1, 3));
    salva(502, QDate(2025, 1, 8), 9);
    auto w = janela();
    db::StatementRecorder gravador;
    // Attached after the window is open, so only the statements of the three searches below are
    // recorded.
    db.setStatementRecorder(&gravador);
    w->edtTxtPesquisa->setText(u"501"_s);
    w->PesquisaConhecimentos(false);
    w->rdbOpc2->setChecked(true);
    w->btnPesqData->click();
    w->rdbOpc3->setChecked(true);
    w->edtPesqForn->setText(u"9"_s);
    w->ValidaFornecedorPesquisa();
    // Detached before the analysis, which works on the same database and must not add to the list
    // it is reading.
    db.setStatementRecorder(nullptr);
    // ADD_FAILURE does not stop the test, so one run reports every offending statement with its
    // plan line.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
}

} // namespace
