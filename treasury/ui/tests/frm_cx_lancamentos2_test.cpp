/*
 * Runs the quick-entry window TfrmCXLancamentos2 against a seeded test database and checks what a
 * clerk would see and what reaches the tables. A fixture seeds the rows and signs user 7 in
 * through the static application context, so it clears that context before and after itself. Each
 * test opens the window on a holder, fills its widgets and calls its action methods directly, then
 * reads the grid, the scripted message boxes and the database. Message texts pile up between
 * steps, so a test clears them before it checks a later step.
 */
#include "treasury/ui/frm_cx_lancamentos2.h"

#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/grid_exporter.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// User 7 "ANA" with every right on the quick entries; branch 1 with the cash box 3 (initialised
// on 31/12/2023 with 100,00, closed on 31/01/2024 with 150,00), the bank 4 with password
// "segredo" and the box 5 never initialised; the events "1.01" credit and "2.01" debit (no
// standard history); a keyed February entry and one written by a settlement ("A").
struct Rapidos {
    // Declared before db, which is bound to it: members are initialised in declaration order, so
    // swapping the two would call db() on an object not yet built.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Rapidos()
    {
        // The context is static and outlives a fixture, so what an earlier test left is dropped
        // before this one's connection, company and user go in.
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
                " PRODUTO) VALUES ('Caixa e Bancos', 1, 8, 'Lançamentos Rapidos I', 'S', 'S',"
                " 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Caixa e Bancos', 1, 8, 'S', 'S',"
                " 'S')"_s);
        // Only holder 4 gets a password, stored as the hash of "segredo" and not as the text; a
        // NULL SENHA leaves the other two open without a question.
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, SENHA) VALUES"
                " (1, 1, 3, 'CAIXA', NULL), (1, 1, 4, 'BANCO', ?), (1, 1, 5, 'NOVO', NULL)"_s,
                {hashPassword(u"segredo"_s)});
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 1, 1, 'OPERACIONAL', 0)"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED, HISTORICO_PADRAO) VALUES (1, 1, '1.01', 1, 'VENDAS', 'C', 'VENDA"
                " BALCAO'), (1, 1, '2.01', 1, 'DESPESAS', 'D', NULL)"_s);
        // Two closings for one holder let the tests tell the last from the first: balances must
        // start at 150,00, not at 100,00. Holder 5 gets no closing row, which is what makes it
        // uninitialised.
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 3, ?, 100), (1, 1, 3, ?, 150)"_s,
                {QDate(2023, 12, 31), QDate(2024, 1, 31)});
        // VR_MOVIM is stored without sign and DEB_CRED gives the direction, so the 20 of entry 902
        // has to come out as -20,00 in the grid.
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO) VALUES"
                " (901, 1, 1, 3, '1.01', ?, 50, 'C', 'N', 'VENDA'),"
                " (902, 1, 1, 3, '2.01', ?, 20, 'D', 'A', 'BAIXA')"_s,
                {QDate(2024, 2, 10).startOfDay(), QDate(2024, 2, 12).startOfDay()});
    }
    // The context was given a pointer to db. This body runs before the members are destroyed, so
    // the pointer is dropped while the database still exists.
    ~Rapidos() { db::TRyApplicationContext::ResetForTesting(); }

    // The unique_ptr owns the window, so delete-on-close is switched off; otherwise closing it
    // would delete it a second time. Declare the result after the fixture, so that it is destroyed
    // before the database it uses. A port not in the list gives index -1, that is, no holder
    // chosen.
    std::unique_ptr<TfrmCXLancamentos2> janela(int port)
    {
        auto w = std::make_unique<TfrmCXLancamentos2>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->dblckPortador->setCurrentIndex(w->dblckPortador->findData(port));
        return w;
    }

    // A cell without an item reads as empty text, so a missing value fails the comparison instead
    // of dereferencing null.
    static QString celula(TfrmCXLancamentos2 &w, int row, int col)
    {
        auto *i = w.wwdbgrdPrincipal->item(row, col);
        return i ? i->text() : QString();
    }

    // Counts the entries of all holders, not just those the window lists.
    int movimentos() { return db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s).toInt(); }
};

} // namespace

