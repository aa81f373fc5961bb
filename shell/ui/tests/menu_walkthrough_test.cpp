#include "collection/carteira_cobranca.h"
#include "commercial/ui/tf_vendas.h"
#include "demo_program_fixture.h"
#include "framework/app/audit_log.h"
#include "framework/app/context_loader.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/schema.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/warning_guard.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/module_menu_window.h"
#include "framework/ui/window_opener.h"
#include "purchasing/cadastro_compradores.h"
#include "purchasing/module_menus.h"
#include "purchasing/ui/tf_cadforn.h"
#include "salesforce/ui/frm_hab_afv.h"
#include "salesforce/ui/frm_mnu_adm_afv.h"
#include "framework/core/secret_store.h"
#include "shell/first_start.h"
#include "shell/invoice_menu.h"
#include "shell/main_menu_catalogue.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/frm_acesso.h"
#include "shell/ui/mdi_window_opener.h"
#include "shell/ui/menu_hookup.h"
#include "shell/ui/menu_tree_builder.h"
#include "shell/ui/placeholders.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/routine_dispatcher.h"
#include "shell/ui/sefaz_status.h"
#include "shell_ui_fixture.h"
#include "stock/stock_rules.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QMessageBox>
#include <QPainter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBox>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest-spi.h>

namespace tarvo::shell::testing {
namespace {

using tarvo::testing::kTela1280;
using tarvo::testing::kTela1366;
using tarvo::testing::problemasJanelaPropria;
using tarvo::testing::problemasNaTela;

// The menu window that lists each system's rows.
const QHash<QString, QString> &menuWindows()
{
    static const QHash<QString, QString> windows{
        {u"Vendas"_s, u"TF_vendas"_s},
        {u"Estoques"_s, u"TF_estoques"_s},
        {u"Compras"_s, u"Tf_compras"_s},
        {u"Logística"_s, u"TfrmMnuItinerario"_s},
        {u"Nota Fiscal"_s, u"TF_nf"_s},
        {u"Contas a Receber"_s, u"TF_receber"_s},
        {u"Contas a Pagar"_s, u"Tf_pagar"_s},
        {u"Caixa e Bancos"_s, u"TfrmMnuCaixaeBancos"_s},
        {u"Cobrança"_s, u"TfrmMnuRomaCob"_s},
        {u"Obrigações Acessórias"_s, u"TfrmMnuObrigAcessorias"_s},
        {u"Parceiros Fiscais"_s, u"TfrmMnuParceirosFiscais"_s},
        {u"Ressarcimentos"_s, u"TfrmMnuRessarcimentos"_s},
        {u"Administração AFV"_s, u"TfrmMnuAdmAFV"_s},
        {u"Administração Varejo"_s, u"TfrmMnuVarejoPDV"_s},
        {u"ZodeZev"_s, u"TfrmMnuCodeBar"_s},
        {u"PCP"_s, u"TfrmMnuPCP"_s},
        {u"Verba Comercial"_s, u"TfrmMnuVBComercial"_s},
        {u"Tesouraria"_s, u"TfrmMnuTesouraria"_s},
        {u"Departamento Pessoal"_s, u"TfrmMnuDepartamentoPessoal"_s},
        {u"Depto Pessoal"_s, u"TfrmMnuDpPessoal"_s},
    };
    return windows;
}

// The tree node of the catalogue row in a module menu.
QTreeWidgetItem *moduleNode(QTreeWidget *tree, int menu, int item)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toPoint() == QPoint(menu, item))
            return *it;
    return nullptr;
}

// The messages some rows show on the demo, by caption, in order (each compared by its start).
const QHash<QString, QStringList> &expectedBoxes()
{
    static const QHash<QString, QStringList> boxes{
        // The demo issues in homologation with no MDF-e service configured: opening the MDF-e
        // register window says so, and asks about contingency (answered No).
        {u"Registro MDFe"_s,
         {u"Não foi possível estabelecer conexão com o SEFAZ. \r\rMsg Org:"_s,
          u"Atenção!\rEm ambiente de Homologação!"_s}},
        // The NF-e generation checks the authority's status first and, with no address for
        // it, asks about contingency (answered No); the demo certificate is written only by
        // the stand-in authority (tools/run-tarvo --demo-sefaz).
        {u"Gerar NFe"_s,
         {u"Não foi possível estabelecer conexão com o SEFAZ."_s,
          u"Não foi possível abrir o arquivo do certificado digital: "_s}},
        // The status query asks the same (answered No), then checks the certificate.
        {u"Status da SEFAZ"_s,
         {u"Não foi possível estabelecer conexão com o SEFAZ."_s,
          u"Não foi possível abrir o arquivo do certificado digital: "_s}},
        // The demo administrator is the company's buyer and authoriser: the purchasing windows
        // that ask for one open without a word.
        // The demo relates no branch to the Mix Fiscal scenarios: the import opens empty.
        {u"Importação das Correções"_s,
         {u"Não há relação Mix Fiscal para a filial selecionada!"_s}},
        // The demo has no month's industrial cost processed yet: the cost dashboard says so.
        {u"Dashboard - Custo"_s, {u"Não há dados a serem exibidos para filial selecionada."_s}}};
    return boxes;
}

// The rows whose window of its own still asks for more room than the area beside the tree
// (the opener then gives it the whole screen, over the tree); every other row's fits there.
const QStringList &windowsStillOverTheTree()
{
    static const QStringList rows{
        u"Estoques > Movimentações > Alteração de Preços II"_s,
        u"Estoques > Movimentações > Alteração de Preços III"_s,
        u"Logística > Análises Logísticas > Grid de Análises Logísticas"_s,
        u"Vendas > Relatórios > Grid de Análises"_s,
    };
    return rows;
}

// Walks the catalogue's rows as the demo administrator, one at a time.
class MenuWalkthroughTest : public DemoProgramTest {
protected:
    struct Row {
        QString system;
        int menu = 0;
        int item = 0;
        QString caption;
        QString path;             // "Principal > NF-e > Gerar NFe"
        bool namesWindow = false; // a class or a fixed-table row of the main tree
        bool hasWindow = false;   // opens something when chosen
    };
    RoutineDispatcher *dispatcher = nullptr;
    // What a test looks at in each window a walked row opens, before it is closed.
    std::function<void(QWidget *)> inspect;
    QStringList addresses;
    int panelChanges = 0;

