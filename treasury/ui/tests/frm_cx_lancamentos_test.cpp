/*
 * Exercises the full entries window TfrmCXLancamentos: listing with running balance, keying,
 * transfers, passwords, bank statement import, detail previews and reconciliation. The fixture
 * Lancamentos seeds a cash box and a bank and signs a user in through the static context;
 * Conciliar derives from it and adds rows that can be paired. Tests call the window's handlers
 * directly, then compare grids, message texts and tables. Several replace program-wide hooks with
 * lambdas that refer to local variables, so those hooks are emptied again within the test.
 * Messages add up until cleared, and answers are queued before the action that asks.
 */
#include "treasury/ui/frm_cx_lancamentos.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/release_password_check.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/portador_caixa.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// User 7 "ANA" with every right on the entries; branch 1 with double entry on, the cash box 3
// (closed on 31/01/2024 with 150,00, simple layout), the bank 4 (closed with 1.000,00, with
// password "segredo" and statement lines); events "1.01" credit and "2.01" debit; a keyed
// February entry of the box and one written by a settlement ("A").
struct Lancamentos {
    // Must stay above db, which refers into it. The constructor picks one of two schema lists for
    // it; both arms of the conditional are temporaries of the same type, so the chosen database is
    // built in place without a copy.
    tarvo::testing::TestDatabase t;
    db::Database &db = t.db();
    // Collects the message texts in order and hands out the answers queued with answerYes or
    // answerNo. Texts stay until clear(), so a later count includes the earlier messages.
    tarvo::testing::ScriptedMessages caixas;

    // The titles' areas for the reconciliation's settlements.
    explicit Lancamentos(bool titulos = false)
        : t(titulos ? tarvo::testing::TestDatabase{app::registerAppSchema,
                                                   commercial::registerCommercialSchema,
                                                   receivables::registerReceivablesSchema,
                                                   registerTreasurySchema,
                                                   payables::registerPayablesSchema}
                    : tarvo::testing::TestDatabase{app::registerAppSchema,
                                                   registerTreasurySchema})
    {
        // Static state shared by the tests of the program: cleared first, then filled with this
        // fixture's connection, company 1 and user 7.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1,"
                " 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Caixa e Bancos', 1, 4, 'Lançamentos', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Caixa e Bancos', 1, 4, 'S', 'S',"
                " 'S')"_s);
        // Turns double entry on for the branch. A test that needs it off updates this row before
        // it opens its window.
        db.exec(u"INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, HAB_LANCPARTIDADOBRADA) VALUES"
                " (1, 1, 'S')"_s);
        // CONC_PORT separates the two holders: 'N' gives the box the simple layout without a
        // statement, 'S' gives the bank its statement grid. Only the bank has a password.
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, SENHA,"
                " CONC_PORT) VALUES (1, 1, 3, 'CAIXA', NULL, 'N'), (1, 1, 4, 'BANCO', ?, 'S')"_s,
                {hashPassword(u"segredo"_s)});
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 1, 1, 'OPERACIONAL', 0)"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED) VALUES (1, 1, '1.01', 1, 'VENDAS', 'C'), (1, 1, '2.01', 1,"
                " 'DESPESAS', 'D')"_s);
        // Both holders are closed on 31/01/2024, so the first date an entry may take is
        // 01/02/2024, and lists start after the closing.
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 3, ?, 150), (1, 1, 4, ?, 1000)"_s,
                {QDate(2024, 1, 31), QDate(2024, 1, 31)});
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO) VALUES"
                " (901, 1, 1, 3, '1.01', ?, 50, 'C', 'N', 'VENDA'),"
                " (902, 1, 1, 3, '2.01', ?, 20, 'D', 'A', 'BAIXA')"_s,
                {QDate(2024, 2, 10).startOfDay(), QDate(2024, 2, 12).startOfDay()});
        // VALOR_TRANS is text here, as '12.50' and '5' show. Line T0 is dated on the closing
        // itself and must stay out of the list, while T1 of 03/02 belongs in it.
        db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, ID_TRANS,"
                " DESC_TRANS, VALOR_TRANS, DEB_CRED, DT_TRANSACAO) VALUES (1, 1, 1, 4, 'T1',"
                " 'TARIFA', '12.50', 'D', ?), (2, 1, 1, 4, 'T0', 'ANTIGA', '5', 'C', ?)"_s,
                {QDate(2024, 2, 3).startOfDay(), QDate(2024, 1, 31).startOfDay()});
    }
    // Runs before the members go, so the context lets go of its pointer to db while the database
    // is still alive.
    ~Lancamentos() { db::TRyApplicationContext::ResetForTesting(); }

    // Opens and shows the window on the given holder. The caller owns it, so delete-on-close is
    // off to avoid a double delete; keep it in a variable declared after the fixture, so that it
    // goes first. An unknown holder number selects nothing, as findData then returns -1.
    std::unique_ptr<TfrmCXLancamentos> janela(int port)
    {
        auto w = std::make_unique<TfrmCXLancamentos>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->dblckPortador->setCurrentIndex(w->dblckPortador->findData(port));
        return w;
    }

    // Takes the grid as an argument because the window has two, entries and statement lines. A
    // cell without an item gives an empty string.
    static QString celula(QTableWidget *g, int row, int col)
    {
        auto *i = g->item(row, col);
        return i ? i->text() : QString();
    }

    // Counts across all holders, so the mirror row of a transfer would count as well.
    int movimentos() { return db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s).toInt(); }
};

} // namespace

