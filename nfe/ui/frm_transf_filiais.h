#pragma once

// ":: Assistente de Transferência entre Filiais ::": the origin and destination branches and
// the products, a summary, then the run (the order and the invoice), the NF-e steps docked one
// after the other in the page "Gerar NFe", and the entry at the destination. A transfer that
// stopped half way is offered on the start page and continued from what its record holds.
// While open, the wizard is the NF-e windows' transfer host; one instance at a time.

#include "framework/ui/wizard.h"
#include "nfe/ui/nfe_wizard_host.h"
#include "sales/transferencia_filial_composicao.h"
#include "sales/transferencia_filial_execucao.h"

#include <QPointer>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class QToolButton;

namespace tarvo::report {
struct Document;
}

namespace tarvo::nfe {

class StatusSefaz;
class TdmNFe;
class TUdm_CancelamentoNFe;
class TfrmEtapaNFe;
class IndicadorObrigatorio;

class TfrmTransfFiliais : public ui::Wizard, public AssistentesNFe {
    Q_OBJECT
public:
    TfrmTransfFiliais(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmTransfFiliais() override;

    static QString Caption(); // ":: Assistente de Transferência entre Filiais ::"
    // The open wizard, if any.
    static TfrmTransfFiliais *Instancia();

    void setCancelamento(TUdm_CancelamentoNFe *cancelamento) { cancelamento_ = cancelamento; }

    // The steps that write documents (tests force failures or stand in for them).
    sales::PassosTransferencia passos;

    void Inicializa();
    void LimpaAssistente();
    void CarregaPendentes();
    void HabilitaBotoesProduto(bool habilitado);
    void LimpaCamposProduto();
    void MarcaCamposObrigatorios();
    void DesmarcaCamposObrigatorios();
    // Whether the error indicator "Campo obrigatório" is shown beside the input.
    bool CampoMarcado(const QWidget *campo) const;
    void AbreAjuda();
    // The product of the code field, as leaving it does.
    void PesquisaProduto();
    void btnAdicionarClick();
    void btnEditarClick();
    void btnCancelarClick();
    void btnRemoverClick();
    void btnResumoProdutosClick();
    report::Document RelatorioResumo() const;
    // Typed numbers: "," is the decimal separator and "." is dropped; empty or not a number is 0.
    static double numeroDigitado(const QString &texto);
    static QTableWidgetItem *celula(const QString &texto, bool editavel = false,
                                    bool numerica = false);

    // --- The NF-e windows' host.
    bool TransferenciaAberta() const override { return true; }
    TransferenciaNFe Transferencia() const override;
    void EnviaLoteTransferencia() override;
    void ConsultaRetornoTransferencia() override;
    void ImprimeDANFETransferencia() override;
    void MarcaStatusTransferencia(const QString &status) override;
    void GravaTransferencia(int tipoInclusao) override;
    void HabilitaCancelarNFe() override;

    const QList<sales::ItemComposicaoTransferencia> &itens() const { return itens_; }
    const sales::ExecucaoTransferencia &execucao() const { return execucao_; }
    // The NF-e step window docked now, if any.
    TfrmEtapaNFe *etapaAcoplada() const { return etapa_.data(); }

    // Pages.
    int jvWizInicio = -1, jvWizComposicao = -1, jvWizResumo = -1, jvWizGerar = -1,
        jvWizGerarNFe = -1, JvWizardGeraLancEntrada = -1, jvWizFim = -1;

    // Start page.
    QLabel *lblPendentes = nullptr;
    QRadioButton *rdbNovo = nullptr;
    QRadioButton *rdbContinuar = nullptr;
    QGroupBox *grpPendentes = nullptr;
    QTableWidget *grdPendentes = nullptr;
    // Composition page.
    QComboBox *cbbFilialOrg = nullptr;
    QComboBox *cbbFilialDest = nullptr;
    QComboBox *dblkcbbDescTransp = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QToolButton *cxbtnPesqProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtFatorQtd = nullptr;
    QComboBox *wwdblckFatorUnid = nullptr;
    QLineEdit *edtQtd = nullptr;
    QComboBox *wwdblckUnid = nullptr;
    QLineEdit *edtPEQtd = nullptr;
    QComboBox *wwdblckPEUnid = nullptr;
    QLineEdit *edtVrUnit = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnRemover = nullptr;
    QTableWidget *grdItens = nullptr;
    // Summary page.
    QLineEdit *edtCodTrans = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtResumoOrigem = nullptr;
    QLineEdit *edtResumoDestino = nullptr;
    QTextEdit *memoPlano = nullptr;
    QTableWidget *grdResumo = nullptr;
    QPushButton *btnResumoProdutos = nullptr;
    // Run pages.
    QList<QLabel *> linhasPassos;
    QTextEdit *memoLog = nullptr;
    QWidget *pnlNFe = nullptr;
    QTextEdit *memoLogEntrada = nullptr;
    QPushButton *btnVoltarInicio = nullptr;
    QPushButton *btnEncerrar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *criaInicio();
    QWidget *criaComposicao();
    QWidget *criaResumo();
    QWidget *criaGerar();
    QWidget *criaGerarNFe();
    QWidget *criaEntrada();
    QWidget *criaFim();
    void ligaPaginas();

    static int codigoFilialAtual(const QComboBox *combo);
    void preencheOrigens();
    void origemAlterada();
    void destinoAlterada();
    // The unit lookups (the company's CE_UNIDADES), read again for every product.
    void reabreUnidades();
    bool saiInicio();
    bool saiComposicao();
    void preencheResumo();
    void mostraItens();
    void mostraLinha(int linha);
    void itemAlterado(int linha, int coluna);
    void iniciaEdicaoGrade();
    void marcaCampo(QWidget *campo);
    void desmarcaCampo(QWidget *campo);
    static IndicadorObrigatorio *indicador(const QWidget *campo);
    void encerraEdicaoGrade();
    bool confirmaFechar();

    void entraGerar();
    void entraGerarNFe();
    void entraEntrada();
    void marcaLinha(sales::LinhaTransferencia linha, sales::EstadoLinha estado);
    // Docks the step window into the page "Gerar NFe"; nullptr after the failure message.
    TfrmEtapaNFe *acopla(TfrmEtapaNFe *janela, const QString &subtitulo, const QString &falha);
    void GeraNFe();
    void EnviaLote();
    void ConsultaRetorno();
    void ImprimeDANFE();
    void habilitaBotoes(bool proximo, bool anterior, bool fechar);

    TdmNFe &dm_;
    StatusSefaz &status_;
    TUdm_CancelamentoNFe *cancelamento_ = nullptr;
    QButtonGroup *escolha_ = nullptr;
    QList<sales::CabecalhoTransferencia> pendentes_;
    QList<sales::ItemComposicaoTransferencia> itens_;
    std::optional<sales::ProdutoTransferencia> produto_; // of the entry fields
    sales::ExecucaoTransferencia execucao_;
    sales::DestinoTransferencia destino_ = sales::DestinoTransferencia::GerarNFe;
    bool novoConfirmado_ = false;
    bool editando_ = false;
    bool vrUnitEditavel_ = false;
    bool preenchendo_ = false;
    bool fechando_ = false;
    QPointer<TfrmEtapaNFe> etapa_;
};

} // namespace tarvo::nfe