    // Logged in, the browser rows' addresses set, the opener and the status panel watched.
    void prepareWalk()
    {
        ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
        {
            // The addresses of the rows that open the browser, beside the connection the first
            // start wrote.
            QSettings ini(db::TRyConnectionConfig::IniFilePath(), QSettings::IniFormat);
            for (const char16_t *key : {EnderecoBaseConhecimento, EnderecoAppConferencia,
                                        EnderecoAppSupervisor, EnderecoAppCatalogo})
                ini.setValue(u"Enderecos/"_s + QString::fromUtf16(key), u"https://example.org/"_s);
        }
        if (db::hasColumn(u"TPARAMETROS"_s, u"URL_CONC_CART"_s))
            db().exec(u"UPDATE TPARAMETROS SET URL_CONC_CART = 'https://example.org/'"_s);
        dispatcher = window->findChild<RoutineDispatcher *>();
        ASSERT_NE(dispatcher, nullptr);
        dispatcher->setOpener([this](const QUrl &url) {
            addresses << url.toString();
            return true;
        });
        dispatcher->setAfvEnabled([] { return true; });
        salesforce::TfrmMnuAdmAFV::VerificaHabilitacaoAfv = [] { return true; };
        dispatcher->setPortalOpener([](const ChaveRotina &) {});
        // The status rows answer in the header bar, not in a window.
        SefazStatusPanel *panel = sefazStatusPanel(*window);
        ASSERT_NE(panel, nullptr);
        auto previous = panel->status().AoMudarPainel;
        panel->status().AoMudarPainel = [this, previous] {
            ++panelChanges;
            if (previous)
                previous();
        };
    }

    // Every visible catalogue row, in its menus' order, with its place in them.
    QList<Row> catalogueRows()
    {
        QList<Row> rows;
        QSqlQuery q = db().exec(
            u"SELECT SISTEMA, MENU, ITEM, DESCRICAO, FORMUL FROM TMENU WHERE ROTINA_VISIVEL = 'S'"
            " AND USO_ERP = 'S' AND PRODUTO = 1 AND DESCRICAO <> 'Integração'"
            " ORDER BY SISTEMA, MENU, ITEM"_s);
        QString header;
        while (q.next()) {
            Row row{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                    q.value(3).toString().trimmed()};
            const QString caption = row.caption;
            const bool fixed =
                std::any_of(TabelaRotinasFixas().begin(), TabelaRotinasFixas().end(),
                            [&caption](const RotinaFixa &f) { return f.descricao == caption; });
            const bool principal = row.system == app::sistemaPrincipal();
            row.namesWindow = principal && (fixed || !q.value(4).toString().trimmed().isEmpty());
            // A routine always opens something; a header only when it names a window.
            row.hasWindow = row.item != 0 || row.namesWindow;
            if (!rows.isEmpty() && rows.last().system != row.system)
                header.clear();
            // A routine sits under the last header before it (the main tree's menu 6 has none
            // of its own).
            if (row.item == 0)
                header = row.caption;
            row.path =
                row.system + u" > "_s +
                (row.item == 0 || header.isEmpty() ? row.caption : header + u" > "_s + row.caption);
            rows.append(row);
        }
        return rows;
    }

    // With TARVO_WINDOW_IMAGES naming a folder, the main window as the clerk sees it at
    // 1280×720, the tree shown and the row's window fitted in front, saved there as
    // "<NNN>-<row path>.png" for a person to look at; a window of its own (a modal one) is drawn
    // centred over the main window. The placeholder has nothing to look at.
    void saveWindowImage(int index, const Row &row, QWidget *w, int nth)
    {
        const QString folder = qEnvironmentVariable("TARVO_WINDOW_IMAGES");
        if (folder.isEmpty() || index < 0 || qobject_cast<TfrmRotinaIndisponivel *>(w))
            return;
        window->resize(kTela1280);
        QCoreApplication::processEvents();
        // In the MDI area, or on the screen for a window of its own, as the opener fits it.
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QWidget *frame = sub ? static_cast<QWidget *>(sub) : w;
        const QRect before = frame->geometry();
        if (sub)
            ui::fitsTheArea(frame, window->mdiArea()->viewport()->rect());
        else
            tarvo::testing::dimensionaComoNova(frame, kTela1280);
        if (sub) {
            window->mdiArea()->setActiveSubWindow(sub);
            sub->raise();
        }
        QCoreApplication::processEvents();
        QImage image = window->grab().toImage();
        if (w->isWindow()) {
            const QImage front = w->grab().toImage();
            QPainter painter(&image);
            painter.drawImage((image.width() - front.width()) / 2,
                              (image.height() - front.height()) / 2, front);
        }
        QString name = row.path;
        name.replace(u" > "_s, u"_"_s);
        name.replace(QRegularExpression(u"[/\\\\:*?\"<>|]"_s), u"-"_s);
        if (nth > 0)
            name += u"-"_s + QString::number(nth + 1);
        QDir().mkpath(folder);
        const QString file =
            QDir(folder).filePath(u"%1-%2.png"_s.arg(index, 3, 10, QLatin1Char('0')).arg(name));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
        frame->setGeometry(before);
    }

