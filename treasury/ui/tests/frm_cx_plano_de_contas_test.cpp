/*
 * Runs the cash events window and its saving rules on a test database that a fixture fills before
 * each test. The fixture also sets the static application context (connection, company, user)
 * before the window is built, and clears it when the test ends. Window tests trigger the actions
 * as a clerk would, then compare the dataset, the status text and the stored rows. Message boxes
 * are answered from a script, so an answer has to be queued before the action that asks.
 */
#include "treasury/ui/frm_cx_plano_de_contas.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "treasury/evento_caixa.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// User 7 "ANA" of company 1 with every right on the events routine; branches 1 and 2 with a
// group each, and the event "1.01" of branch 1.
struct JanelaEventos {
    // Declared before db, which is bound to it: members are initialised in the order of
    // declaration.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    JanelaEventos()
    {
        // The context is static and outlives a fixture, so it is cleared first in case something
        // was left in it.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'Matriz'),"
                " (1, 2, 'Filial')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Caixa e Bancos', 1, 1, 'Eventos', 'S', 'S', 1)"_s);
        // Tied to the TMENU row above by the same system, menu and item, and to the context by
        // company 1 and user 7. A change to one of these keys has to be made in all three places.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Caixa e Bancos', 1, 1, 'S', 'S',"
                " 'S')"_s);
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 1, 1, 'OPERACIONAL', 0), (1, 2, 2, 'FILIAL DOIS', 0)"_s);
        // Stored with 'C', so "Débito" found checked after actNovo cannot be a leftover of this
        // row.
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED) VALUES (1, 1, '1.01', 1, 'VENDAS', 'C')"_s);
    }
    // The body runs before the members are destroyed, so the context drops its pointer to db while
    // the database still exists.
    ~JanelaEventos() { db::TRyApplicationContext::ResetForTesting(); }

    // The caller owns the window, which works on the fixture's db. Tests declare the fixture
    // first, so the window is destroyed before it.
    std::unique_ptr<TfrmCXPlanodeContas> janela()
    {
        auto w = std::make_unique<TfrmCXPlanodeContas>(db);
        // The unique_ptr deletes the window; deletion on close as well would free it twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }

    static QStringList grupos(QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
};

} // namespace

// The list shows the events with their group; a new event proposes branch 1, "Débito" and the
// groups of branch 1 only, and the list follows the branch chosen.
TEST(FrmCXPlanodeContas, OpensFitsAndGroupsFollowTheBranch)
{
    JanelaEventos f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u" :: Eventos ::"_s);
    EXPECT_EQ(w->item(), 1);
    // The same routine name is expected in the ROTINA column of the audit trail.
    EXPECT_EQ(w->stbPrincipal->findChildren<QLabel *>().last()->text(),
              u"UF_frmCXPlanodeContas"_s);
    auto *modelo = w->dbGridMain->model();
    QStringList titulos;
    for (int c = 0; c < modelo->columnCount(); ++c)
        titulos << modelo->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Filial"_s, u"Código"_s, u"Descrição"_s, u"Tipo"_s,
                                    u"Grupo"_s}));
    // The text exists only in CX_GRUPO, so the list must bring the group's description and not
    // just its code.
    EXPECT_EQ(w->adodtsCXPlanoContas.FieldByName(u"GDESC"_s).AsString(), u"OPERACIONAL"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXPlanodeContas"_s);
    w->actNovo->trigger();
    EXPECT_EQ(w->adodtsCXPlanoContas.FieldByName(u"COD_FIL"_s).AsInteger(), 1);
    EXPECT_TRUE(w->rdgDebito->isChecked());
    EXPECT_EQ(JanelaEventos::grupos(w->dblGrupo), QStringList{u"OPERACIONAL"_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXPlanodeContas-detalhe"_s);
    // Setting the field from code moves no focus, so the exit handler is called by hand before the
    // group list is read again.
    w->adodtsCXPlanoContas.FieldByName(u"COD_FIL"_s).SetAsInteger(2);
    w->dblFilialExit();
    EXPECT_EQ(JanelaEventos::grupos(w->dblGrupo), QStringList{u"FILIAL DOIS"_s});
    w->actCancelar->trigger();
}

// A new event is saved with its typed code; a change is in the audit trail with both images;
// the delete goes and is in the audit trail too.
TEST(FrmCXPlanodeContas, SaveChangeAndDelete)
{
    JanelaEventos f;
    auto w = f.janela();
    w->actNovo->trigger();
    QTest::keyClicks(w->dbeCodigo, u"2.01"_s);
    QTest::keyClicks(w->dbeDescricao, u"despesas"_s);
    // Group 1 belongs to branch 1, the branch a new event proposes; the test never sets the branch
    // itself.
    w->adodtsCXPlanoContas.FieldByName(u"COD_GRUPO"_s).SetAsInteger(1);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    // Typed in lower case, stored in capitals.
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CX_CONTAS WHERE COD_CTA = '2.01'"_s).toString(),
              u"DESPESAS"_s);
    // An insert leaves no audit row. This also makes the change below the only row, so the later
    // query needs neither a filter nor an order.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s).toInt(), 0);

    w->actAlterar->trigger();
    // Without this the typed keys would join the text already there instead of replacing it.
    w->dbeDescricao->clear();
    QTest::keyClicks(w->dbeDescricao, u"gastos"_s);
    w->actSalvar->trigger();
    QSqlQuery log = f.db.exec(u"SELECT ROTINA, TABELA, ACAO, FLASH_ANTERIOR, FLASH_ATUAL FROM"
                              " TLOG_CADASTRO"_s);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), u"UF_frmCXPlanodeContas"_s);
    EXPECT_EQ(log.value(1).toString(), u"CX_CONTAS"_s);
    EXPECT_EQ(log.value(2).toString(), u"SALVAR"_s);
    // The closing bar is part of the match, so a longer description that merely starts with
    // DESPESAS would fail.
    EXPECT_TRUE(log.value(3).toString().contains(u"DESCRICAO: DESPESAS|"_s));
    EXPECT_TRUE(log.value(4).toString().contains(u"DESCRICAO: GASTOS|"_s));
    // Ends the open SELECT before the delete writes to the same table.
    log.finish();

    f.caixas.answerYes();
    w->actExcluir->trigger();
    // A null scalar here means that no row has the code any more.
    EXPECT_TRUE(
        f.db.scalar(u"SELECT COD_CTA FROM CX_CONTAS WHERE COD_CTA = '2.01'"_s).isNull());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s).toInt(),
              1);
}