// The box's list runs from its last closing with the running balance; its simple layout hides
// the statement; an entry dated on the closing is refused, the next day saved; a transfer to the
// bank mirrors there.
TEST(FrmCXLancamentos, ListKeyAndTransfer)
{
    Lancamentos f;
    auto w = f.janela(3);
    EXPECT_EQ(w->windowTitle(), u":: Lançamentos ::"_s);
    EXPECT_TRUE(w->partidaDobrada());
    w->actPesquisarExecute();
    ASSERT_EQ(w->wwdbgrdPrincipal->rowCount(), 2);
    // The balance starts at the closing's 150,00: plus 50,00 is 200,00, less 20,00 is 180,00. The
    // debit is stored as 20 with 'D' and shown as -20,00.
    EXPECT_EQ(Lancamentos::celula(w->wwdbgrdPrincipal, 0, 7), u"200,00"_s);
    EXPECT_EQ(Lancamentos::celula(w->wwdbgrdPrincipal, 1, 6), u"-20,00"_s);
    EXPECT_EQ(Lancamentos::celula(w->wwdbgrdPrincipal, 1, 7), u"180,00"_s);
    EXPECT_EQ(w->lblVrIni->text(), u"Saldo Ult. Fechto.: 150,00"_s);
    // The run of spaces is part of the caption, so the comparison holds the exact text.
    EXPECT_EQ(w->lblVrFim->text(), u"Saldo Atual:        180,00"_s);
    EXPECT_FALSE(w->grpExtrato->isVisible());
    EXPECT_TRUE(w->btnConciliacao->isEnabled()); // a cash box reconciles its ticked entries
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXLancamentos"_s);

    w->actNovoExecute();
    ASSERT_TRUE(w->editando());
    w->dbcConta->setCurrentIndex(w->dbcConta->findData(u"2.01"_s));
    // Called by hand, since changing the index from code makes no focus leave the field. It takes
    // the direction from the event: 2.01 is a debit event, so the debit button gets checked.
    w->dbcContaExit();
    EXPECT_TRUE(w->dbrDebito->isChecked());
    w->dbeValor->setText(u"100,00"_s);
    w->dbeHistorico->setText(u"DEPOSITO"_s);
    w->dbeData->setText(u"31/01/2024"_s);
    // These two fields name the other side of the transfer: holder 4 and the event the mirror
    // entry takes there.
    w->dblckPortador3->setCurrentIndex(w->dblckPortador3->findData(4));
    w->dbcContaCP->setCurrentIndex(w->dbcContaCP->findData(u"1.01"_s));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXLancamentos-registro"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"A data do movimento deve ser maior que a data do último fechamento!"_s});
    // The refused row stays open with all its fields, counterpart included, so only the date is
    // typed again.
    EXPECT_TRUE(w->editando());
    f.caixas.clear();
    w->dbeData->setText(u"01/02/2024"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->status(), u"Gravado"_s);
    // The fixture gives holder 4 no entries, so this query can find only the mirror. The debit of
    // 100,00 in the box has to arrive at the bank as a credit.
    EXPECT_EQ(f.db.scalar(u"SELECT DEB_CRED FROM CX_MOVIMENTO WHERE COD_PORT = 4"_s).toString(),
              u"C"_s);
    // One row more, not two: the mirror belongs to the bank and is not listed for the box.
    EXPECT_EQ(w->wwdbgrdPrincipal->rowCount(), 3);
}

// A settlement's entry is neither changed nor deleted; a keyed one is changed and deleted after
// the question; No writes nothing.
TEST(FrmCXLancamentos, ChangeAndDelete)
{
    Lancamentos f;
    auto w = f.janela(3);
    w->actPesquisarExecute();
    w->wwdbgrdPrincipal->selectRow(1);
    w->actAlterarExecute();
    EXPECT_FALSE(w->editando());
    w->actExcluirExecute();
    // One message for the refused change and one for the refused deletion; no question is asked
    // and no row goes.
    EXPECT_EQ(f.caixas.texts().size(), 2);
    EXPECT_EQ(f.movimentos(), 2);
    f.caixas.clear();
    w->wwdbgrdPrincipal->selectRow(0);
    w->actAlterarExecute();
    ASSERT_TRUE(w->editando());
    w->dbeValor->setText(u"75,00"_s);
    w->actSalvarExecute();
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VR_MOVIM FROM CX_MOVIMENTO WHERE SEQ = 901"_s).toDouble(), 75);
    // The list is recalculated after the save: 150,00 + 75,00 = 225,00.
    EXPECT_EQ(Lancamentos::celula(w->wwdbgrdPrincipal, 0, 7), u"225,00"_s);
    w->wwdbgrdPrincipal->selectRow(0);
    // With No, both the entry and the audit log must be untouched: two entries remain and no
    // 'EXCLUIR' row is written.
    f.caixas.answerNo();
    w->actExcluirExecute();
    EXPECT_EQ(f.movimentos(), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s).toInt(),
              0);
    w->wwdbgrdPrincipal->selectRow(0);
    // The same row and the same action with Yes, so the answer alone makes the difference; entry
    // 902 is what remains.
    f.caixas.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(f.movimentos(), 1);
    EXPECT_EQ(w->status(), u"Excluido"_s);
}