    // The row opened as the administrator would open it, its windows checked on both screens
    // and closed; every fault is a failure naming the row's path. `index` is the row's place in
    // the catalogue, naming its image.
    void walkRow(const Row &row, int index = -1)
    {
        const std::string name = row.path.toStdString();
        closeRoutineWindows();
        warnings().clear();
        const int urlsBefore = int(addresses.size());
        const int panelBefore = panelChanges;
        QStringList modais;
        QWidget *menu = nullptr;
        const QStringList expected = expectedBoxes().value(row.caption);
        // Only these ask a question among them.
        if (row.caption == u"Registro MDFe"_s || row.caption == u"Gerar NFe"_s ||
            row.caption == u"Status da SEFAZ"_s)
            boxes.answerNo();
        // The NF-e panel's rows, and the invoice menu's NF-e steps, open their window in a
        // modal loop: seen, checked on both screens and closed there.
        QTimer modal;
        modal.setInterval(50);
        QObject::connect(&modal, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || qobject_cast<QMessageBox *>(w))
                return;
            modais << w->windowTitle();
            saveWindowImage(index, row, w, int(modais.size()) - 1);
            if (inspect)
                inspect(w);
            for (QSize tela : {kTela1280, kTela1366}) {
                window->resize(tela);
                QCoreApplication::processEvents();
                for (const QString &falta : faultsOnScreen(row, w, tela))
                    ADD_FAILURE() << name << " em " << tela.width() << "x" << tela.height()
                                  << ": " << falta.toStdString();
            }
            w->close();
        });
        modal.start();
        if (row.system == app::sistemaPrincipal()) {
            for (const RotinaFixa &f : TabelaRotinasFixas())
                if (f.descricao == row.caption && f.tipo == TipoRotinaFixa::Acao &&
                    !dispatcher->hasAction(f.alvo))
                    ADD_FAILURE() << name << ": names the action " << f.alvo.toStdString()
                                  << " that no one installed";
            dispatcher->dispatch({row.system, row.menu, row.item});
        } else {
            ASSERT_TRUE(menuWindows().contains(row.system)) << name << ": no menu window";
            menu = ui::windowOpener().open(menuWindows().value(row.system), {});
            ASSERT_NE(menu, nullptr) << name;
            auto *tree = menu->findChild<QTreeWidget *>(u"menu"_s);
            ASSERT_NE(tree, nullptr) << name;
            {
                // Expanding by code must not arm the menu's swallowed click.
                const QSignalBlocker quiet(tree);
                tree->expandAll();
            }
            QTreeWidgetItem *node = moduleNode(tree, row.menu, row.item);
            ASSERT_NE(node, nullptr) << name << ": not in its menu";
            tree->setCurrentItem(node);
            if (auto *sales = qobject_cast<commercial::TF_vendas *>(menu))
                sales->menuClick();
            else
                qobject_cast<ui::ModuleMenuWindow *>(menu)->menuClick();
        }
        modal.stop();
        QCoreApplication::processEvents();
        const QList<QWidget *> open = routineWindows(menu);
        const bool somethingOpened = !open.isEmpty() || addresses.size() > urlsBefore ||
                                     !modais.isEmpty() || panelChanges > panelBefore;
        EXPECT_EQ(somethingOpened, row.hasWindow) << name;
        if (somethingOpened)
            ++opened;
        int images = int(modais.size());
        for (QWidget *w : open) {
            saveWindowImage(index, row, w, images++);
            if (inspect)
                inspect(w);
            EXPECT_FALSE(w->windowTitle().trimmed().isEmpty())
                << name << ": a window without title";
            checkNotAStandIn(row, w);
            checkNoTemplateCaption(row, w);
            checkCloseAndHelpOnce(row, w);
            // Fits a clerk's screen with the tree shown, its controls in reach.
            for (QSize tela : {kTela1280, kTela1366}) {
                window->resize(tela);
                QCoreApplication::processEvents();
                for (const QString &falta : faultsOnScreen(row, w, tela))
                    ADD_FAILURE() << name << " em " << tela.width() << "x" << tela.height()
                                  << " (" << w->objectName().toStdString()
                                  << "): " << falta.toStdString();
            }
        }
        if (!expected.isEmpty()) {
            const QStringList shown = boxes.texts();
            EXPECT_EQ(shown.size(), expected.size())
                << name << ": " << shown.join(u" | "_s).toStdString();
            for (int i = 0; i < qMin(shown.size(), expected.size()); ++i)
                EXPECT_TRUE(shown.at(i).startsWith(expected.at(i)))
                    << name << ": " << shown.at(i).toStdString();
        } else {
            EXPECT_TRUE(boxes.empty())
                << name << ": " << boxes.texts().join(u" | "_s).toStdString();
        }
        boxes.clear();
        closeRoutineWindows();
        EXPECT_TRUE(routineWindows().isEmpty()) << name << ": did not close";
        EXPECT_TRUE(warnings().isEmpty())
            << name << ": " << warnings().join(u" | "_s).toStdString();
    }

    // What is wrong with the row's window on the screen: its layout, and for a window of its
    // own whether it leaves the tree in view; a listed row that now does is named, to be taken
    // off the list.
    static QStringList faultsOnScreen(const Row &row, QWidget *w, QSize tela)
    {
        QStringList faults = problemasNaTela(w, tela);
        const QStringList overTheTree = problemasJanelaPropria(w, tela);
        if (!windowsStillOverTheTree().contains(row.path))
            faults += overTheTree;
        else if (w->isWindow() && tela == kTela1280 && overTheTree.isEmpty())
            faults << u"cabe ao lado da árvore: tire a linha da lista das que ainda a cobrem"_s;
        return faults;
    }

    // The placeholder only stands in for a window nobody built: not for a row of the main tree
    // that names one (its action did not run), nor for a class registered meanwhile.
    void checkNotAStandIn(const Row &row, QWidget *w)
    {
        if (!qobject_cast<TfrmRotinaIndisponivel *>(w))
            return;
        const QString standsFor = w->objectName();
        if (standsFor == u"TfrmRotinaIndisponivel"_s) {
            if (row.namesWindow)
                ADD_FAILURE() << row.path.toStdString()
                              << ": opens the placeholder, though it names a window";
            return;
        }
        const std::unique_ptr<QWidget> registered(CriaFormPorNome(standsFor));
        if (registered && !qobject_cast<TfrmRotinaIndisponivel *>(registered.get()))
            ADD_FAILURE() << row.path.toStdString() << ": opens the placeholder, though "
                          << standsFor.toStdString() << " is registered";
    }

    // The maintenance template's search options read "[Opção 1]" until the window names them;
    // a clerk never sees one unnamed.
    static void checkNoTemplateCaption(const Row &row, QWidget *w)
    {
        for (const QRadioButton *option : w->findChildren<QRadioButton *>())
            if (option->isVisibleTo(w) && option->text().startsWith(u"[Op"_s))
                ADD_FAILURE() << row.path.toStdString() << " (" << w->objectName().toStdString()
                              << "): the search option " << option->objectName().toStdString()
                              << " shows " << option->text().toStdString();
    }

    // "Fechar" and "Ajuda" show once in a window: a second one doubles the template's bar
    // button, and the two share its shortcut, which then answers to neither. A window of its own
    // (a chooser) keeps its own.
    static void checkCloseAndHelpOnce(const Row &row, QWidget *w)
    {
        for (const QString &texto : {u"Fechar"_s, u"Ajuda"_s}) {
            QStringList nomes;
            for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
                if (b->window() == w->window() && b->isVisibleTo(w) &&
                    b->text().remove(u'&').trimmed() == texto)
                    nomes << b->objectName();
            if (nomes.size() > 1)
                ADD_FAILURE() << row.path.toStdString() << " (" << w->objectName().toStdString()
                              << "): '" << texto.toStdString() << "' shows "
                              << nomes.size() << " times: " << nomes.join(u", "_s).toStdString();
        }
    }

    int opened = 0;
};

// As the demo administrator, every visible catalogue row of every system opens its window or
// the placeholder, shows no message, prints no Qt warning and closes cleanly. Group headers
// that name no window only group their rows.
TEST_F(MenuWalkthroughTest, EveryCatalogueRowOpensItsWindowOrThePlaceholder)
{
    prepareWalk();
    ASSERT_FALSE(HasFatalFailure());
    const QList<Row> rows = catalogueRows();
    ASSERT_GT(rows.size(), 300);
    // The logistics menu's routines are walked too.
    const QStringList logistica{u"Ocorrência de Romaneio"_s, u"Recebimento Romaneio"_s,
                                u"Registro MDFe"_s, u"Encerramento MDFe"_s, u"Cancela MDFe"_s,
                                u"Composição"_s};
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [&logistica](const Row &r) {
                                return r.system == u"Logística"_s && logistica.contains(r.caption);
                            }),
              6);
    qInstallMessageHandler(recordWarning);
    for (int i = 0; i < rows.size(); ++i)
        walkRow(rows.at(i), i);
    tarvo::testing::installUnknownFieldGuard();
    EXPECT_GT(opened, 280);
}

