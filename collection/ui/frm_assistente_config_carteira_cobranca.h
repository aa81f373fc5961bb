#pragma once

// ":: Assistente de Configuração de Carteira de Cobrança ::": the step-by-step set-up of a
// collection portfolio — a new one or one of the company's own — through its bank data, boleto
// texts, return settings, cash-and-banks link, folders and FIDC data, saved on leaving the FIDC
// page (the row and its options together); then its payment condition, the homologation pages
// and the end. The start page also exports a portfolio's configuration file or imports one
// into a new, unsaved portfolio. Opened from the main tree's "Assistente de Boletos"; the main
// menu pages stay disabled while it is open.

#include "collection/tipo_motor_boleto.h"
#include "framework/ui/wizard.h"
#include "collection/carteira_assistente.h"

#include <QHash>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class PaginaBoletosHomologacao;
class PaginaEmailHomologacao;
class PaginaRemessaHomologacao;
class PaginaRetornoHomologacao;
struct DadosHomologacao;

class TfrmAssistenteConfigCarteiraCobranca : public ui::Wizard {
    Q_OBJECT
public:
    explicit TfrmAssistenteConfigCarteiraCobranca(QWidget *parent = nullptr);
    explicit TfrmAssistenteConfigCarteiraCobranca(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAssistenteConfigCarteiraCobranca() override;

    static QString Caption();
    // The open wizard, if any (the collection windows ask whether they run for it).
    static TfrmAssistenteConfigCarteiraCobranca *Instancia();
    // Shows the dynamic-text dialog modally; tests replace how.
    static void setModalTextoDinamico(std::function<void(QDialog &)> runner);

    enum class Estado { Nenhum, Insercao, Edicao, Gravado };

    void NovaCarteira();
    void EditaCarteira();
    bool GravaCarteira();
    void EncerraAssistente(bool descartar);
    void AbreAjuda();
    void HabilitaCamposConfiguracao(bool habilitar);
    void CarregaTiposCobranca();
    void MarcaCamposObrigatorios();
    void DefineObrigatoriosMetodo();
    bool ValidaDadosBancarios();
    bool ValidaLayoutBoleto();
    bool ValidaOutrosDados();
    bool ValidaCaixasBancos();
    bool ValidaDiretorios();
    bool ValidaFidc();
    bool CondicaoPagamentoGravada();
    void AjustaModeloCaptura();
    QString EscolheDiretorio();
    void btnExportarClick();
    void btnImportarClick();
    void btnTextoDinamicoClick();
    // Opens the print layout file in the report designer; kept when the designer is told to.
    void btnAjustarLayoutClick();
    void ExibeCamposCaixasBancos();
    void AlternaAjudaDadosAdicionais();

    // The portfolio as the pages hold it now (the record the save writes).
    CarteiraEditada carteiraAtual();
    Estado estado() const { return estado_; }
    collection::TipoMotorBoleto metodo() const;

    // Pages.
    int pagInicio = -1, pagMetodo = -1, pagDadosBancarios = -1, pagLayoutBoleto = -1,
        pagConfigAdicionais = -1, pagCaixasBancos = -1, pagDiretorios = -1, pagFidc = -1,
        pagCondicaoPagamento = -1, pagBoletosHomologacao = -1, pagRemessa = -1, pagEmail = -1,
        pagRetorno = -1, pagExportar = -1, pagImportar = -1, pagFim = -1;

    // Start.
    QGroupBox *rgOpcao = nullptr;
    QRadioButton *rbNova = nullptr, *rbEditar = nullptr, *rbImportar = nullptr,
                 *rbExportar = nullptr;
    QComboBox *cbbCarteira = nullptr;
    // Engine.
    QGroupBox *rgMetodo = nullptr;
    // Bank data.
    QComboBox *dblkcbbBanco = nullptr, *dblkcbbTipoCobranca = nullptr;
    QLineEdit *edtCodigo = nullptr, *edtDescricao = nullptr, *edtNossoNumero = nullptr,
              *edtAgencia = nullptr, *edtDigitoAgencia = nullptr, *edtConta = nullptr,
              *edtDigitoConta = nullptr, *edtCodCedente = nullptr, *edtJuros = nullptr,
              *edtMulta = nullptr, *edtDiasProtesto = nullptr, *edtTipoDocCob = nullptr,
              *edtCarteira = nullptr, *edtCodTransmissao = nullptr, *edtModalidade = nullptr,
              *edtConvenio = nullptr;
    QComboBox *cbbCaracTitulo = nullptr, *cbbTipoCarteira = nullptr, *cbbLayout = nullptr;
    QGroupBox *rgTipoCobranca = nullptr, *rgBancoEmite = nullptr, *rgAceite = nullptr;
    QLabel *lblAgencia = nullptr, *lblConta = nullptr;
    QPushButton *btnIrBoletos = nullptr, *btnIrRetorno = nullptr;
    QToolButton *btnAjudaCarac = nullptr, *btnAjudaTipoCarteira = nullptr,
                *btnAjudaModalidade = nullptr;
    // Boleto layout.
    QPushButton *btnTextoDinamico = nullptr;
    QLineEdit *edtInstCaixa = nullptr, *edtMargem = nullptr, *edtLocalPagto = nullptr,
              *edtTextoProtesto = nullptr, *edtDiasProtestoImp = nullptr;
    QGroupBox *rgSacador = nullptr, *rgImpCliente = nullptr, *rgNomeCliente = nullptr,
              *rgVendedor = nullptr;
    // Additional settings.
    QLineEdit *edtSeqRemessa = nullptr, *edtExtRetorno = nullptr, *edtExtPosCap = nullptr,
              *edtOcoLiq1 = nullptr, *edtOcoLiq2 = nullptr, *edtOcoLiq3 = nullptr,
              *edtDiasBaixa = nullptr, *edtOutDad1 = nullptr, *edtOutDad2 = nullptr,
              *edtOutDad3 = nullptr, *edtVlrMinCusto = nullptr, *edtVlrCusto = nullptr;
    QGroupBox *rgNovoModeloCap = nullptr, *rgNumTitulo = nullptr, *rgDataPagto = nullptr,
              *rgValidaDesc = nullptr, *rgApenasNFe = nullptr, *grpComposicao = nullptr;
    QLabel *lblNovoModeloCap = nullptr;
    QToolButton *btnAjudaModeloCap = nullptr, *btnAjudaDadosAdic = nullptr;
    QComboBox *cbbFilialCobranca = nullptr;
    QCheckBox *chkRecebido = nullptr, *chkMaisDespesa = nullptr, *chkMenosDespesa = nullptr,
              *chkIof = nullptr, *chkDesconto = nullptr, *chkJuros = nullptr,
              *chkOutrosCreditos = nullptr;
    QTableWidget *grdDadosAdicionais = nullptr;
    QPushButton *btnAdicionar = nullptr, *btnRemover = nullptr;
    QPointer<QWidget> ajudaDadosAdicionais;
    // Cash and banks.
    QGroupBox *rgIntegracao = nullptr;
    QComboBox *dblkcbbPortador = nullptr, *dblkcbbConta = nullptr, *dblkcbbPortadorCP = nullptr;
    QPushButton *btnLimpaPortador = nullptr, *btnLimpaConta = nullptr,
                *btnLimpaPortadorCP = nullptr;
    // Folders.
    QLineEdit *edtDirRemessa = nullptr, *edtDirRetorno = nullptr, *edtDirLogo = nullptr,
              *edtDirImagens = nullptr, *edtArqConfig = nullptr, *edtDirBoletosEmail = nullptr,
              *edtArqImpressao = nullptr, *edtArqImpressaoWeb = nullptr;
    QPushButton *btnAjustarLayout = nullptr;
    // FIDC.
    QGroupBox *rgFidc = nullptr;
    QLineEdit *edtBeneficiario = nullptr, *edtCnpjFidc = nullptr, *edtEnderecoFidc = nullptr,
              *edtNumeroFidc = nullptr, *edtBairroFidc = nullptr, *edtCidadeFidc = nullptr;
    QComboBox *cbbUfFidc = nullptr;
    // Payment condition: the register hosted on entering.
    QPointer<QWidget> frmCPG;
    // Export and import.
    QComboBox *cbbCarteiraExp = nullptr;
    QLineEdit *edtDirExportar = nullptr, *edtArqImportar = nullptr;
    QPushButton *btnExportar = nullptr, *btnImportar = nullptr;
    // Homologation: the pages of the saved portfolio, made on entering the first of them, and
    // the status line they write to.
    PaginaBoletosHomologacao *paginaBoletos = nullptr;
    PaginaRemessaHomologacao *paginaRemessa = nullptr;
    PaginaEmailHomologacao *paginaEmail = nullptr;
    PaginaRetornoHomologacao *paginaRetorno = nullptr;
    QLabel *lblStatus = nullptr;
    // End.
    QPushButton *btnEncerrar = nullptr, *btnVoltarInicio = nullptr;

    bool BancoFidc = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaPaginas();
    QWidget *criaInicio();
    QWidget *criaMetodo();
    QWidget *criaDadosBancarios();
    QWidget *criaLayoutBoleto();
    QWidget *criaConfigAdicionais();
    QWidget *criaCaixasBancos();
    QWidget *criaDiretorios();
    QWidget *criaFidc();
    QWidget *criaExportar();
    QWidget *criaImportar();
    QWidget *criaFim();
    void ligaPaginas();
    void ligaConfiguracao();
    bool saiInicio();
    void entraDadosBancarios();
    void entraLayoutBoleto();
    void entraConfigAdicionais();
    void entraDiretorios();
    void entraCondicaoPagamento();
    void ligaHomologacao();
    void montaHomologacao();
    DadosHomologacao dadosHomologacao() const;
    void defineRota(const QList<int> &paginas);
    bool verifica(int pagina, bool ok);
    void carregaCampos();
    void coletaCampos();
    void carregaListas();
    void carregaOpcoes(const QStringList &opcoes);
    void bancoSaida();
    void ValidaCnpjFidc();
    void mostraCampos(const QList<QWidget *> &campos, bool mostrar);
    QWidget *campoComRotulo(const QString &coluna) const;
    void vincula(const QString &coluna, QWidget *campo);
    void aplicaImportacao();

    db::Database &db_;
    int empresa_ = 0;
    int usuario_ = 0;
    QString nomeUsuario_;
    Estado estado_ = Estado::Nenhum;
    CarteiraEditada carteira_;
    std::optional<ChaveCarteira> original_;
    QList<CarteiraListada> carteiras_;
    QHash<QString, QWidget *> campos_;
    QPoint posicaoAjuda_;
    bool fechando_ = false;
    bool importado_ = false;
};

} // namespace tarvo::receivables
