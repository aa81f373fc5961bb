/*
 * Opens the treasury's register and report windows on a test database and works them through their
 * own widgets and actions. Each test builds a Janelas first, which sets the current company, user
 * and menu rights, then adds its rows, shows the window and compares message boxes, record counts
 * and stored values. Rows of a second company are planted in several tests to show that lists and
 * writes stay within company 1. Reports are caught by a preview hook that copies the finished
 * document, whose text is then searched. That hook refers to a local variable, so each report test
 * removes it at its end.
 */
#include "treasury/ui/f_centcustos.h"
#include "treasury/ui/frm_cad_cc.h"
#include "treasury/ui/frm_centro_custo.h"
#include "treasury/ui/frm_hist_padrao.h"
#include "treasury/ui/frm_plano_contas.h"
#include "treasury/ui/frm_rel_demo_result.h"
#include "treasury/ui/rpt_balanco_patrimonial.h"
#include "treasury/ui/rpt_dre_classes_despesas.h"

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/contas_resultado.h"
#include "treasury/historicos_centros.h"
#include "treasury/menu_tesouraria.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// Company 1's user with every right of the treasury and payables catalogue rows.
struct Janelas {
    // The reports draw on payables, cash, stock and orders together, so the tables of all these
    // modules have to exist, not just the treasury's.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerTreasurySchema,
                                    receipt::registerReceiptSchema, stock::registerStockSchema,
                                    invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema,
                                    collection::registerCollectionSchema}};
    // Refers into t, so it must stay declared after it: members are built in the order of
    // declaration.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Janelas()
    {
        // The application context is shared by the whole process and the windows receive just the
        // database, so company and user must be in place before a window is built.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData data;
        data.companyCode = 1;
        data.userCode = 1;
        data.name = u"CONTROLLER"_s;
        db::TRyApplicationContext::SetUserData(data);
        // The menu rows come first because the rights below are copied from TMENU with a SELECT;
        // an item added after that statement would have no rights for this user.
        seedMenuTesouraria(db);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                " ('Contas a Pagar', 1, 9, 'Contas de Despesas')"_s);
        // Gives company 1's user 1 a row for each menu item, with insert, change and delete all
        // set to 'S'.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TMENU"_s);
    }
    ~Janelas()
    {
        // Objects released with deleteLater() wait for an event loop that the tests do not run.
        // They are destroyed here, while the database and the context still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    // Returns the first value as an integer, so it serves for a stored code as well as for
    // COUNT(*). A null value reads as 0.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

// Shows the window and lets the queued layout and paint events run, so that sizes are final before
// anything is measured, typed or photographed.
void mostra(QWidget &w)
{
    w.show();
    QCoreApplication::processEvents();
}

} // namespace