// A main-tree row whose action nobody installed, or whose action could not run, fails the walk
// with the row's path instead of passing as a placeholder.
TEST_F(MenuWalkthroughTest, ARowWhoseActionDoesNotRunFailsTheWalkWithItsPath)
{
    prepareWalk();
    ASSERT_FALSE(HasFatalFailure());
    const QList<Row> rows = catalogueRows();
    const auto danfe = std::find_if(rows.begin(), rows.end(), [](const Row &r) {
        return r.system == app::sistemaPrincipal() && r.caption == u"DANFE"_s;
    });
    ASSERT_NE(danfe, rows.end());
    EXPECT_EQ(danfe->path, u"Principal > NF-e > DANFE"_s);
    const struct {
        const char *name;
        std::function<bool()> action;
        QStringList failures;
    } cases[] = {
        {"not installed",
         {},
         {u"Principal > NF-e > DANFE: names the action actImpressaoDANFEExecute that no one "
          "installed"_s,
          u"Principal > NF-e > DANFE: opens the placeholder, though it names a window"_s}},
        {"cannot run",
         [] { return false; },
         {u"Principal > NF-e > DANFE: opens the placeholder, though it names a window"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dispatcher->setAction(u"actImpressaoDANFEExecute"_s, c.action);
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            walkRow(*danfe);
        }
        QStringList messages;
        for (int i = 0; i < failures.size(); ++i) {
            QString message = QString::fromStdString(failures.GetTestPartResult(i).message());
            // After gtest's "Failed", before the trace.
            if (message.startsWith(u"Failed\n"_s))
                message = message.mid(7);
            messages << message.section(u'\n', 0, 0);
        }
        EXPECT_EQ(messages, c.failures) << messages.join(u"\n"_s).toStdString();
    }
}

// A window showing "Fechar" twice fails the walk with the row's path and both buttons; one
// hidden, or in a window of its own, does not.
TEST_F(MenuWalkthroughTest, AWindowShowingCloseTwiceFailsTheWalkWithItsPath)
{
    const Row row{u"Nota Fiscal"_s, 2, 8, u"Ajustes"_s, u"Nota Fiscal > NF-e > Ajustes"_s};
    const struct {
        const char *name;
        std::function<void(QWidget *)> add;
        QStringList failures;
    } cases[] = {
        {"a second one",
         [](QWidget *w) {
             auto *b = new QPushButton(u"&Fechar"_s, w);
             b->setObjectName(u"btnFechar"_s);
             w->layout()->addWidget(b);
         },
         {u"Nota Fiscal > NF-e > Ajustes (frmTeste): 'Fechar' shows 2 times: tlbFechar, "
          "btnFechar"_s}},
        {"a hidden one",
         [](QWidget *w) {
             auto *b = new QPushButton(u"Fechar"_s, w);
             w->layout()->addWidget(b);
             b->hide();
         },
         {}},
        {"in a window of its own",
         [](QWidget *w) { new QPushButton(u"Fechar"_s, new QWidget(w, Qt::Dialog)); },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget w;
        w.setObjectName(u"frmTeste"_s);
        auto *layout = new QVBoxLayout(&w);
        for (const QString &texto : {u"Ajuda"_s, u"Fechar"_s}) {
            auto *b = new QToolButton(&w);
            b->setObjectName(u"tlb"_s + texto);
            b->setText(texto);
            layout->addWidget(b);
        }
        c.add(&w);
        w.show();
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            checkCloseAndHelpOnce(row, &w);
        }
        QStringList messages;
        for (int i = 0; i < failures.size(); ++i)
            // After gtest's "Failed", before the trace.
            messages << QString::fromStdString(failures.GetTestPartResult(i).message())
                            .remove(QRegularExpression(u"^Failed\n"_s))
                            .section(u'\n', 0, 0);
        EXPECT_EQ(messages, c.failures) << messages.join(u"\n"_s).toStdString();
    }
}

// Whether the list shows its current text whole and drops wide enough for its longest item.
void expectWholeTexts(QComboBox *list, const std::string &where)
{
    QStyleOptionComboBox opt;
    opt.initFrom(list);
    opt.editable = list->isEditable();
    opt.frame = list->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                      QStyle::SC_ComboBoxEditField, list);
    const QFontMetrics fm = list->fontMetrics();
    EXPECT_FALSE(list->currentText().isEmpty()) << where;
    EXPECT_GE(field.width(), fm.horizontalAdvance(list->currentText()))
        << where << ": '" << list->currentText().toStdString() << "' cut at " << field.width();
    int longest = 0;
    for (int i = 0; i < list->count(); ++i)
        longest = std::max(longest, fm.horizontalAdvance(list->itemText(i)));
    list->showPopup();
    QCoreApplication::processEvents();
    EXPECT_GE(list->view()->viewport()->width(), longest) << where << ": its drop-down";
    list->hidePopup();
}

