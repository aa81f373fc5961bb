#pragma once

// The main window's tools and counters: the actions bound to function keys and to the "Menu
// Rápido" group, the counter icons of the header bar for handheld orders and alerts (the
// release news icon is the news module's, started through a hook), the periodic database
// refresh and the handheld-order counter.
//
// Outside programs (calculator, word processor, spreadsheet, remote support) and the support
// site are workstation settings (registry store, key "HKEY_CURRENT_USER\Tarvo\Ferramentas":
// "Calculadora", "EditorTexto", "Planilha", "SuporteRemoto" are command lines, program first;
// "SiteSuporte" an http or https address). A tool that is not configured is hidden. Programs
// are started directly, never through a shell.
//
// Windows of subsystems not built yet open as placeholders; the services of the alert,
// release-news and tax-authority status modules are hooks that those modules install.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPixmap;
class QUrl;
class QWidget;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::shell {

class TF_kelm;
class TRyTimerThreadDbRefresh;
class TThreadContaPD;

class MainTools final : public QObject {
    Q_OBJECT
public:
    // Builds the actions, the quick menu and the counter icons on the window; db is the main
    // connection (default: the main data module's).
    explicit MainTools(TF_kelm &main, db::Database *db = nullptr);
    ~MainTools() override;
    static MainTools *of(const TF_kelm &main);

    // --- Hooks (static: installed once by the program or by tests).
    // Starts an outside program; QProcess::startDetached unless replaced.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    static void SetLauncher(Launcher launcher);
    // Opens an address in the browser; QDesktopServices::openUrl unless replaced.
    using Opener = std::function<bool(const QUrl &)>;
    static void SetOpener(Opener opener);
    // Shows a window modally and frees it (QDialog::exec, or a modal window freed on close).
    using ModalRunner = std::function<void(QWidget *)>;
    static void SetModalRunner(ModalRunner runner);
    // The release news check (access, import thread and the news icon), run by the counter
    // start; the program installs the news module's.
    static void SetVerificaAcessoNovidades(std::function<void(TF_kelm &)> check);
    // The tax-authority status step of the refresh handler.
    static void SetControlaStatusSEFAZ(std::function<void(TF_kelm &)> step);
    // The alert module: notice on the icon, whether the database holds the alert structure,
    // the alert thread's start (the thread kept by the icon).
    struct Alertas {
        std::function<void(TF_kelm &, QLabel *icon)> AtualizaAvisoAlertas;
        std::function<bool(TF_kelm &)> VerificaVersaoAlertas;
        std::function<void(TF_kelm &, QLabel *icon)> IniciaThreadAlerta;
    };
    static void SetAlertas(Alertas alertas);
    // Whether the handheld sales module is installed and ready (TdmPda.VerificaHabilitacaoAfv).
    static void SetVerificaHabilitacaoAfv(std::function<bool()> check);
    static void ResetHooks();

    // Settings of the tools.
    static QString ToolsKey(); // registry key path
    static QString ToolSetting(const QString &name);

    // --- Actions by name: "Usuario", "Calc", "Produtos", "actWord", "actExcel",
    // "actEnviarErro", "actMorvicRel", "actClientes", "actSuporte", "actSuporteRemoto",
    // "actDbConfig".
    QAction *action(const QString &name) const;
    void UsuarioExecute();
    void CalcExecute();
    void ProdutosExecute();
    void actWordExecute();
    void actExcelExecute();
    void actEnviarErroExecute();
    void actMorvicRelExecute();
    void actClientesExecute();
    void actSuporteExecute();
    void actSuporteRemotoExecute();
    void actDbConfigExecute();

    // --- Counters.
    QLabel *imgContPed() const { return imgContPed_; }
    QLabel *imgContAlertas() const { return imgContAlertas_; }
    void IniciaContadores();
    void IniciaAlertas();
    void IniciaContadorPedidos();
    void imgContPedClick();
    void imgContAlertasClick();
    // The picture number of a count: 0 at or below 0, the count up to 10, 10 beyond. The icon's
    // property "imagem" holds the number shown (-1: no picture).
    static int ImagemContadorPedidos(int count);
    static int ImagemContadorAlertas(int count);
    static QPixmap ImagemContador(int picture);
    static void MostraImagem(QLabel *icon, int picture);
    // Sets the capture icon from a count of the counter thread (main thread).
    void AtualizaIcone(int count, const QString &hint);
    TThreadContaPD *contadorPedidos() const { return contaPD_.get(); }
    // The counter thread's first wait and its sleeps (tests).
    using CounterSleeper = std::function<bool(int)>;
    void SetCounterSleeper(CounterSleeper sleeper) { counterSleeper_ = std::move(sleeper); }

    // --- Database refresh.
    void IniciaAtualizacaoBanco();
    void AtualizaBanco();
    void AtualizaParametros();
    TRyTimerThreadDbRefresh *FThreadAtualizacao() const { return refresh_; }
    // The parameter datasets the refresh reads, in order (default: the main data module's).
    void SetParameterDatasets(QList<db::Dataset *> datasets);

    // Whether a window of that class exists (its object name, with or without the leading T).
    static bool JanelaAberta(const QString &className);
    static const QStringList &JanelasPedido();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeAction(const QString &name, const QString &text, const QKeySequence &key,
                        void (MainTools::*slot)());
    void buildQuickMenu();
    void buildCounters();
    bool launch(const QString &setting);
    QWidget *openInArea(const QString &className, int top, int left);
    db::Database *connection() const;

    TF_kelm &main_;
    db::Database *db_;
    QList<QAction *> actions_;
    QLabel *imgContPed_ = nullptr;
    QLabel *imgContAlertas_ = nullptr;
    TRyTimerThreadDbRefresh *refresh_ = nullptr;
    std::unique_ptr<TThreadContaPD> contaPD_;
    CounterSleeper counterSleeper_;
    QList<db::Dataset *> parameterDatasets_;
    bool parameterDatasetsSet_ = false;
    QPointer<QWidget> msgAlertas_;
    QPointer<QWidget> mnuMorvicRel_;
};

// Builds the tools on the main window after its start: the counters, the refresh and the
// size check. The main window calls it once.
void installMainTools(TF_kelm &main);

} // namespace tarvo::shell