// The code is typed level by level and stored padded; a second cost link is refused; the list
// holds the company's accounts only, also with "Todos os registros".
TEST(TfrmPlanoContas, CodeEntryCostLinkAndTheCompanysAccounts)
{
    Janelas f;
    // One record is reused for all the accounts; between saves just the code and the reduced code
    // change, and later the company.
    ContaResultado raiz;
    raiz.codEmp = 1;
    raiz.descricao = u"RESULTADO"_s;
    raiz.flagSintAnalit = u"S"_s;
    raiz.natContas = u"04"_s;
    // The codes form one branch, each the parent of the next, so the account typed later at the
    // fifth level has its whole chain of parents.
    for (const auto &[codigo, reduzido] : {std::pair{u"1", 1}, {u"1.1", 2}, {u"1.1.1", 3},
                                           {u"1.1.1.01", 4}}) {
        raiz.codConta = QString::fromUtf16(codigo);
        raiz.codReduzido = reduzido;
        GravaContaResultado(f.db, raiz, true);
    }
    // An account of company 2. If the list ignored the company it would hold five records instead
    // of the four expected below.
    raiz.codEmp = 2;
    raiz.codConta = u"2"_s;
    raiz.codReduzido = 50;
    GravaContaResultado(f.db, raiz, true);
    f.db.exec(u"INSERT INTO CT_APROPRIACAO_CUSTO (COD_EMP, COD_APROP_CUSTO, DESCRICAO) VALUES"
              " (1, 1, 'FRETE')"_s);
    // Cost 7 points to appropriation 1, FRETE. The combo is later set by the 7 and the grid must
    // answer with the description.
    f.db.exec(u"INSERT INTO CT_CUSTO (COD_CUSTO, COD_EMP, COD_APROP_CUSTO) VALUES (7, 1, 1)"_s);

    TfrmPlanoContas w(f.db);
    mostra(w);
    w.ckbTodosRegistros->setChecked(true);
    EXPECT_EQ(w.adodtsPlanoContas.RecordCount(), 4);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_plano_contas"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_plano_contas_lista"_s);
    w.actNovo->trigger();
    QCoreApplication::processEvents();
    QTest::keyClicks(w.dbeCodigo, u"111015"_s);
    EXPECT_EQ(w.dbeCodigo->text(), u"1.1.1.01.5"_s);
    // Return completes the last level with zeros to four digits, 5 becoming 0005. The padded form
    // is the one that must reach the table.
    QTest::keyClick(w.dbeCodigo, Qt::Key_Return);
    EXPECT_EQ(w.dbeCodigo->text(), u"1.1.1.01.0005"_s);
    QTest::keyClicks(w.dbeDescricao, u"fretes sobre vendas"_s);
    // Reduced codes 1 to 4 are taken by the accounts above; 5 is free and identifies the new
    // account in the queries at the end.
    QTest::keyClicks(w.dbeCodReduzido, u"5"_s);
    w.wwcbbSintAnalit->setCurrentIndex(1);
    w.wwcbbNatContas->setCurrentIndex(3);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_plano_contas_detalhe"_s);
    // The default ticks "Participante…": without a link the save goes to the appropriation page.
    w.actSalvar->trigger();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text,
              u"É necessário vincular ao menos uma Apropriação de Custo para prosseguir!"_s);
    // Adds an empty link row whose first cell is a combo box, hence cellWidget() rather than
    // item() to reach it.
    w.btnAdicionar->click();
    auto *custo = qobject_cast<QComboBox *>(w.dbGridCustoXContasResultado->cellWidget(0, 0));
    ASSERT_NE(custo, nullptr);
    // Chosen by the cost code held as item data, not by position, so the order of the list does
    // not matter.
    custo->setCurrentIndex(custo->findData(7));
    EXPECT_EQ(w.dbGridCustoXContasResultado->item(0, 1)->text(), u"FRETE"_s);
    w.btnSalvarAprop->click();
    // The first link is saved by now, so asking for another row must bring the refusal. It is the
    // second box of the test, after the one about the missing link.
    w.btnAdicionar->click();
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_EQ(f.boxes.last().text, u"Não é possível vincular mais de uma Apropriação de Custo a"
                                   " mesma Conta de Resultados."_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_plano_contas_apropriacao"_s);
    w.actSalvar->trigger();
    // Still two boxes: with the link in place the same save that was refused before goes through
    // silently.
    EXPECT_EQ(f.boxes.count(), 2) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT COD_CONTA FROM TS_CONTARESULTADO WHERE COD_REDUZIDO = 5"_s)
                  .toString(),
              u"1.1.1.01.0005"_s);
    // The link is stored under the account's reduced code, 5, not under its dotted code.
    EXPECT_EQ(f.count(u"SELECT COD_CUSTO FROM CT_CUSTO_CONTARESULTADO WHERE"
                      " COD_CONTARESULT = 5"_s),
              7);
}