// The windows that covered the main tree, cut their lists' texts or showed untitled grids until
// the first search, each opened from its row on the demo: at 1280×720 its frame fits the area
// beside the tree, its lists show their texts whole and its grids are titled.
TEST_F(MenuWalkthroughTest, TheseWindowsFitBesideTheTreeWithTheirTextsAndTitles)
{
    prepareWalk();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char *path;
        const char *window;
        QStringList lists; // their current texts whole
        QStringList grids; // titled before any search
    } cases[] = {
        {"Administração AFV > Segmentação > Segmentos de Distribuição", "TfrmSegmentoDistrib"},
        {"Administração AFV > Comercial > Prazos e Características", "TfrmPrazos"},
        {"Administração AFV > Comercial > Perfil Pedido", "TfrmPerfilPedido"},
        {"Administração AFV > Serviços Automáticos > Jobs", "frmCadastroJobs"},
        {"Administração AFV > Serviços Automáticos > Agendamentos", "frmAgendamentos"},
        {"Administração AFV > Serviços Automáticos > Pedidos - Integração SAP",
         "TfrmConsultaPedidosSAP"},
        {"Logística > Composição de Lotes > Composição Automática III", "frmCompoAuto3"},
        {"Nota Fiscal > Cadastros e Documentos > Digitação de NF",
         "F_digita_nf",
         {u"cbxFilial"_s, u"dbLckTratFisc"_s, u"dblckFilDestino"_s, u"wwcbbModalidadeFrete"_s}},
        {"Logística > Parceiros Logísticos > Store WMS",
         "frmIntegracaoStoreWMS",
         {},
         {u"grdLotes"_s, u"grdPedidosLote"_s, u"grdItensPedido"_s, u"grdNotasEntrada"_s,
          u"grdItensEntrada"_s, u"grdProdutos"_s, u"grdRetornoEntrada"_s, u"grdRetornoSaida"_s,
          u"grdCancelados"_s, u"grdItensCancelados"_s}},
        {"Logística > Parceiros Logísticos > WMS ViaExpress",
         "frmIntegracaoWMSExpress",
         {},
         {u"grdProdutos"_s, u"grdEntidades"_s, u"grdEntradas"_s, u"grdItensEntradas"_s,
          u"grdSaidas"_s, u"grdItensSaidas"_s}},
        {"Nota Fiscal > Livros e Fechamentos > Composição Livro de Entradas",
         "frmAtualizaFiscal",
         {},
         {u"dbGridMainSup"_s, u"dbGridMainInf"_s}},
        {"Estoques > Movimentações > Inventário", "F_invent", {}, {u"dbgInventario"_s}},
        // Grids told to scroll rather than widen their window.
        {"Administração AFV > PDAs > Cadastro PDAs", "frmCadastroPdas"},
        {"Contas a Pagar > Títulos > Transferência entre Filiais - C.P",
         "TfrmTransfTitulosFiliais"},
        {"Principal > Força de Vendas > Monitor Automático", "frmMonitoramento"},
        {"Vendas > Pedidos de Venda > Corte", "TfrmCorte"},
        {"Principal > NF-e > Carta de Correção", "TfrmCartaCorrecao"},
        {"Nota Fiscal > NF-e > Manifesto do Destinatário", "frmManifestoNFe"},
        {"Contas a Pagar > Títulos > Baixa - C.P", "TfrmBxTituloPg"},
        {"Nota Fiscal > Cadastros e Documentos > Cancela NF", "TfrmCancelamentoNFe"},
        {"ZodeZev > Conferências > Conf.Carregamento", "TfrmCodeBarConfCarFat"},
        {"ZodeZev > Conferências > Conf.Carregto. - Pedidos em Aberto", "TfrmCodeBarConfCarAbe"},
        {"ZodeZev > Conferências > Conf.Peso Produto X Pedidos", "TfrmCodeBarConfPesoProdPed"},
        // Modal windows taller than the screen, which took its whole width with the height.
        {"Administração AFV > PDAs > Configuração PDAs", "TfrmPdasConfig"},
        {"Caixa e Bancos > Cadastros > Lançamentos", "frmCXLancamentos"},
        {"Estoques > Movimentações > Classificação/Manipulação", "frmClassifManipProd"},
        {"Logística > MDF-e > Cancela MDFe", "TfrmCancelamentoMDFe"},
        {"Nota Fiscal > NF-e > Consultar Retorno", "frmConsultarRetorno"},
        {"Nota Fiscal > NF-e > Enviar Lote", "frmEnviarLote"},
    };
    const QList<Row> rows = catalogueRows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const auto row = std::find_if(rows.begin(), rows.end(), [&c](const Row &r) {
            return r.path == QString::fromUtf8(c.path);
        });
        ASSERT_NE(row, rows.end());
        QStringList seen;
        inspect = [&](QWidget *w) {
            // The NF-e panel's rows show their window inside a dialog of its own.
            const QLayoutItem *only =
                w->layout() && w->layout()->count() == 1 ? w->layout()->itemAt(0) : nullptr;
            seen << (w->objectName().isEmpty() && only && only->widget()
                         ? only->widget()->objectName()
                         : w->objectName());
            window->resize(kTela1280);
            QCoreApplication::processEvents();
            auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
            QWidget *frame = sub ? static_cast<QWidget *>(sub) : w;
            const QRect before = frame->geometry();
            // As the opener shows it on the clerk's screen: in the MDI area, or, a window of
            // its own, fitted to the screen; either way within the room beside the tree.
            if (sub)
                ui::fitsTheArea(frame, window->mdiArea()->viewport()->rect());
            else
                tarvo::testing::dimensionaComoNova(frame, kTela1280);
            QCoreApplication::processEvents();
            EXPECT_LE(frame->width(), tarvo::testing::areaJanelas(kTela1280).width())
                << w->objectName().toStdString() << " is " << frame->width() << " wide";
            for (const QString &name : c.lists) {
                auto *list = w->findChild<QComboBox *>(name);
                ASSERT_NE(list, nullptr) << name.toStdString();
                expectWholeTexts(list, name.toStdString());
            }
            for (const QString &name : c.grids) {
                auto *grid = w->findChild<QTableView *>(name);
                ASSERT_NE(grid, nullptr) << name.toStdString();
                ASSERT_NE(grid->model(), nullptr) << name.toStdString();
                EXPECT_GT(grid->model()->columnCount(), 0) << name.toStdString() << " untitled";
                for (int col = 0; col < grid->model()->columnCount(); ++col) {
                    if (!grid->isColumnHidden(col)) {
                        EXPECT_FALSE(grid->model()
                                         ->headerData(col, Qt::Horizontal)
                                         .toString()
                                         .trimmed()
                                         .isEmpty())
                            << name.toStdString() << " column " << col;
                    }
                }
            }
            frame->setGeometry(before);
        };
        walkRow(*row);
        inspect = {};
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.window)});
    }
}

class MainTreeTest : public DemoProgramTest {};

// The demo company's data came through the registers, the product save and stock entries:
// every product has its EAN, its fiscal line, its price-list item and stock in both branches.
TEST_F(MainTreeTest, TheDemoDataIsCoherent)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    const auto n = [this](const QString &sql) { return db().scalar(sql).toInt(); };
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = 1"_s), 2);
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = 1"_s), 30);
    EXPECT_EQ(n(u"SELECT COUNT(DISTINCT PROCODBAR) FROM CE_PRODUTOS WHERE COD_EMP = 1"
                " AND PROCODBAR LIKE '789%'"_s),
              30);
    EXPECT_EQ(n(u"SELECT COUNT(DISTINCT COD_PROD) FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 1"_s), 30);
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1"_s), 30);
    for (const char *table : {"CE_CLASSES", "CE_MARCAS", "CE_UNIDADES", "CE_GRUPOS"})
        EXPECT_GE(n(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = 1"_s.arg(QLatin1String(table))), 3)
            << table;
    // Five customers and five suppliers (one saved with its contact by the register's rule, one
    // the sales representative the commissions are paid to) with valid documents, in the demo cities, buying on a demo term; the customers' codes
    // drawn one after another.
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM TCLIENTES C JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP"
                " AND D.COD_CID = C.CIDADE JOIN TCPG P ON P.COD_EMP = C.COD_EMP"
                " AND P.COD_PAGTO = C.CPG WHERE C.COD_EMP = 1 AND C.ATIVO = 'S'"_s),
              5);
    EXPECT_EQ(n(u"SELECT MAX(COD_CLI) - MIN(COD_CLI) FROM TCLIENTES WHERE COD_EMP = 1"_s), 4);
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = 1 AND PESSOA_FJ = 'F'"_s), 1);
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM TFORNECEDOR WHERE COD_EMP = 1 AND CIDADE IS NOT NULL"_s),
              5);
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM TFORNECEDOR_CONTATO WHERE COD_EMP = 1"_s), 1);
    QSqlQuery docs = db().exec(u"SELECT CNPJ FROM TCLIENTES WHERE COD_EMP = 1 UNION ALL"
                               " SELECT CNPJ FROM TFORNECEDOR WHERE COD_EMP = 1"_s);
    while (docs.next())
        EXPECT_NE(ValidaCPFCNPJ(docs.value(0).toString()), u" "_s) << docs.value(0).toString().toStdString();
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM TCPG_ITENS WHERE COD_EMP = 1"_s), 2); // 30 days, cash
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM VD_LISTAPRECO WHERE COD_EMP = 1"_s), 1);
    for (int branch : {1, 2})
        for (int product : {1, 30})
            EXPECT_GT(stock::RetornaEstoqueProduto(db(), 1, branch, product), 0.0)
                << branch << "/" << product;
}

