#include "framework/app/app_schema.h"
#include "framework/app/help_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/frm_ajuda.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Company 1; user 7 reads, user 8 holds the help-editing right. User 9 is named "CORVANE" and
// holds nothing: the name alone opens no editing.
struct HelpDb {
    TestDatabase t{{app::registerAppSchema, app::registerHelpSchema}};
    db::Database &db = t.db();

    HelpDb()
    {
        app::seedMenuCatalogue(db);
        app::seedHelpRight(db);
        const app::MenuRoutine right = app::helpEditRight();
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                  " ALTERAR, EXCLUIR) VALUES (1, 8, ?, ?, ?, 'N', 'S', 'N')"),
                {right.system, right.menu, right.item});
        db::TRyApplicationContext::SetConnections(&db);
        db.setFixedClock(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
    }
    ~HelpDb() { db::TRyApplicationContext::ResetForTesting(); }

    void loginAs(int user, const char *name)
    {
        db::TRyApplicationContextUserData data;
        data.companyCode = 1;
        data.userCode = user;
        data.name = s(name);
        db::TRyApplicationContext::SetUserData(data);
    }

    void addHelp(const char *suffix, int id, const char *key, const char *approved,
                 const char *summary, const char *link = "")
    {
        db.exec(s("INSERT INTO T_AJUDA") + s(suffix) +
                    s(" (ID, CLASSE, APROVADO, RESUMO, LINK) VALUES (?, ?, ?, ?, ?)"),
                {id, s(key), approved ? QVariant(s(approved)) : QVariant(), s(summary), s(link)});
    }

    int count(const char *table)
    {
        return db.scalar(s("SELECT COUNT(*) FROM ") + s(table)).toInt();
    }
};