// Code 0 and a code the company uses are refused (the second as an error); another company's
// code is no obstacle; a centre a payable title names is not deleted.
TEST(TfrmCentroCusto, TypedCodesAndTheDeleteCheck)
{
    Janelas f;
    // Company 1 owns code 5 and company 2 owns code 6. The first makes a typed 5 a duplicate, the
    // second must not stand in the way of a typed 6.
    GravaCentroCusto(f.db, {1, u"5"_s, u"A"_s, u"ADMINISTRATIVO"_s, u"ADM"_s}, true);
    GravaCentroCusto(f.db, {2, u"6"_s, u"A"_s, u"OUTRA"_s, {}}, true);
    TfrmCentroCusto w(f.db);
    mostra(w);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_centro_custo"_s);
    // The icon is compared too, because the two refusals differ in kind: a zero code is shown as
    // information, a code in use as an error.
    const struct {
        const char16_t *codigo;
        QString mensagem;
        MessageIcon icone;
    } casos[] = {{u"0", u"O código deve ser diferente de 0"_s, MessageIcon::Information},
                 {u"5", u"O código 5 já está em uso! Insira outro código."_s, MessageIcon::Error}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        f.boxes.clear();
        w.actNovo->trigger();
        QTest::keyClicks(w.dbeCodigo, QString::fromUtf16(c.codigo));
        QTest::keyClicks(w.dbeDesc, u"vendas"_s);
        w.actSalvar->trigger();
        ASSERT_EQ(f.boxes.count(), 1);
        EXPECT_EQ(f.boxes.last().text, c.mensagem);
        EXPECT_EQ(f.boxes.last().icon, c.icone);
        // The refused record is still being edited; cancelling drops it so that the next round
        // starts from a clean insertion.
        w.actCancelar->trigger();
    }
    f.boxes.clear();
    w.actNovo->trigger();
    QTest::keyClicks(w.dbeCodigo, u"6"_s);
    QTest::keyClicks(w.dbeDesc, u"vendas"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_centro_custo_detalhe"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    // The description was typed in small letters and is stored in capitals. The company in the
    // WHERE clause keeps company 2's centre 6 out of the answer.
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CP_CUSTOS WHERE COD_EMPR = 1 AND"
                          " COD_CUSTOS = 6"_s)
                  .toString(),
              u"VENDAS"_s);
    w.ckbTodosRegistros->setChecked(true);
    // Centres 5 and 6 of company 1; company 2's row would make it three.
    EXPECT_EQ(w.adodtsCentroCusto.RecordCount(), 2);
    EXPECT_TRUE(w.dbGridMain->isEnabled());
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_centro_custo_lista"_s);
    // A payable title now names centre 5, which is what must block its deletion.
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_CUSTOS)"
              " VALUES (1, 1, 1, 'DP', 5)"_s);
    // The delete action works on the current record, so the dataset is first placed on centre 5;
    // centre 6 has no title and would not meet the check.
    w.adodtsCentroCusto.Locate(u"COD_CUSTOS"_s, QVariantList{5});
    w.actExcluir->trigger();
    // A single box means that the refusal comes at once, with no question asked before it.
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text,
              u"Custo vinculado a um ou mais títulos em contas a pagar.\rExclusão não permitida!"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_CUSTOS WHERE COD_EMPR = 1"_s), 2);
}

// The older register lists and writes the current company's centres only: another company's
// row of the same code stays as it was.
TEST(Tf_centcustos, WritesOnlyTheCurrentCompanysRows)
{
    Janelas f;
    // The table is not empty, but its one row belongs to company 2, so the window must open with
    // an empty grid.
    GravaCentroCusto(f.db, {2, u"1"_s, u"A"_s, u"DA OUTRA"_s, {}}, true);
    Tf_centcustos w(f.db);
    mostra(w);
    EXPECT_EQ(w.dbgCustos->rowCount(), 0);
    tarvo::testing::expectFitsClerkScreens(&w, u"f_centcustos"_s);
    w.actNovo->trigger();
    QTest::keyClicks(w.dbeDes, u"comercial"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w.dbgCustos->rowCount(), 1);
    // The code was not typed. It comes out as 2 although company 1 had no centre yet, code 1 being
    // already held by company 2.
    EXPECT_EQ(w.dbgCustos->item(0, 0)->text(), u"2"_s);
    EXPECT_EQ(w.dbgCustos->item(0, 1)->text(), u"COMERCIAL"_s);
    // Edits the centre just saved without selecting it again, which relies on the save leaving it
    // as the current row.
    w.actAlterar->trigger();
    w.dbeDes->setText(u"COMERCIAL EXTERNO"_s);
    w.actSalvar->trigger();
    tarvo::testing::salvaFoto(w.grab().toImage(), u"f_centcustos"_s);
    // The deletion asks for confirmation, so the answer has to be scripted before the action is
    // triggered.
    f.boxes.answerYes();
    w.actExcluir->trigger();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_CUSTOS WHERE COD_EMPR = 1"_s), 0);
    // Insert, change and delete have all run by now, and company 2's row must still have its
    // description.
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CP_CUSTOS WHERE COD_EMPR = 2"_s).toString(),
              u"DA OUTRA"_s);
}