// Beyond sales: two banks, the own engine's Santander 400 portfolio with fields its engine
// accepts, named by the boleto term of both branches, the cash and boleto payment forms, and
// products below their minimum stock.
TEST_F(MainTreeTest, TheDemoCollectsSettlesAndBuys)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    const auto n = [this](const QString &sql) { return db().scalar(sql).toInt(); };
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM CB_BANCOB WHERE COD_EMP = 1"_s), 2);
    QSqlQuery carteira = db().exec(u"SELECT * FROM CB_CARCOB WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(carteira.next());
    QVariantMap colunas;
    for (int i = 0; i < carteira.record().count(); ++i)
        colunas.insert(carteira.record().fieldName(i).toUpper(), carteira.value(i));
    EXPECT_FALSE(carteira.next()) << "one portfolio";
    EXPECT_EQ(colunas.value(u"COD_BAN"_s).toString(), u"033"_s);
    EXPECT_EQ(colunas.value(u"TIPO_IMPRESSAO"_s).toString(), u"Ry"_s);
    EXPECT_EQ(colunas.value(u"LAYOUT_ARQ_REM"_s).toString(), u"CNAB400"_s);
    EXPECT_EQ(collection::ConfereCamposBancoRy(db(), colunas), std::nullopt);
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM TCPG_COBRANCA WHERE COD_EMP = 1 AND COD_PAGTO = 1"
                " AND COD_BAN = '033' AND COD_CAR = '101'"_s),
              4); // invoices and orders of both branches
    EXPECT_EQ(db().scalar(u"SELECT FPG_NFE FROM TCPG WHERE COD_EMP = 1 AND COD_PAGTO = 1"_s)
                  .toString(),
              u"15"_s);
    for (const char *forma : {"DINHEIRO", "BOLETO"})
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_FPG WHERE COD_EMP = 1 AND DESCRICAO = ?"_s,
                              {QLatin1String(forma)})
                      .toInt(),
                  1)
            << forma;
    int abaixo = 0;
    QSqlQuery limites =
        db().exec(u"SELECT COD_PROD, EST_MIN FROM CE_PRODUTOS WHERE COD_EMP = 1 AND EST_MIN > 0"_s);
    while (limites.next())
        abaixo += stock::RetornaEstoqueProduto(db(), 1, 1, limites.value(0).toInt()) <
                          limites.value(1).toDouble()
                      ? 1
                      : 0;
    EXPECT_EQ(abaixo, 3);
    // The document types the titles and settlements name, and the administrator as buyer and
    // authoriser with limits, whose password is the login's and is kept only as a credential.
    QStringList tipos;
    QSqlQuery docs =
        db().exec(u"SELECT COD_TIP FROM CR_TIPODOCTO WHERE COD_EMP = 1 ORDER BY COD_TIP"_s);
    while (docs.next())
        tipos << docs.value(0).toString().trimmed();
    EXPECT_EQ(tipos, (QStringList{u"BT"_s, u"DP"_s, u"NF"_s, u"PD"_s}));
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM CC_COMPRADOR WHERE COD_EMP = 1 AND COD_USER = 1"
                " AND ATIVO = 'S' AND ALCADA_PEDIDO > 0 AND ALCADA_POR_MES > 0"_s),
              1);
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM CC_AUTORIZADOR WHERE COD_EMP = 1 AND COD_USER = 1"
                " AND ATIVO = 'S' AND ALCADA_APROV_PED > 0"_s),
              1);
    for (const auto tipo :
         {purchasing::TipoCadastro::Comprador, purchasing::TipoCadastro::Autorizador}) {
        EXPECT_TRUE(purchasing::ConfereSenhaCadastro(db(), tipo, 1, 1, password()));
        EXPECT_FALSE(purchasing::ConfereSenhaCadastro(db(), tipo, 1, 1, u"outra"_s));
    }
    EXPECT_EQ(n(u"SELECT COUNT(*) FROM CC_COMPRADOR WHERE UPPER(SENHA) LIKE '%SENHA DEMO%'"_s), 0);
}

// After the login the tree holds one header per area, in menu order; menu 6 has none. The
// login prints no Qt warning.
TEST_F(MainTreeTest, TheTreeHoldsOneHeaderPerArea)
{
    warnings().clear();
    qInstallMessageHandler(recordWarning);
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    tarvo::testing::installUnknownFieldGuard();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u" | "_s).toStdString();
    QStringList headers;
    for (int i = 0; i < window->menuTree()->topLevelItemCount(); ++i)
        headers << window->menuTree()->topLevelItem(i)->text(0);
    EXPECT_EQ(headers,
              (QStringList{u"Cadastros"_s, u"Comercial"_s, u"Estoques"_s, u"Compras"_s,
                           u"Clientes e Cobrança"_s, u"Fiscal"_s, u"NF-e"_s, u"Força de Vendas"_s,
                           u"Logística"_s, u"PCP"_s, u"Recursos Humanos"_s, u"Sistema"_s,
                           u"Varejo"_s, u"Comércio Eletrônico"_s, u"Apoio"_s}));
    EXPECT_EQ(window->navigationBar()->count(), headers.size());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"\n"_s).toStdString();
}

// "Estoques" then "Produto" opens the product window over the demo company's products.
TEST_F(MainTreeTest, StockMenuProductRowListsTheDemoProducts)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    const auto headers = window->menuTree()->findItems(u"Estoques"_s, Qt::MatchExactly);
    ASSERT_EQ(headers.size(), 1);
    window->menuTree()->setCurrentItem(headers.first());
    Q_EMIT window->menuTree()->itemClicked(headers.first(), 0);
    auto *menu = qobject_cast<ui::ModuleMenuWindow *>(
        ui::windowOpener().instance(u"TF_estoques"_s)
            ? ui::windowOpener().instance(u"TF_estoques"_s)
            : window->mdiArea()->findChild<ui::ModuleMenuWindow *>());
    ASSERT_NE(menu, nullptr) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_EQ(menu->windowTitle(), u":: Estoques ::"_s);
    {
        const QSignalBlocker quiet(menu->menu());
        menu->menu()->expandAll();
    }
    const auto found = menu->menu()->findItems(u"Produto"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    menu->menu()->setCurrentItem(found.first());
    menu->menuClick();
    QWidget *products = ui::windowOpener().instance(u"TfrmProdutos"_s);
    ASSERT_NE(products, nullptr) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_TRUE(products->isVisible());
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = 1"_s).toInt(), 30);
    // Its search grid lists the products, each with its code.
    int listed = 0;
    for (QTableView *grid : products->findChildren<QTableView *>())
        if (grid->model())
            listed = std::max(listed, grid->model()->rowCount());
    EXPECT_EQ(listed, 30);
    for (QTableView *grid : products->findChildren<QTableView *>()) {
        const QAbstractItemModel *m = grid->model();
        if (!m || m->rowCount() != 30)
            continue;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grid->isColumnHidden(c) ||
                m->headerData(c, Qt::Horizontal).toString() != u"Código"_s)
                continue;
            for (int r = 0; r < m->rowCount(); ++r)
                EXPECT_FALSE(m->index(r, c).data().toString().trimmed().isEmpty())
                    << "row " << r << " shows no code";
        }
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"\n"_s).toStdString();
}

// "Clientes (Resumido)" opens the compact customer register by class, on the program's
// customer records.
TEST_F(MainTreeTest, CompactCustomerRowOpensTheCustomerRegister)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    auto *dispatcher = window->findChild<RoutineDispatcher *>();
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_TRUE(dispatcher->dispatch({app::sistemaPrincipal(), 5, 7}))
        << boxes.texts().join(u"\n"_s).toStdString();
    QCoreApplication::processEvents();
    auto *form = window->mdiArea()->findChild<QWidget *>(u"TF_Clientes"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Clientes ::"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"\n"_s).toStdString();
}

