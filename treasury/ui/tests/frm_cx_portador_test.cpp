/*
 * Runs the holders window on a test database, from opening it to saving, deleting and searching.
 * The fixture fills the tables and sets two pieces of shared state, the application context and
 * the password hash limits, and its destructor undoes both. The tests work through the window's
 * actions and buttons, then check the lists, the messages shown and the stored rows. User links
 * are chosen on screen first and reach the database only with the save, so row counts are taken
 * before and after it.
 */
#include "treasury/ui/frm_cx_portador.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// User 7 "ANA" of company 1 with every right on the holders routine; users 8 "BIA" of company 1
// and 9 "CAIO" of company 2; holder 3 of company 1, linked to 8.
struct JanelaPortador {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    // Read by the member initialiser, before the constructor body lowers the limits, so the
    // destructor can put the earlier values back.
    PasswordHashLimits limites = passwordHashLimits();

    JanelaPortador()
    {
        // Saving a holder hashes its password; the minimum limits keep that work small in the
        // tests.
        setPasswordHashLimits(minimumPasswordHashLimits());
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        // Differs from the name in case only: the user lists show "ANA", while the delete question
        // addresses "Ana".
        usuario.nickname = u"Ana"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // Created here and not by the registered schemas. The code is text, which keeps the zeros
        // of '001'.
        db.exec(u"CREATE TABLE CB_BANCOB (COD_EMP INTEGER, COD_BAN VARCHAR(3), NOME"
                " VARCHAR(40))"_s);
        db.exec(u"INSERT INTO CB_BANCOB VALUES (1, '001', 'BANCO DO BRASIL')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'Matriz')"_s);
        // CAIO belongs to company 2 and is there to be left out of the lists of company 1.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'ANA', 'Ana'), (1, 8, 'BIA', 'Bia'), (2, 9, 'CAIO', 'Caio')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Caixa e Bancos', 1, 3, 'Portador (Caixas e Bancos)', 'S',"
                " 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Caixa e Bancos', 1, 3, 'S', 'S',"
                " 'S')"_s);
        // Code 3 is the highest, so the holder inserted by a test is expected to get 4.
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, CONC_PORT)"
                " VALUES (1, 1, 3, 'CAIXA', 'N')"_s);
        // No column list: the values are company, branch, holder and user, in the order of the
        // table's columns.
        db.exec(u"INSERT INTO CX_PORTADOR_USUARIO VALUES (1, 1, 3, 8)"_s);
    }
    ~JanelaPortador()
    {
        setPasswordHashLimits(limites);
        db::TRyApplicationContext::ResetForTesting();
    }

    // The caller owns the window, hence no deletion on close, and must let it go before the
    // fixture whose db it uses.
    std::unique_ptr<TfrmCXPortador> janela()
    {
        auto w = std::make_unique<TfrmCXPortador>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }

    // For counts: a null result would also come out as 0.
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }

    // Keeps the order of the list, so a comparison checks the order of the names as well.
    static QStringList nomes(QListWidget *lista)
    {
        QStringList out;
        for (int i = 0; i < lista->count(); ++i)
            out << lista->item(i)->text();
        return out;
    }
};

} // namespace

