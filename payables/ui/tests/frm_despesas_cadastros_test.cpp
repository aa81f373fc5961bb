/*
 * Drives the expense group and expense account registers as a clerk would, then checks the result
 * in the windows, the message boxes and the tables. A test builds its own database and application
 * context through one fixture, opens a window on it, and acts through actions, buttons and key
 * presses. The window's dataset cursor is shared state: listing codes moves it, so a test
 * positions it again before altering or deleting. Message texts pile up in the fixture until
 * cleared, which matters wherever a test reads the first text or compares the whole list. Seed
 * rows of company 2 are there to show which rules look at one company and which at the whole
 * table.
 */
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "payables/payables_schema.h"
#include "payables/ui/frm_contas_despesas.h"
#include "payables/ui/frm_grupos_despesas.h"
#include "payables/ui/payables_windows.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// User 7 of company 1 holds both registers' rights. Company 1: groups 1 CONSUMO and 2 PESSOAL,
// accounts 3 LUZ (group 1, with an expense title) and 4 AGUA; company 2 holds group and
// account 9 and links user 9 to account 4. Users 7, 8, 9 work in company 1. Analytic result
// accounts with reduced codes 105, 120, 123 (and a synthetic 12); histories 5 and 51.
struct Cadastros {
    // Declared first because db refers into it, and members are built in this order and destroyed
    // in reverse.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, treasury::registerTreasurySchema, registerPayablesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Cadastros()
    {
        // Each item needs both rows, the menu entry and user 7's rights on it; the three 'S' flags
        // are what the enabled Novo, Alterar and Excluir actions are checked against.
        for (int item : {1, 5}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Contas a Pagar', 1, ?, 'Cadastro', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, ?, 'S', 'S',"
                    " 'S')"_s,
                    {item});
        }
        // BRUNO has a row in both companies, yet the list of available users must show him once.
        // The codes 7, 8, 9 run against the alphabet, so a list in name order differs from one in
        // code order.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA'),"
                " (1, 8, 'ANA'), (1, 9, 'BRUNO'), (2, 9, 'BRUNO')"_s);
        db.exec(u"INSERT INTO CP_GRUPO_CTADESP (COD_EMP, COD_GRUPO, NOME) VALUES (1, 1,"
                " 'CONSUMO'), (1, 2, 'PESSOAL'), (2, 9, 'OUTRA')"_s);
        // The codes 9 in company 2 are the highest in their tables, while company 1 stops at 2 and
        // 4. A new record numbered 10 therefore proves that numbering spans companies.
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO, COD_GRUPO,"
                " HAB_VISUL_POR_USUARIO) VALUES (1, 3, 'LUZ', 1, 'N'), (1, 4, 'AGUA', NULL,"
                " 'S'), (2, 9, 'OUTRA', 9, 'N')"_s);
        // Account 4 exists only in company 1, so this link matches it by code alone.
        db.exec(u"INSERT INTO CP_CONTASDESP_USUARIOS (COD_EMP, COD_CONTA, COD_USER) VALUES"
                " (2, 4, 9)"_s);
        // COD_FORN 3 ties this title to expense account 3, although the title sits in company 2.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " VR_TOTAL, FLAG) VALUES (2, 3, 1, 'NF', 1, 10, 'D')"_s);
        // Account number order and reduced code order differ on purpose: 3.1.01 is 120, 3.1.02 is
        // 123 and 3.1.03 is 105. A search for "1" by account number thus lands on 120, not on 105.
        db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO,"
                " FLAG_SINTANALIT) VALUES (1, '3.1', 12, 'DESPESAS', 'S'), (1, '3.1.01', 120,"
                " 'ENERGIA', 'A'), (1, '3.1.02', 123, 'AGUA', 'A'), (1, '3.1.03', 105,"
                " 'TELEFONE', 'A')"_s);
        db.exec(u"INSERT INTO TS_HISTORICOPADRAO (COD_EMP, COD_HIST, APELIDO, DESCRICAO) VALUES"
                " (1, 5, 'PG', 'PAGAMENTO'), (1, 51, 'PGF', 'PAGAMENTO A FORNECEDOR')"_s);
        // The context is static and outlives a test, so it is emptied before being filled for
        // company 1 and user 7. This has to be done before a window is opened.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"CARLA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    // The body runs before the members are destroyed, so the context lets go of the database
    // pointer while the database still exists.
    ~Cadastros() { db::TRyApplicationContext::ResetForTesting(); }

    // Builds and shows a window owned by the returned pointer. Delete on close is switched off
    // because Qt would otherwise delete the window on closing and the pointer would delete it a
    // second time. Declare the result after the fixture, so that the window goes before its
    // database.
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    QVariant valor(const QString &sql) { return db.scalar(sql); }
};