// "Fornecedores (Resumido)" opens the older suppliers register by class, on the program's
// supplier records.
TEST_F(MainTreeTest, CompactSupplierRowOpensTheSuppliersRegister)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    auto *dispatcher = window->findChild<RoutineDispatcher *>();
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_TRUE(dispatcher->dispatch({app::sistemaPrincipal(), 1, 10}))
        << boxes.texts().join(u"\n"_s).toStdString();
    QCoreApplication::processEvents();
    auto *form = window->mdiArea()->findChild<purchasing::TF_cadforn *>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Fornecedores ::"_s);
    EXPECT_EQ(&form->fornecedores(), &window->dm()->tbForn);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"\n"_s).toStdString();
}

// The demo's handheld configuration names no service: the handheld check fails, so the monitors'
// rows show the enabling wizard (modal, without its download page) and then open nothing.
TEST_F(MainTreeTest, HandheldMonitorsOpenTheEnablingWindow)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    auto *dispatcher = window->findChild<RoutineDispatcher *>();
    ASSERT_NE(dispatcher, nullptr);
    for (const QString &caption : {u"Captura"_s, u"Distribuição"_s}) {
        closeRoutineWindows();
        QSqlQuery row = db().exec(u"SELECT MENU, ITEM FROM TMENU WHERE SISTEMA = ?"
                                  " AND DESCRICAO = ?"_s,
                                  {app::sistemaPrincipal(), caption});
        ASSERT_TRUE(row.next()) << caption.toStdString();
        QStringList modais;
        bool semDownload = false;
        QTimer modal;
        modal.setInterval(20);
        QObject::connect(&modal, &QTimer::timeout, [&] {
            auto *w = qobject_cast<salesforce::TfrmHabAFV *>(QApplication::activeModalWidget());
            if (!w)
                return;
            modais << w->objectName();
            semDownload = w->isSkipped(w->jwipDownConfigPctDll);
            w->reject();
        });
        modal.start();
        dispatcher->dispatch({app::sistemaPrincipal(), row.value(0).toInt(), row.value(1).toInt()});
        modal.stop();
        QCoreApplication::processEvents();
        EXPECT_EQ(modais, QStringList{u"TfrmHabAFV"_s}) << caption.toStdString();
        EXPECT_TRUE(semDownload) << caption.toStdString();
        EXPECT_TRUE(routineWindows().isEmpty()) << caption.toStdString();
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"\n"_s).toStdString();
    }
    closeRoutineWindows();
}

// The demo company's handheld configuration came through its rules: its FTP password sealed.
TEST_F(MainTreeTest, TheDemoHandheldConfigurationIsSaved)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    QSqlQuery q = db().exec(u"SELECT INTERVALMSG, SENHA, USUARIO FROM PDAS_CONFIG"
                            " WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 60000);
    EXPECT_TRUE(SecretStore::isSealed(q.value(1).toString()));
    EXPECT_NE(q.value(2).toString(), u"afvdemo"_s); // scrambled
}

} // namespace
} // namespace tarvo::shell::testing