// The window opens with the company's holders and fits the clerks' screens on every page.
TEST(FrmCXPortador, OpensAndFitsOnEveryPage)
{
    JanelaPortador f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Portador (Caixas e Bancos) ::"_s);
    EXPECT_EQ(w->sistema(), u"Caixa e Bancos"_s);
    EXPECT_EQ(w->item(), 3);
    EXPECT_EQ(w->stbPrincipal->findChildren<QLabel *>().last()->text(), u"UF_frmCXPortador"_s);
    EXPECT_EQ(w->adodtsCXPortador.RecordCount(), 1);
    EXPECT_EQ(JanelaPortador::nomes(w->grdSelecionados), QStringList{u"BIA"_s});
    // Only the company's users are offered.
    EXPECT_EQ(JanelaPortador::nomes(w->grdDisponiveis), QStringList{u"ANA"_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXPortador"_s);
    w->actAlterar->trigger();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXPortador-detalhe"_s);
    // Widgets on a tab that is not current are hidden, so the page has to be brought forward
    // before isVisible() can be true for its labels.
    w->pgcPrincipal->setCurrentWidget(w->tbsConciliacao);
    for (QLabel *l : {w->lblExplicaOFX, w->lblExplicaIdentificador, w->lblExplicaIntegracoes})
        EXPECT_TRUE(l->isVisible() && !l->text().isEmpty()) << l->objectName().toStdString();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXPortador-conciliacao"_s);
    w->pgcPrincipal->setCurrentWidget(w->tbsAcesso);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXPortador-acesso"_s);
    w->actCancelar->trigger();
}

// A 9-character password stops the save with nothing written; the corrected save stores the
// typed password hashed, with the links chosen before it.
TEST(FrmCXPortador, NewHolderSavesPasswordAndLinksAtTheSave)
{
    JanelaPortador f;
    auto w = f.janela();
    // Clicked before actNovo on purpose: outside edit and insert mode the button only shows the
    // message.
    w->btnIncluirTodos->click();
    EXPECT_EQ(f.caixas.shown().last().text,
              u"É necessário estar em modo de edição ou inserção para realizar esta operação!"_s);
    w->actNovo->trigger();
    QTest::keyClicks(w->dbeDescricao, u"banco"_s);
    w->btnIncluirTodos->click();
    // A new holder starts without links, so both users of company 1 move across, although BIA is
    // already linked to holder 3.
    EXPECT_EQ(JanelaPortador::nomes(w->grdSelecionados), (QStringList{u"ANA"_s, u"BIA"_s}));
    // Nothing is written before the save.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR_USUARIO"_s), 1);
    // Nine characters, one over the limit of eight.
    w->edtSenha->setText(u"abcd12345"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.shown().last().text, u"O campo senha deve ter no máximo 8 caracteres!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR"_s), 1);
    // Only the password is typed again. The description and the links chosen before the refusal
    // must still be there for the second save.
    w->edtSenha->setText(u"abcd1234"_s);
    // The bank as the holder keeps it: its three digits.
    const int banco = w->dblBanco->findText(u"BANCO DO BRASIL"_s);
    // Stops the test here, since the index is used below and -1 would mean that the bank is not in
    // the list.
    ASSERT_GE(banco, 0);
    EXPECT_EQ(w->dblBanco->itemData(banco).toString(), u"001"_s);
    w->dblBanco->setCurrentIndex(banco);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to stand for the clerk's choice.
    Q_EMIT w->dblBanco->activated(banco);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_BAN FROM CX_PORTADOR WHERE COD_PORT = 4"_s).toString(),
              u"001"_s);
    const QString hash =
        f.db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_PORT = 4"_s).toString();
    // The stored text is a hash, so it is checked through verifyPassword and not compared with the
    // typed password.
    EXPECT_TRUE(verifyPassword(hash, u"abcd1234"_s));
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CX_PORTADOR WHERE COD_PORT = 4"_s).toString(),
              u"BANCO"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR_USUARIO WHERE COD_PORT = 4"_s), 2);

    // Links chosen for an insert that is cancelled are never written.
    w->actNovo->trigger();
    w->btnIncluirTodos->click();
    w->actCancelar->trigger();
    // One link from the fixture plus the two of holder 4; the cancelled insert would have made it
    // 5.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR_USUARIO"_s), 3);
}

// A holder with closings goes, after the question, with its closings and links.
TEST(FrmCXPortador, InitialisedHolderIsDeletedWithItsClosings)
{
    JanelaPortador f;
    // This closing is what makes the holder count as initialised and brings up the question
    // checked below.
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
              " (1, 1, 3, ?, 0)"_s,
              {QDate(2024, 1, 31)});
    auto w = f.janela();
    // Queued before the trigger, because the question comes up while actExcluir is still running.
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.caixas.shown().at(0).text,
              u"Ana, o portador já foi inicializado. Deseja Excluir?"_s);
    EXPECT_EQ(f.caixas.shown().last().text, u"Portador excluído com sucesso!"_s);
    // The fixture has a single holder with one link, so each of the three tables must end up
    // empty.
    for (const QString &tabela : {u"CX_PORTADOR"_s, u"CX_FECHAMENTO"_s, u"CX_PORTADOR_USUARIO"_s})
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM "_s + tabela), 0) << tabela.toStdString();
    EXPECT_EQ(w->adodtsCXPortador.RecordCount(), 0);
}

// The typed text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST(FrmCXPortador, TheSearchTakesTheTypedTextLiterally)
{
    JanelaPortador f;
    // BANCO_B and BANCOXB differ only at the underscore, so "BANCO_" finds both if it is read as a
    // wildcard. The third row is stored as D'A; --5%, with one quote.
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, CONC_PORT) VALUES"
              " (1, 1, 41, 'BANCO_B', 'N'), (1, 1, 42, 'BANCOXB', 'N'),"
              " (1, 1, 43, 'D''A; --5%', 'N')"_s);
    auto w = f.janela();
    w->rdbOpc2->setChecked(true);
    // Together with the fixture's CAIXA there are four holders: a "%" or "_" taken as a wildcard
    // would count 4, not 1. The whole third description is found with semelhanca off, and the OR
    // text must find nothing either way.
    const struct {
        QString texto;
        bool semelhanca;
        int achados;
    } casos[] = {
        {u"BANCO_"_s, true, 1},         {u"_"_s, true, 1},
        {u"5%"_s, true, 1},             {u"%"_s, true, 1},
        {u"D'A"_s, true, 1},            {u"; --"_s, true, 1},
        {u"' OR '1' = '1"_s, true, 0},  {u"D'A; --5%"_s, false, 1},
        {u"' OR '1' = '1"_s, false, 0},
    };
    // One window serves all the cases, so each search must replace the result of the one before.
    // The typed text is printed on failure to tell which case it was.
    for (const auto &k : casos) {
        w->ckbPorSemelhanca->setChecked(k.semelhanca);
        w->edtTxtPesquisa->setText(k.texto);
        w->PesquisaPortadores(false);
        EXPECT_EQ(w->adodtsCXPortador.RecordCount(), k.achados) << k.texto.toStdString();
    }
}