// The list shows each entry's running balance from the last closing and the caption the
// balances; a new row takes today, the account gives the direction and history; a row dated on
// the last closing is refused naming it, the next day is saved as "N" with its audit row.
TEST(FrmCXLancamentos2, ListAndKeyAnEntry)
{
    Rapidos f;
    auto w = f.janela(3);
    EXPECT_EQ(w->windowTitle(), u" :: Lançamentos Rápidos I :: "_s);
    w->actPesquisarExecute();
    ASSERT_EQ(w->wwdbgrdPrincipal->rowCount(), 2);
    // Column 7 is the running balance: 150,00 from the closing of 31/01 plus 50,00 gives 200,00,
    // and less 20,00 gives 180,00 on the next row.
    EXPECT_EQ(Rapidos::celula(*w, 0, 7), u"200,00"_s);
    EXPECT_EQ(Rapidos::celula(*w, 1, 6), u"-20,00"_s);
    EXPECT_EQ(Rapidos::celula(*w, 1, 7), u"180,00"_s);
    EXPECT_EQ(w->wwdbgrdPrincipal->item(1, 6)->foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(w->dxDockPanel4->title().endsWith(
        u" | Saldo Ult. Fechto: 150,00 | Saldo Atual: 180,00"_s));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXLancamentos2"_s);

    w->actNovoExecute();
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->edtData->text(), QDate::currentDate().toString(u"dd/MM/yy"_s));
    w->dbcbbConta->setCurrentIndex(w->dbcbbConta->findData(u"1.01"_s));
    // Setting the index from code moves no focus, so the handler that fills in the history is
    // called by hand.
    w->dbcbbContaExit();
    EXPECT_EQ(w->edtHistorico->text(), u"VENDA BALCAO"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXLancamentos2-novo"_s);
    w->edtValor->setText(u"10,00"_s);
    // The boundary case: the date equals the last closing, and the rule asks for a later one.
    w->edtData->setText(u"31/01/24"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"A data do movimento deve ser maior que a data do"
                                            " último fechamento, dia 31/01/24 !"_s});
    // The refusal leaves the row open with its account, value and history, which is why correcting
    // the date alone is enough for the second save.
    EXPECT_TRUE(w->editando());
    EXPECT_EQ(f.movimentos(), 2);
    f.caixas.clear();
    w->edtData->setText(u"01/02/24"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->status(), u"Gravado"_s);
    // The seeded entries are of 10/02 and 12/02, so the date 01/02 picks out the new row.
    EXPECT_EQ(f.db.scalar(u"SELECT TIPO_MOVTO FROM CX_MOVIMENTO WHERE DATA = ?"_s,
                          {QDate(2024, 2, 1).startOfDay()})
                  .toString(),
              u"N"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA ="
                          " 'UF_frmCXLancamentos2' AND ACAO = 'SALVAR'"_s)
                  .toInt(),
              1);
    // The third row shows up without another search: saving refreshes the list.
    EXPECT_EQ(w->wwdbgrdPrincipal->rowCount(), 3);
}

// A settlement's entry can be neither changed nor deleted; a keyed one is changed in place and
// deleted after the question.
TEST(FrmCXLancamentos2, ChangeAndDelete)
{
    Rapidos f;
    auto w = f.janela(3);
    w->actPesquisarExecute();
    // Row 1 is entry 902, of type "A". Both actions must stop at their message before any
    // question, so no answer is scripted here.
    w->wwdbgrdPrincipal->selectRow(1);
    w->actAlterarExecute();
    EXPECT_FALSE(w->editando());
    w->actExcluirExecute();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Movimento integrado automaticamente, impossível a alteração do"
                           " lançamento !\rProvidencie o cancelamento (estorno) da baixa CP ou"
                           " CR"_s,
                           u"Movimento integrado automaticamente, impossível a exclusão do"
                           " lançamento !\rProvidencie o cancelamento (estorno) da baixa CP ou"
                           " CR"_s}));
    EXPECT_EQ(f.movimentos(), 2);
    f.caixas.clear();
    w->wwdbgrdPrincipal->selectRow(0);
    w->actAlterarExecute();
    ASSERT_TRUE(w->editando());
    w->edtValor->setText(u"75,00"_s);
    w->actSalvarExecute();
    // Read by SEQ 901: the change must keep the entry's number and not replace the row by a new
    // one.
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VR_MOVIM FROM CX_MOVIMENTO WHERE SEQ = 901"_s).toDouble(), 75);
    // The balance follows the new value at once: 150,00 + 75,00 = 225,00.
    EXPECT_EQ(Rapidos::celula(*w, 0, 7), u"225,00"_s);
    w->wwdbgrdPrincipal->selectRow(0);
    // The answer has to be queued before the action, which asks its question while it runs.
    f.caixas.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(f.movimentos(), 1);
    EXPECT_EQ(w->status(), u"Excluido"_s);
}

