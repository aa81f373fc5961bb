#pragma once

// ":: Enviar Lote ::", the second step of the NF-e road: for the chosen branch one action signs
// the generated documents, checks them against the schema, packs them into batches and sends
// them, with the three logs (signing, validation grid, sending) and the counts of what is still
// pending. Shown modally by the main window's "&Enviar Lote" (which opens the result window
// next when the step flag is "R"), or docked in a wizard's NF-e page.
//
// Lists only the user's companies and the chosen company's branches he may see. A failed run
// is shown and leaves the step flag empty.

#include "nfe/nfe_step_log.h"
#include "nfe/ui/frm_etapa_nfe.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTextEdit;

namespace tarvo::nfe {

class StatusSefaz;
class TdmNFe;

class TfrmEnviarLote : public TfrmEtapaNFe, public LogEnvioNFe {
    Q_OBJECT
public:
    TfrmEnviarLote(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmEnviarLote() override;

    static QString Caption(); // ":: Enviar Lote ::"

    void AdicionaLogAssinatura(const QString &texto, Qt::GlobalColor cor = Qt::black) override;
    void AdicionaLogEnvio(const QString &texto, Qt::GlobalColor cor = Qt::black) override;
    void Progresso(int posicao, int maximo) override;
    void Situacao(const QString &texto) override;
    void ContagemValidacao(int validadas, int erros) override;

    // Files "NFEPENDE_*.*" in PATHXML_NFE and "LOTPEND*.*" in PATHXML_LOTE_NFE of the loaded
    // parameters; -1 (and a message) when the folder cannot be read.
    int ContaNFePendentes();
    int ContaLotesPendentes();
    void AtualizaContadores();
    void HabilitaBotoes(bool habilitado);
    // "E", "O" or empty for the choice of rdgLogValidacao.
    QString RetornaFiltroLogValidacao() const;
    void ExibeMensagemValidacao();

    void FormShow() override;
    void actEnviarExecute();
    void actAvancarExecute();
    void actSalvarValidacaoExecute();
    void rdgLogValidacaoClick();

    // The docked presentation: no border, filling the page, close bar and status bar hidden.
    void Acopla(QWidget *pagina) override;

    QLineEdit *edtQtd = nullptr;
    QGroupBox *rdgLogValidacao = nullptr;
    QButtonGroup *opcoesLog = nullptr; // 0 "Erros", 1 "Validados", 2 "Ambos"
    QPushButton *btnEnviar = nullptr;
    QTextEdit *memoAssinatura = nullptr;
    QTableView *eedbgrdLogValidacao = nullptr;
    QLineEdit *edtQtdOk = nullptr;
    QLineEdit *edtQtdErros = nullptr;
    QLineEdit *edtLotEnv = nullptr;
    QTextEdit *memoEnvio = nullptr;
    QPushButton *btnAvancar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QAction *actEnviar = nullptr;
    QAction *actAvancar = nullptr;
    QAction *actSalvarAssinatura = nullptr;
    QAction *actSalvarEnvio = nullptr;
    QAction *actSalvarValidacao = nullptr;
    QAction *actExibirValidacao = nullptr;

private:
    void formataLog();
    int conta(const char *pasta, const QString &mascara, const char *falha);
};

} // namespace tarvo::nfe