// Walks the dataset in its own order, so comparisons check sorting as well as content. It leaves
// the cursor at the end; call First or Locate before using the current record.
QList<int> codigos(db::Dataset &d, const char *campo)
{
    QList<int> out;
    for (d.First(); !d.Eof(); d.Next())
        out << d.FieldByName(QString::fromLatin1(campo)).AsInteger();
    return out;
}

// Reads column 0 from top to bottom; every row must have an item there, since the pointer is not
// checked.
QStringList nomes(const QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text();
    return out;
}

} // namespace

TEST(TfrmGruposDespesas, ListsSearchesSavesAndDeletesTheCompanysGroups)
{
    Cadastros c;
    auto w = c.abre<TfrmGruposDespesas>();
    EXPECT_EQ(w->windowTitle(), u":: Grupos de Despesas ::"_s);
    EXPECT_EQ(codigos(w->adodtsGruposDespesas, "COD_GRUPO"), (QList<int>{1, 2}));
    for (QAction *a : {w->actNovo, w->actAlterar, w->actExcluir})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmGruposDespesas"_s);

    // The radio button is held as a pointer to member, so the table of cases names a button
    // without needing a window.
    struct Caso {
        QRadioButton *TfrmGruposDespesas::*opcao;
        bool semelhanca;
        const char *texto;
        QList<int> codigos;
    };
    // "sum" finds CONSUMO from the middle of the name and in lower case. Code 9 exists, but in
    // company 2, so it must give an empty list.
    const Caso casos[] = {
        {&TfrmGruposDespesas::rdbOpc2, true, "sum", {1}},
        {&TfrmGruposDespesas::rdbOpc2, false, "PESSOAL", {2}},
        {&TfrmGruposDespesas::rdbOpc2, true, "%", {}}, // typed, not a wildcard
        {&TfrmGruposDespesas::rdbOpc1, false, "9", {}}, // another company's
        {&TfrmGruposDespesas::rdbOpc1, false, "2", {2}},
    };
    for (const Caso &k : casos) {
        (w.get()->*k.opcao)->setChecked(true);
        w->ckbPorSemelhanca->setChecked(k.semelhanca);
        w->edtTxtPesquisa->setText(QString::fromLatin1(k.texto));
        w->ListaGruposDespesas(false);
        EXPECT_EQ(codigos(w->adodtsGruposDespesas, "COD_GRUPO"), k.codigos) << k.texto;
    }
    // The last case left only group 2 listed; this brings back the full list.
    w->ListaGruposDespesas(true);

    // A new group takes the code after the whole table's highest (company 2's 9).
    w->actNovo->trigger();
    QTest::keyClicks(w->edtDescricao, u"aluguel"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmGruposDespesas.Registro"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(c.valor(u"SELECT NOME FROM CP_GRUPO_CTADESP WHERE COD_EMP = 1 AND COD_GRUPO = 10"_s)
                  .toString(),
              u"ALUGUEL"_s);
    EXPECT_TRUE(w->browseMode());
    // An empty name is refused with the field named; nothing written.
    w->actNovo->trigger();
    w->actSalvar->trigger();
    EXPECT_EQ(c.caixas.texts().value(0), u"Descrição deve ser preenchido(a) !"_s);
    // The three seeded groups plus ALUGUEL make four.
    EXPECT_EQ(c.valor(u"SELECT COUNT(*) FROM CP_GRUPO_CTADESP"_s).toInt(), 4);
    w->actCancelar->trigger();

    // Deleting asks first; a group in use goes too (its account shows no group name).
    w->ListaGruposDespesas(true);
    w->adodtsGruposDespesas.First();
    // The refusal text is still stored and would otherwise be the first one read below.
    c.caixas.clear();
    c.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(c.caixas.texts().value(0), u"Deseja realmente excluir este registro?"_s);
    EXPECT_EQ(c.valor(u"SELECT COUNT(*) FROM CP_GRUPO_CTADESP WHERE COD_EMP = 1"
                      " AND COD_GRUPO = 1"_s)
                  .toInt(),
              0);
}