// Letters are not taken in a code search; an empty text finds nothing without "Por
// Semelhança" and the company's every history with it.
TEST(TfrmHistPadrao, SearchesOverTheCompanysHistories)
{
    Janelas f;
    // Code 0 leaves the numbering to the save. The three records take 1 to 3 across both
    // companies, which is why the one entered through the window later is looked up as 4.
    GravaHistoricoPadrao(f.db, {1, 0, u"pagamento de frete"_s, u"frete"_s});
    GravaHistoricoPadrao(f.db, {1, 0, u"energia eletrica"_s, {}});
    GravaHistoricoPadrao(f.db, {2, 0, u"outra empresa"_s, {}});
    TfrmHistPadrao w(f.db);
    mostra(w);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_hist_padrao"_s);
    QTest::keyClicks(w.edtTxtPesquisa, u"a1"_s);
    EXPECT_EQ(w.edtTxtPesquisa->text(), u"1"_s);
    // Typing alone ran the search: PesquisaHistoricos() has not been called yet, and the one match
    // is history 1.
    EXPECT_EQ(w.adodtsHistPadrao.RecordCount(), 1);
    w.edtTxtPesquisa->clear();
    w.ckbPorSemelhanca->setChecked(false);
    // Called directly so that the result depends on the box and the tick as they stand now, not on
    // which of them starts a search by itself.
    w.PesquisaHistoricos();
    EXPECT_EQ(w.adodtsHistPadrao.RecordCount(), 0);
    w.ckbPorSemelhanca->setChecked(true);
    w.PesquisaHistoricos();
    // The two histories of company 1; the third one saved belongs to company 2.
    EXPECT_EQ(w.adodtsHistPadrao.RecordCount(), 2);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_hist_padrao"_s);
    w.actNovo->trigger();
    QTest::keyClicks(w.dbeDescricao, u"aluguel"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM TS_HISTORICOPADRAO WHERE COD_HIST = 4"_s)
                  .toString(),
              u"ALUGUEL"_s);
}

namespace {

// Paints the first page of a report into an image and stores it as a picture. The document must
// have at least one page, since front() on an empty list is undefined.
void salvaPagina(const report::Document &d, const QString &arquivo)
{
    // Sets the scale of both the image and the painting, so the two must agree: a page of 297 by
    // 210 mm gives 1782 by 1260 pixels.
    const double pxPorMm = 6;
    QImage imagem(QSize(qRound(d.setup.widthMm * pxPorMm), qRound(d.setup.heightMm * pxPorMm)),
                  QImage::Format_RGB32);
    // A new QImage has undefined contents, so the paper has to be painted white first.
    imagem.fill(Qt::white);
    {
        // The inner block ends the painter before the image is handed on; an image should not be
        // used elsewhere while a painter is active on it.
        QPainter p(&imagem);
        report::paintPage(p, d.pages.front(), pxPorMm);
    }
    tarvo::testing::salvaFoto(imagem, arquivo);
}

} // namespace

