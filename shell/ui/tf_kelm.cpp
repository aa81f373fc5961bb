/*
 * Builds the program's main window and runs its start-up and shutdown. FormShow is the start-up
 * path: it creates the main data module and its connection, makes the area data modules on that
 * connection, runs the login, and only then fills the menus, header and status bar from the user
 * and company held in TRyApplicationContext. The login, the menu builder and the dashboard closer
 * are replaceable steps kept in process-wide slots. Other windows reach the header, logo and menu
 * style through the installed MainWindowService. On destruction the routine windows must go before
 * the data modules they read.
 */
#include "shell/ui/tf_kelm.h"

#include "admin/tdm_apoio.h"
#include "catalogue/tdm_codebar.h"
#include "collection/tdm_cobranca.h"
#include "collection/ui/saida_tela_boleto.h"
#include "framework/app/colour_text.h"
#include "framework/app/current_module.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/main_window_service.h"
#include "framework/ui/menu_items_tree.h"
#include "invoicing/tdm_nf.h"
#include "layout/ui/ry_focus.h"
#include "logistics/tdm_itinerario.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "payables/tdm_pagar.h"
#include "payables/tdm_vb_comercial.h"
#include "hr/tdm_rh.h"
#include "production/tdm_pcp.h"
#include "commissions/tdm_vendas_ger_metas.h"
#include "purchasing/tdm_compras.h"
#include "receipt/tdm_compras2.h"
#include "receivables/tdm_roma_cob.h"
#include "retail/tdm_pronta_entrega.h"
#include "sales/dtm_ger_arq_texto.h"
#include "sales/tdm_integradores.h"
#include "sales/tdm_venda.h"
#include "salesforce/tdm_monitor_distrib.h"
#include "salesforce/tdm_pda.h"
#include "salesforce/tdm_serv_auto.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/frm_acesso.h"
#include "shell/ui/main_tools.h"
#include "shell/ui/mdi_frame_closer.h"
#include "shell/ui/placeholders.h"
#include "shell/ui/sefaz_status.h"
#include "stock/tdm_est.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tarvo::shell {