// The bank asks its password at the first search and lists nothing; the right one lists the
// statement lines after the closing and the totals.
TEST(FrmCXLancamentos, PasswordAndStatementLines)
{
    Lancamentos f;
    auto w = f.janela(4);
    // The search stops at the password panel, and the grid stays empty until the right password is
    // given.
    w->actPesquisarExecute();
    EXPECT_TRUE(w->senha.pnlSenha->isVisible());
    EXPECT_EQ(w->wwdbgrdPrincipal->rowCount(), 0);
    // A wrong password closes the panel and lists nothing; the clerk has to search again to get
    // another try.
    w->senha.edtSenha->setText(u"errada"_s);
    w->sbtOkClick();
    EXPECT_FALSE(w->senha.pnlSenha->isVisible());
    EXPECT_EQ(w->wwdbgrdConciliacao->rowCount(), 0);
    // The refused try's wait is over.
    VerificacaoSenhasPortadorCaixa().forgetRefusals();
    // The search brings the panel back. The refusals were cleared through a temporary object, so
    // their record is kept outside any single checker; without that step the wait would stand in
    // the way of the right password.
    w->actPesquisarExecute();
    w->senha.edtSenha->setText(u"segredo"_s);
    w->sbtOkClick();
    // The OK button carries on with the search that was held back: the statement appears without a
    // further call.
    EXPECT_TRUE(w->grpExtrato->isVisible());
    // One line out of two: T0 falls on the closing date and is left out.
    ASSERT_EQ(w->wwdbgrdConciliacao->rowCount(), 1);
    EXPECT_EQ(Lancamentos::celula(w->wwdbgrdConciliacao, 0, 3), u"T1"_s);
    // The debit total of the lines is T1's 12,50, while the bank has no entries yet, so the
    // entries' total is 0,00.
    EXPECT_EQ(w->lblTranDeb->text(), u"* Débito: 12,50"_s);
    EXPECT_EQ(w->lblLancDeb->text(), u"* Débito: 0,00"_s);
    // A repeated search in the same window must not ask for the password again.
    w->actPesquisarExecute();
    EXPECT_FALSE(w->senha.pnlSenha->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXLancamentos-extrato"_s);
}

// "Detalhar Lancto" previews the boleto detail of an entry integrated by a boleto settlement
// (its instalments paid, their sums); a keyed entry has none.
TEST(FrmCXLancamentos, BoletoDetailOfAnIntegratedEntry)
{
    Lancamentos f;
    // This fixture registers only the application and treasury schemas, so the receivables and
    // boleto tables the detail reads are created here with the columns it needs.
    f.db.exec(u"CREATE TABLE CR_RECEBIMENTO_PAGTO (COD_EMP INTEGER, LOTE INTEGER, COD_BAIXA"
              " VARCHAR(20))"_s);
    f.db.exec(u"CREATE TABLE CR_RECEBIMENTO_PARCELAS (COD_EMP INTEGER, COD_FIL INTEGER, TITULO"
              " INTEGER, TIPO CHAR(4), SERIE VARCHAR(3), PARCELA INTEGER, LOTE INTEGER)"_s);
    f.db.exec(u"CREATE TABLE CR_PARCELAS (COD_EMP INTEGER, COD_DIV INTEGER, TITULO INTEGER, TIPO"
              " CHAR(4), SERIE VARCHAR(3), PARCELA INTEGER, BOLID INTEGER, VR_PAGO NUMERIC(12,2),"
              " JUROS NUMERIC(12,2), DESCONTO NUMERIC(12,2))"_s);
    f.db.exec(u"CREATE TABLE CB_BOLETOCOBRANCA (COD_EMP INTEGER, NOSSONUMERO INTEGER, SEUNUMERO"
              " VARCHAR(20))"_s);
    // The path to the detail runs by keys: COD_BAIXA 'BXB1' gives LOTE 70, the lot gives
    // instalments 1 and 2 of title 500, and their BOLID 31 and 32 give the boletos' SEUNUMERO. The
    // payment row is there twice, yet each instalment must count once: 12,50 + 7,50 = 20,00.
    f.db.exec(u"INSERT INTO CR_RECEBIMENTO_PAGTO VALUES (1, 70, 'BXB1'), (1, 70, 'BXB1')"_s);
    f.db.exec(u"INSERT INTO CR_RECEBIMENTO_PARCELAS VALUES (1, 1, 500, 'NF', '1', 1, 70),"
              " (1, 1, 500, 'NF', '1', 2, 70)"_s);
    f.db.exec(u"INSERT INTO CR_PARCELAS VALUES (1, 1, 500, 'NF', '1', 1, 31, 12.5, 1, 0),"
              " (1, 1, 500, 'NF', '1', 2, 32, 7.5, 0, 0.5)"_s);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA VALUES (1, 31, '500/1'), (1, 32, '500/2')"_s);
    // Ties entry 902 to that settlement; 901 keeps no integration and serves as the entry without
    // detail.
    f.db.exec(u"UPDATE CX_MOVIMENTO SET TIPO_INTEGRACAO = 4, COD_BAIXA = 'BXB1' WHERE SEQ = 902"_s);
    QStringList paginas;
    // Stands in for the preview window: each document is turned into text and kept, so the number
    // of previews is the size of the list. It refers to a local variable and is emptied right
    // after the last click.
    report::setPreviewHook([&paginas](const report::Document &d, const QString &) {
        paginas << report::dumpPages(d);
        // When the variable is unset or empty no picture is written, and the test's result does
        // not depend on it.
        const QString pasta = qEnvironmentVariable("TARVO_PICTURES");
        if (!pasta.isEmpty() && !d.pages.empty()) {
            // The size is 210 by 297, an A4 page in millimetres, times the factor 4.0 passed to
            // paintPage; change the two together.
            QImage img(QSize(840, 1188), QImage::Format_RGB32);
            // A new QImage of a given size has undefined pixels, so it is filled before anything
            // is painted on it.
            img.fill(Qt::white);
            QPainter painter(&img);
            report::paintPage(painter, d.pages.front(), 4.0);
            img.save(pasta + u"/TfrmCXLancamentos-detalhe-pagina.png"_s);
        }
    });
    auto w = f.janela(3);
    w->actPesquisarExecute();
    w->wwdbgrdPrincipal->setCurrentCell(0, 2);
    // Two guards are checked: the button is disabled on a keyed entry, and calling its handler
    // directly still opens nothing.
    EXPECT_FALSE(w->sbtConsLancto->isEnabled());
    w->sbtConsLanctoClick();
    EXPECT_TRUE(paginas.isEmpty());
    w->wwdbgrdPrincipal->setCurrentCell(1, 2);
    EXPECT_TRUE(w->sbtConsLancto->isEnabled());
    w->sbtConsLanctoClick();
    // Emptied before the ASSERT below, so a failure there cannot leave the hook pointing at a list
    // that no longer exists.
    report::setPreviewHook({});
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(u":: Detalhe do Lançamento nº 902 ::"_s)) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains(u"500/2"_s));
    EXPECT_TRUE(paginas[0].contains(u"Valor Total:"_s));
    EXPECT_TRUE(paginas[0].contains(u"20,00"_s)) << paginas[0].toStdString();
}

// "Detalhar Lancto" of a settlement opens its read-only view of the entry's batch: the
// receivables one for type 1, the payables one for type 0; another type, or none, shows nothing.
TEST(FrmCXLancamentos, SettlementDetailOfAnIntegratedEntry)
{
    Lancamentos f;
    QList<int> receber, pagar;
    // Both openers are static and receive the parent window and the lot number. Recording only the
    // lots shows which view was asked for and with which batch.
    TfrmCXLancamentos::setDetalheBaixaReceber([&receber](QWidget *, int lote) { receber << lote; });
    TfrmCXLancamentos::setDetalheBaixaPagar([&pagar](QWidget *, int lote) { pagar << lote; });
    auto w = f.janela(3);
    // Each case gives the type, the lot and the lots expected at each opener. Type 0 and NULL are
    // separate cases: code that read NULL as 0 would open the payables view for lot 74.
    const struct {
        QVariant tipo;
        int lote;
        QList<int> receber, pagar;
    } casos[] = {{1, 71, {71}, {}}, {0, 72, {}, {72}}, {3, 73, {}, {}}, {QVariant(), 74, {}, {}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.lote);
        receber.clear();
        pagar.clear();
        f.db.exec(u"UPDATE CX_MOVIMENTO SET TIPO_INTEGRACAO = ?, LOTE_INTEGRACAO = ? WHERE SEQ ="
                  " 902"_s,
                  {c.tipo, c.lote});
        // The row was changed behind the window's back, so a new search has to load the type and
        // lot before the entry is chosen. Row 1 is entry 902.
        w->actPesquisarExecute();
        w->wwdbgrdPrincipal->setCurrentCell(1, 2);
        w->sbtConsLanctoClick();
        EXPECT_EQ(receber, c.receber);
        EXPECT_EQ(pagar, c.pagar);
    }
    // The lambdas refer to this test's local lists, so both openers are emptied before the test
    // ends.
    TfrmCXLancamentos::setDetalheBaixaReceber({});
    TfrmCXLancamentos::setDetalheBaixaPagar({});
}

// The detail page asked for before a search sends the window back to the list; afterwards it
// shows the current entry, and a reconciled one with who reconciled it and when.
TEST(FrmCXLancamentos, DetailPageShowsTheReconciliationOfAReconciledEntry)
{
    Lancamentos f;
    f.db.exec(u"INSERT INTO CX_CONCILIACAO (ID_CONC, USUARIO_CONC, DT_HR_CONC) VALUES (8, 'BIA',"
              " ?)"_s,
              {QDateTime(QDate(2024, 2, 15), QTime(9, 30))});
    // Entry 902 is linked to batch 8, from which the page takes the user and the time; entry 901
    // stays unreconciled.
    f.db.exec(u"UPDATE CX_MOVIMENTO SET FLAG_CONCILIACAO = 'S', ID_CONC = 8 WHERE SEQ = 902"_s);
    auto w = f.janela(3);
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    // Without a search there is no current entry to show, so the window returns to the search page
    // and says why.
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Pesquisa deve ser efetuada para detalhes do registro !"_s});
    w->actPesquisarExecute();
    // The reconciled entry comes first on purpose of the check that follows it: when 901 is shown
    // next, BIA and her time must be gone from the fields.
    const struct {
        int linha;
        QString historico;
        bool conciliado;
        QString usuario, quando;
    } casos[] = {{1, u"BAIXA"_s, true, u"BIA"_s, u"15/02/2024 09:30:00"_s},
                 {0, u"VENDA"_s, false, QString(), QString()}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha);
        // Goes back to the list before choosing the row, so that each round enters the detail page
        // anew and has to refill it.
        w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);
        w->wwdbgrdPrincipal->setCurrentCell(c.linha, 2);
        w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
        EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);
        EXPECT_EQ(w->dbeHistorico->text(), c.historico);
        EXPECT_EQ(w->grpConciliacao->isVisible(), c.conciliado);
        EXPECT_EQ(w->dbeUsConc->text(), c.usuario);
        EXPECT_EQ(w->dbeDtHrConc->text(), c.quando);
        EXPECT_TRUE(w->dbeUsConc->isReadOnly());
        if (c.conciliado)
            tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXLancamentos-conciliacao"_s);
    }
    // Looking at the detail page must not put the window into editing.
    EXPECT_FALSE(w->editando());
}

