#pragma once

// The main window: header bar, the menu pages (tree, navigation bar, quick menu), the MDI area
// where routine windows open, and the status bar. FormShow runs the whole start: the data
// modules, the login, the menus, the header and the status bar.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLocale;
class QMdiArea;
class QTabWidget;
class QToolBox;
class QTreeWidget;
class QWidget;

namespace tarvo::db {
struct ConnectionSettings;
}
namespace tarvo::ui {
class MainWindowService;
}
namespace tarvo::stock {
class Tdm_est;
}
namespace tarvo::sales {
class Tdm_venda;
}
namespace tarvo::treasury {
class TdmCaixaeBancos;
}

namespace tarvo::shell {

class Tdm_kelm;
class TPlaceholderDataModule;

class TF_kelm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_kelm(QWidget *parent = nullptr);
    ~TF_kelm() override;

    // The window's caption.
    static QString Caption(); // ":: ERP - Tarvo ::"

    // True when the locale's short date format is exactly "dd/MM/yyyy"; otherwise shows why
    // the program cannot go on and returns false (the program then ends).
    static bool DateFormatGate(const QLocale &locale);

    // The status bar's database panel: "Server DB: tarvo.db" for the embedded file,
    // "Server DB: host:port/database" for a server.
    static QString ServerPanelText(const db::ConnectionSettings &settings);

    // The start: data modules (the main one may first ask for the database settings), the
    // login, menus, header, status bar. False when the program must end: settings refused, a
    // data module failed, or the login cancelled.
    bool FormShow();

    // Each step of FormShow after the login, in its order.
    // The logged-in user's active buyer and authoriser rows of the company, for purchasing.
    void AbreComprasUsuario();
    void MontaMenus();
    void AplicaPreferenciasUsuario();
    void PreencheCabecalho();
    void AtualizaBarraStatus();

    // The routine dispatch fills the tree and the navigation bar: it installs the builder,
    // which MontaMenus calls after the user's preferences.
    using MenuBuilder = std::function<void(TF_kelm &)>;
    static void SetMenuBuilder(MenuBuilder builder);
    // Asked first when the window is closed: true when it closed an open dashboard, and the
    // main window then stays open.
    using DashboardCloser = std::function<bool(TF_kelm &)>;
    static void SetDashboardCloser(DashboardCloser closer);
    // The login step (TfrmAcesso::ExecutaLogin unless replaced).
    using LoginStep = std::function<bool(Tdm_kelm &)>;
    static void SetLoginStep(LoginStep step);

    // The current-module text (app::ModuloAtual), empty at start: the registers that both the
    // stock and the purchasing menus open take their rights system from it.
    QString ModuloAtual() const;
    void setModuloAtual(const QString &module);

    // The registers both module menus open, by the caption each menu shows: the menu's module
    // ("Seção" is the stock menu's, "Seção - Compras" the purchasing menu's) and the window
    // class. Both empty for any other caption.
    struct RegistroCompartilhado {
        QString modulo;
        QString classe;
    };
    static RegistroCompartilhado RegistroDoMenu(const QString &caption);
    // What a module menu does for one of those captions: writes its module, then opens the
    // window in the MDI area. False for another caption or a class not registered.
    bool AbreRegistroCompartilhado(const QString &caption);

    Tdm_kelm *dm() const { return dm_.get(); }
    stock::Tdm_est *dmEstoque() const { return est_.get(); }
    sales::Tdm_venda *dmVenda() const { return venda_.get(); }
    treasury::TdmCaixaeBancos *dmCaixaeBancos() const { return caixaeBancos_.get(); }
    QTreeWidget *menuTree() const { return menut_; }
    QMdiArea *mdiArea() const { return mdiArea_; }
    QTabWidget *menuPages() const { return pgcMenu_; }
    QToolBox *navigationBar() const { return dxMenuAprimorado_; }
    QWidget *quickMenu() const { return dxMenuFerramentas_; }
    QLabel *statusPanel(int index) const;
    QLabel *lblInfCliente() const { return lblInfCliente_; }
    QLabel *lblVersaoData() const { return lblVersaoData_; }
    QString Versao() const { return versao_; }

    // What routine windows change through ui::mainWindowService(), which this window installs:
    // the header's colours (texts as the user record stores them; empty: the default), the
    // company logo (a missing file hides it) and the enhanced menu's style.
    void PintaCabecalho(const QString &corBarra, const QString &corFonte);
    void MostraLogo(const QString &caminho);
    void AplicaEstiloMenu(int estilo);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    std::vector<std::unique_ptr<TPlaceholderDataModule>> dataModules_;
    std::unique_ptr<Tdm_kelm> dm_;
    std::unique_ptr<stock::Tdm_est> est_;
    std::unique_ptr<sales::Tdm_venda> venda_;
    std::unique_ptr<treasury::TdmCaixaeBancos> caixaeBancos_;
    QFrame *panel2_;
    QLabel *logoCliente_;
    QLabel *lblInfCliente_;
    QLabel *lblVersaoData_;
    QTabWidget *pgcMenu_;
    QTreeWidget *menut_;
    QToolBox *dxMenuAprimorado_;
    QWidget *dxMenuFerramentas_;
    QMdiArea *mdiArea_;
    QLabel *panels_[4];
    QString versao_;
    std::unique_ptr<ui::MainWindowService> servico_;
};

} // namespace tarvo::shell
