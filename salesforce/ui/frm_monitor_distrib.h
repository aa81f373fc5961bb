#pragma once

// ":: Monitor de Distribuição ::": the handheld and the kind to distribute, the distribution
// run (a job on its own connection), its section log as a tree and the progress. It can be
// hosted in a page of another window (EmbutidoEmPagina), which then hides its status bar, close
// button and right-hand frame.

#include "framework/ui/frm_modelo_form_padrao.h"
#include "salesforce/distribution/geracao_pda.h"

#include <QDateTime>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TfrmMonitorDistrib : public TfrmModeloFormPadrao {
    Q_OBJECT
public:
    explicit TfrmMonitorDistrib(QWidget *parent = nullptr);
    ~TfrmMonitorDistrib() override;

    static QString Caption(); // ":: Monitor de Distribuição ::"

    void FormShow();
    void CarregaComboPdas();
    void btnDistribuirClick();
    // The section log of a run: one root per handheld, its sections below, the last expanded
    // and selected.
    void MostraLogDistribuicao(const QList<NoLogDistribuicao> &log);
    void ExibeStatus(const QString &texto);
    // The FTP upload step: there is no FTP transport here, so it transfers nothing.
    void EnviaArquivoFtp(const QString &usuario, const QString &senha, const QString &servidor,
                         const QString &arquivo);
    // Shown inside `pagina`: borderless, without status bar, close button and right-hand
    // frame, the combos wider and the button beside them.
    void EmbutidoEmPagina(QWidget &pagina);

    QComboBox *cbbPda = nullptr;
    QComboBox *cbbTipo = nullptr;
    QPushButton *btnDistribuir = nullptr;
    QTreeWidget *trvTransArquivo = nullptr;
    QProgressBar *prgBar = nullptr;
    QFrame *pnlDireita = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actFechar = nullptr;

    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    ResultadoDistribuicao ultimoResultado;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaControles();
    db::Database &conexao() const;
    void terminaDistribuicao(const QString &mensagem, const QString &tipo);
};

} // namespace tarvo::salesforce