namespace {

// A local static is created on first use, so a builder can be set before any window exists. The
// slot is shared by the whole process and stays until it is replaced; an empty builder makes
// MontaMenus use its plain tree.
TF_kelm::MenuBuilder &menuBuilder()
{
    static TF_kelm::MenuBuilder builder;
    return builder;
}

// Same kind of slot for the step closeEvent consults first; empty means closing goes straight
// ahead.
TF_kelm::DashboardCloser &dashboardCloser()
{
    static TF_kelm::DashboardCloser closer;
    return closer;
}

// Same kind of slot for the login; empty means FormShow runs the TfrmAcesso dialog.
TF_kelm::LoginStep &loginStep()
{
    static TF_kelm::LoginStep step;
    return step;
}

// The value is read as 0xAARRGGBB and its alpha is forced to opaque, so 0x001F5FA8 becomes
// "#1f5fa8".
QString colourName(quint32 argb)
{
    return QColor::fromRgba(argb | 0xFF000000u).name();
}

// Zero stands for no colour chosen and selects the default, separately for the bar and the text.
// The selector depends on the object name Panel2 given in buildControls: renaming the frame would
// lose the bar colour without any error.
QString headerStyle(quint32 bar, quint32 font)
{
    return QStringLiteral("QFrame#Panel2 { background-color: %1; } QLabel { color: %2; }")
        .arg(bar ? colourName(bar) : QStringLiteral("#2f4f6f"),
             font ? colourName(font) : QStringLiteral("#ffffff"));
}

// A stored colour text that reads as none keeps the default.
quint32 colourOrNone(const QString &text)
{
    // The zero returned on failure is what headerStyle takes as no colour, so an unreadable text
    // ends in the default instead of an exception reaching the caller.
    try {
        return app::colourFromText(text);
    } catch (const std::exception &) {
        return 0;
    }
}

// The navigation bars' look per menu style: a header colour and a text colour; style 15 keeps
// the plain look.
QString navigationStyle(int style)
{
    static const char *const colours[][2] = {
        {"#1f5fa8", "#ffffff"}, {"#0f2f5f", "#ffffff"}, {"#2e7d32", "#ffffff"},
        {"#1b4d20", "#ffffff"}, {"#9e9e9e", "#000000"}, {"#424242", "#ffffff"},
        {"#6d1b2b", "#ffffff"}, {"#e67e22", "#000000"}, {"#6a1b9a", "#ffffff"},
        {"#d7c9a7", "#000000"}, {"#005f6b", "#ffffff"}, {"#6b7f2a", "#ffffff"},
        {"#81c4f0", "#000000"}, {"#000000", "#ffff00"},
    };
    // The table has 14 entries for styles 1 to 14. Style 7 reads index 6, "#6d1b2b" with white
    // text; 0, 15 or anything else outside the range gives an empty sheet, which also removes a
    // style set earlier.
    if (style < 1 || style > int(std::size(colours)))
        return QString();
    return QStringLiteral("QToolBox::tab { background: %1; color: %2; }")
        .arg(QLatin1String(colours[style - 1][0]), QLatin1String(colours[style - 1][1]));
}

// Lets windows that know only the service interface change the main window. It holds a plain
// reference, so it must not outlive the window, which owns it through servico_.
class KelmMainWindowService final : public ui::MainWindowService {
public:
    explicit KelmMainWindowService(TF_kelm &window) : window_(window) {}
    void aplicaCoresCabecalho(const QString &corBarra, const QString &corFonte) override
    {
        window_.PintaCabecalho(corBarra, corFonte);
    }
    void aplicaLogo(const QString &caminho) override { window_.MostraLogo(caminho); }
    void aplicaEstiloMenu(int estilo) override { window_.AplicaEstiloMenu(estilo); }
    // Customisable windows are kept by TRyFocus, not by the main window, so these two calls only
    // pass the window on.
    void registraJanelaPersonalizavel(QWidget &janela, bool administrador) override
    {
        layout::ui::TRyFocus::RegisterForm(janela, administrador);
    }
    void removeJanelaPersonalizavel(QWidget &janela) override
    {
        layout::ui::TRyFocus::UnregisterForm(janela);
    }

private:
    TF_kelm &window_;
};

} // namespace

// The service is installed after buildControls, because its calls go straight to the header, logo
// and menu widgets made there.
TF_kelm::TF_kelm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_kelm"));
    setWindowTitle(Caption());
    buildControls();
    servico_ = std::make_unique<KelmMainWindowService>(*this);
    ui::installMainWindowService(servico_.get());
}

TF_kelm::~TF_kelm()
{
    // Another main window may have installed its own service since; clearing the slot
    // unconditionally would take that one away.
    if (&ui::mainWindowService() == servico_.get())
        ui::installMainWindowService(nullptr);
    // Routine windows go before the data modules they read.
    delete mdiArea_;
    // The delete has to be explicit: left to Qt, the area would be destroyed in the base class
    // destructor, after members such as est_ and venda_ are already gone.
    mdiArea_ = nullptr;
}

QString TF_kelm::Caption()
{
    return QStringLiteral(":: ERP - Tarvo ::");
}

void TF_kelm::SetMenuBuilder(MenuBuilder builder)
{
    menuBuilder() = std::move(builder);
}

void TF_kelm::SetDashboardCloser(DashboardCloser closer)
{
    dashboardCloser() = std::move(closer);
}

void TF_kelm::SetLoginStep(LoginStep step)
{
    loginStep() = std::move(step);
}

