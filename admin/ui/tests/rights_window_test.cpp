/*
 * Exercises the page that grants menu rights to a user and the window that copies rights between
 * users, comparing the lists on screen with the rows in TUSUARIOS_MENU. A Tela seeds the users, a
 * small menu and a report folder, then signs a user in; the page or form is built on it
 * afterwards. On the rights page the order is user, product, module and then the grant, since the
 * routines are listed once a module is chosen.
 */
#include "admin/admin_schema.h"
#include "admin/direitos_usuario.h"
#include "admin/ui/frm_acesso_usuario.h"
#include "admin/ui/frm_copia_acesso_usuarios.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Company 1: ANA (1, the administrator, signed in) and BRUNO (2); company 2: CARLOS (1).
struct Tela {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAdminSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    // The default signs in the administrator; the test of the refused grant passes 2 to act as
    // BRUNO.
    explicit Tela(int signedIn = 1)
    {
        // CARLOS has the same user code as ANA but in company 2, so code 1 identifies a user only
        // together with the company.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S'), (2, 1, 'CARLOS', 'S')"_s);
        db.exec(u"INSERT INTO TSISTEMAS (COD_EMP, COD_SISTEMA, DESCRICAO) VALUES (1, 1, 'ERP')"_s);
        app::seedMenuCatalogue(db);
        // Item 0 is the heading of menu 1 and shows as "-->Cadastros"; items 1 and 2 are the
        // routines below it.
        db.exec(
            u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
            " VALUES ('Estoques', 1, 0, 'Cadastros', 'S', 1),"
            " ('Estoques', 1, 1, 'Produtos', 'S', 1), ('Estoques', 1, 2, 'Unidades', 'S', 1)"_s);
        // Makes ANA the administrator. The row also turns up in linhas(1), as "Principal 99.1".
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, 'Principal', 99, 1)"_s);
        // The folder and its item are what the report generator's module lists, the folder as
        // heading and the item as a routine.
        db.exec(u"INSERT INTO TMORVICREL_FOLDER (FOLDER_ID, FOLDER_NAME) VALUES (1, 'Vendas')"_s);
        db.exec(u"INSERT INTO TMORVICREL_ITEM (ITEM_ID, FOLDER_ID, ITEM_NAME) VALUES"
                " (10, 1, 'Vendas do mês')"_s);
        db::TRyApplicationContextCompanyData c;
        c.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(c);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = signedIn;
        db::TRyApplicationContext::SetUserData(u);
    }
    // The context is static and would otherwise carry this user into the next test.
    ~Tela() { db::TRyApplicationContext::SetUserData({}); }
    // Reads the rights straight from the table, not from the page, as texts such as "Estoques
    // 1.2". The sort order is fixed so that whole lists can be compared, and only company 1
    // counts.
    QStringList linhas(int usuario)
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT SISTEMA, MENU, ITEM FROM TUSUARIOS_MENU WHERE"
                              " COD_EMPRESA = 1 AND COD_USER = ? ORDER BY SISTEMA, MENU, ITEM"_s,
                              {usuario});
        while (q.next())
            out << u"%1 %2.%3"_s.arg(q.value(0).toString())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt());
        return out;
    }
};

QStringList itens(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A text that is not in the combo gives index -1 and clears the choice. Setting the index does not
// count as a user's pick, so the tests call the click handler themselves afterwards.
void escolhe(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
}

} // namespace

