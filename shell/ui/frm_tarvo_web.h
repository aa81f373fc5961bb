#pragma once

// The system's web portal window. The page opens in the system's browser (only http and https
// addresses); the window stays inside the main window ("Tela cheia" lets it out as a free
// window, "Diminuir" puts it back) and shows the address it opened. While it is open the
// main window's menu pages lose their keyboard accelerators.

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QToolButton;
class QUrl;

namespace tarvo::shell {

class TF_kelm;

class TfrmTarvoWeb final : public QWidget {
    Q_OBJECT
public:
    // The one window: created embedded in the main window at the first use and kept.
    static TfrmTarvoWeb *instance();
    // The launcher's part: the window (created when missing, embedded), the address kept,
    // shown, and the page opened.
    static TfrmTarvoWeb *Abre(TF_kelm &main, const QString &address);

    static QString Caption(); // ":: Tarvo - WEB ::"

    // Hands an address to the browser; QDesktopServices::openUrl unless replaced.
    using Opener = std::function<bool(const QUrl &)>;
    static void SetOpener(Opener opener);

    ~TfrmTarvoWeb() override;

    const QString &Endereco() const { return endereco_; }
    void SetEndereco(const QString &address);

    // Opens the kept address; anything other than http or https is refused with a message.
    void AbrePagina();
    // Lets the window out of the main window, or puts it back.
    void tlbExpandirTela1Click();
    static void redimensionaJanela(QWidget *window, TF_kelm *main, QToolButton *button);
    void actFecharExecute();

    QToolButton *tlbExpandirTela1() const { return tlbExpandirTela1_; }
    QAction *actFechar() const { return actFechar_; }
    TF_kelm *mainWindow() const { return main_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TfrmTarvoWeb(TF_kelm &main);
    void embed();
    void fitParent();

    TF_kelm *main_;
    QString endereco_;
    QLabel *lblEndereco_;
    QToolButton *tlbExpandirTela1_;
    QToolButton *btnFechar_;
    QAction *actFechar_;
};

} // namespace tarvo::shell