// Lays out the header bar above a splitter with the menu tabs on the left and the window area on
// the right, and the status bar below. Nothing here needs a connection or a user, so it can run in
// the constructor; the contents come later from FormShow.
void TF_kelm::buildControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    panel2_ = new QFrame(central);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    panel2_->setFixedHeight(37);
    panel2_->setAutoFillBackground(true);
    auto *header = new QHBoxLayout(panel2_);
    header->setContentsMargins(6, 0, 6, 0);
    logoCliente_ = new QLabel(panel2_);
    logoCliente_->setObjectName(QStringLiteral("logoCliente"));
    // Hidden until a logo has actually been loaded, so an empty label takes no room in the header.
    logoCliente_->setVisible(false);
    lblInfCliente_ = new QLabel(panel2_);
    lblInfCliente_->setObjectName(QStringLiteral("lblInfCliente"));
    lblVersaoData_ = new QLabel(panel2_);
    lblVersaoData_->setObjectName(QStringLiteral("lblVersaoData"));
    lblVersaoData_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(logoCliente_);
    header->addWidget(lblInfCliente_);
    header->addStretch();
    header->addWidget(lblVersaoData_);
    layout->addWidget(panel2_);

    auto *splitter = new QSplitter(Qt::Horizontal, central);
    pgcMenu_ = new QTabWidget(splitter);
    pgcMenu_->setObjectName(QStringLiteral("pgcMenu"));
    // Made without a parent, like the two other pages, because addTab below gives them to the tab
    // widget.
    menut_ = new QTreeWidget;
    menut_->setObjectName(QStringLiteral("menut"));
    menut_->setHeaderHidden(true);
    dxMenuAprimorado_ = new QToolBox;
    dxMenuAprimorado_->setObjectName(QStringLiteral("dxMenuAprimorado"));
    dxMenuFerramentas_ = new QWidget;
    dxMenuFerramentas_->setObjectName(QStringLiteral("dxMenuFerramentas"));
    // The order of the tabs is a rule: AplicaPreferenciasUsuario uses the user's menu type as the
    // tab index, 0 for this one, 1 for the enhanced menu and 2 for the tools.
    pgcMenu_->addTab(menut_, QStringLiteral("&Clássico"));
    pgcMenu_->addTab(dxMenuAprimorado_, QStringLiteral("&Aprimorado"));
    pgcMenu_->addTab(dxMenuFerramentas_, QStringLiteral("&Rápido"));
    mdiArea_ = new QMdiArea(splitter);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    new MdiFrameCloser(mdiArea_);
    splitter->addWidget(pgcMenu_);
    splitter->addWidget(mdiArea_);
    // Index 1 is the window area, so extra width goes to it and the menu keeps its size.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 900});
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[4] = {200, 700, 195, 15};
    // Only panel 1 stretches, since it carries the server text; the others stay near their minimum
    // width.
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        bar->addWidget(panels_[i], i == 1 ? 1 : 0);
    }
    panels_[1]->setText(QStringLiteral("Server DB:"));
    panels_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fits a 1280x720 screen with the window manager's title bar.
    resize(1200, 680);
}

// The module is kept application-wide, not in this window, so windows and modules that read it
// through app see the same value.
QString TF_kelm::ModuloAtual() const
{
    return app::ModuloAtual();
}

void TF_kelm::setModuloAtual(const QString &module)
{
    app::setModuloAtual(module);
}

// Tells apart menu rows that open the same register for different modules: "Seção" gives Estoques
// and "Seção - Compras" gives Compras, both with TfrmSecao. The caption must match exactly, and an
// unknown one gives an empty record.
TF_kelm::RegistroCompartilhado TF_kelm::RegistroDoMenu(const QString &caption)
{
    static const struct {
        const char *caption;
        const char *modulo;
        const char *classe;
    } registros[] = {
        {"Seção", "Estoques", "TfrmSecao"},
        {"Categoria/Local", "Estoques", "TfrmLocal"},
        {"Sub-Categoria - Estoques", "Estoques", "TfrmSubCategoria"},
        {"Seção - Compras", "Compras", "TfrmSecao"},
        {"Categoria/Local - Compras", "Compras", "TfrmLocal"},
        {"Sub-Categoria", "Compras", "TfrmSubCategoria"},
    };
    // Decoded as UTF-8 because several captions carry accents.
    for (const auto &r : registros)
        if (caption == QString::fromUtf8(r.caption))
            return {QString::fromUtf8(r.modulo), QString::fromUtf8(r.classe)};
    return {};
}