// Ordering by "Valor" leaves the running balance out of order and paints "Saldo" silver;
// "Retornar Ordenamento" restores order and colour; "#" ticks every row of the simple layout,
// a second click unticks; Ctrl+Delete empties the event filter.
TEST(FrmCXLancamentos, OrderingTicksAndEventFilter)
{
    Lancamentos f;
    auto w = f.janela(3);
    // Event 1.01 leaves entry 901 alone in the list; after the filter is cleared both entries are
    // back.
    w->dblckConta->setCurrentIndex(w->dblckConta->findData(u"1.01"_s));
    w->actPesquisarExecute();
    EXPECT_EQ(w->wwdbgrdPrincipal->rowCount(), 1);
    w->dblckContaLimpa();
    w->actPesquisarExecute();
    ASSERT_EQ(w->wwdbgrdPrincipal->rowCount(), 2);
    w->wwdbgrdPrincipalTitleButtonClick(6); // "Valor": -20,00 first, 50,00 last
    EXPECT_EQ(Lancamentos::celula(w->wwdbgrdPrincipal, 0, 6), u"-20,00"_s);
    // A running balance makes sense only in the original order. Sorted by value, 902 with 180,00
    // stands before 901 with 200,00, so the column is marked as out of order.
    EXPECT_TRUE(w->saldoForaDeOrdem());
    EXPECT_EQ(w->wwdbgrdPrincipal->item(0, 7)->background().color(), QColor(0xC0, 0xC0, 0xC0));
    w->mniRetornarOrdenamento1Click();
    EXPECT_EQ(Lancamentos::celula(w->wwdbgrdPrincipal, 0, 6), u"50,00"_s);
    EXPECT_FALSE(w->saldoForaDeOrdem());
    // No brush at all, not a white one: restoring the order must remove the colour instead of
    // painting over it.
    EXPECT_EQ(w->wwdbgrdPrincipal->item(0, 7)->background().style(), Qt::NoBrush);
    // Column 0 is "#": a click on its title ticks the rows and does not sort them.
    w->wwdbgrdPrincipalTitleButtonClick(0);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(w->wwdbgrdPrincipal->item(r, 0)->checkState(), Qt::Checked);
    w->wwdbgrdPrincipalTitleButtonClick(0);
    EXPECT_EQ(w->wwdbgrdPrincipal->item(1, 0)->checkState(), Qt::Unchecked);
}

// With double entry off the counterpart is hidden and Enter in "Histórico" saves.
TEST(FrmCXLancamentos, EnterInTheHistorySavesWithoutDoubleEntry)
{
    Lancamentos f;
    // Done before the window is opened, so that it starts with double entry off.
    f.db.exec(u"UPDATE CX_PARAMETROS SET HAB_LANCPARTIDADOBRADA = 'N'"_s);
    auto w = f.janela(3);
    EXPECT_FALSE(w->partidaDobrada());
    w->actPesquisarExecute();
    w->actNovoExecute();
    EXPECT_FALSE(w->grpContraPartida->isVisible());
    w->dbcConta->setCurrentIndex(w->dbcConta->findData(u"1.01"_s));
    w->dbeValor->setText(u"5,00"_s);
    w->dbeData->setText(u"01/02/2024"_s);
    // The history is filled last, because Enter in it saves the row with whatever the other fields
    // hold at that moment.
    w->dbeHistorico->setText(u"TROCO"_s);
    // A real key event goes to the field, so the test covers the key handling and not just the
    // save action.
    QTest::keyClick(w->dbeHistorico, Qt::Key_Return);
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->status(), u"Gravado"_s);
    // The two seeded entries plus one: a single key press saves once, and no mirror entry is
    // written.
    EXPECT_EQ(f.movimentos(), 3);
}

// "Arquivo OFX": the chosen file's transactions join the statement list, the same file again
// adds nothing; another bank's file stores nothing and says so twice; a holder whose password
// was not typed shows the panel and asks for no file.
TEST(FrmCXLancamentos, StatementFileImport)
{
    Lancamentos f;
    tarvo::ui::ScriptedFilePicker arquivos;
    // The macro is a string literal holding the data folder, joined to the file name when
    // compiled. The name carries bank 341, the number the holder needs for the import to be
    // accepted.
    const QString arquivo = QStringLiteral(TARVO_TREASURY_DADOS "/ofx_341.ofx");
    // Counts the bank's rows in the table, T0 included, so it runs one above the grid, which
    // leaves that line out.
    const auto linhas = [&] {
        return f.db.scalar(u"SELECT COUNT(*) FROM CX_EXTRATO WHERE COD_PORT = 4"_s).toInt();
    };

    auto w = f.janela(4);
    w->btnOFXClick();
    EXPECT_TRUE(w->senha.pnlSenha->isVisible());
    // The password comes first: no file is asked for and the table keeps its two lines.
    EXPECT_TRUE(arquivos.pedidos().isEmpty());
    EXPECT_EQ(linhas(), 2);

    // Removes the password, sets a bank number other than the file's, and gives the folder in
    // which the file dialog must start.
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = NULL, COD_BAN = 237, PATH_OFX = '/extratos'"
              " WHERE COD_PORT = 4"_s);
    // A new window is opened on the changed holder; the assignment destroys the old one only after
    // the new one exists.
    w = f.janela(4);
    arquivos.choose(arquivo);
    w->btnOFXClick();
    ASSERT_EQ(arquivos.pedidos().size(), 1);
    EXPECT_EQ(arquivos.pedidos()[0].titulo, u"Arquivo OFX"_s);
    EXPECT_EQ(arquivos.pedidos()[0].inicio, u"/extratos"_s);
    // Compares only the last two messages, the wrong bank and the request for a valid file,
    // whatever came before them.
    EXPECT_EQ(f.caixas.texts().mid(f.caixas.texts().size() - 2),
              (QStringList{u"Número do Banco do extrato bancário não é compatível com o do Portador!"_s,
                           u"Selecione um arquivo válido para realizar o processo de Conciliação!"_s}));
    EXPECT_EQ(linhas(), 2);

    // The window stays open this time. The import then succeeds, so the holder's bank number is
    // read again at each import.
    f.db.exec(u"UPDATE CX_PORTADOR SET COD_BAN = 341 WHERE COD_PORT = 4"_s);
    f.caixas.clear();
    arquivos.choose(QString()); // cancelled: the file chosen before is imported
    w->btnOFXClick();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'|').toStdString();
    // The file adds two lines, 2 + 2 = 4 in the table. The grid shows 3, because T0 still falls on
    // the closing date.
    EXPECT_EQ(linhas(), 4);
    EXPECT_EQ(w->wwdbgrdConciliacao->rowCount(), 3);
    // The same file once more: transactions already stored are recognised, so neither count moves.
    arquivos.choose(arquivo);
    w->btnOFXClick();
    EXPECT_EQ(linhas(), 4);
    EXPECT_EQ(w->wwdbgrdConciliacao->rowCount(), 3);
}

