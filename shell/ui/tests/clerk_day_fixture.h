#pragma once

// The clerk's day test's start and its sales steps: the first start's database (on the server,
// under PostgreSQL), the administrator logged in to the main window, and, with the keyboard and
// the mouse, an order keyed, saved and finalised, invoiced by the automatic emission, released,
// its NF-e generated, signed, sent and authorised by the loopback authority, the order printed to
// a PDF, and the stock and the receivable showing the sale. Included by clerk_day_test.cpp alone.

#include "framework/app/audit_log.h"
#include "framework/app/context_loader.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/app/app_schema.h"
#include "framework/core/environment.h"
#include "framework/db/database.h"
#include "framework/db/ry_connection_config.h"
#include "framework/testing/test_database.h"
#include "shell/shell_schemas.h"
#include "framework/ui/form_registry.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"
#include "commercial/ui/tf_vendas.h"
#include "nfe/tests/support/fake_authority.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/frm_imprime_pedidos.h"
#include "shell/demo_reports_data.h"
#include "shell/demo_sales_data.h"
#include "shell/demo_sefaz_settings.h"
#include "shell/first_start.h"
#include "shell/main_menu_catalogue.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/frm_acesso.h"
#include "shell/ui/mdi_window_opener.h"
#include "shell/ui/menu_hookup.h"
#include "shell/ui/placeholders.h"
#include "shell/ui/program_formats.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/tf_nf.h"
#include "nfe/ui/tr_nfe.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_enviar_lote.h"
#include "nfe/ui/frm_consultar_retorno.h"
#include "nfe/ui/frm_impressao_danfe.h"
#include "framework/report/page_dump.h"
#include "invoicing/ui/frm_ger_aut_nf.h"
#include "shell_ui_fixture.h"