// Returns true when the caption belongs to a shared register and its window is now open or in
// front, and false when the caption is not one of them or no form could be made for the class.
bool TF_kelm::AbreRegistroCompartilhado(const QString &caption)
{
    const RegistroCompartilhado registro = RegistroDoMenu(caption);
    if (registro.modulo.isEmpty())
        return false;
    // Written before the window exists: it reads its rights system when it is shown.
    setModuloAtual(registro.modulo);
    QWidget *form = CriaFormPorNome(registro.classe);
    if (!form)
        return false;
    // A register kept while open comes back to the front.
    if (auto *open = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        // A form already inside a sub-window must not be wrapped a second time; it is only
        // activated.
        mdiArea_->setActiveSubWindow(open);
        return true;
    }
    QMdiSubWindow *sub = mdiArea_->addSubWindow(form);
    // Closing the sub-window deletes it together with the form inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->move(240, 0);
    form->show();
    return true;
}

// An index outside 0 to 3 gives null, so callers have to check the result.
QLabel *TF_kelm::statusPanel(int index) const
{
    return index >= 0 && index < 4 ? panels_[index] : nullptr;
}

// The pattern is compared exactly: "dd/MM/yy" or "M/d/yy" is refused just like a wholly different
// order. The method only shows the message and returns false; ending the program is left to the
// caller.
bool TF_kelm::DateFormatGate(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    if (format == QStringLiteral("dd/MM/yyyy"))
        return true;
    MensagemSistema(
        QStringLiteral("Configurações regionais de data incorreta. O sistema será finalizado "
                       "por segurança. Formato atual: ") +
            format + QLatin1Char('\n') +
            QStringLiteral("O formato correto é dd/mm/aaaa, por favor, altere ") +
            QLatin1Char('\n') + QStringLiteral("o campo Data Abreviada na janela seguinte."),
        QStringLiteral("E"));
    return false;
}

