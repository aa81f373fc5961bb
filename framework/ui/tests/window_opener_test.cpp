#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvo;
using Instancia = ui::ModoAbertura::Instancia;

namespace {

const QString janela = QStringLiteral("TfrmJanelaDoAbridor");

struct Opener {
    ui::WindowOpener opener;
    Opener()
    {
        registerFormClass(janela, [] {
            auto *w = new QWidget;
            w->setObjectName(janela);
            return w;
        });
        ui::installWindowOpener(&opener);
    }
    ~Opener()
    {
        opener.closeAll(janela);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::installWindowOpener(nullptr);
    }
    static ui::ModoAbertura modo(Instancia instancia, int top = 0, int left = 0)
    {
        ui::ModoAbertura m;
        m.instancia = instancia;
        m.top = top;
        m.left = left;
        return m;
    }
};

} // namespace

TEST(WindowOpener, KeepsOneInstancePerClassAndAnswersWhetherItIsOpen)
{
    Opener o;
    ui::WindowOpener &opener = ui::windowOpener();
    ASSERT_EQ(&opener, &o.opener);
    EXPECT_FALSE(opener.isOpen(janela));

    QWidget *first = opener.open(janela, Opener::modo(Instancia::Unica, 20, 40));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(opener.isOpen(janela));
    EXPECT_EQ(opener.instance(janela), first);
    EXPECT_EQ(first->pos(), QPoint(40, 20));
    EXPECT_EQ(first->parentWidget(), nullptr);

    // The open one is reused and placed again.
    first->move(300, 300);
    EXPECT_EQ(opener.open(janela, Opener::modo(Instancia::Unica, 20, 40)), first);
    EXPECT_EQ(first->pos(), QPoint(40, 20));
    // Left alone when only a closed one may be opened.
    EXPECT_EQ(opener.open(janela, Opener::modo(Instancia::UnicaSeFechada)), nullptr);

    // Closing frees it: no longer open, and the next one is new.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opener.isOpen(janela));
    EXPECT_EQ(opener.instance(janela), nullptr);
    QWidget *second = opener.open(janela, Opener::modo(Instancia::UnicaSeFechada));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->testAttribute(Qt::WA_DeleteOnClose));
}

TEST(WindowOpener, NewWindowsEachTimeAndUnknownClasses)
{
    Opener o;
    ui::WindowOpener &opener = ui::windowOpener();
    QWidget *a = opener.open(janela, Opener::modo(Instancia::Nova));
    QWidget *b = opener.open(janela, Opener::modo(Instancia::Nova));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(opener.isOpen(janela));

    // closeAll takes them off at once, before the events free them.
    opener.closeAll(janela);
    EXPECT_FALSE(opener.isOpen(janela));

    EXPECT_EQ(opener.open(QStringLiteral("TfrmNaoRegistrada"), Opener::modo(Instancia::Nova)),
              nullptr);
    EXPECT_FALSE(opener.isOpen(QStringLiteral("TfrmNaoRegistrada")));
}

TEST(WindowOpener, ModalSizeAndOwnPosition)
{
    Opener o;
    ui::ModoAbertura m = Opener::modo(Instancia::Nova, -1, -1);
    m.modal = true;
    m.largura = 268;
    m.altura = 391;
    QWidget *w = ui::windowOpener().open(janela, m);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w->size(), QSize(268, 391));
    EXPECT_TRUE(w->isVisible());
}

namespace {

// An opener whose placing fails, as a window whose show raises.
class FailingOpener : public ui::WindowOpener {
public:
    QPointer<QWidget> shown;

protected:
    void show(QWidget *form, const ui::ModoAbertura &) override
    {
        shown = form;
        throw std::runtime_error("falhou");
    }
};

} // namespace

// A window opened "without show" that is open already is only moved back to its place; a new
// window that asked to be freed on a failure is freed when showing it raises.
TEST(WindowOpener, KeptWithoutShowAndFreedOnAFailure)
{
    Opener o;
    ui::ModoAbertura semExibir = Opener::modo(Instancia::Unica, 0, 0);
    semExibir.exibe = false;
    QWidget *w = o.opener.open(janela, semExibir);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    w->move(200, 100);
    w->hide();
    EXPECT_EQ(o.opener.open(janela, semExibir), w);
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_FALSE(w->isVisible());

    FailingOpener falha;
    ui::ModoAbertura liberada = Opener::modo(Instancia::Nova);
    liberada.modal = true;
    liberada.liberaSeFalhar = true;
    EXPECT_THROW(falha.open(janela, liberada), std::runtime_error);
    EXPECT_TRUE(falha.shown.isNull());
    EXPECT_FALSE(falha.isOpen(janela));
}

namespace {

// Another routine's window, listed in the catalogue (menu 1, item 1 of "Estoques"), opened from
// a window by the logged-in user 5 of company 1.
struct RoutineOpener {
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    Opener o;
    tarvo::testing::ScriptedMessages boxes;

    RoutineOpener()
    {
        db::Database &db = t.db();
        db.exec(QStringLiteral("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, FORMUL,"
                               " ROTINA_VISIVEL, USO_ERP, PRODUTO)"
                               " VALUES ('Estoques', 1, 1, 'Impressão', ?, 'S', 'S', 1)"),
                {janela});
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    ~RoutineOpener() { db::TRyApplicationContext::ResetForTesting(); }
};

} // namespace

TEST(WindowOpener, AnotherRoutinesWindowOpensOnlyWithItsRight)
{
    RoutineOpener r;
    EXPECT_EQ(r.o.opener.open(janela, ui::ModoAbertura()), nullptr);
    EXPECT_TRUE(r.o.opener.refused());
    EXPECT_FALSE(r.o.opener.isOpen(janela));
    EXPECT_EQ(r.boxes.texts(), QStringList{QStringLiteral("Usuário sem acesso à rotina Impressão.")});

    r.boxes.clear();
    r.t.db().exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                                 " ITEM, INCLUIR, ALTERAR, EXCLUIR)"
                                 " VALUES (1, 5, 'Estoques', 1, 1, 'S', 'S', 'S')"));
    EXPECT_NE(r.o.opener.open(janela, ui::ModoAbertura()), nullptr);
    EXPECT_FALSE(r.o.opener.refused());
    EXPECT_TRUE(r.boxes.empty());

    // A window the catalogue does not list belongs to the routine that asked: no check.
    const QString consulta = QStringLiteral("TfrmConsultaDaRotina");
    registerFormClass(consulta, [] { return new QWidget; });
    r.t.db().exec(QStringLiteral("DELETE FROM TUSUARIOS_MENU"));
    EXPECT_NE(r.o.opener.open(consulta, ui::ModoAbertura()), nullptr);
    EXPECT_TRUE(r.boxes.empty());
    r.o.opener.closeAll(consulta);
}
