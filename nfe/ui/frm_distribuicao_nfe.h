#pragma once

// ":: Distribuição NFe ::": the branch's notes listed by one of six filters, and their NF-e
// files (with the DANFE as PDF when the branch asks for it) e-mailed to the recipients, one
// note or every listed note, with the distribution mark; the rebuild of missing distribution
// files. The work is the rules of nfe/distribuicao_nfe.h; this window reads its inputs and
// shows the outcome. A window that drives it without showing it sets `chamador` first.

#include "framework/ui/frm_temp_new_form.h"
#include "nfe/distribuicao_nfe.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::nfe {

class TdmNFe;
class TfrmDistriNFeEmailAlt;

class TfrmDistribuicaoNfe : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmDistribuicaoNfe(TdmNFe &dm, QWidget *parent = nullptr);
    ~TfrmDistribuicaoNfe() override;

    static QString Caption(); // ":: Distribuição NFe ::"

    // The opening step, run when the window first shows.
    void FormShow();
    // Each filter option shows its inputs, empties the list and focuses its first input.
    void selecionaFiltro(FiltroDistribuicao filtro);
    FiltroDistribuicao filtro() const;
    // False: the first broken rule was shown and its field focused.
    bool ValidaPesquisa();
    void PesquisaNotas(bool vazia, bool comFiltros);
    void btnDistribuirClick();
    void DistribuiNFe(ModoDistribuicao modo, const QString &endereco, const QString &mensagem);
    void DistClienteClick();
    void DistAlternativoClick();
    void DistLivreClick();
    void btnRefazerArquivosClick();

    int filialSelecionada() const;
    void selecionaFilial(int filial);
    EntradasPesquisaDistribuicao entradas() const;
    TipoArquivoDistribuicao tipoArquivo() const;
    void setTipoArquivo(TipoArquivoDistribuicao tipo);

    // The outside caller that drives the window hidden: no validation, no closing message.
    ChamadorDistribuicao chamador;
    // The DANFE PDF of one note (tests put a small file in its place).
    GeradorPdfDanfe geraPdfDanfe = geraPdfDanfeNota;
    EmailOptions opcoesEmail;
    // Shows the free-address prompt modally (tests answer it in place).
    std::function<void(TfrmDistriNFeEmailAlt &prompt)> exibePrompt;
    // The outcome of the last run, for the callers that report it themselves.
    ResultadoDistribuicao ultimoResultado;

    QComboBox *dblckFilial = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsPesquisa = nullptr;
    QRadioButton *rdbOpc1 = nullptr;
    QRadioButton *rdbOpc2 = nullptr;
    QRadioButton *rdbOpc3 = nullptr;
    QRadioButton *rdbOpc4 = nullptr;
    QRadioButton *rdbOpc5 = nullptr;
    QRadioButton *rdbOpc6 = nullptr;
    QLabel *lblIntIni = nullptr;
    QLabel *lblIntFim = nullptr;
    QLabel *lblSerie = nullptr;
    QLabel *lblDatIni = nullptr;
    QLabel *lblDatFim = nullptr;
    QLineEdit *edtIntIni = nullptr;
    QLineEdit *edtIntFim = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *mskDatIni = nullptr;
    QLineEdit *mskDatFim = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QPushButton *btnPesq = nullptr;
    QCheckBox *chkDistIndividual = nullptr;
    QCheckBox *chkNaoDistribuidos = nullptr;
    QLabel *lblPDFDanfe = nullptr;
    QTableView *DBGrid1 = nullptr;
    QGroupBox *rdgTipoArquivo = nullptr;
    QButtonGroup *tiposArquivo = nullptr;
    QPushButton *btnDistribuir = nullptr;
    QMenu *poupDist = nullptr;
    QPushButton *btnRefazerArquivos = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *criaFiltros();
    QWidget *criaOpcoes();
    QWidget *criaRodape();
    void filialAlterada();
    void mostraStatus(const QString &texto);
    QWidget *campoDaFalha(const QString &nome) const;

    TdmNFe &dm_;
    db::DatasetModel *model_ = nullptr;
    QButtonGroup *filtros_ = nullptr;
    bool mostrado_ = false;
};

} // namespace tarvo::nfe