namespace {

// Finds a row by the text of one column, as sorting or reloading can move rows. It returns the
// first match, or -1 when there is none, which a caller must check before using it as an index.
int linhaDe(QTableWidget *g, int coluna, const QString &texto)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, coluna) && g->item(r, coluna)->text() == texto)
            return r;
    return -1;
}

// Gives the column's texts for the rows not hidden, top to bottom. Each visible row needs an item
// in that column, since it is read without a null check.
QStringList visiveis(QTableWidget *g, int coluna)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        if (!g->isRowHidden(r))
            out << g->item(r, coluna)->text();
    return out;
}

} // namespace

// Ticks add the signed amounts (a key on "#" or a click); a double click on a reconciled entry
// or line shows its batch until "Retornar"; the simple layout counts nothing.
TEST(FrmCXLancamentos, TicksTotalsAndBatchDisplay)
{
    Lancamentos f;
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = NULL"_s);
    f.db.exec(u"INSERT INTO CX_CONCILIACAO (ID_CONC, USUARIO_CONC) VALUES (5, 'ANA')"_s);
    // Entry 911 is pending and pairs in value with line T2, both 200,00 debit. Entries 912 and
    // 913, 30,00 + 40,00, are already reconciled with line T3 of 70,00 in batch 5.
    f.db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
              " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO, FLAG_CONCILIACAO, ID_CONC) VALUES"
              " (911, 1, 1, 4, '2.01', ?, 200, 'D', 'N', 'FORNECEDOR', 'N', NULL),"
              " (912, 1, 1, 4, '1.01', ?, 30, 'C', 'N', 'VENDA A', 'S', 5),"
              " (913, 1, 1, 4, '1.01', ?, 40, 'C', 'N', 'VENDA B', 'S', 5)"_s,
              {QDate(2024, 2, 5).startOfDay(), QDate(2024, 2, 6).startOfDay(),
               QDate(2024, 2, 6).startOfDay()});
    f.db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, ID_TRANS,"
              " DESC_TRANS, VALOR_TRANS, DEB_CRED, DT_TRANSACAO, FLAG, ID_CONC) VALUES"
              " (3, 1, 1, 4, 'T2', 'PAGTO', '-200.00', 'D', ?, 'N', NULL),"
              " (4, 1, 1, 4, 'T3', 'DEPOSITO', '70.00', 'C', ?, 'S', 5)"_s,
              {QDate(2024, 2, 5).startOfDay(), QDate(2024, 2, 6).startOfDay()});
    auto w = f.janela(4);
    w->actPesquisarExecute();
    QTableWidget *lanc = w->wwdbgrdPrincipal;
    QTableWidget *ext = w->wwdbgrdConciliacao;
    // Rows are looked up by number and identifier, and a miss stops the test below before -1
    // reaches the grid.
    const int l911 = linhaDe(lanc, 3, u"911"_s);
    const int t2 = linhaDe(ext, 3, u"T2"_s);
    ASSERT_GE(l911, 0);
    ASSERT_GE(t2, 0);
    // With nothing ticked the totals stay hidden. isVisibleTo asks about the widget relative to
    // the window, whatever the state of the window itself on the screen.
    EXPECT_FALSE(w->grpTotSelec->isVisibleTo(w.get()));

    // The current cell must be in column 0, "#", for the key to act on the tick.
    lanc->setCurrentCell(l911, 0);
    QTest::keyClick(lanc, Qt::Key_Space);
    EXPECT_TRUE(w->lancamentoMarcado(l911));
    ext->item(t2, 0)->setCheckState(Qt::Checked); // the check box clicked
    // The totals are integers in ten-thousandths with the sign of the direction: -200,00 times
    // 10000 is -2000000. Integers keep the comparison of both sides exact.
    EXPECT_EQ(w->totaisSelecionados().lancamentos, -2000000);
    EXPECT_EQ(w->totaisSelecionados().transacoes, -2000000);
    EXPECT_TRUE(w->grpTotSelec->isVisibleTo(w.get()));
    EXPECT_EQ(w->cxcedtLanc->text(), w->cxcedtTran->text());
    EXPECT_TRUE(w->cxcedtLanc->text().contains(u"200,00"_s));
    tarvo::testing::expectFitsClerkScreens(w.get());
    // The same key takes the tick away again; on the statement side X does it too. With no ticks
    // left, the totals group disappears.
    QTest::keyClick(lanc, Qt::Key_Space);
    ext->setCurrentCell(t2, 0);
    QTest::keyClick(ext, Qt::Key_X);
    EXPECT_FALSE(w->transacaoMarcada(t2));
    EXPECT_FALSE(w->grpTotSelec->isVisibleTo(w.get()));
    EXPECT_FALSE(w->LancTransacoes()); // 911 is pending

    lanc->setCurrentCell(l911, 0);
    // Entry 911 belongs to no batch, so a double click on it must not start the batch display.
    w->wwdbgrdPrincipalDblClick();
    EXPECT_FALSE(w->btnReturn->isVisibleTo(w.get()));
    lanc->setCurrentCell(linhaDe(lanc, 3, u"912"_s), 0);
    // Attached only around the double click, so that it holds the statements of the batch display
    // alone, and detached before the query plans are examined.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    w->wwdbgrdPrincipalDblClick();
    f.db.setStatementRecorder(nullptr);
    // The batch's pairs are read within the holder's rows.
    for (const tarvo::testing::PlanScan &p : tarvo::testing::ScansOfBigTables(
             f.db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"CX_MOVIMENTO"_s, u"CX_EXTRATO"_s}))
        ADD_FAILURE() << "reads " << p.table.toStdString() << " whole ("
                      << p.planLine.toStdString() << ")\n  " << p.sql.toStdString();
    EXPECT_TRUE(w->btnReturn->isVisibleTo(w.get()));
    // Of the statement lines only T3 belongs to batch 5; the others are hidden, not removed, so
    // "Retornar" can show them again.
    EXPECT_EQ(visiveis(ext, 3), QStringList{u"T3"_s});
    // The caption names a line once per pair. Entries 912 and 913 share the one line T3, hence the
    // identifier twice.
    EXPECT_EQ(w->lblFilter->text(), u"Transações: T3,T3"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXLancamentos-lote"_s);
    w->actPesquisarExecute(); // a search keeps the display
    EXPECT_EQ(visiveis(ext, 3), QStringList{u"T3"_s});
    w->btnReturnClick();
    EXPECT_FALSE(w->btnReturn->isVisibleTo(w.get()));
    EXPECT_EQ(visiveis(ext, 3).size(), ext->rowCount());
    // Back in the full list, the current row is 913, the last entry of the batch, although the
    // double click was on 912.
    EXPECT_EQ(lanc->item(lanc->currentRow(), 3)->text(), u"913"_s);

    // The same from the other side: line T3 leaves its two entries visible and names both.
    ext->setCurrentCell(linhaDe(ext, 3, u"T3"_s), 0);
    w->wwdbgrdConciliacaoDblClick();
    EXPECT_EQ(visiveis(lanc, 3), (QStringList{u"912"_s, u"913"_s}));
    EXPECT_EQ(w->lblFilter->text(), u"Lançamentos: 912,913"_s);
    w->btnReturnClick();
    EXPECT_EQ(visiveis(lanc, 3).size(), lanc->rowCount());

    auto caixa = f.janela(3);
    caixa->actPesquisarExecute();
    // In the simple layout the tick itself is kept, since the box reconciles ticked entries, but
    // there is no other side to compare with, so the total stays 0 and hidden.
    caixa->wwdbgrdPrincipal->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(caixa->lancamentoMarcado(0));
    EXPECT_EQ(caixa->totaisSelecionados().lancamentos, 0);
    EXPECT_FALSE(caixa->grpTotSelec->isVisibleTo(caixa.get()));
}