TEST(TfraAcessoUsuario, GrantsAndRemovalsThroughThePageOfAUserBeingAltered)
{
    Tela tela;
    TfraAcessoUsuario page(tela.db, nullptr);
    page.resize(900, 500);
    page.show();
    // Not in edit: nothing changes.
    page.setUsuario(2, u"BRUNO"_s, false);
    EXPECT_FALSE(page.isEnabled());
    // Called directly because a disabled page takes no mouse clicks; the handler has to refuse by
    // itself.
    page.dblckSistemasClick();
    EXPECT_EQ(tela.boxes.texts(),
              QStringList{u"É necessário estar em modo de edição para realizar esta operação!"_s});
    tela.boxes.clear();

    // A user being inserted has no rights until saved once.
    page.setUsuario(0, QString(), true);
    // Edit mode is on here, but user code 0 leads to the same refusal.
    page.dblckSistemasClick();
    EXPECT_EQ(tela.boxes.texts(),
              QStringList{u"É necessário estar em modo de edição para realizar esta operação!"_s});
    tela.boxes.clear();

    page.setUsuario(2, u"BRUNO"_s, true);
    // Entering the routines with no product chosen gives a message, even for a user who can be
    // altered.
    page.tbsAcessoEnter();
    EXPECT_EQ(tela.boxes.texts(),
              QStringList{u"É necessário selecionar o produto que se deseja abrir as rotinas!"_s});
    tela.boxes.clear();
    escolhe(page.dblckSistemas, u"ERP"_s);
    page.dblckSistemasClick();
    escolhe(page.dblckModulo, u"Estoques"_s);
    page.dblckModuloClick();
    EXPECT_EQ(itens(page.grdDisponiveis),
              (QStringList{u"-->Cadastros"_s, u"Produtos"_s, u"Unidades"_s}));

    // Row 2 is "Unidades", item 1.2. Granting it also stores its heading 1.0, so two rows appear,
    // while "Produtos" stays out.
    page.grdDisponiveis->setCurrentRow(2);
    page.sbtInclui->click();
    EXPECT_EQ(tela.linhas(2), (QStringList{u"Estoques 1.0"_s, u"Estoques 1.2"_s}));
    EXPECT_EQ(itens(page.grdSelecionadas), (QStringList{u"-->Cadastros"_s, u"Unidades"_s}));
    // The flags of the highlighted row are stored as they are ticked.
    page.grdSelecionadas->setCurrentRow(1);
    EXPECT_TRUE(page.dbchkExcluir->isChecked());
    // The flag starts ticked on a new grant; one click stores 'N' at once, with no separate save.
    page.dbchkExcluir->click();
    EXPECT_EQ(tela.db
                  .scalar(u"SELECT EXCLUIR FROM TUSUARIOS_MENU WHERE COD_USER = 2 AND"
                          " ITEM = 2"_s)
                  .toString(),
              u"N"_s);

    // "Remover todas rotinas" asks first, No being the default.
    tela.boxes.answerNo();
    // The answer is set before the click because the question is asked and answered inside it.
    // After No both rows must still be there.
    page.SbtExcluiTodos->click();
    EXPECT_EQ(tela.boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(tela.boxes.last().text,
              u"Tem certeza que deseja remover todas rotinas deste usuário ?"_s);
    EXPECT_EQ(tela.linhas(2).size(), 2);
    tela.boxes.answerYes();
    page.SbtExcluiTodos->click();
    EXPECT_TRUE(tela.linhas(2).isEmpty());

    // The report generator's page shows the developer profile instead of the three flags.
    escolhe(page.dblckModulo, moduloGeradorRelatorios());
    page.dblckModuloClick();
    EXPECT_FALSE(page.chkPerfilDesenvolvedor->isHidden());
    EXPECT_TRUE(page.dbchkIncluir->isHidden());
    // Row 0 is the folder heading, so row 1 is the report. As with the menus, granting it brings
    // the heading along.
    page.grdDisponiveis->setCurrentRow(1);
    page.sbtInclui->click();
    EXPECT_EQ(itens(page.grdSelecionadas), (QStringList{u"-->Vendas"_s, u"Vendas do mês"_s}));
    tarvo::testing::expectFitsClerkScreens(&page, u"acesso-usuario"_s);
}

TEST(TfraAcessoUsuario, ARefusedGrantShowsTheRulesMessageAndChangesNothing)
{
    // BRUNO is signed in and tries to extend ANA's rights, so the refusal depends on who acts and
    // not on whose rights are altered.
    Tela tela(2);
    TfraAcessoUsuario page(tela.db, nullptr);
    page.show();
    page.setUsuario(1, u"ANA"_s, true);
    escolhe(page.dblckSistemas, u"ERP"_s);
    page.dblckSistemasClick();
    escolhe(page.dblckModulo, u"Estoques"_s);
    page.dblckModuloClick();
    page.grdDisponiveis->setCurrentRow(0);
    // Taken before the click, since ANA already has her administrator row and an empty list would
    // be the wrong thing to expect.
    const QStringList antes = tela.linhas(1);
    page.sbtInclui->click();
    EXPECT_EQ(tela.boxes.texts(),
              QStringList{u"Esta operação é permitida somente ao administrador do sistema."_s});
    EXPECT_EQ(tela.linhas(1), antes);
    EXPECT_FALSE(page.VerificaAcessoTotal());
}

TEST(TfrmCopiaAcessoUsuarios, CopiesBetweenTheCompanysUsersAndReportsTheOutcome)
{
    Tela tela;
    // Gives ANA an ordinary right beside the administrator one, so that the copy has one row to
    // carry over and one to leave behind.
    tela.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                 " VALUES (1, 1, 'Estoques', 1, 1)"_s);
    TfrmCopiaAcessoUsuarios form(tela.db, nullptr);
    form.show();
    EXPECT_EQ(form.windowTitle(), u":: Copia Acesso Usuários ::"_s);
    // Only the current company's users.
    EXPECT_EQ(form.dblckUsuarioOrigem->count(), 2);
    escolhe(form.dblckUsuarioOrigem, u"ANA"_s);
    escolhe(form.dblckUsuarioDestino, u"BRUNO"_s);

    tela.boxes.answerNo();
    // Answering No leaves BRUNO without rows, which also shows that the rows found after the
    // second run come from that run.
    form.actCopiar->trigger();
    EXPECT_EQ(form.stbPainel1->text(), u"Copia abortada!"_s);
    EXPECT_TRUE(tela.linhas(2).isEmpty());

    tela.boxes.answerYes();
    form.actCopiar->trigger();
    EXPECT_EQ(tela.boxes.last().text, u"Processo de cópia executado com sucesso!"_s);
    EXPECT_EQ(form.stbPainel1->text(), u"Cópia concluída!"_s);
    // Everything but the administrator right.
    EXPECT_EQ(tela.linhas(2), QStringList{u"Estoques 1.1"_s});

    // Index -1 leaves the copy without a source user. The failure is reported both in a box and on
    // the status panel, and only the start of the box's text is compared.
    form.dblckUsuarioOrigem->setCurrentIndex(-1);
    tela.boxes.answerYes();
    form.actCopiar->trigger();
    EXPECT_TRUE(tela.boxes.last().text.startsWith(u"Problemas na cópia : "_s));
    EXPECT_EQ(form.stbPainel1->text(), u"Problemas ao copiar!"_s);
    tarvo::testing::expectFitsClerkScreens(&form, u"copia-acesso"_s);
}
