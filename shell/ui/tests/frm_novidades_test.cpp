#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "shell/release_news_source.h"
#include "shell/shell_schemas.h"
#include "shell/ui/frm_novidades_contador.h"
#include "shell/ui/frm_novidades_versoes.h"
#include "shell/ui/tests/shell_ui_fixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace tarvo::shell::testing {
namespace {

class NewsWindowTest : public ShellUiTest {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();

    NewsWindowTest()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TSISTEMAS (COD_EMP, COD_SISTEMA, DESCRICAO, COD_SISTEMA_EXTERNO) "
                "VALUES (1, 1, 'Tarvo', 100), (1, 20, 'Gestor de Frota', 300)"_s);
        version(1, u"5.1"_s, QDate(2025, 1, 15));
        version(1, u"5.2"_s, QDate(2025, 2, 20));
        task(1, u"5.1"_s, 11, u"Nova tela de pedidos"_s, u"https://videos.example/11"_s,
             u"Vendas"_s);
        task(1, u"5.2"_s, 12, u"Filtro <por> vendedor"_s, QString(), u"Estoque"_s);
        version(20, u"1.0"_s, QDate(2025, 1, 2));
        task(20, u"1.0"_s, 31, u"Rotas"_s, QString(), u"Frota"_s);
    }
    ~NewsWindowTest() override
    {
        if (TfrmNovidadesVersoes *w = TfrmNovidadesVersoes::instance())
            delete w;
    }

    void version(int product, const QString &name, const QDate &date)
    {
        PRC_ERP_INSERE_TNOVIDADES_VERSOES(db, 1, product, name, date);
    }

    void task(int product, const QString &versionName, int id, const QString &title,
              const QString &link, const QString &module)
    {
        PRC_ERP_INSERE_TNOVIDADES_TAREFAS(
            db, {.PCOD_EMP = 1,
                 .PPRODUTO = product,
                 .PVERSAO = versionName,
                 .PID = id,
                 .PTITULO = title,
                 .PDESCRICAO = u"O que mudou em "_s + title,
                 .PCAMINHO = u"Vendas > Pedidos"_s,
                 .PLINK_AUX = link.isEmpty() ? std::nullopt : std::optional(link),
                 .PSOLICITANTE = u"N"_s});
        PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS(db, {.PCOD_EMP = 1,
                                                       .PPRODUTO = product,
                                                       .PVERSAO = versionName,
                                                       .PID_TAREFA = id,
                                                       .PDESCRICAO = module});
    }

    TfrmNovidadesVersoes *open(std::function<void()> onClosed = {})
    {
        TfrmNovidadesVersoes *w = TfrmNovidadesVersoes::Open(nullptr, std::move(onClosed), &db);
        return w;
    }

    int readMarks(int product)
    {
        return db
            .scalar(u"SELECT COUNT(*) FROM TUSUARIOS_LEITURA_VERSOES WHERE COD_EMP = 1 "
                    "AND COD_USUARIO = 5 AND PRODUTO = ?"_s,
                    {product})
            .toInt();
    }

    static QStringList treeRows(QTreeWidget *tree)
    {
        QStringList rows;
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            rows << QString(depth, u'-') + item->text(0) +
                        (item->font(0).bold() ? u"*"_s : QString());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return rows;
    }
};