namespace tarvo::shell::testing {
namespace {

class QuickButtonsTest : public DemoProgramTest {};

// The demo administrator's quick buttons each open their window (the customer centre with the
// administrator's sales right, the ones not built yet as the placeholder) and show no message;
// F3 shows its "Enviar Erro" message.
TEST_F(QuickButtonsTest, EachOpensItsWindowAndF3ShowsItsMessage)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    auto *group = window->findChild<QWidget *>(u"grpMenuRapido"_s);
    ASSERT_NE(group, nullptr);
    const struct {
        const char *button;
        const char *window;
    } cases[] = {
        {"btnProdutos", "F_tabProd"},
        {"btnUsuario", "TfrmAlterarSenha"},
        {"btnactMorvicRel", "TfrmMnuMorvicRel"},
        {"btnactClientes", "TfrmCentralCliente"},
    };
    QStringList shown;
    for (QToolButton *b : group->findChildren<QToolButton *>())
        if (!b->isHidden())
            shown << b->objectName();
    QStringList expected;
    for (const auto &c : cases)
        expected << QString::fromUtf8(c.button);
    EXPECT_EQ(shown, expected);
    for (const auto &c : cases) {
        closeRoutineWindows();
        auto *b = group->findChild<QToolButton *>(QString::fromUtf8(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        b->click();
        QCoreApplication::processEvents();
        QStringList names;
        for (QWidget *w : routineWindows())
            names << w->objectName();
        EXPECT_EQ(names, QStringList{QString::fromUtf8(c.window)}) << c.button;
        EXPECT_TRUE(boxes.empty())
            << c.button << ": " << boxes.texts().join(u" | "_s).toStdString();
        boxes.clear();
    }
    closeRoutineWindows();
    QAction *sendError = nullptr;
    for (QAction *a : window->findChildren<QAction *>())
        if (a->objectName() == u"actEnviarErro"_s)
            sendError = a;
    ASSERT_NE(sendError, nullptr);
    EXPECT_EQ(sendError->shortcut(), QKeySequence(Qt::Key_F3));
    sendError->trigger();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Enviar Erro"_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

class InvoiceReleaseMenuTest : public DemoProgramTest {};

// The invoice menu's "Enviar NFe para SEFAZ" opens the release window on the demo company's
// branches, not the placeholder.
TEST_F(InvoiceReleaseMenuTest, TheInvoiceMenuOpensTheReleaseWindow)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    QSqlQuery row = db().exec(u"SELECT MENU, ITEM FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                              " AND DESCRICAO = 'Enviar NFe para SEFAZ'"_s);
    ASSERT_TRUE(row.next());
    const int rowMenu = row.value(0).toInt();
    const QVariant item = row.value(1);
    row.finish();
    QWidget *menu = ui::windowOpener().open(u"TF_nf"_s, {});
    ASSERT_NE(menu, nullptr);
    auto *tree = menu->findChild<QTreeWidget *>(u"menu"_s);
    ASSERT_NE(tree, nullptr);
    {
        const QSignalBlocker quiet(tree);
        tree->expandAll();
    }
    QTreeWidgetItem *node = moduleNode(tree, rowMenu, item.toInt());
    ASSERT_NE(node, nullptr);
    tree->setCurrentItem(node);
    qobject_cast<ui::ModuleMenuWindow *>(menu)->menuClick();
    QCoreApplication::processEvents();
    const QList<QWidget *> open = routineWindows(menu);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.first()->objectName(), u"R_nfe"_s);
    EXPECT_EQ(open.first()->windowTitle(), u":: Enviar NF para Servidor NFe ::"_s);
    auto *branches = open.first()->findChild<QComboBox *>(u"cbdivisao"_s);
    ASSERT_NE(branches, nullptr);
    EXPECT_EQ(branches->count(), 2);
    EXPECT_TRUE(branches->currentText().startsWith(u"001-"_s));
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    // The administrator may release: the run goes through and asks for the NF-e step.
    auto *release = open.first()->findChild<QPushButton *>(u"BitBtn1"_s);
    ASSERT_NE(release, nullptr);
    boxes.answerNo();
    release->click();
    ASSERT_EQ(boxes.count(), 1) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(u" deseja gerar NF-e?"_s));
}

// "Distribuir NFe" of the invoice menu and of the main tree opens the distribution window,
// centred and modal, not the placeholder.
TEST_F(InvoiceReleaseMenuTest, TheDistributionRowsOpenTheDistributionWindow)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_FALSE(db().scalar(u"SELECT ITEM FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                             " AND DESCRICAO = 'Distribuir NFe'"_s)
                     .isNull());
    const purchasing::LinhaMenuModulo *linha =
        purchasing::LinhaPorCaption(TabelaMenuNotaFiscal(), u"Distribuir NFe"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TfrmDistribuicaoNfe"_s);
    EXPECT_TRUE(linha->modal);
    EXPECT_TRUE(linha->centralizada);
    const QPointer<QWidget> form = CriaFormPorNome(u"TfrmDistribuicaoNfe"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), u"frmDistribuicaoNfe"_s);
    EXPECT_EQ(form->windowTitle(), u":: Distribuição NFe ::"_s);
    delete form.data();
}

// "Cancela NF" of the invoice menu, at its fixed item, opens the cancellation window, centred
// and modal, not the placeholder.
TEST_F(InvoiceReleaseMenuTest, TheCancellationRowOpensTheCancellationWindow)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_EQ(db().scalar(u"SELECT ITEM FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                          " AND DESCRICAO = 'Cancela NF'"_s)
                  .toInt(),
              21);
    const purchasing::LinhaMenuModulo *linha =
        purchasing::LinhaPorCaption(TabelaMenuNotaFiscal(), u"Cancela NF"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TfrmCancelamentoNFe"_s);
    EXPECT_TRUE(linha->modal);
    EXPECT_TRUE(linha->centralizada);
    const QPointer<QWidget> form = CriaFormPorNome(u"TfrmCancelamentoNFe"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), u"TfrmCancelamentoNFe"_s);
    EXPECT_EQ(form->windowTitle(), u":: Cancelamento NFe ::"_s);
    delete form.data();
}

// "Carta de Correção" of the invoice menu, at the item its rights name, and the class the main
// tree's action opens, give the correction-letter window, not the placeholder.
TEST_F(InvoiceReleaseMenuTest, TheCorrectionLetterRowsOpenTheLetterWindow)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_EQ(db().scalar(u"SELECT ITEM FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                          " AND DESCRICAO = 'Carta de Correção'"_s)
                  .toInt(),
              20);
    const purchasing::LinhaMenuModulo *linha =
        purchasing::LinhaPorCaption(TabelaMenuNotaFiscal(), u"Carta de Correção"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TfrmCartaCorrecao"_s);
    const QPointer<QWidget> form = CriaFormPorNome(u"TfrmCartaCorrecao"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), u"TfrmCartaCorrecao"_s);
    EXPECT_EQ(form->windowTitle(), u":: Carta de Correção ::"_s);
    delete form.data();
}

// "Transferência entre Filiais" of the invoice menu sits with the stock transactions and opens
// the same class as the stock menu's row.
TEST_F(InvoiceReleaseMenuTest, TheTransferRowSitsWithTheStockRowsAndOpensTheTransferClass)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_EQ(db().scalar(u"SELECT MENU * 100 + ITEM FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                          " AND DESCRICAO = 'Chave de Acesso - Manutenção'"_s)
                  .toInt(),
              213);
    EXPECT_EQ(db().scalar(u"SELECT MENU * 100 + ITEM FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                          " AND DESCRICAO = 'Transferência entre Filiais'"_s)
                  .toInt(),
              605);
    const purchasing::LinhaMenuModulo *linha =
        purchasing::LinhaPorCaption(TabelaMenuNotaFiscal(), u"Transferência entre Filiais"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TfrmTransfFiliais"_s);
    const QPointer<QWidget> form = CriaFormPorNome(u"TfrmTransfFiliais"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), u"TfrmTransfFiliais"_s);
    delete form.data();
}

// A routine window that closes itself ("Fechar", its work done) takes its MDI frame along,
// whichever way it was opened; the frame's own close still closes the window.
TEST_F(MenuWalkthroughTest, AWindowClosingItselfTakesItsFrameAlong)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    const QStringList classes{u"TF_consMovim"_s, u"TF_consProd"_s, u"TfrmFechtoEstCustoMedio"_s,
                              u"TfrmRelRecbtoFornec"_s};
    for (const QString &name : classes) {
        SCOPED_TRACE(name.toStdString());
        closeRoutineWindows();
        QWidget *form = opener->open(name, {});
        ASSERT_NE(form, nullptr);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
        auto *fechar = form->findChild<QPushButton *>(u"btnFechar"_s);
        if (fechar && fechar->isVisible())
            fechar->click();
        else
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty()) << "an empty frame is left";
    }
    // A window placed by hand, as the order list places its entry windows.
    auto *form = new QWidget;
    QMdiSubWindow *sub = window->mdiArea()->addSubWindow(form);
    sub->show();
    QPointer<QMdiSubWindow> frame(sub);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    // A window that refuses to close keeps its frame; a minimised one too.
    auto *keeps = new QWidget;
    QMdiSubWindow *kept = window->mdiArea()->addSubWindow(keeps);
    kept->show();
    kept->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(kept->isVisible());
    kept->showNormal();
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(kept->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// The dates of a window as its controls show them: every date edit's text and every date cell
// of its grids, through the grid's own delegate and locale.
QStringList shownDates(const QWidget &form)
{
    QStringList texts;
    for (const QDateEdit *edit : form.findChildren<QDateEdit *>())
        texts << edit->text();
    for (const QAbstractItemView *view : form.findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *model = view->model();
        auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegate());
        if (!model || !delegate)
            continue;
        for (int r = 0; r < std::min(model->rowCount(), 50); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QVariant v = model->index(r, c).data(Qt::DisplayRole);
                if (v.typeId() == QMetaType::QDate && v.toDate().isValid())
                    texts << delegate->displayText(v, view->locale());
            }
    }
    return texts;
}

// The walk runs under the formats the start sets, whatever the system's locale: the correction
// letter's period and the cash flow's periods show day, month and four-digit year.
TEST_F(MainTreeTest, DatesShowAsTheStartSetsThem)
{
    ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), u"dd/MM/yyyy"_s);
    const QRegularExpression diaMesAno(u"^\\d{2}/\\d{2}/\\d{4}$"_s);
    for (const QString &name : {u"TfrmCartaCorrecao"_s, u"TfrmTS_FluxoCaixa1"_s}) {
        QWidget *form = ui::windowOpener().open(name, {});
        ASSERT_NE(form, nullptr) << name.toStdString();
        QCoreApplication::processEvents();
        const QStringList dates = shownDates(*form);
        EXPECT_FALSE(dates.isEmpty()) << name.toStdString();
        for (const QString &text : dates)
            EXPECT_TRUE(diaMesAno.match(text).hasMatch())
                << name.toStdString() << ": " << text.toStdString();
        closeRoutineWindows();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

} // namespace
} // namespace tarvo::shell::testing