// Runs in two guarded stages, first the connection and data modules, then the login and everything
// that depends on the user. It returns true only when both are complete; on false the main window
// has not been fully prepared.
bool TF_kelm::FormShow()
{
    // Qt connections belong to the thread that opened them, so the data modules are made here,
    // on the main thread, with the pending events handled between steps so that the splash
    // keeps painting.
    try {
        QApplication::processEvents();
        dm_ = Tdm_kelm::Create();
        QApplication::processEvents();
        // Creation can end without an exception and still have no connection, or with the program
        // already terminating; either way the modules below must not be built.
        if (db::TRyApplicationContext::IsTerminating() || !dm_->Connected())
            return false;
        // The collection and barcode modules come first, on the main connection (a module made
        // before the main one would have no connection to work on).
        collection::InstalaSaidaTelaBoleto(); // the boleto printer's preview and printer
        collection::CriaDmCobranca(dm_->Connection(), *this);
        catalogue::CriaDmCodeBar(dm_->Connection(), *this);
        payables::CriaDmPagar(dm_->Connection(), *this);
        payables::CriaDmVBComercial(dm_->Connection(), *this);
        QApplication::processEvents();
        // The modules already built are made in their place in the order; the others stand
        // in as placeholders.
        for (const QString &name : areaDataModuleClasses()) {
            // The stock module has to come before Tdm_venda in the list, because the sales module
            // receives est_.get() and would get a null pointer otherwise. The cancellation module
            // similarly needs both the NFe module and venda_; without them its name falls through
            // to the branches below. A name no branch makes ends in dataModules_.
            if (name == QLatin1String("Tdm_est"))
                est_ = std::make_unique<stock::Tdm_est>(dm_->Connection());
            else if (name == QLatin1String("Tdm_nf"))
                invoicing::CriaDmNf(dm_->Connection(), *this);
            else if (name == QLatin1String("Tdm_venda"))
                venda_ = std::make_unique<sales::Tdm_venda>(dm_->Connection(), est_.get());
            else if (name == QLatin1String("TdmCaixaeBancos"))
                caixaeBancos_ = std::make_unique<treasury::TdmCaixaeBancos>(dm_->Connection());
            else if (name == QLatin1String("Tdm_compras"))
                purchasing::CriaDmCompras(dm_->Connection(), *this);
            else if (name == QLatin1String("Tdm_compras2"))
                receipt::CriaDmCompras2(dm_->Connection(), *this);
            else if (name == QLatin1String("TdmRomaCob"))
                receivables::CriaDmRomaCob(dm_->Connection(), *this);
            else if (name == QLatin1String("TdmItinerario"))
                logistics::CriaDmItinerario(dm_->Connection(), *this);
            else if (name == QLatin1String("TdtmGerArqTexto"))
                sales::CriaDtmGerArqTexto(dm_->Connection(), *this);
            else if (name == QLatin1String("Tdm_integradores"))
                sales::CriaDmIntegradores(dm_->Connection(), *this);
            else if (name == QLatin1String("TdmPda"))
                salesforce::CriaDmPda(dm_->Connection(), *this);
            else if (name == QLatin1String("TdmMonitorDistrib"))
                salesforce::CriaDmMonitorDistrib(dm_->Connection(), *this);
            else if (name == QLatin1String("TdmServAuto"))
                salesforce::CriaDmServAuto(dm_->Connection(), *this);
            else if (name == QLatin1String("TdmProntaEntrega"))
                retail::CriaDmProntaEntrega(dm_->Connection(), *this);
            else if (name == QLatin1String("Tdm_PCP"))
                production::CriaDmPCP(dm_->Connection(), *this);
            else if (name == QLatin1String("Tdm_apoio"))
                admin::CriaDmApoio(dm_->Connection(), *this);
            else if (name == QLatin1String("Tdm_RH"))
                hr::CriaDmRH(dm_->Connection(), *this);
            else if (name == QLatin1String("Tdm_VendasGerMetas"))
                commissions::CriaDmVendasGerMetas(dm_->Connection(), *this);
            else if (name == QLatin1String("TUdm_CancelamentoNFe") && dmNFe(*this) && venda_)
                nfe::CriaDmCancelamentoNFe(*this, *dmNFe(*this), *venda_, dm_->Connection());
            else if (!createNfeDataModule(*this, name))
                for (auto &module : createDataModules({name}))
                    dataModules_.push_back(std::move(module));
            QApplication::processEvents();
        }
    } catch (const std::exception &e) {
        // Sets the same flag as closeEvent, so the rest of the program sees the failed start as a
        // shutdown.
        db::TRyApplicationContext::SetTerminating();
        MensagemSistema(QStringLiteral("Não foi possível iniciar o sistema: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return false;
    }

    // The login and what follows it read the database outside the event loop, where nothing
    // would catch a connection lost meanwhile (a server restarting): it ends the start with the
    // message, never the process with an escaped exception.
    try {
        // An installed step takes the place of the dialog altogether; the shell tests use this to
        // type a password into the form themselves.
        const bool logged = loginStep() ? loginStep()(*dm_) : TfrmAcesso::ExecutaLogin(*dm_);
        // The flag is checked as well as the answer, because the program may have begun
        // terminating while the login was open.
        if (!logged || db::TRyApplicationContext::IsTerminating())
            return false;
        // Has to follow the login, since the user and company it reads are known only from then
        // on.
        AbreComprasUsuario();

        MontaMenus();
        PreencheCabecalho();
        AtualizaBarraStatus();
        installMainTools(*this);
        installSefazStatus(*this);
    } catch (const std::exception &e) {
        db::TRyApplicationContext::SetTerminating();
        MensagemSistema(QStringLiteral("Não foi possível iniciar o sistema: ") + errorMessage(e),
                        QStringLiteral("E"));
        return false;
    }
    return true;
}

// Without the receipt module there is nothing to prepare and the call does nothing. The purchasing
// module was created before the login, so its creation step is run again here for the company
// chosen since.
void TF_kelm::AbreComprasUsuario()
{
    // The purchasing windows read the user's active buyer and authoriser rows from here.
    receipt::Tdm_compras2 *compras = receipt::dm_compras2();
    if (!compras)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    compras->VerificaComprador(user.companyCode, user.userCode);
    compras->VerificaAutorizador(user.companyCode, user.userCode);
    if (purchasing::Tdm_compras *dm = purchasing::dm_compras())
        dm->DataModuleCreate(); // the company chosen at the login
}

// The preferences are applied first, so the right tab and colours are in place when the tree is
// filled. An installed builder gets the whole window and replaces the plain tree entirely.
void TF_kelm::MontaMenus()
{
    AplicaPreferenciasUsuario();
    if (menuBuilder()) {
        menuBuilder()(*this);
    } else if (dm_ && dm_->Connected()) {
        // Until the routine dispatch installs its builder: the user's routines, unlinked.
        QString message;
        ui::PreencheArvoreItensMenu(dm_->Connection(), app::sistemaPrincipal(), menut_, message);
    }
    update();
    QApplication::processEvents();
}

// Takes the look from the context and not from the database, so it must run after the login has
// filled in the user and company.
void TF_kelm::AplicaPreferenciasUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);

    // A stored type outside the three tabs is brought back to the nearest one: 7 opens tab 2 and a
    // negative value tab 0.
    pgcMenu_->setCurrentIndex(std::clamp(int(user.menu.menuType), 0, 2));

    panel2_->setStyleSheet(headerStyle(user.menu.headerBarColour, user.menu.headerBarFontColour));
    // The enhanced menu's style (the context keeps ESTILO_MENU minus 1).
    if (user.menu.menuType == 1)
        AplicaEstiloMenu(int(user.menu.menuStyle) + 1);

    // The company's logo wins over the default one; with neither there is no logo.
    QPixmap logo;
    if (company.defaultLogo.exists && QFile::exists(company.defaultLogo.path))
        logo.load(company.defaultLogo.path);
    if (company.companyLogo.exists && QFile::exists(company.companyLogo.path))
        logo.load(company.companyLogo.path);
    logoCliente_->setVisible(!logo.isNull());
    // The height of 33 fits the header's fixed 37 pixels, and the width follows in proportion.
    if (!logo.isNull())
        logoCliente_->setPixmap(logo.scaledToHeight(33, Qt::SmoothTransformation));

    if (pgcMenu_->currentIndex() == 1)
        dxMenuAprimorado_->setFocus();
    else
        menut_->setFocus();
}