// A holder never initialised refuses every save; a holder with a password asks it once.
TEST(FrmCXLancamentos2, InitialisationAndPassword)
{
    Rapidos f;
    auto w = f.janela(5);
    w->actNovoExecute();
    w->dbcbbConta->setCurrentIndex(w->dbcbbConta->findData(u"2.01"_s));
    w->dbcbbContaExit();
    // Event 2.01 has a NULL standard history, so leaving the account field must fill in nothing.
    EXPECT_TRUE(w->edtHistorico->text().isEmpty());
    w->edtHistorico->setText(u"LUZ"_s);
    w->edtValor->setText(u"5,00"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Inicialização do portador não encontrada!"_s});
    // Ends the refused row before another holder is chosen for the password half of the test.
    w->actCancelarExecute();
    f.caixas.clear();

    w->dblckPortador->setCurrentIndex(w->dblckPortador->findData(4));
    w->actPesquisarExecute();
    EXPECT_TRUE(w->senha.pnlSenha->isVisible());
    w->senha.edtSenha->setText(u"segredo"_s);
    w->sbtOkClick();
    EXPECT_FALSE(w->senha.pnlSenha->isVisible());
    // The accepted password holds for this window and holder, so a new row opens without the
    // panel.
    w->actNovoExecute();
    EXPECT_TRUE(w->editando());
    EXPECT_FALSE(w->senha.pnlSenha->isVisible());
}

// The grid button's menu writes each export in the home folder and opens it, none while a row
// is keyed; a saved column layout comes back in the next window.
TEST(FrmCXLancamentos2, GridExportsAndSavedLayout)
{
    Rapidos f;
    QStringList abertos;
    // Replaces the opener for the whole program, so no outside application starts. The lambda
    // keeps a reference to the local list, hence the reset at the end of the test.
    ui::setExportedFileOpener([&abertos](const QString &path) { abertos << path; });
    auto w = f.janela(3);
    w->actPesquisarExecute();
    // The order matters: a name's index is the kind passed to exportaGrid, from 0 for the .slk
    // file to 3 for the .csv file.
    const QStringList arquivos{u"exportgrid.slk"_s, u"exportgrid.html"_s, u"export.txt"_s,
                               u"export.csv"_s};
    for (int kind = 0; kind < arquivos.size(); ++kind)
        w->exportaGrid(kind);
    ASSERT_EQ(abertos.size(), 4);
    for (int kind = 0; kind < arquivos.size(); ++kind)
        EXPECT_EQ(abertos[kind], homePath(arquivos[kind]));
    QFile csv(homePath(u"export.csv"_s));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(texto.contains(u"Saldo"_s)) << texto.toStdString();
    // 180,00 is the last running balance, so the file carries the calculated column in the form
    // the grid shows, decimal comma included.
    EXPECT_TRUE(texto.contains(u"180,00"_s)) << texto.toStdString();
    w->actNovoExecute();
    ASSERT_TRUE(w->editando());
    // The same call that worked above must open nothing while a row is being keyed: the count
    // stays at 4.
    w->exportaGrid(3);
    EXPECT_EQ(abertos.size(), 4);
    w->actCancelarExecute();

    w->wwdbgrdPrincipal->horizontalHeader()->resizeSection(4, 321);
    w->SalvarLayoutPersonalizado1Click();
    // A second window with its own grid, so the width 321 can reach it only through the saved
    // layout.
    auto outra = f.janela(3);
    EXPECT_EQ(outra->wwdbgrdPrincipal->horizontalHeader()->sectionSize(4), 321);
    ui::setExportedFileOpener({});
}