// The filters' checks, then the statement of the month as a landscape page, the month's
// expense paid in its column.
TEST(TfrmRelDemoResult, ChecksAndPrintsTheMonth)
{
    Janelas f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
    f.db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'DISTRIBUIDORA')"_s);
    f.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
              " (1, 10, 'ALUGUEL')"_s);
    // Read once and used for every date, so the rows and the filter fall in the same month.
    const QDate hoje = QDate::currentDate();
    // With FLAG 'D' the title is an expense and COD_FORN carries the expense account, here 10,
    // ALUGUEL.
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
              " DT_EMISSAO, FLAG) VALUES (1, 10, 1, 'DP', 1, ?, 'D')"_s,
              {hoje});
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES (1, 10, 1, 'DP', 1, 1234.56, ?,"
              " ?, 1234.56)"_s,
              {hoje, hoje});
    report::Document impresso;
    // Takes the place of the preview window and keeps a copy of the document, which outlives the
    // call.
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    TfrmRelDemoResult w(f.db);
    mostra(w);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_rel_demo_result"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_rel_demo_result"_s);
    EXPECT_EQ(w.cbbFilial->itemText(0), u"000-TODAS"_s);
    // The end date stays as the window set it, so moving the start a month ahead is enough to put
    // the two out of order.
    w.wwdtpIni->setDate(hoje.addMonths(1));
    EXPECT_FALSE(w.BitBtn1Click());
    EXPECT_EQ(f.boxes.last().text, u"A data inicial não pode ser maior que a final!"_s);
    // A start exactly twelve months before today is already over the limit.
    w.wwdtpIni->setDate(hoje.addMonths(-12));
    EXPECT_FALSE(w.BitBtn1Click());
    EXPECT_EQ(f.boxes.last().text, u"Período não pode ultrapassar 12 meses"_s);
    // Drops the two refusals so that the check after the print sees only what the print itself
    // showed.
    f.boxes.clear();
    w.wwdtpIni->setDate(hoje);
    ASSERT_TRUE(w.BitBtn1Click()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    // Stops the test here if nothing was printed, since salvaPagina below needs a first page.
    ASSERT_EQ(impresso.pages.size(), 1u);
    const QString texto = report::dumpPages(impresso);
    EXPECT_TRUE(texto.contains(u"1.234,56"_s));
    EXPECT_TRUE(texto.contains(u"DISTRIBUIDORA"_s));
    salvaPagina(impresso, u"rel_demo_result_pagina"_s);
    report::setPreviewHook({});
}