TEST_F(NewsWindowTest, ShowsTheVersionTreeAndTheTasksOfTheSelectedVersion)
{
    TfrmNovidadesVersoes *w = open();
    EXPECT_EQ(w->windowTitle(), u":: Novidades das Versões ::"_s);
    EXPECT_TRUE(w->hasNews());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->pgcSistemas->currentIndex(), 0);
    EXPECT_EQ(w->pgcSistemas->count(), 4);
    EXPECT_FALSE(w->lblVersao->text().isEmpty());

    QTreeWidget *tree = w->tab(0).tree;
    EXPECT_EQ(treeRows(tree), (QStringList{u"Todas*"_s, u"-2025*"_s, u"--5.2*"_s, u"--5.1*"_s}));
    EXPECT_EQ(tree->currentItem()->text(0), u"Todas"_s);

    const QString all = w->tab(0).details->toPlainText();
    EXPECT_TRUE(all.contains(u"20/02/2025 - 5.2"_s));
    EXPECT_TRUE(all.contains(u"15/01/2025 - 5.1"_s));
    EXPECT_TRUE(all.contains(u"Filtro <por> vendedor"_s));
    EXPECT_TRUE(all.contains(u"Vendas > Pedidos"_s));
    EXPECT_EQ(all.count(u"Vídeo: "_s), 1);
    EXPECT_TRUE(all.contains(u"Vídeo: https://videos.example/11"_s));
    EXPECT_LT(all.indexOf(u"5.2"_s), all.indexOf(u"5.1"_s));

    EXPECT_EQ(w->cxchkModulo->checkedTexts(), QStringList{u"Todos"_s});
    EXPECT_EQ(w->cxchkModulo->itemText(1), u"Estoque"_s);
    EXPECT_EQ(w->cxchkModulo->itemText(2), u"Vendas"_s);

    // A task without a link shows no video line.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
    w->PesquisaTarefas(0);
    EXPECT_FALSE(w->tab(0).details->toPlainText().contains(u"Vídeo"_s));
    EXPECT_TRUE(w->tab(0).details->toPlainText().contains(u"Filtro <por> vendedor"_s));
}

TEST_F(NewsWindowTest, OnlyUpAndDownArrowsSearch)
{
    TfrmNovidadesVersoes *w = open();
    QTreeWidget *tree = w->tab(0).tree;
    QTextEdit *details = w->tab(0).details;
    const auto release = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(tree, &event);
    };
    details->clear();
    release(Qt::Key_Left);
    release(Qt::Key_Right);
    EXPECT_TRUE(details->toPlainText().isEmpty());
    release(Qt::Key_Down);
    EXPECT_FALSE(details->toPlainText().isEmpty());
    details->clear();
    release(Qt::Key_Up);
    EXPECT_FALSE(details->toPlainText().isEmpty());
}

TEST_F(NewsWindowTest, TheModuleFilterAndTheKeywordNarrowTheSearch)
{
    TfrmNovidadesVersoes *w = open();
    w->cxchkModulo->setChecked(0, false);
    w->cxchkModulo->setChecked(1, true); // Estoque
    w->PesquisaTarefas(0);
    EXPECT_FALSE(w->tab(0).details->toPlainText().contains(u"Nova tela"_s));
    EXPECT_TRUE(w->tab(0).details->toPlainText().contains(u"Filtro"_s));

    w->cxbtnLimparModulo->click();
    EXPECT_EQ(w->cxchkModulo->checkedTexts(), QStringList{u"Todos"_s});
    w->tab(0).keyword->setText(u"  tela  "_s);
    w->PesquisaTarefas(0);
    EXPECT_TRUE(w->tab(0).details->toPlainText().contains(u"Nova tela"_s));
    EXPECT_FALSE(w->tab(0).details->toPlainText().contains(u"Filtro"_s));

    w->tab(0).clearKeyword->click();
    EXPECT_TRUE(w->tab(0).keyword->text().isEmpty());

    // An empty module selection falls back to "Todos" when searching.
    w->cxchkModulo->unselectAll();
    w->tab(0).search->click();
    EXPECT_EQ(w->cxchkModulo->checkedTexts(), QStringList{u"Todos"_s});
}

TEST_F(NewsWindowTest, PesquisarMarksTheProductReadAndTheTreeTurnsNormal)
{
    TfrmNovidadesVersoes *w = open();
    EXPECT_EQ(readMarks(1), 0);
    w->tab(0).search->click();
    EXPECT_EQ(readMarks(1), 2);
    w->CarregaVersoes(0, 1);
    EXPECT_EQ(treeRows(w->tab(0).tree),
              (QStringList{u"Todas"_s, u"-2025"_s, u"--5.2"_s, u"--5.1"_s}));
    EXPECT_EQ(ContadorNovidades(db, 1, 5), 1); // the other product's version
}