// LancTransacoes: every listed entry reconciled and a line still open.
TEST(FrmCXLancamentos, EntriesReconciledWithLinesOpen)
{
    Lancamentos f;
    // A bank with a statement but with no entries, closing or password: the search lists at once,
    // and the entry list is empty.
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, CONC_PORT)"
              " VALUES (1, 1, 5, 'BANCO 2', 'S')"_s);
    // The line's FLAG alone changes between the cases, while ID_CONC is 1 in both, so the answer
    // has to come from the flag.
    const struct {
        const char16_t *flag;
        bool esperado;
    } casos[] = {{u"S", false}, {u"N", true}};
    for (const auto &c : casos) {
        f.db.exec(u"DELETE FROM CX_EXTRATO WHERE COD_PORT = 5"_s);
        f.db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, ID_TRANS,"
                  " VALOR_TRANS, DEB_CRED, DT_TRANSACAO, FLAG, ID_CONC) VALUES (9, 1, 1, 5,"
                  " 'X', '1', 'C', ?, ?, 1)"_s,
                  {QDate(2024, 3, 1).startOfDay(), QString::fromUtf16(c.flag)});
        auto w = f.janela(5);
        w->actPesquisarExecute();
        // No entry is listed, so "every entry reconciled" holds trivially and the result depends
        // on the open line alone.
        EXPECT_TRUE(w->lancamentos().isEmpty());
        EXPECT_EQ(w->LancTransacoes(), c.esperado) << QString::fromUtf16(c.flag).toStdString();
    }
}

// The automatic pairing asks once; No writes nothing, Yes one batch per pair, a keyed entry's
// title looked for first.
TEST(FrmCXLancamentos, AutomaticPairingAsksThenRecords)
{
    Lancamentos f;
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = NULL"_s);
    // Entry 914 and line T4 agree in value, direction and day, which makes them a pair. Line T1 of
    // the fixture, 12,50 debit, has no entry to match.
    f.db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
              " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO, FLAG_CONCILIACAO) VALUES"
              " (914, 1, 1, 4, '1.01', ?, 70, 'C', 'N', 'DEPOSITO', 'N')"_s,
              {QDate(2024, 2, 7).startOfDay()});
    f.db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, ID_TRANS,"
              " DESC_TRANS, VALOR_TRANS, VR_TRANS, DEB_CRED, DT_TRANSACAO, FLAG) VALUES"
              " (5, 1, 1, 4, 'T4', 'DEP', '70.00', 70, 'C', ?, 'N')"_s,
              {QDate(2024, 2, 7).startOfDay()});
    auto w = f.janela(4);
    w->actPesquisarExecute();
    // No: the one question is asked, and no batch row may exist afterwards.
    f.caixas.answerNo();
    w->ConciliaAut();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CX_CONCILIACAO"_s).toInt(), 0);
    EXPECT_EQ(f.caixas.texts().size(), 1);
    // Yes: the texts were not cleared, so the earlier question, the new one and the notice about
    // the payment form make three.
    f.caixas.answerYes();
    w->ConciliaAut();
    // The keyed entry's title was looked for first: this holder has no payment form for titles.
    ASSERT_EQ(f.caixas.texts().size(), 3);
    EXPECT_TRUE(f.caixas.texts()[1].startsWith(
        u"Existem um ou mais lançamentos que condizem com transações do arquivo vinculado!"_s));
    EXPECT_TRUE(f.caixas.texts()[2].startsWith(
        u"O portador não possui uma Forma de Pagamento padrão para lançamento de títulos"_s));
    const qint64 lote = f.db.scalar(u"SELECT ID_CONC FROM CX_MOVIMENTO WHERE SEQ = 914"_s)
                            .toLongLong();
    EXPECT_GT(lote, 0);
    // The batch number is what joins the pair: entry and line must carry the same one, above zero.
    EXPECT_EQ(f.db.scalar(u"SELECT ID_CONC FROM CX_EXTRATO WHERE SEQ_EXT = 5"_s).toLongLong(), lote);
    const int r = linhaDe(w->wwdbgrdPrincipal, 3, u"914"_s);
    EXPECT_EQ(w->wwdbgrdPrincipal->item(r, 1)->text(), u"Sim"_s);
    // The list is shown again with column 1 reading "Sim", and the current row stands on the entry
    // just reconciled.
    EXPECT_EQ(w->wwdbgrdPrincipal->currentRow(), r);
}