// The first print offers the opening balance, which lets the month run; a month two ahead of
// the last closing is refused; the month printed with "Fechar Período" closes for good with the
// previous balance plus the month's result, and can no longer be ticked.
TEST(TrptrelBalancoPatrimonial, OpeningPrintAndClosing)
{
    Janelas f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
    f.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
              " (1, 10, 'ALUGUEL')"_s);
    const QDate hoje = QDate::currentDate();
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
              " DT_EMISSAO, FLAG) VALUES (1, 10, 1, 'DP', 1, ?, 'D')"_s,
              {hoje});
    // Paid this month, so this 300 is the whole result of the month: -300,00.
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES (1, 10, 1, 'DP', 1, 300, ?, ?,"
              " 300)"_s,
              {hoje, hoje});
    // The balance lines: the cash holder's credit and a payable still open.
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
              " (1, 1, 3, 'CAIXA')"_s);
    // Credit of 1.234,56 in the cash holder. Against the open payable of 34,56 added below, it
    // gives the 1.200,00 looked for on the page.
    f.db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, DATA, VR_MOVIM,"
              " DEB_CRED) VALUES (1, 1, 1, 3, ?, 1234.56, 'C')"_s,
              {hoje.startOfDay()});
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
              " DT_EMISSAO, FLAG) VALUES (1, 10, 2, 'DP', 1, ?, 'D')"_s,
              {hoje});
    // No payment date or paid value: the instalment is open and counts as a debt, not as an
    // expense paid in the month.
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA, DT_VENCTO) VALUES (1, 10, 2, 'DP', 1, 34.56, ?)"_s,
              {hoje.addDays(40)});
    report::Document impresso;
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    TrptrelBalancoPatrimonial w(f.db);
    bool ofereceu = false;
    // Stands in for showing the opening-balance dialog: it fills the boxes, saves and returns
    // whether the save went through.
    w.abreFechamentoInicial = [&](TfrmFechtoInicialBalancoPatrimonial &d) {
        ofereceu = true;
        // The opening balance is recorded for the month before the one printed, because a month
        // can run only on a closing of the month just before it.
        d.wwdtpPeriodo->setDate(hoje.addMonths(-1));
        d.cxedtSaldoAcumulado->setText(u"1.000,00"_s);
        tarvo::testing::salvaFoto(d.grab().toImage(), u"frm_fechto_inicial_balanco"_s);
        d.btnSalvarClick();
        return d.salvo();
    };
    mostra(w);
    tarvo::testing::expectFitsClerkScreens(&w, u"rpt_balanco_patrimonial"_s);
    EXPECT_EQ(w.lblStatus->text(), u"Aberto"_s);
    // Answers the question that comes before the opening-balance dialog; without a yes the dialog
    // would not be offered.
    f.boxes.answerYes();
    ASSERT_TRUE(w.actImprimirExecute()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(ofereceu);
    // The dump gives each text a line with its position. The first pattern captures the height of
    // the code 3 at 14.0 and demands the same height for CAIXA at 38.0, so both stand on one
    // printed row.
    const QString pagina = report::dumpPages(impresso);
    // The holder's code before its name; the lines without code at the margin, no 0 shown.
    EXPECT_TRUE(pagina.contains(
        QRegularExpression(u"^1 14\\.0 ([0-9.]+) text 3\n1 38\\.0 \\1 text CAIXA$"_s,
                           QRegularExpression::MultilineOption)))
        << pagina.toStdString();
    for (const QString &t : {u"CONTAS A RECEBER"_s, u"ESTOQUE"_s, u"CONTAS A PAGAR"_s})
        EXPECT_TRUE(pagina.contains(QRegularExpression(u"^1 14\\.0 [0-9.]+ text "_s + t + u"$"_s,
                                                       QRegularExpression::MultilineOption)))
            << t.toStdString();
    EXPECT_FALSE(
        pagina.contains(QRegularExpression(u" text 0$"_s, QRegularExpression::MultilineOption)));
    // Balance 1.234,56 − 34,56 = 1.200,00; accumulated 1.000,00 − 300,00 = 700,00.
    for (const QString &t :
         {u"ATIVO"_s, u"PASSIVO"_s, u"CONTAS A RECEBER"_s, u"ESTOQUE"_s, u"CONTAS A PAGAR"_s,
          u"1.234,56"_s, u"34,56"_s, u"1.200,00"_s, u"-300,00"_s, u"700,00"_s})
        EXPECT_TRUE(pagina.contains(t)) << t.toStdString();
    salvaPagina(impresso, u"rpt_balanco_patrimonial_pagina"_s);

    f.boxes.clear();
    // The last closing is the previous month's. Printing the current month without the tick closed
    // nothing, so next month has no closing right before it.
    w.wwdtpPeriodo->setDate(hoje.addMonths(1));
    EXPECT_FALSE(w.actImprimirExecute());
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.contains(
        u"não foi encontrado fechamento para o período exatamente anterior"_s));

    f.boxes.clear();
    w.wwdtpPeriodo->setDate(hoje);
    // Brings the status and the closing tick in line with the month now in the date box before the
    // tick is set.
    w.AtualizaStatus();
    w.chkFecharPeriodo->setChecked(true);
    f.boxes.answerYes();
    ASSERT_TRUE(w.actImprimirExecute()) << f.boxes.texts().join(u" | "_s).toStdString();
    // The stored balance is the opening 1.000 plus the result of −300. The 1.200 of assets less
    // debts does not enter it.
    EXPECT_EQ(f.db.scalar(u"SELECT SALDO FROM TS_FECHAMENTO_BALANCO WHERE MES = ? AND ANO = ?"_s,
                          {hoje.month(), hoje.year()})
                  .toDouble(),
              700.0);
    EXPECT_TRUE(w.lblStatus->text().startsWith(u"Fechado em "_s)) << w.lblStatus->text().toStdString();
    // A closed month offers no second closing: the tick is cleared as well as disabled, so a later
    // print cannot close it again.
    EXPECT_FALSE(w.chkFecharPeriodo->isEnabled());
    EXPECT_FALSE(w.chkFecharPeriodo->isChecked());
    tarvo::testing::salvaFoto(w.grab().toImage(), u"rpt_balanco_patrimonial"_s);
    report::setPreviewHook({});
}