TEST_F(NewsWindowTest, ClosingMarksTheVisitedTabsAndUpdatesTheCounter)
{
    int counterUpdates = 0;
    TfrmNovidadesVersoes *w = open([&] { ++counterUpdates; });
    w->pgcSistemas->setCurrentIndex(3);
    EXPECT_EQ(w->tab(3).tag, 1);
    EXPECT_EQ(w->cbbSistema->currentText(), u"Gestor de Frota"_s);
    EXPECT_TRUE(w->tab(3).details->toPlainText().contains(u"Rotas"_s));
    // A tab without versions is not visited.
    w->pgcSistemas->setCurrentIndex(1);
    EXPECT_EQ(w->tab(1).tag, 0);

    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfrmNovidadesVersoes::instance(), nullptr);
    EXPECT_EQ(counterUpdates, 1);
    EXPECT_EQ(readMarks(1), 2);
    EXPECT_EQ(readMarks(20), 1);
    EXPECT_EQ(ContadorNovidades(db, 1, 5), 0);
}

TEST_F(NewsWindowTest, WithoutNewsOfOtherProductsTheWindowSaysTheQueryFailed)
{
    // News of the system itself only.
    db.exec(u"DELETE FROM TNOVIDADES_VERSOES WHERE PRODUTO = 20"_s);
    int counterUpdates = 0;
    TfrmNovidadesVersoes *w = open([&] { ++counterUpdates; });
    const QString message = u"Não foi possível realizar a consulta externa das Novidades das "
                            "Versões!\rEntre em contato com o Suporte Técnico!"_s;
    EXPECT_EQ(boxes.texts(), QStringList{message});
    EXPECT_FALSE(w->hasNews());
    EXPECT_EQ(w->tab(0).tree->topLevelItemCount(), 0);
    w->tab(0).search->click();
    EXPECT_EQ(boxes.texts(), (QStringList{message, message}));
    w->close();
    EXPECT_EQ(counterUpdates, 0);
}

TEST_F(NewsWindowTest, TheNewsIconFollowsTheRoutineAndTheUnreadCount)
{
    TNovidadesIcon icon;
    icon.setDatabase(&db);
    ReleaseNewsOptions options;
    options.delayMs = 0;
    const db::ConnectionSettings settings = t.settings();
    options.openConnection = [settings] { return db::Database::open(settings); };
    options.makeSource = [] { return makeTrackerSource(u"QSQLITE"_s); };
    QEventLoop loop;
    int runs = 0;
    options.onFinished = [&](ReleaseNewsOutcome) {
        ++runs;
        loop.quit();
    };
    icon.setReleaseNewsOptions(options);

    // Without the routine: hidden, and no thread.
    icon.VerificaAcessoNovidades();
    EXPECT_TRUE(icon.isHidden());
    EXPECT_EQ(runs, 0);

    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO) "
            "VALUES ('Principal', 6, 12, 'Novidades das Versões', 'S', 1)"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) "
            "VALUES (1, 5, 'Principal', 6, 12)"_s);
    for (int i = 0; i < 12; ++i)
        version(1, u"4.%1"_s.arg(i), QDate(2024, 1, 1).addDays(i));
    icon.VerificaAcessoNovidades();
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (runs == 0)
        loop.exec();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(icon.isHidden());
    EXPECT_EQ(icon.count(), 15);
    EXPECT_EQ(icon.picture(), 10);

    db.exec(u"DELETE FROM TNOVIDADES_VERSOES"_s);
    icon.AtualizaContadorNovidades();
    EXPECT_TRUE(icon.isHidden());
    EXPECT_EQ(icon.picture(), -1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NewsWindowTest, TheMenuOpensTheRegisteredWindowWhichUpdatesTheIconOnClose)
{
    db::TRyApplicationContext::SetConnections(&db);
    QWidget top;
    auto *icon = new TNovidadesIcon(&top);
    icon->setDatabase(&db);
    registerReleaseNewsWindows();
    registerReleaseNewsWindows();
    QWidget *form = CriaFormPorNome(u"TfrmNovidadesVersoes"_s);
    auto *w = qobject_cast<TfrmNovidadesVersoes *>(form);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(TfrmNovidadesVersoes::instance(), w);
    w->show();
    EXPECT_TRUE(w->hasNews());
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfrmNovidadesVersoes::instance(), nullptr);
    EXPECT_EQ(icon->count(), 1); // product 1 was marked read on close
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace tarvo::shell::testing