namespace {

// Bank 4 without password: a credit entry "A" of 100,00 (921), a keyed debit of 100,00 (922),
// credit lines of 60,00, 40,00 and 100,01 and a debit line of 100,00, all of 08/02/2024.
struct Conciliar : Lancamentos {
    // The base constructor seeds its rows first, so the bank's password exists by the time it is
    // removed here. The flag is passed on and decides whether the titles' schemas are registered.
    explicit Conciliar(bool titulos = false) : Lancamentos(titulos)
    {
        db.exec(u"UPDATE CX_PORTADOR SET SENHA = NULL"_s);
        const QDateTime dia = QDate(2024, 2, 8).startOfDay();
        // Everything carries the same day, so direction and amount are what tell the rows apart.
        // Both entries are of 100,00, one credit and one debit.
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO, FLAG_CONCILIACAO) VALUES"
                " (921, 1, 1, 4, '1.01', ?, 100, 'C', 'A', 'BAIXA', 'N'),"
                " (922, 1, 1, 4, '2.01', ?, 100, 'D', 'N', 'PAGTO', 'N')"_s,
                {dia, dia});
        // 60,00 + 40,00 equals entry 921, and 100,01 misses it by one cent. VALOR_TRANS is written
        // once with a comma and otherwise with a point, beside the numeric VR_TRANS. Lines T0 and
        // T1 of the base fixture remain as well.
        db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, ID_TRANS,"
                " DESC_TRANS, VALOR_TRANS, VR_TRANS, DEB_CRED, DT_TRANSACAO, FLAG) VALUES"
                " (11, 1, 1, 4, 'C60', 'DEP', '60.00', 60, 'C', ?, 'N'),"
                " (12, 1, 1, 4, 'C40', 'DEP', '40,00', 40, 'C', ?, 'N'),"
                " (13, 1, 1, 4, 'C10001', 'DEP', '100.01', 100.01, 'C', ?, 'N'),"
                " (14, 1, 1, 4, 'D100', 'PAG', '-100.00', -100, 'D', ?, 'N')"_s,
                {dia, dia, dia, dia});
    }

    // Opens the bank, searches and ticks the given entries and lines. The search must come first,
    // because ticks are set by grid row. The numbers must be in the list: linhaDe gives -1 for a
    // missing one, and that is passed on as it is.
    std::unique_ptr<TfrmCXLancamentos> marca(const QStringList &seqs, const QStringList &ids)
    {
        auto w = janela(4);
        w->actPesquisarExecute();
        for (const QString &s : seqs)
            w->marcaLancamento(linhaDe(w->wwdbgrdPrincipal, 3, s), true);
        for (const QString &i : ids)
            w->marcaTransacao(linhaDe(w->wwdbgrdConciliacao, 3, i), true);
        return w;
    }

    // Counts the batches of all holders, those of the cash box included.
    int lotes() { return db.scalar(u"SELECT COUNT(*) FROM CX_CONCILIACAO"_s).toInt(); }
};

} // namespace

// "Conciliar": one credit entry of 100,00 and lines of 60,00 and 40,00 make one batch of the
// three; both directions, unequal totals or nothing ticked record nothing.
TEST(FrmCXLancamentos, ReconcileTickedRows)
{
    // The first case breaks two rules, debit against credit and 100,00 against 60,00, and still
    // expects one message, so direction is checked before totals. The second shows that a single
    // cent is enough to refuse.
    const struct {
        QStringList lancamentos;
        QStringList transacoes;
        QString mensagem;
    } recusas[] = {
        {{u"922"_s}, {u"C60"_s}, u"Não é possível conciliar uma operação de crédito com uma de"
                                 " débito, por favor, tente novamente!"_s},
        {{u"921"_s}, {u"C10001"_s}, u"Os valores dos Lançamentos e Transações selecionados para"
                                    " conciliação não são compatíveis!\rLançamentos: R$100,00"
                                    "\rTransações: R$100,01"_s},
        {{}, {u"C60"_s}, u"ANA, selecione pelo menos um LANÇAMENTO e uma TRANSAÇÃO BANCÁRIA para"
                         " realizar o processo de Conciliação."_s},
    };
    for (const auto &c : recusas) {
        // A fresh database per case, so no tick, message or batch of one refusal can influence the
        // next.
        Conciliar f;
        auto w = f.marca(c.lancamentos, c.transacoes);
        w->btnConciliacaoClick();
        EXPECT_EQ(f.caixas.texts(), QStringList{c.mensagem});
        EXPECT_EQ(f.lotes(), 0);
        // The four seeded entries, 901, 902, 921 and 922: a refusal must not create one either.
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s).toInt(), 4);
    }

    Conciliar f;
    auto w = f.marca({u"921"_s}, {u"C60"_s, u"C40"_s});
    w->btnConciliacaoClick();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(f.lotes(), 1);
    // Both lines must carry the batch number of entry 921, so one entry can close several lines.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CX_EXTRATO WHERE ID_CONC = (SELECT ID_CONC FROM"
                          " CX_MOVIMENTO WHERE SEQ = 921)"_s)
                  .toInt(),
              2);
    EXPECT_EQ(w->wwdbgrdPrincipal->item(linhaDe(w->wwdbgrdPrincipal, 3, u"921"_s), 1)->text(),
              u"Sim"_s);

    // A cash box reconciles the ticked entries alone.
    auto caixa = f.janela(3);
    caixa->actPesquisarExecute();
    caixa->marcaLancamento(linhaDe(caixa->wwdbgrdPrincipal, 3, u"901"_s), true);
    caixa->btnConciliacaoClick();
    EXPECT_EQ(f.db.scalar(u"SELECT FLAG_CONCILIACAO FROM CX_MOVIMENTO WHERE SEQ = 901"_s)
                  .toString(),
              u"S"_s);
    // The box's batch comes on top of the bank's, 1 + 1 = 2, without any statement line.
    EXPECT_EQ(f.lotes(), 2);
}

// Lines alone (every listed entry reconciled) on a holder not bound to titles: a credit line
// without title, declined, becomes a keyed entry on the branch's receipts event dated on the
// line, reconciled in a batch of its own.
TEST(FrmCXLancamentos, ReconcileALineAloneWithAnEntryOfItsOwn)
{
    Conciliar f(true);
    // With no pending entry left at the bank, lines may be reconciled alone. With entries pending,
    // the same tick is refused for lack of an entry.
    f.db.exec(u"DELETE FROM CX_MOVIMENTO WHERE COD_PORT = 4"_s);
    // Gives the holder the payment form and series a title search needs, while INTEGRA_CR 'N'
    // leaves it unbound, so the title can be declined.
    f.db.exec(u"UPDATE CX_PORTADOR SET FPG_PAD = 1, TIT_SERIE = '1', INTEGRA_CR = 'N' WHERE"
              " COD_PORT = 4"_s);
    // The events for receipts and for payments; the credit line must land on the first, 1.01.
    f.db.exec(u"UPDATE CX_PARAMETROS SET COD_CTA_LIQREC = '1.01', COD_CTA_LIQPAG = '2.01'"_s);
    f.db.exec(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, DESCRICAO, COD_FPG, TIPO_DOCTO,"
              " COD_FIL, COD_PORT) VALUES (1, 1, 'BANCO', 1, 'NF', 1, 4)"_s);
    // An identifier with letters gives no title number: nothing is written.
    auto w = f.marca({}, {u"C60"_s});
    ASSERT_TRUE(w->LancTransacoes());
    w->btnConciliacaoClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"A transação C60 não tem um número de título válido!"_s});
    EXPECT_EQ(f.lotes(), 0);
    f.caixas.clear();
    // The identifier serves as title number, so it becomes numeric. The window is then opened
    // again to list the line under its new name.
    f.db.exec(u"UPDATE CX_EXTRATO SET ID_TRANS = '60' WHERE SEQ_EXT = 11"_s);
    w = f.marca({}, {u"60"_s});
    // Declining the title leads to a keyed entry instead; it does not cancel the reconciliation.
    f.caixas.answerNo();
    w->btnConciliacaoClick();
    EXPECT_TRUE(w->somenteExtrato);
    ASSERT_EQ(f.caixas.texts().size(), 1);
    EXPECT_TRUE(f.caixas.texts()[0].startsWith(u"O lançamento 60 não possui registro"_s))
        << f.caixas.texts()[0].toStdString();
    QSqlQuery e = f.db.exec(u"SELECT COD_CTA, VR_MOVIM, DEB_CRED, TIPO_MOVTO, DATA, ID_CONC FROM"
                            " CX_MOVIMENTO WHERE COD_PORT = 4"_s);
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString().trimmed(), u"1.01"_s);
    EXPECT_EQ(e.value(1).toDouble(), 60);
    EXPECT_EQ(e.value(2).toString(), u"C"_s);
    EXPECT_EQ(e.value(3).toString(), u"N"_s);
    // The entry takes the line's date, 08/02/2024, and not the day on which the button is pressed.
    EXPECT_EQ(db::toDateTime(e.value(4)).date(), QDate(2024, 2, 8));
    // Entry and line share one batch, and the query below finds no second row: a single entry was
    // created.
    EXPECT_EQ(e.value(5).toLongLong(),
              f.db.scalar(u"SELECT ID_CONC FROM CX_EXTRATO WHERE SEQ_EXT = 11"_s).toLongLong());
    EXPECT_FALSE(e.next());
    EXPECT_EQ(f.lotes(), 1);
    // The list stands on the entry the line got.
    EXPECT_EQ(w->wwdbgrdPrincipal->item(w->wwdbgrdPrincipal->currentRow(), 3)->text(),
              f.db.scalar(u"SELECT SEQ FROM CX_MOVIMENTO WHERE COD_PORT = 4"_s).toString());
}