// A start after the end is refused; the period prints its class with the gross profit, the
// expenses under their own header and the net profit; a month without an average-cost closing
// reads "Sem dados".
TEST(TrptrelDREClassesDespesas, ChecksAndPrintsClassesAndExpenses)
{
    Janelas f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
    f.db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
              " (1, 1, 'MERCEARIA')"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CLASSE, PESO_LIQ, VR_COMPRA) VALUES"
              " (1, 1, 1, 2, 5)"_s);
    const QDate hoje = QDate::currentDate();
    // Last month's closing is the opening stock of the period: 10 units worth 50, an average cost
    // of 5 each. The month is stored as text, such as 03/2026.
    f.db.exec(u"INSERT INTO CE_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
              " SALDO_VALOR) VALUES (1, 1, 1, ?, 10, 50)"_s,
              {hoje.addMonths(-1).toString(u"MM/yyyy"_s)});
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, DT_ENTREGA, SITUACAO)"
              " VALUES (1, 1, 1, ?, ?, 'F')"_s,
              {hoje.startOfDay(), hoje.startOfDay()});
    // Sells 4 units at 9, which is 36. The 6 units left at cost 5 are the 30 in the gross profit
    // worked out below.
    f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT) VALUES"
              " (1, 1, 1, '1', 4, 9)"_s);
    f.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
              " (1, 10, 'ALUGUEL')"_s);
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
              " DT_EMISSAO, FLAG) VALUES (1, 10, 1, 'DP', 1, ?, 'D')"_s,
              {hoje});
    // The expense of 6 is paid today and appears as −6,00 under its own header, taking the profit
    // from 16 to 10.
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES (1, 10, 1, 'DP', 1, 6, ?, ?, 6)"_s,
              {hoje, hoje});
    report::Document impresso;
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    TrptrelDREClassesDespesas w(f.db);
    mostra(w);
    tarvo::testing::expectFitsClerkScreens(&w, u"rpt_dre_classes_despesas"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"rpt_dre_classes_despesas"_s);
    // Tomorrow lies after the end date that the window proposes, which is left untouched.
    w.wwdtpIni->setDate(hoje.addDays(1));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"Data inicial não pode ser maior que a data final!"_s);
    f.boxes.clear();
    // From the first of the month, so that the period takes in today's sale and payment.
    w.wwdtpIni->setDate(QDate(hoje.year(), hoje.month(), 1));
    ASSERT_TRUE(w.actImprimirExecute()) << f.boxes.texts().join(u" | "_s).toStdString();
    const QString texto = report::dumpPages(impresso);
    // Gross profit: 30 − (50 + 0 − 36) = 16; net: 16 − 6 = 10.
    for (const QString &t : {u"MERCEARIA"_s, u"Lucro Bruto :"_s, u"16,00"_s, u"DESPESAS"_s,
                             u"ALUGUEL"_s, u"-6,00"_s, u"10,00"_s, u"Sem dados"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    salvaPagina(impresso, u"rpt_dre_classes_despesas_pagina"_s);
    report::setPreviewHook({});
}

// After a save through the window the list's grid takes clicks again.
TEST(TfrmCadCC, TheGridIsUsableAfterASave)
{
    Janelas f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
    // The branch and the bank must exist before the window opens, because its two combo boxes
    // offer them for choice.
    f.db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '001', 'BRASIL')"_s);
    TfrmCadCC w(f.db);
    mostra(w);
    w.actNovo->trigger();
    // The grid is locked while a record is being entered, which is the state that the save has to
    // undo.
    EXPECT_FALSE(w.dbGridMain->isEnabled());
    w.dblckFilial->setCurrentIndex(0);
    // The bank is found by its text code "001", leading zeros included.
    w.dblckBanco->setCurrentIndex(w.dblckBanco->findData(u"001"_s));
    QTest::keyClicks(w.dbeAgencia, u"1234"_s);
    QTest::keyClicks(w.dbeContaCorrente, u"5678"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.ADODataSet1.RecordCount(), 1);
    // The record count alone would not show a grid left disabled, in which no other account could
    // be selected.
    EXPECT_TRUE(w.dbGridMain->isEnabled());
}
