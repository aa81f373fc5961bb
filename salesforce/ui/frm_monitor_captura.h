#pragma once

// ":: Monitor de Captura ::": the handhelds and kinds to capture, the branch of the orders, the
// capture run (a job) with its coloured log, and the automatic capture, a countdown on the
// main thread that starts the same run.

#include "framework/ui/frm_modelo_form_padrao.h"
#include "framework/ui/frm_temp_new_form.h"
#include "salesforce/capture/execucao_captura.h"

#include <QDateTime>

#include <functional>
#include <mutex>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class QTreeWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// ":: Captura Pedidos - Erro ::": the errors of an order file the posting stopped at.
class TfrmErroCapturaPed : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmErroCapturaPed(QWidget *parent = nullptr);
    QTextEdit *mmErro = nullptr;
};

class TfrmMonitorCaptura : public TfrmModeloFormPadrao, private SaidaCaptura {
    Q_OBJECT
public:
    explicit TfrmMonitorCaptura(QWidget *parent = nullptr);
    ~TfrmMonitorCaptura() override;

    static QString Caption(); // ":: Monitor de Captura ::"
    // The automatic interval: INTERVALMSG when above 59999 ms, else one minute.
    static int IntervaloDeCaptura(const QVariant &intervalMsg);

    void FormShow();
    void PreencheComboPDAs();
    void PreencheFiliais();
    void btnPesqClick();
    void MontaArvoreCaptura();
    // The FTP steps: no FTP transport here, so nothing is downloaded and nothing connects.
    int BaixaArquivoPDA(const QString &arquivo);
    bool ConectaFTPPda();
    void actCapturarArqsExecute();
    void chkCapturaAutoClick();
    void Timer3Timer();

    QComboBox *cbbPda = nullptr;
    QComboBox *cbbTipo = nullptr;
    QComboBox *dblckFilial = nullptr;
    QPushButton *btnPesq = nullptr;
    QPushButton *btnCapturar = nullptr;
    QAction *actCapturarArqs = nullptr;
    QTreeWidget *trvArquivoCaptura = nullptr;
    QTextEdit *RichEdit1 = nullptr;
    QProgressBar *prgBar = nullptr;
    QProgressBar *prgBarTotal = nullptr;
    QLabel *lblPDACapt = nullptr;
    QLabel *lblTipoArq = nullptr;
    QLabel *lblTempoCaptura = nullptr;
    QCheckBox *chkCapturaAuto = nullptr;
    QTimer *Timer3 = nullptr;

    bool CapturaAutoEmExecucao = false;
    int IntervaloCapturaAuto = 60000;
    QDateTime ProximaCaptura;
    QString HabBaixaEstoqueFilialPorVenda;

    EmailOptions opcoesEmail;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    ResultadoCaptura ultimoResultado;
    int execucoes = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void montaControles();
    void habilitaEscolhas(bool sim);
    db::Database &conexao() const;
    void AdicionaLinhaLog(const QString &texto, const QString &tipo) override;
    void GravaLogCorte(const CorteCaptura &corte) override;
    void MostraErroCaptura(const QString &erros) override;
    void MostraProgresso(const ProgressoCaptura &p) override;

    QString pastaLogCorte_, pdaLogCorte_, tipoLogCorte_, usuarioLogCorte_;
};

} // namespace tarvo::salesforce