TEST(TfrmContasDespesas, SavesANewAccountWithItsLookupsAndRefusesToDeleteOneWithTitles)
{
    Cadastros c;
    auto w = c.abre<TfrmContasDespesas>();
    EXPECT_EQ(w->windowTitle(), u":: Contas de Despesas ::"_s);
    EXPECT_EQ(codigos(w->adodtsContasDespesas, "COD_CONTA"), (QList<int>{4, 3})); // by name
    EXPECT_EQ(w->model()->headerData(2, Qt::Horizontal).toString(), u"Grupo"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmContasDespesas"_s);
    // Only the analytic accounts are offered; the months read "01 Mês", "02 Meses"…
    EXPECT_EQ(w->dblckContaResultadoRed->count(), 4);
    EXPECT_EQ(w->dblckRateioCusto->itemText(1), u"01 Mês"_s);
    EXPECT_EQ(w->dblckRateioCusto->itemText(12), u"12 Meses"_s);
    // Listing the codes left the cursor at the end, and the detail checks below need LUZ.
    ASSERT_TRUE(w->adodtsContasDespesas.Locate(u"COD_CONTA"_s, 3));
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    EXPECT_EQ(w->dblckGrupo->currentText(), u"CONSUMO"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmContasDespesas.Registro"_s);
    w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);

    w->actNovo->trigger();
    EXPECT_EQ(w->adodtsContasDespesas.FieldByName(u"HAB_VISUL_POR_USUARIO"_s).AsString(),
              u"N"_s);
    QTest::keyClicks(w->edtDescricao, u"telefone"_s);
    w->dblckGrupo->setCurrentIndex(w->dblckGrupo->findData(2));
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it itself.
    Q_EMIT w->dblckGrupo->activated(w->dblckGrupo->currentIndex());
    // Digits pick the first analytic reduced code starting with them, by account number: "1"
    // and "12" 120, "123" 123; Backspace searches "12" again.
    w->dblckContaResultadoRed->setFocus();
    QTest::keyClick(w->dblckContaResultadoRed, Qt::Key_1);
    // The synthetic account's code is exactly 12; getting 120 shows that it takes no part in the
    // search.
    QTest::keyClick(w->dblckContaResultadoRed, Qt::Key_2);
    EXPECT_EQ(w->adodtsContasDespesas.FieldByName(u"CONTA_RESULTADO_RED"_s).AsInteger(), 120);
    QTest::keyClick(w->dblckContaResultadoRed, Qt::Key_3);
    EXPECT_EQ(w->adodtsContasDespesas.FieldByName(u"CONTA_RESULTADO_RED"_s).AsInteger(), 123);
    // This AGUA is the description of result account 3.1.02, not expense account 4.
    EXPECT_EQ(w->dblckContaResultadoDesc->currentText(), u"AGUA"_s); // the three agree
    QTest::keyClick(w->dblckContaResultadoRed, Qt::Key_Backspace);
    EXPECT_EQ(w->adodtsContasDespesas.FieldByName(u"CONTA_RESULTADO_RED"_s).AsInteger(), 120);
    // No code starts with 9: the buffer empties and the choice stays.
    QTest::keyClick(w->dblckContaResultadoRed, Qt::Key_9);
    EXPECT_EQ(w->adodtsContasDespesas.FieldByName(u"CONTA_RESULTADO_RED"_s).AsInteger(), 120);
    w->dblckHistPadraoCod->setFocus();
    QTest::keyClick(w->dblckHistPadraoCod, Qt::Key_5);
    // "5" alone fits history 5 (PG); the second digit makes it 51, whose short name is PGF.
    QTest::keyClick(w->dblckHistPadraoCod, Qt::Key_1);
    EXPECT_EQ(w->dblckHistPadraoApelido->currentText(), u"PGF"_s);
    // Entry 0 comes before "01 Mês", so the index equals the number of months and 3 is saved as 3.
    w->dblckRateioCusto->setCurrentIndex(3);
    Q_EMIT w->dblckRateioCusto->activated(3);
    // Ctrl+Del empties the group.
    QTest::keyClick(w->dblckGrupo, Qt::Key_Delete, Qt::ControlModifier);
    // The field must become null rather than 0, and the saved row is checked for the same.
    EXPECT_TRUE(w->adodtsContasDespesas.FieldByName(u"COD_GRUPO"_s).IsNull());
    w->actSalvar->trigger();
    EXPECT_TRUE(c.caixas.texts().isEmpty()) << c.caixas.texts().join(u'|').toStdString();
    QSqlQuery q = c.db.exec(u"SELECT DESCRICAO, COD_GRUPO, CONTA_RESULTADO_RED, COD_HIST_PADRAO,"
                            " RATEIO_CUSTO, HAB_VISUL_POR_USUARIO FROM CP_CONTASDESP"
                            " WHERE COD_EMP = 1 AND COD_CONTA = 10"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"TELEFONE"_s);
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toInt(), 120);
    EXPECT_EQ(q.value(3).toInt(), 51);
    EXPECT_EQ(q.value(4).toInt(), 3);
    EXPECT_EQ(q.value(5).toString(), u"N"_s);
    // After saving, the cursor stands on the new record.
    EXPECT_EQ(w->adodtsContasDespesas.FieldByName(u"COD_CONTA"_s).AsInteger(), 10);

    // Account 3 generated a title (in company 2): refused before any question.
    ASSERT_TRUE(w->adodtsContasDespesas.Locate(u"COD_CONTA"_s, 3));
    w->actExcluir->trigger();
    // Comparing the whole list also proves that no confirmation was asked.
    EXPECT_EQ(c.caixas.texts(),
              QStringList{u"Não é possível excluir uma despesa que gerou títulos!"_s});
    EXPECT_EQ(c.valor(u"SELECT COUNT(*) FROM CP_CONTASDESP WHERE COD_CONTA = 3"_s).toInt(), 1);
}