// Works on colour texts where the preferences work on numbers; both end in headerStyle, so an
// unreadable or absent colour looks the same either way.
void TF_kelm::PintaCabecalho(const QString &corBarra, const QString &corFonte)
{
    panel2_->setStyleSheet(headerStyle(colourOrNone(corBarra), colourOrNone(corFonte)));
}

// An empty path, a missing file or one that cannot be read as an image hides the label, so passing
// an empty text is the way to remove the logo.
void TF_kelm::MostraLogo(const QString &caminho)
{
    QPixmap logo;
    if (!caminho.isEmpty() && QFile::exists(caminho))
        logo.load(caminho);
    logoCliente_->setVisible(!logo.isNull());
    if (!logo.isNull())
        logoCliente_->setPixmap(logo.scaledToHeight(33, Qt::SmoothTransformation));
}

// Expects the 1-based style; callers holding the context's value add 1, so a stored 0 arrives here
// as style 1.
void TF_kelm::AplicaEstiloMenu(int estilo)
{
    const QString style = navigationStyle(estilo);
    dxMenuAprimorado_->setStyleSheet(style);
    dxMenuFerramentas_->setStyleSheet(style);
}

// Fills in the two header texts and settles which order printer is used. The date is the one at
// the time of the call and does not move on by itself.
void TF_kelm::PreencheCabecalho()
{
    versao_ = VersaoExecutavel();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    // The trade name is preferred; the corporate name stands in when it is empty.
    const QString companyName =
        company.tradeName.isEmpty() ? company.corporateName : company.tradeName;
    lblInfCliente_->setText(companyName + QLatin1Char('\n') +
                            QStringLiteral(" Usuário              : ") + user.name);
    lblVersaoData_->setText(
        QStringLiteral("Versão: ") + versao_ + QLatin1Char('\n') +
        localeBrasil().toString(QDate::currentDate(), QStringLiteral("dddd, dd/MM/yyyy")));

    if (dm_) {
        // The user's own order printer replaces the settings file's.
        const QVariant printer = dm_->Connection().scalar(
            QStringLiteral("SELECT CFG_PATHPRINTER_PEDIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? "
                           "AND COD_USER = ?"),
            {user.companyCode, user.userCode});
        // A null or empty path leaves the printer from the settings file in force.
        if (!printer.isNull() && !printer.toString().isEmpty())
            dm_->SetPrinterPath(printer.toString());
    }
    update();
    QApplication::processEvents();
}

