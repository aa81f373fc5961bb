#pragma once

// ":: Central de Cobrança Escritural ::": the instalments of the current company put on an
// "ACBR" or "Ry" portfolio for a remittance file, moved between the available list and the
// list for generation; the return and audit pages are the capture's and the file audit's.

#include "collection/central_cobranca_escritural.h"
#include "collection/ui/painel_integracao_caixa.h"
#include "framework/db/dataset.h"
#include "collection/captura_escritural.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolBar;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::collection {

class TdmCobranca;

class TfrmGerCobEscr : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGerCobEscr(QWidget *parent = nullptr);
    TfrmGerCobEscr(db::Database &db, QWidget *parent);
    ~TfrmGerCobEscr() override;

    static QString Caption(); // ":: Central de Cobrança Escritural ::"

    // Runs once: at the first show, or earlier when the opener presets the window.
    Q_INVOKABLE void FormShow();
    void pgcPrincipalChange();
    void actGerarExecute();
    // The remittance file of the generation list (page 0), through the portfolio's engine.
    void GerarRemessa();
    void actAjudaExecute();
    void cbbBancoChange();
    void cbbCarCobChange();
    void sbtAbrirDialogoClick();
    void cxPesqClick();
    void PesquisaParcelasDisponiveis();
    void PesquisaParcelasGeracao(const QString &banco, const QString &carteira);
    void AtualizaParcelasGeracao();
    void cxBaixoClick();
    void cxCimaClick();
    void cxTdsBaixoClick();
    void cxTdsCimaClick();
    void wwrdgOrdenacaoClick();
    // The return page (frm_ger_cob_escr_retorno.cpp).
    void PreparaRetorno();
    void cbbBancoRetChange();
    void cbbCarCobRetChange();
    void dblckFilialRetornoChange();
    void sbtAbrirDialogoRetClick();
    void btnIntegracaoClick();
    void CarregaPortadoresContas();
    void AbreCarteiraRetorno();
    void SelecionaIntegracaoCarteira();
    bool ValidaIntegracaoCaixa();
    // "Capturar": the capture rules take the portfolio's engine.
    void CapturaRetorno();
    void actImprimirExecute();
    receivables::OrdemConferencia OrdemConferencia() const;
    const receivables::ResultadoCapturaEscritural &ResultadoRetorno() const { return retorno_; }
    // Tests give their engines; otherwise the collection module's.
    void DefineMotoresRetorno(collection::MotorRyBoleto *ry, MotorBoleto *acbr);
    // The audit page: the list of kept files and their download to a folder.
    void ConsultaAuditoria();
    void BaixaArquivosAuditoria();
    // False when the folder choice was cancelled.
    bool SelecionaPastaDownload();
    void BaixaArquivoAuditoria();
    void BaixaPdfAuditoria();
    // Hands a downloaded file to the desktop's default program; tests replace it.
    using AbridorArquivo = std::function<bool(const QString &caminho)>;
    static void setAbridorArquivo(AbridorArquivo abridor);
    // Set by a remittance that wrote its file.
    bool RemessaGerada = false;
    // The checked branches' codes, as the search took them.
    const QList<int> &filiais() const { return filiais_; }

    QToolBar *tlbPrincipal = nullptr;
    QAction *actGerar = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actFechar = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsRemessa = nullptr;
    QWidget *tbsRetorno = nullptr;
    QWidget *tbsAuditoria = nullptr;
    TRyCheckCombo *cckFilialRemessa = nullptr;
    QComboBox *dblckFilialRemessa = nullptr; // the single-branch lookup, hidden
    QComboBox *cbbBanco = nullptr;
    QComboBox *cbbCarCob = nullptr;
    QDateEdit *wwdbdtDataIni = nullptr;
    QDateEdit *wwdbdtDataFim = nullptr;
    QCheckBox *chbBoletoEmitido = nullptr;
    QGroupBox *wwrdgOrdenacao = nullptr;
    QRadioButton *rdbOrdVencimento = nullptr;
    QRadioButton *rdbOrdTitulo = nullptr;
    QRadioButton *rdbOrdBoleto = nullptr;
    QPushButton *cxPesq = nullptr;
    QTableView *dbgDisponiveis = nullptr;
    QTableView *dbgGeracao = nullptr;
    QPushButton *cxBaixo = nullptr;
    QPushButton *cxCima = nullptr;
    QPushButton *cxTdsBaixo = nullptr;
    QPushButton *cxTdsCima = nullptr;
    QLineEdit *edtQtdTitulos = nullptr;
    QLineEdit *edtVlrTotal = nullptr;
    QLineEdit *edtPathArqInt = nullptr;
    QPushButton *sbtAbrirDialogo = nullptr;
    QComboBox *cbbBancoRet = nullptr;
    QComboBox *cbbCarCobRet = nullptr;
    QComboBox *dblckFilialRetorno = nullptr;
    QComboBox *cbbFormaPagto = nullptr;
    QLineEdit *edtPathArqIntRet = nullptr;
    QPushButton *sbtAbrirDialogoRet = nullptr;
    QPlainTextEdit *mmResultado = nullptr;
    QPushButton *btnIntegracao = nullptr;
    QWidget *pnlIntegracao = nullptr;
    QComboBox *cbbPortador = nullptr;
    QComboBox *cbbConta = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QComboBox *cbbPortadorCP = nullptr;
    QWidget *pnlSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *sbtOk = nullptr;
    QGroupBox *rdgOrdemCaptura = nullptr;
    QRadioButton *rdbCaptura = nullptr;
    QRadioButton *rdbVendedor = nullptr;
    QRadioButton *rdbVencimento = nullptr;
    QStatusBar *stbRetorno = nullptr;
    QComboBox *cbbFilialAuditoria = nullptr;
    QDateEdit *dtpDataIniAuditoria = nullptr;
    QDateTimeEdit *dtpDataFimAuditoria = nullptr;
    QRadioButton *rdbAudRemessa = nullptr;
    QRadioButton *rdbAudRetorno = nullptr;
    QRadioButton *rdbAudAmbos = nullptr;
    QLineEdit *edtUsuarioAuditoria = nullptr;
    QPushButton *btnConsultarAuditoria = nullptr;
    QTableView *dbgAuditoria = nullptr;

    db::Dataset adodtsParcelasDisponiveis;
    db::Dataset adodtsParcelasGeracao;
    db::Dataset adodtsAuditoria;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaRemessa();
    void montaRetorno();
    QWidget *montaIntegracaoRetorno(QWidget *pagina);
    PainelIntegracaoCaixa painelIntegracao() const;
    receivables::PedidoCapturaEscritural pedidoRetorno() const;
    void mostraRetorno(const receivables::PedidoCapturaEscritural &p,
                       const std::function<receivables::ResultadoCapturaEscritural(
                           const receivables::PedidoCapturaEscritural &)> &captura);
    void montaAuditoria();
    void preparaAuditoria();
    void auditoriaAfterScroll();
    void gravaLayoutAuditoria();
    void montaAcoes();
    QWidget *montaFiltros();
    QWidget *montaGrades();
    QTableView *grade(const QString &name, db::Dataset &dataset, const char *banco,
                      const char *carteira);
    QString codigoBanco() const;
    QString codigoCarteira() const;
    QList<qlonglong> bolids(db::Dataset &dataset, bool soAtual);
    void mostraIgnorados(const MovimentoParcelas &m);
    void reabre(db::Dataset &dataset, const ConsultaParcelas &c);

    db::Database &db_;
    std::unique_ptr<TdmCobranca> dmPropria_; // without the program's module (tests)
    QList<int> filiais_;
    // The download folder, kept while the program runs (ends in a separator).
    static QString pastaDownload_;
    QString arquivoBaixado_, pdfBaixado_;
    bool mostrada_ = false;
    receivables::ResultadoCapturaEscritural retorno_;
    QStringList capturado_; // bank, portfolio item and file of the last capture
    collection::MotorRyBoleto *motorRy_ = nullptr;
    MotorBoleto *motorACBr_ = nullptr;
    QLabel *lblPortadorCP_ = nullptr;
};

} // namespace tarvo::collection