// The rule refuses a code longer than its column, a group of another branch and a second event
// with the same key.
TEST(FrmCXPlanodeContas, EventRefusals)
{
    JanelaEventos f;
    // Builds an event of company 1 that varies only in code, branch and group, so each refusal can
    // be traced to one of the three.
    const auto evento = [](const QString &cod, int fil, int grupo) {
        EventoCaixa e;
        e.codEmp = 1;
        e.codFil = fil;
        e.codCta = cod;
        e.descricao = u"X"_s;
        e.codGrupo = grupo;
        return e;
    };
    // Eleven characters, one over the limit of ten.
    EXPECT_EQ(RecusaEventoCaixa(f.db, evento(u"12345678901"_s, 1, 1)),
              u"O campo Código aceita no máximo 10 caracteres."_s);
    EXPECT_EQ(RecusaEventoCaixa(f.db, evento(u"9"_s, 1, 2)),
              u"O grupo 2 não pertence à filial 1!"_s);
    // An empty string means accepted. Code and group are those of the refusal above; only the
    // branch changes from 1 to 2, the one that owns group 2.
    EXPECT_EQ(RecusaEventoCaixa(f.db, evento(u"9"_s, 2, 2)), QString());
    try {
        GravaEventoCaixa(f.db, evento(u"1.01"_s, 1, 1), true, u"ANA"_s);
        // Reached only if the save did not throw; branch 1 already has "1.01" from the fixture.
        ADD_FAILURE() << "second event with the same key saved";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Evento 1.01 já cadastrado na filial 1!"_s);
    }
}

// The typed text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST(FrmCXPlanodeContas, TheSearchTakesTheTypedTextLiterally)
{
    JanelaEventos f;
    // TAXA_B and TAXAXB differ only where the underscore stands: as a wildcard, "TAXA_" would find
    // both. The doubled quote stores a single one, D'ARC; -- 5%.
    f.db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO, DEB_CRED)"
              " VALUES (1, 1, '2.01', 1, 'TAXA_B', 'D'), (1, 1, '2.02', 1, 'TAXAXB', 'D'),"
              " (1, 1, '2.03', 1, 'D''ARC; -- 5%', 'D')"_s);
    auto w = f.janela();
    w->rdbOpc2->setChecked(true);
    // With semelhanca a part of the description is enough; without it the whole text must match.
    // Four events exist, so "%" or "_" read as a wildcard would give 4 instead of 1, and the OR
    // text taken as SQL would give rows instead of 0.
    const struct {
        QString texto;
        bool semelhanca;
        int achados;
    } casos[] = {
        {u"TAXA_"_s, true, 1},          {u"_"_s, true, 1},
        {u"5%"_s, true, 1},             {u"%"_s, true, 1},
        {u"D'ARC"_s, true, 1},          {u"; --"_s, true, 1},
        {u"' OR '1' = '1"_s, true, 0},  {u"D'ARC; -- 5%"_s, false, 1},
        {u"' OR '1' = '1"_s, false, 0},
    };
    for (const auto &k : casos) {
        w->ckbPorSemelhanca->setChecked(k.semelhanca);
        w->edtTxtPesquisa->setText(k.texto);
        w->PesquisaEventos(false);
        EXPECT_EQ(w->adodtsCXPlanoContas.RecordCount(), k.achados) << k.texto.toStdString();
    }
}