// Builds the text from the settings alone, without asking the server. An SQLite connection shows
// just the file name, so /data/erp.db becomes "Server DB: erp.db" and its folder stays out of the
// bar.
QString TF_kelm::ServerPanelText(const db::ConnectionSettings &settings)
{
    if (settings.engine == db::Engine::Sqlite)
        return QStringLiteral("Server DB: ") + QFileInfo(settings.sqliteFile).fileName();
    int port = settings.port;
    // A port that is not set is taken from PGPORT, which reads as 0 when absent or not a number,
    // and then from the PostgreSQL default. With no host, no port and no PGPORT, a database named
    // erp shows as "Server DB: localhost:5432/erp".
    if (port <= 0)
        port = qEnvironmentVariableIntValue("PGPORT");
    const QString host = settings.host.isEmpty() ? QStringLiteral("localhost") : settings.host;
    return QStringLiteral("Server DB: %1:%2/%3")
        .arg(host, QString::number(port > 0 ? port : 5432), settings.database);
}

// Without a connection the bare "Server DB:" label from buildControls stays.
void TF_kelm::AtualizaBarraStatus()
{
    if (!dm_ || !dm_->Connected())
        return;
    // The database and its server only: one connection serves both roles the older program
    // kept apart, so their two session ids name nothing a clerk or support can use.
    panels_[1]->setText(ServerPanelText(dm_->Connection().settings()));
    update();
    QApplication::processEvents();
}

// The dashboard closer is asked before anything is torn down. When it answers true the close
// request is spent on it: the event is ignored, the window stays, and the clerk has to close
// again.
void TF_kelm::closeEvent(QCloseEvent *event)
{
    db::TRyApplicationContext::StopTimerThread();
    if (dashboardCloser() && dashboardCloser()(*this)) {
        event->ignore();
        return;
    }
    // Set before the routine windows are closed, so that code running while they close can already
    // see the program is ending.
    db::TRyApplicationContext::SetTerminating();
    mdiArea_->closeAllSubWindows();
    event->accept();
}

} // namespace tarvo::shell