template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(s(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

struct OpenHelp {
    TfrmTemplateAjuda window;
    explicit OpenHelp(const char *key, const char *title = "Tipos")
    {
        window.setHelpKey(s(key));
        window.setTitle(s(title));
        window.FormShow();
    }
    QTextEdit *resumo() { return child<QTextEdit>(window, "dbreResumo"); }
    QTableWidget *campos() { return child<QTableWidget>(window, "dbgCampos"); }
    QTableWidget *rotinas() { return child<QTableWidget>(window, "dbgRotinas"); }
    QAction *action(const char *name) { return child<QAction>(window, name); }
    QPushButton *button(const char *name) { return child<QPushButton>(window, name); }
};

void setRow(QTableWidget *grid, int row, const QStringList &values)
{
    while (grid->rowCount() <= row)
        grid->insertRow(grid->rowCount());
    for (int c = 0; c < values.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(values[c]));
}

TEST(TfrmAjuda, OrdinaryUserReadsApprovedTextOnly)
{
    HelpDb h;
    h.loginAs(7, "MARIA");
    h.addHelp("", 1, "TF_Tipos", "S", "Cadastro de tipos", "https://videos.example.com/tipos");
    h.db.exec(s("INSERT INTO T_AJUDA_CAMPOS (ID, ID_CAMPO, CAMPO, EXTERNO, DESCRICAO)"
                " VALUES (1, 1, 'Código', 'TIPO', 'Código do tipo')"));
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(s("|")).toStdString();
    EXPECT_TRUE(help.window.isReadOnly());
    EXPECT_EQ(help.window.windowTitle(), s(":: Ajuda - Tipos ::"));
    EXPECT_EQ(help.resumo()->toPlainText(), s("Cadastro de tipos"));
    EXPECT_TRUE(help.resumo()->isReadOnly());
    EXPECT_EQ(help.resumo()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(help.campos()->rowCount(), 1);
    EXPECT_EQ(help.campos()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(help.button("btnSalvar")->isHidden());
    EXPECT_TRUE(help.button("btnCancelar")->isHidden());
    EXPECT_FALSE(help.button("btnFechar")->isHidden());
    EXPECT_FALSE(help.action("actSalvar")->isEnabled());
    EXPECT_TRUE(help.action("actSalvar")->shortcut().isEmpty());
    EXPECT_FALSE(child<QPushButton>(help.window, "dbtxtLink")->isHidden());
    // Nothing in the other languages: their menu items stay hidden.
    EXPECT_FALSE(help.action("actIngles")->isVisible());
    EXPECT_FALSE(help.action("actEspanhol")->isVisible());
    // Saving is refused outright in read-only mode.
    EXPECT_FALSE(help.window.actSalvarExecute());
}

TEST(TfrmAjuda, UnapprovedRowsAreInvisibleToReaders)
{
    HelpDb h;
    h.loginAs(7, "MARIA");
    h.addHelp("", 1, "TF_Tipos", "P", "Rascunho");
    h.addHelp("_EN", 1, "TF_Tipos", "N", "Draft");
    h.addHelp("_ES", 1, "TF_Tipos", "S", "Tipos");
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    EXPECT_TRUE(help.resumo()->toPlainText().isEmpty());
    EXPECT_FALSE(help.action("actIngles")->isVisible());
    EXPECT_TRUE(help.action("actEspanhol")->isVisible());
    EXPECT_TRUE(child<QPushButton>(help.window, "dbtxtLink")->isHidden());
    EXPECT_TRUE(child<QLabel>(help.window, "lblVideo")->isHidden());

    ASSERT_TRUE(help.window.escolheIdioma(2));
    EXPECT_EQ(help.window.windowTitle(), s(":: Ayuda - Tipos ::"));
    EXPECT_EQ(help.resumo()->toPlainText(), s("Tipos"));
    EXPECT_EQ(help.button("btnFechar")->text(), s("Cerrar"));
    EXPECT_EQ(help.campos()->horizontalHeaderItem(1)->text(), s("Fuente"));
}

TEST(TfrmAjuda, EveryShowLoadsTheCurrentKey)
{
    HelpDb h;
    h.loginAs(7, "MARIA");
    h.addHelp("", 1, "TfrmRelA", "S", "Relatório A");
    h.addHelp("", 2, "TfrmRelB", "S", "Relatório B");
    ScriptedMessages boxes;
    TfrmTemplateAjuda window;
    auto *resumo = child<QTextEdit>(window, "dbreResumo");
    window.setHelpKey(s("TfrmRelA"));
    window.show();
    EXPECT_EQ(resumo->toPlainText(), s("Relatório A"));
    window.hide();
    window.setHelpKey(s("TfrmRelB"));
    window.show();
    EXPECT_EQ(resumo->toPlainText(), s("Relatório B"));
}

TEST(TfrmAjuda, NameCorvaneGrantsNothing)
{
    HelpDb h;
    h.loginAs(9, "corvane ");
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    EXPECT_TRUE(help.window.isReadOnly());
}

TEST(TfrmAjuda, EditorSeesPendingRowAndItsApprovalText)
{
    HelpDb h;
    h.loginAs(8, "JOANA");
    h.addHelp("", 1, "TF_Tipos", "P", "Rascunho");
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    EXPECT_FALSE(help.window.isReadOnly());
    EXPECT_EQ(help.resumo()->toPlainText(), s("Rascunho"));
    EXPECT_FALSE(help.resumo()->isReadOnly());
    EXPECT_EQ(help.resumo()->contextMenuPolicy(), Qt::CustomContextMenu);
    auto *approval = child<QLabel>(help.window, "dbtxtAprovado");
    EXPECT_EQ(approval->text(), s("Pendente de aprovação"));
    EXPECT_TRUE(approval->styleSheet().contains(s("blue")));
    EXPECT_FALSE(help.button("btnSalvar")->isHidden());
    EXPECT_TRUE(help.button("btnFechar")->isHidden());
    EXPECT_TRUE(child<QPushButton>(help.window, "dbtxtLink")->isHidden());
    EXPECT_FALSE(child<QLineEdit>(help.window, "dbedtLink")->isHidden());
}

TEST(TfrmAjuda, ApprovalTexts)
{
    EXPECT_EQ(TfrmTemplateAjuda::AprovadoDescricao(s("S")), s("Aprovado"));
    EXPECT_EQ(TfrmTemplateAjuda::AprovadoDescricao(s("N")), s("Reprovado"));
    EXPECT_EQ(TfrmTemplateAjuda::AprovadoDescricao(s("P")), s("Pendente de aprovação"));
    EXPECT_EQ(TfrmTemplateAjuda::AprovadoDescricao(s("X")), QString());
    EXPECT_EQ(TfrmTemplateAjuda::TituloDoCaption(s(":: Cadastro de Tipos ::")),
              s("Cadastro de Tipos"));
}

TEST(TfrmAjuda, EditorSavesNewRowApprovedAndLogged)
{
    HelpDb h;
    h.loginAs(8, "JOANA");
    h.addHelp("", 41, "TF_Outra", "S", "Outra");
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    // English text: numbered after the highest ID of the Portuguese table.
    ASSERT_TRUE(help.window.escolheIdioma(1));
    help.resumo()->setPlainText(s("Register of types"));
    setRow(help.campos(), 0, {s("Code"), s("TIPO"), s("The type code")});
    setRow(help.rotinas(), 0, {s("Products"), s("Stock > Products"), s("Uses the types")});
    ASSERT_TRUE(help.window.actSalvarExecute()) << help.window.lastError().toStdString();
    EXPECT_TRUE(boxes.empty());

    QSqlQuery row = h.db.exec(s("SELECT ID, APROVADO, ESTACAO_CAD, DATAHORA_CAD FROM T_AJUDA_EN"
                                " WHERE CLASSE = 'TF_Tipos'"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 42);
    EXPECT_EQ(row.value(1).toString(), s("S"));
    EXPECT_EQ(db::toDateTime(row.value(3)), QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
    EXPECT_EQ(h.db.scalar(s("SELECT CAMPO FROM T_AJUDA_CAMPOS_EN WHERE ID = 42 AND ID_CAMPO = 1"))
                  .toString(),
              s("Code"));
    EXPECT_EQ(
        h.db.scalar(
                s("SELECT CAMINHO FROM T_AJUDA_RELACAO_ROTINAS_EN WHERE ID = 42 AND ID_ROTINA = 1"))
            .toString(),
        s("Stock > Products"));
    EXPECT_EQ(h.db.scalar(s("SELECT IDIOMA FROM T_AJUDA_LOG WHERE ID_AJUDA = 42")).toString(),
              s("EN"));
    EXPECT_EQ(h.count("T_AJUDA_CAMPOS_LOG"), 1);
    EXPECT_EQ(h.count("T_AJUDA_RELACAO_ROTINAS_LOG"), 1);
    EXPECT_EQ(help.window.result(), int(QDialog::Accepted));
}

TEST(TfrmAjuda, SaveChecksRowsBeforeAnyWrite)
{
    struct Case {
        QStringList field, routine;
        const char *message;
    };
    const Case cases[] = {
        {{s(""), s("X"), s("d")}, {}, "Informe o nome do campo!"},
        {{s("Campo"), s("X"), s("")}, {}, "Informe a descrição do campo!"},
        {{}, {s(""), s("a > b"), s("d")}, "Informe o nome da rotina!"},
        {{}, {s("Rotina"), s(""), s("d")}, "Informe o caminho da rotina!"},
        {{}, {s("Rotina"), s("a > b"), s("")}, "Informe a descrição da rotina!"},
    };
    HelpDb h;
    h.loginAs(8, "JOANA");
    for (const Case &c : cases) {
        ScriptedMessages boxes;
        OpenHelp help("TF_Tipos");
        help.resumo()->setPlainText(s("Resumo"));
        if (!c.field.isEmpty())
            setRow(help.campos(), 0, c.field);
        if (!c.routine.isEmpty())
            setRow(help.rotinas(), 0, c.routine);
        EXPECT_FALSE(help.window.actSalvarExecute());
        EXPECT_EQ(boxes.texts(), QStringList{s(c.message)});
        EXPECT_EQ(h.count("T_AJUDA"), 0);
    }
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    EXPECT_FALSE(help.window.actSalvarExecute());
    EXPECT_EQ(boxes.texts(), QStringList{s("Informe o resumo da tela!")});
}

TEST(TfrmAjuda, ExistingRowIsUpdatedAndListsReplaced)
{
    HelpDb h;
    h.loginAs(8, "JOANA");
    h.addHelp("", 3, "TF_Tipos", "S", "Antigo");
    h.db.exec(s("INSERT INTO T_AJUDA_CAMPOS (ID, ID_CAMPO, CAMPO, EXTERNO, DESCRICAO)"
                " VALUES (3, 1, 'A', '', 'a'), (3, 2, 'B', '', 'b')"));
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    ASSERT_GE(help.campos()->rowCount(), 2);
    help.campos()->removeRow(0);
    help.resumo()->setPlainText(s("Novo"));
    ASSERT_TRUE(help.window.actSalvarExecute()) << help.window.lastError().toStdString();
    EXPECT_EQ(h.count("T_AJUDA"), 1);
    EXPECT_EQ(db::toDateTime(h.db.scalar(s("SELECT DATAHORA_ALT FROM T_AJUDA WHERE ID = 3"))),
              QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
    EXPECT_TRUE(h.db.scalar(s("SELECT DATAHORA_CAD FROM T_AJUDA WHERE ID = 3")).isNull());
    EXPECT_EQ(
        h.db.scalar(s("SELECT CAMPO FROM T_AJUDA_CAMPOS WHERE ID = 3 AND ID_CAMPO = 1")).toString(),
        s("B"));
    EXPECT_EQ(h.db.scalar(s("SELECT COUNT(*) FROM T_AJUDA_CAMPOS WHERE ID = 3")).toInt(), 1);
}

TEST(TfrmAjuda, LanguageSwitchRefusedWithUnsavedChanges)
{
    HelpDb h;
    h.loginAs(8, "JOANA");
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    help.resumo()->setPlainText(s("Digitado"));
    EXPECT_FALSE(help.window.escolheIdioma(1));
    EXPECT_EQ(help.window.language(), 0);
    EXPECT_EQ(help.resumo()->toPlainText(), s("Digitado"));
}

TEST(TfrmAjuda, WithoutConnectionEmptyReadOnlyWindowAndLog)
{
    db::TRyApplicationContext::ResetForTesting();
    ScriptedMessages boxes;
    OpenHelp help("TF_Tipos");
    EXPECT_TRUE(help.window.isReadOnly());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        s("Não foi possível conectar à base de dados da Ajuda.\n\nDetalhes: \n")));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

TEST(TfrmAjuda, LinksOpenOnlyOverHttp)
{
    QList<QUrl> opened;
    setUrlOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    struct Case {
        const char *link;
        bool opens;
    };
    const Case cases[] = {
        {"https://videos.example.com/a?b=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/X", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/x", false},
        {"example.com", false},
        {"", false},
        {"http://", false},
    };
    for (const Case &c : cases) {
        ScriptedMessages boxes;
        opened.clear();
        EXPECT_EQ(AbreLinkExterno(s(c.link)), c.opens) << c.link;
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.link;
        EXPECT_EQ(boxes.count(), c.opens ? 0 : 1) << c.link;
    }

    // The link text of a help row goes the same way.
    HelpDb h;
    h.loginAs(7, "MARIA");
    h.addHelp("", 1, "TF_Tipos", "S", "Resumo", "javascript:alert(1)");
    ScriptedMessages boxes;
    opened.clear();
    OpenHelp help("TF_Tipos");
    child<QPushButton>(help.window, "dbtxtLink")->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(boxes.count(), 1);
    setUrlOpener({});
}

} // namespace