// A new credit entry of the bank bound to receivables: no question, the titles window (here
// its stand-in, which saves the title it is given) prefilled from the entry, then the title
// settled and the entry linked to its settlement; no batch.
TEST(FrmCXLancamentos, ANewEntryOfABoundBankGetsItsTitleSettled)
{
    // Registers the titles' schemas too, since the settlement writes to the receivables tables.
    Conciliar f(true);
    for (const char *sql : {
             "UPDATE CX_PORTADOR SET FPG_PAD = 1, TIT_SERIE = '1', INTEGRA_CR = 'S' WHERE"
             " COD_PORT = 4",
             "UPDATE CX_PARAMETROS SET COD_CTA_LIQREC = '1.01', COD_CTA_LIQPAG = '2.01'",
             "INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, DESCRICAO, COD_FPG, TIPO_DOCTO,"
             " COD_FIL, COD_PORT) VALUES (1, 1, 'BANCO', 1, 'NF', 1, 4)",
             "INSERT INTO TPARAMETROS (COD_EMP, LOTE_CR, COD_BAIXA_CB) VALUES (1, 100, 10)",
             "INSERT INTO CR_PARAMETROS (OBRIG_VINC_CXBC) VALUES ('N')",
             "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1, 'BOLETO',"
             " 'N')",
             "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 20, 'MERCADO')",
             // The sales orders' columns a settlement writes.
             "CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL,"
             " COD_FIL_NF INTEGER, NF INTEGER, SERIE VARCHAR(3), DT_PG TIMESTAMP,"
             " DT_BX TIMESTAMP, PRIMARY KEY (COD_EMP, COD_PED))",
         })
        f.db.exec(QString::fromLatin1(sql));
    QList<NovoTituloConciliacao> pedidos;
    TfrmCXLancamentos::setCriaTituloReceber(
        [&](QWidget *, const NovoTituloConciliacao &n) -> std::optional<TituloConciliacao> {
            pedidos << n;
            // Plays the part of a user who saves the title as offered: the title and one
            // instalment of the full value, both open, for client 20.
            f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                      " DATA, VALOR, SITUACAO) VALUES (1, ?, ?, ?, ?, 20, ?, ?, 'A')"_s,
                      {n.codFil, n.titulo, n.tipoDocto, n.serie, n.data.startOfDay(), n.valor});
            f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                      " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, ?, ?, ?, ?, 1, ?, ?, 'A')"_s,
                      {n.codFil, n.titulo, n.tipoDocto, n.serie, n.data.startOfDay(), n.valor});
            // Reads the title back through the program's own search, so the window receives it in
            // the form a title found that way would have. The value goes in ten-thousandths,
            // 250,00 being 2500000, and is rounded because a double times 10000 may fall just
            // below the integer.
            return ProcuraTituloConciliacao(f.db, 1, n.codFil, true, n.titulo, n.serie,
                                            n.tipoDocto, std::llround(n.valor * 10000.0));
        });
    auto w = f.janela(4);
    w->actPesquisarExecute();
    w->actNovoExecute();
    ASSERT_TRUE(w->editando());
    w->dbcConta->setCurrentIndex(w->dbcConta->findData(u"1.01"_s));
    w->dbcContaExit();
    w->dbeValor->setText(u"250,00"_s);
    w->dbeHistorico->setText(u"DEPOSITO CLIENTE"_s);
    w->dbeData->setText(u"15/02/2024"_s);
    w->actSalvarExecute();
    // Emptied before the ASSERT that follows, as the lambda refers to the fixture and the local
    // list.
    TfrmCXLancamentos::setCriaTituloReceber({});
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(pedidos.size(), 1);
    // The number is given when the entry is saved, so the test finds it through the history text
    // it typed.
    const int seq = f.db.scalar(u"SELECT SEQ FROM CX_MOVIMENTO WHERE HISTORICO = 'DEPOSITO"
                                " CLIENTE'"_s)
                        .toInt();
    // The entry's own SEQ is offered as title number, and value, date and document type come along
    // with it.
    EXPECT_EQ(pedidos[0].titulo, seq);
    EXPECT_EQ(pedidos[0].seq, seq);
    EXPECT_DOUBLE_EQ(pedidos[0].valor, 250);
    EXPECT_EQ(pedidos[0].data, QDate(2024, 2, 15));
    EXPECT_EQ(pedidos[0].tipoDocto, u"NF"_s);
    QSqlQuery e = f.db.exec(u"SELECT TIPO_MOVTO, TIPO_INTEGRACAO, COD_BAIXA, LOTE_INTEGRACAO,"
                            " FLAG_CONCILIACAO FROM CX_MOVIMENTO WHERE SEQ = ?"_s,
                            {seq});
    ASSERT_TRUE(e.next());
    // The keyed entry has turned from 'N' into 'A', the kind that can no longer be changed or
    // deleted here. Type 1 and its lot are what "Detalhar Lancto" uses to open the receivables
    // settlement.
    EXPECT_EQ(e.value(0).toString(), u"A"_s);
    EXPECT_EQ(e.value(1).toInt(), 1);
    EXPECT_FALSE(e.value(2).toString().isEmpty());
    EXPECT_EQ(e.value(3).toInt(), f.db.scalar(u"SELECT LOTE FROM CR_RECEBIMENTO_PAGTO"_s).toInt());
    // Settling the title is not reconciling: the entry stays open for a later statement line, so
    // there is no flag 'S' and no batch.
    EXPECT_NE(e.value(4).toString(), u"S"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s).toInt(), 1);
    EXPECT_EQ(f.lotes(), 0);
}