#include <QApplication>
#include <QTableView>
#include <QScreen>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace tarvo::shell::testing {
namespace {

constexpr const char *kMarca = "TARVO_TESTE_DIA_DO_BALCONISTA";

class ClerkDayFixture : public ShellUiTest {
protected:
    static QString password() { return u"Senha do dia 3"_s; }
    QTemporaryDir home;
    QString previousHome;
    QLocale previousFormats;
    std::unique_ptr<tarvo::testing::TestDatabase> servidor; // on PostgreSQL
    std::unique_ptr<TF_kelm> window;
    std::unique_ptr<MdiWindowOpener> opener;

    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kMarca))
            GTEST_SKIP() << "run by ClerkDay.RunsAsAProgramOfItsOwn";
        previousHome = homeFolder();
        setHomeFolder(home.path());
        app::installContextLoader();
        app::registerRightsRoutines();
        app::registerUsageLogRoutines();
        app::registerAuditRoutines();
        installMenuDispatch();
        // The start's own formats, so the windows show dates and money as a clerk sees them.
        EXPECT_TRUE(useBrazilianFormats());
        EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), u"dd/MM/yyyy"_s);
        if (tarvo::testing::TestDatabase::onPostgres()) {
            // The demo company on the server, and the workstation's settings pointing at it.
            servidor = std::make_unique<tarvo::testing::TestDatabase>(
                std::initializer_list<void (*)()>{app::registerAppSchema, registerAreaSchemas});
            fillDemoDatabase(servidor->db(), password());
            const db::ConnectionSettings &c = servidor->settings();
            db::TRyIniParameters ini;
            db::TRyConnectionConfig::ReadIniFile(ini);
            ini.Driver = db::Engine::Postgres;
            ini.Host = c.port > 0 ? c.host + u":"_s + QString::number(c.port) : c.host;
            ini.Path = c.database;
            ini.UserName = c.user;
            ini.PlainPassword = c.password;
            ini.Loaded = true;
            db::TRyConnectionConfig::WriteIniFile(ini);
            db::TRyConnectionConfig::ResetCache();
            GravaCodEmpresaRegistro(DemoCompany);
            GravaCodUsuarioRegistro(DemoAdministrator);
        } else {
            createDemoDatabase(password());
        }
        antesDoPrograma();
        ProgramaAberto programa(password());
        window = std::move(programa.window);
        opener = std::move(programa.opener);
    }
    ~ClerkDayFixture() override
    {
        if (previousHome.isEmpty())
            return;
        if (window)
            window->mdiArea()->closeAllSubWindows();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::installWindowOpener(nullptr);
        window.reset();
        opener.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setHomeFolder(previousHome);
        QLocale::setDefault(previousFormats);
    }

    // The demo database made, the program not yet open.
    virtual void antesDoPrograma() {}

    // The program's own connection, for the rules the test calls as a window would.
    db::Database &programa() { return window->dm()->Connection(); }
    // What the test reads to check the day: the program's connection, or one of the test's own
    // when the program's statements are followed.
    db::Database &db() { return conferencia ? *conferencia : programa(); }
    std::unique_ptr<db::Database> conferencia;
    QString said() const { return boxes.texts().join(u" | "_s); }

    // A click on a tree's row, where the clerk's mouse would press it.
    static void clica(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        tree->scrollToItem(item);
        const QRect r = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    }
    static QTreeWidgetItem *linha(QTreeWidget *tree, const QString &caption)
    {
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // A row of the main tree under its area's header, clicked as the clerk does.
    void linhaPrincipal(const QString &area, const QString &rotina)
    {
        QTreeWidget *tree = window->menuTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *header = tree->topLevelItem(i);
            if (header->text(0) != area)
                continue;
            clica(tree, header);
            if (!header->isExpanded())
                QTest::keyClick(tree, Qt::Key_Right);
            for (int j = 0; j < header->childCount(); ++j)
                if (header->child(j)->text(0) == rotina) {
                    clica(tree, header->child(j));
                    return;
                }
        }
        ADD_FAILURE() << "no row " << area.toStdString() << " / " << rotina.toStdString();
    }
    // A row of a module's menu window; its closed groups opened by their expand signs (an
    // arrow key would make the menu swallow the next click).
    static void linhaModulo(QTreeWidget *menu, const QString &rotina)
    {
        QTreeWidgetItem *item = linha(menu, rotina);
        ASSERT_NE(item, nullptr) << rotina.toStdString();
        QList<QTreeWidgetItem *> grupos;
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            grupos.prepend(p);
        for (QTreeWidgetItem *g : grupos)
            if (!g->isExpanded()) {
                menu->scrollToItem(g);
                const QRect r = menu->visualItemRect(g);
                QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                                  QPoint(r.x() - menu->indentation() / 2, r.center().y()));
            }
        ASSERT_TRUE(!item->parent() || item->parent()->isExpanded()) << rotina.toStdString();
        clica(menu, item);
    }

    // The open routine window of that class, once the events of the click have run.
    template <class W> W *aberta()
    {
        QCoreApplication::processEvents();
        for (QMdiSubWindow *sub : window->mdiArea()->subWindowList())
            if (auto *w = qobject_cast<W *>(sub->widget()))
                return w;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<W *>(top); w && w->isVisible())
                return w;
        return nullptr;
    }

    QVariant nota(int lanc, const char *coluna)
    {
        return db().scalar(u"SELECT %1 FROM NF_LANC WHERE COD_LANC = ?"_s.arg(
                               QLatin1String(coluna)),
                           {lanc});
    }

    // The order keyed in and saved; its number (the first of the day follows the demo's sales
    // history).
    void digitaESalvaPedido(int &numero, int esperado = DemoPedidosAntesDoDia + 1)
    {
        // "Comercial" → "Vendas" → "Pedidos" → new order.
        linhaPrincipal(u"Comercial"_s, u"Vendas"_s);
        auto *menuVendas = aberta<commercial::TF_vendas>();
        ASSERT_NE(menuVendas, nullptr) << said().toStdString();
        linhaModulo(menuVendas->menu(), u"Pedidos"_s);
        auto *lista = aberta<sales::TF_orcamentos>();
        ASSERT_NE(lista, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(lista, u"lista_pedidos"_s);
        QTest::mouseClick(lista->tbnovo, Qt::LeftButton);
        sales::TF_pedido *pedido = lista->Pedido();
        ASSERT_NE(pedido, nullptr) << said().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        tarvo::testing::expectFitsClerkScreens(pedido, u"digitacao_pedido"_s);

        // The customer by its code, then three products by code, quantity and Enter.
        pedido->dbcod_cli->setFocus();
        QTest::keyClicks(pedido->dbcod_cli, u"1"_s);
        QTest::keyClick(pedido->dbcod_cli, Qt::Key_Tab);
        EXPECT_EQ(pedido->dbnome_cli->text(), u"MERCADO BOA SAFRA"_s) << said().toStdString();
        for (const auto &[codigo, qtd] : {std::pair{u"1"_s, u"2"_s}, {u"2"_s, u"5"_s},
                                          {u"13"_s, u"12"_s}}) {
            const int antes = pedido->Dados().tbPed_item.RecordCount();
            // The first key typed in "Código" starts the next item.
            QTest::mouseClick(pedido->DBEdit3, Qt::LeftButton);
            QTest::keyClicks(pedido->DBEdit3, codigo);
            QTest::keyClick(pedido->DBEdit3, Qt::Key_Return);
            // Enter walks to the quantity; the price comes from the price list.
            for (int i = 0; i < 4 && QApplication::focusWidget() != pedido->DBEdit5; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), pedido->DBEdit5) << said().toStdString();
            QTest::keyClick(pedido->DBEdit5, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pedido->DBEdit5, qtd);
            QTest::keyClick(pedido->DBEdit5, Qt::Key_Return);
            EXPECT_NE(pedido->DBEdit6->text(), u"0,00"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), pedido->BitBtn1) << said().toStdString();
            QTest::keyClick(pedido->BitBtn1, Qt::Key_Return);
            ASSERT_EQ(pedido->Dados().tbPed_item.RecordCount(), antes + 1) << said().toStdString();
        }
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_EQ(pedido->lbltotal->text(), u"184,18"_s); // 2 × 24,90 + 5 × 8,90 + 12 × 7,49

        // "Salvar": the order is written with its number.
        ASSERT_TRUE(pedido->bbSalvar->isEnabled());
        QTest::mouseClick(pedido->bbSalvar, Qt::LeftButton);
        numero = db().scalar(u"SELECT MAX(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = 1"_s).toInt();
        ASSERT_GT(numero, 0) << said().toStdString();
        EXPECT_EQ(numero, esperado);
        EXPECT_EQ(pedido->DBEdit1->text(), QString::number(numero));
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
    }

    // The saved order finalised for the billing centre.
    void finalizaPedido(int numero)
    {
        // "Finalizar": the order opened again from the list and finalised for the billing centre.
        auto *lista = aberta<sales::TF_orcamentos>();
        ASSERT_NE(lista, nullptr) << said().toStdString();
        sales::TF_pedido *pedido = lista->Pedido();
        ASSERT_NE(pedido, nullptr) << said().toStdString();
        pedido->parentWidget()->close(); // the window's close button
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(lista->tbatualiza, Qt::LeftButton);
        ASSERT_TRUE(lista->adodtsPedidos.Locate(u"COD_PED"_s, numero));
        boxes.type(QString::number(numero)); // "Numero do pedido de venda"
        QTest::mouseClick(lista->tbaltera, Qt::LeftButton);
        pedido = lista->Pedido();
        ASSERT_NE(pedido, nullptr) << said().toStdString();
        ASSERT_EQ(pedido->DBEdit1->text(), QString::number(numero));
        ASSERT_TRUE(pedido->bbFinaliza->isEnabled());
        QTest::mouseClick(pedido->bbFinaliza, Qt::LeftButton);
        const auto campo = [this, numero](const char *coluna) {
            return db().scalar(u"SELECT %1 FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s.arg(
                                   QLatin1String(coluna)),
                               {numero})
                .toString()
                .trimmed();
        };
        // The demo's parameters finalise the order at the entry.
        EXPECT_EQ(campo("SITUACAO"), u"F"_s) << said().toStdString();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        boxes.clear();
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The automatic emission invoices the order; the invoice's entry.
    void geraNota(int numero, int &lanc)
    {
        // "Fiscal" → "Notas Fiscais" → "Geração Automática": the order found, moved to the run
        // and invoiced.
        linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s);
        auto *menuNf = aberta<TF_nf>();
        ASSERT_NE(menuNf, nullptr) << said().toStdString();
        linhaModulo(menuNf->menu(), u"Geração Automática"_s);
        auto *emissao = aberta<invoicing::TfrmGerAutNF>();
        ASSERT_NE(emissao, nullptr) << said().toStdString();
        QTest::mouseClick(emissao->btnPesquisar, Qt::LeftButton);
        ASSERT_EQ(emissao->grdPedidos->rowCount(), 1) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(emissao, u"geracao_automatica_nf"_s);
        QTest::mouseClick(emissao->btnIncluiTodos, Qt::LeftButton);
        ASSERT_EQ(emissao->grdGerar->rowCount(), 1) << said().toStdString();
        QTest::mouseClick(emissao->chkSemFrete, Qt::LeftButton);
        boxes.clear();
        boxes.answerYes();
        QTest::mouseClick(emissao->btnGerar, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), (QStringList{u"Deseja gerar Nota Fiscal?"_s,
                                              u"Processo de Geração Automática de Notas Fiscais"
                                              " concluída"_s}));
        lanc = db().scalar(u"SELECT COD_LANC FROM NF_PEDIDO WHERE COD_PED = ?"_s, {numero})
                             .toInt();
        ASSERT_GT(lanc, 0) << said().toStdString();
        boxes.clear();
    }

    // The release numbers the invoice and takes it to the authority's answer; its number.
    void liberaNota(int lanc, int &nf, int esperada = 1)
    {
        // The loopback authority answers the demo's NF-e, as tools/run-tarvo --demo-sefaz does.
        nfe::testing::FakeAuthority autoridade;
        ApontaAutoridadeDemonstracao(autoridade.caPem(), autoridade.certificadoCliente(),
                                     [&autoridade](const QString &autorizador, const QString &servico) {
                                         return autoridade.url(autorizador, servico);
                                     });

        // "Enviar NFe para SEFAZ": the release numbers the invoice.
        auto *menuNf = aberta<TF_nf>();
        ASSERT_NE(menuNf, nullptr) << said().toStdString();
        linhaModulo(menuNf->menu(), u"Enviar NFe para SEFAZ"_s);
        auto *liberacao = aberta<nfe::TR_nfe>();
        ASSERT_NE(liberacao, nullptr) << said().toStdString();
        EXPECT_EQ(liberacao->edtSerie->text(), u"1"_s);
        tarvo::testing::expectFitsClerkScreens(liberacao, u"liberacao_nf"_s);
        // The release goes on to the NF-e steps, each a modal window the clerk works through:
        // "Gerar NFe" (generate, then "Avançar"), "Enviar Lote" (sign and send, then "Avançar").
        QStringList etapas;
        QTimer modais;
        modais.setInterval(50);
        QObject::connect(&modais, &QTimer::timeout, [&etapas] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *gerar = modal->findChild<nfe::TfrmGerarNFe *>()) {
                if (etapas.contains(u"Gerar"_s))
                    return;
                etapas << u"Gerar"_s;
                QTest::mouseClick(gerar->btnGerar, Qt::LeftButton);
                etapas << gerar->memoGeracao->toPlainText();
                // Opened showing every column of the pending notes ("Situação", "Motivo"), or
                // as wide as the screen, once the rows it read are laid out.
                QCoreApplication::processEvents();
                const QTableView *notas = gerar->wwdbgrdNFsPendentes;
                const int tela = modal->screen()->availableGeometry().width();
                EXPECT_TRUE(notas->horizontalHeader()->length() <= notas->viewport()->width() ||
                            modal->frameGeometry().width() >= tela)
                    << modal->width() << " px de " << tela;
                tarvo::testing::expectFitsClerkScreens(modal, u"geracao_nfe"_s);
                QTest::mouseClick(gerar->btnAvancar, Qt::LeftButton);
            } else if (auto *enviar = modal->findChild<nfe::TfrmEnviarLote *>()) {
                if (etapas.contains(u"Enviar"_s))
                    return;
                etapas << u"Enviar"_s;
                QTest::mouseClick(enviar->btnEnviar, Qt::LeftButton);
                etapas << enviar->memoAssinatura->toPlainText() << enviar->memoEnvio->toPlainText();
                tarvo::testing::expectFitsClerkScreens(modal, u"envio_lote_nfe"_s);
                QTest::mouseClick(enviar->btnAvancar, Qt::LeftButton);
            } else if (auto *retorno = modal->findChild<nfe::TfrmConsultarRetorno *>()) {
                if (etapas.contains(u"Retorno"_s))
                    return;
                etapas << u"Retorno"_s;
                QTest::mouseClick(retorno->btnConsultar, Qt::LeftButton);
                etapas << retorno->rchResultadoExecAtual->toPlainText();
                QTest::mouseClick(retorno->btnAvancar, Qt::LeftButton);
            } else if (auto *danfe = modal->findChild<nfe::TfrmImpressaoDANFE *>()) {
                if (etapas.contains(u"DANFE"_s))
                    return;
                etapas << u"DANFE"_s;
                // "Impressão" lists the authorised note; "Tela" shows its DANFE and marks it.
                etapas << u"notas: "_s + danfe->edtTotalNotas->text();
                tarvo::testing::expectFitsClerkScreens(modal, u"impressao_danfe"_s);
                danfe->saidas.tela = [&etapas](const report::Document &d, const QString &titulo) {
                    etapas << titulo << report::dumpPages(d);
                };
                QTest::mouseClick(danfe->btnTela, Qt::LeftButton);
                modal->close();
            } else {
                etapas << u"?"_s + QString::fromLatin1(modal->metaObject()->className()) +
                              u" "_s + modal->windowTitle();
                modal->close();
            }
        });
        modais.start();
        boxes.answerYes();
        QTest::mouseClick(liberacao->BitBtn1, Qt::LeftButton);
        modais.stop();
        // The demo branch has no paper form: its print is refused, the release goes on to the
        // NF-e steps and the DANFE.
        EXPECT_EQ(boxes.texts(), (QStringList{u"O formulário de nota fiscal não tem posições "
                                              "definidas. Defina as posições dos campos antes de "
                                              "imprimir."_s,
                                              u"Administrador deseja gerar NF-e?"_s,
                                              u"Processo de Geração dos arquivos concluída com"
                                              " sucesso!"_s}));
        const QString etapasTexto = etapas.join(u"\n"_s);
        EXPECT_EQ(etapas.filter(u"?"_s).size(), 0) << etapasTexto.toStdString();
        EXPECT_TRUE(etapasTexto.contains(u"Notas Geradas com sucesso: 1"_s)) << etapasTexto.toStdString();
        EXPECT_TRUE(etapasTexto.contains(u"Notas Assinadas com sucesso: 1"_s))
            << etapasTexto.toStdString();
        EXPECT_TRUE(etapasTexto.contains(u"Lote enviado com sucesso"_s)) << etapasTexto.toStdString();
        nf = nota(lanc, "NF").toInt();
        EXPECT_EQ(nf, esperada);
        // Authorised, then its DANFE shown under "Impressão": printed.
        EXPECT_EQ(nota(lanc, "NFE_SITUACAO").toString().trimmed(), u"7"_s);
        EXPECT_EQ(nota(lanc, "NFE_DANFE_IMPRESSO").toString().trimmed(), u"S"_s);
        EXPECT_FALSE(nota(lanc, "NFE_PROTOCOLO_NFE").toString().trimmed().isEmpty());
        EXPECT_TRUE(etapas.contains(u"notas: 1"_s)) << etapasTexto.toStdString();
        EXPECT_TRUE(etapas.contains(u"DANFE%1"_s.arg(esperada))) << etapasTexto.toStdString();
        EXPECT_TRUE(etapasTexto.contains(u"000.000.00%1"_s.arg(esperada)))
            << etapasTexto.toStdString();
        EXPECT_TRUE(etapasTexto.contains(u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s));
        // The authority received the batch signed.
        bool loteAssinado = false;
        for (const nfe::testing::RequisicaoAutoridade &r : autoridade.requisicoes())
            if (r.servico == QLatin1String(nfe::testing::kAutorizacao))
                loteAssinado = r.assinaturaValida;
        EXPECT_TRUE(loteAssinado);
    }

    // The order printed to PDF from the order list.
    void imprimePedido(int numero)
    {
        // "Comercial" → "Vendas" → "Pedidos" → "Imprimir" → "Pedido de Venda": the order's number,
        // "PDF" and "Imprimir"; the demo's layout writes it under the home folder.
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.clear();
        linhaPrincipal(u"Comercial"_s, u"Vendas"_s);
        auto *menuVendas = aberta<commercial::TF_vendas>();
        ASSERT_NE(menuVendas, nullptr) << said().toStdString();
        linhaModulo(menuVendas->menu(), u"Pedidos"_s);
        auto *lista = aberta<sales::TF_orcamentos>();
        ASSERT_NE(lista, nullptr) << said().toStdString();
        QStringList impressao;
        QTimer clerk;
        clerk.setInterval(50);
        QObject::connect(&clerk, &QTimer::timeout, [&impressao, lista, numero] {
            if (lista->PopupMenu1->isVisible()) {
                // Clicked after this tick: the dialog it opens runs its own loop, where the next
                // ticks find it.
                if (impressao.isEmpty()) {
                    impressao << u"menu"_s;
                    QTimer::singleShot(0, lista->PopupMenu1, [lista] {
                        QTest::mouseClick(
                            lista->PopupMenu1, Qt::LeftButton, {},
                            lista->PopupMenu1->actionGeometry(lista->PedidoVenda).center());
                    });
                }
                return;
            }
            auto *dialogo = qobject_cast<sales::TfrmImprimePedidos *>(QApplication::activeModalWidget());
            if (!dialogo || !dialogo->isVisible() || impressao.contains(u"dialogo"_s))
                return;
            impressao << u"dialogo"_s;
            for (QRadioButton *r : dialogo->rdgFormaImp->findChildren<QRadioButton *>())
                if (r->isVisible() && r->text() == u"PDF"_s) {
                    impressao << r->text();
                    // The space bar: offscreen, the first mouse press after the menu closed
                    // does not reach the dialog.
                    r->setFocus();
                    QTest::keyClick(r, Qt::Key_Space);
                }
            QTest::keyClicks(dialogo->edtIntervaloIni, QString::number(numero));
            QTest::mouseClick(dialogo->tlbButton->widgetForAction(dialogo->actImprimir),
                              Qt::LeftButton);
        });
        clerk.start();
        QTest::mouseClick(lista->tbimprime, Qt::LeftButton);
        clerk.stop();
        EXPECT_EQ(impressao, (QStringList{u"menu"_s, u"dialogo"_s, u"PDF"_s}));
        const QString pdf = homePath(u"Pedido PDF/Ped%1_Cli1.PDF"_s.arg(numero));
        // The clerk is told where the file went, and only the clerk may read it.
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Pedido gravado em PDF:\r"_s + QDir::toNativeSeparators(pdf)});
        boxes.clear();
        ASSERT_TRUE(QFile::exists(pdf)) << said().toStdString();
        EXPECT_EQ(QFile::permissions(pdf) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::Permissions());
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        const QString textoPdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
        EXPECT_TRUE(textoPdf.contains(QRegularExpression(u"Pedido :\\s+%1\\b"_s.arg(numero))))
            << textoPdf.toStdString();
        EXPECT_TRUE(textoPdf.contains(u"MERCADO BOA SAFRA"_s)) << textoPdf.toStdString();
        EXPECT_TRUE(textoPdf.contains(u"11.222.333/0001-81"_s)) << textoPdf.toStdString();
        EXPECT_TRUE(textoPdf.contains(u"184,18"_s)) << textoPdf.toStdString();
    }

    // The stock and the receivable after the sale.
    void confereEstoqueEReceber(int lanc, int nf)
    {
        // The stock and the receivable show the sale.
        const double vrNf = nota(lanc, "VR_NF").toDouble();
        EXPECT_GT(vrNf, 184.17);
        EXPECT_DOUBLE_EQ(
            db().scalar(u"SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE TIPO = 'NF' AND TITULO = ?"_s,
                        {nf})
                .toDouble(),
            vrNf);
        for (const auto &[produto, restante] : {std::pair{1, 118.0}, {2, 195.0}, {13, 248.0}})
            EXPECT_DOUBLE_EQ(
                db().scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                            " AND COD_PROD = ?"_s,
                            {produto})
                    .toDouble(),
                restante)
                << "product " << produto;
    }
};

} // namespace
} // namespace tarvo::shell::testing