TEST(TfrmContasDespesas, TheVisibilityButtonsWriteAtOnceOnlyWhileAltering)
{
    Cadastros c;
    auto w = c.abre<TfrmContasDespesas>();
    ASSERT_TRUE(w->adodtsContasDespesas.Locate(u"COD_CONTA"_s, 4));
    w->pgcPrincipal->setCurrentWidget(w->tbsVisualizacao);
    EXPECT_EQ(nomes(w->dbgUsuariosDisponiveis), (QStringList{u"ANA"_s, u"BRUNO"_s, u"CARLA"_s}));
    EXPECT_TRUE(nomes(w->dbgUsuariosSelecionados).isEmpty());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmContasDespesas.Visualizacao"_s);
    // Browsing: the message, nothing written.
    for (QToolButton *b : {w->sbtInclui, w->sbtIncluiTodos, w->sbtExclui, w->SbtExcluiTodos}) {
        c.caixas.clear();
        b->click();
        EXPECT_EQ(c.caixas.texts(),
                  QStringList{u"É necessário estar em modo de edição para realizar esta operação!"_s})
            << b->objectName().toStdString();
    }
    // The one row left is the seeded link of company 2.
    EXPECT_EQ(c.valor(u"SELECT COUNT(*) FROM CP_CONTASDESP_USUARIOS"_s).toInt(), 1);

    // From here on no message may appear; the last check of the test relies on this.
    c.caixas.clear();
    w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);
    w->actAlterar->trigger();
    w->pgcPrincipal->setCurrentWidget(w->tbsVisualizacao);
    // "Incluir todas rotinas" skips BRUNO, linked to account 4 in company 2.
    w->sbtIncluiTodos->click();
    EXPECT_EQ(nomes(w->dbgUsuariosSelecionados), (QStringList{u"ANA"_s, u"CARLA"_s}));
    EXPECT_EQ(nomes(w->dbgUsuariosDisponiveis), QStringList{u"BRUNO"_s});
    // Row 1 is CARLA, so removing the current row leaves ANA.
    w->dbgUsuariosSelecionados->setCurrentCell(1, 0);
    w->sbtExclui->click();
    EXPECT_EQ(nomes(w->dbgUsuariosSelecionados), QStringList{u"ANA"_s});
    // BRUNO and CARLA are available again and no cell is picked, so the button takes BRUNO. His
    // link in company 2 stops the button for all users, but not this one.
    w->sbtInclui->click();
    EXPECT_EQ(nomes(w->dbgUsuariosSelecionados), (QStringList{u"ANA"_s, u"BRUNO"_s}));
    // Cancelar does not undo the links.
    w->actCancelar->trigger();
    // ANA and BRUNO remain; the company filter keeps the seeded link out of the count.
    EXPECT_EQ(c.valor(u"SELECT COUNT(*) FROM CP_CONTASDESP_USUARIOS WHERE COD_EMP = 1"_s).toInt(),
              2);
    w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);
    // Cancelling ended the edit, and without a new one the button would only show the message.
    w->actAlterar->trigger();
    w->pgcPrincipal->setCurrentWidget(w->tbsVisualizacao);
    w->SbtExcluiTodos->click();
    EXPECT_TRUE(nomes(w->dbgUsuariosSelecionados).isEmpty());
    EXPECT_TRUE(c.caixas.texts().isEmpty()) << c.caixas.texts().join(u'|').toStdString();
}

TEST(TfrmContasDespesas, BothRegistersOpenByTheirMenuClassNames)
{
    Cadastros c;
    // The names must be registered before a window can be created from them.
    registerPayablesWindows();
    for (const QString &classe : {u"TfrmGruposDespesas"_s, u"TfrmContasDespesas"_s}) {
        // The test owns the created window and destroys it at the end of each pass, before the
        // fixture.
        std::unique_ptr<QWidget> w(CriaFormPorNome(classe));
        ASSERT_NE(w, nullptr) << classe.toStdString();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_NE(qobject_cast<ui::TfrmTempManut *>(w.get()), nullptr);
    }
}
