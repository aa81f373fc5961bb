#pragma once

// ":: Carregamento - Pronta Entrega ::": the van load of a branch. The start page's choice
// ("Novo", "Continuar", "Recarga", "Cancelar", "Consultar") decides the route: the opening of
// the load, the conference of what goes on the vehicle by bar code (written as it is read), the
// summary, the effectuation on the step page and the handheld distribution; or the
// cancellation; or the consultation of a load's documents.
// The rules are retail/carregamento_operacoes.h's, conferencia_carregamento.h's and
// efetivacao_carregamento.h's.

#include "framework/report/page_model.h"
#include "framework/ui/wizard.h"
#include "retail/conferencia_carregamento.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TEntradaProdutoPE;
class TPaginaPassos;

class TfrmPECarregamento : public ui::Wizard {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmPECarregamento(QWidget *parent = nullptr);
    TfrmPECarregamento(db::Database &db, QWidget *parent);
    ~TfrmPECarregamento() override;

    static QString Caption(); // ":: Carregamento - Pronta Entrega ::"
    // The pre-sale batch chosen in the batch search; 0 when none. Tests replace it.
    static std::function<int(db::Database &, QWidget *)> &PesquisaLote();
    // The load chosen in the load search (TfrmPesqCarregtoProntaEntrega); 0 when none. Tests
    // replace it.
    static std::function<int(db::Database &, QWidget *)> &PesquisaCarregamento();

    enum class Operacao { Carregamento, Recarga, Cancelamento };
    // The start page's choice.
    enum class Acao { Novo, Continuar, Recarga, Cancelar, Consultar };

    int pgInicio = 0, pgAbertura = 0, pgConferencia = 0, pgResumo = 0, pgCancelar = 0,
        pgEfetivar = 0, pgDistribuicao = 0, pgConsultar = 0, pgFim = 0;

    // "Início": the choice and the informative list "Carregamentos em andamento".
    QRadioButton *rdbNovo = nullptr;
    QRadioButton *rdbContinuar = nullptr;
    QRadioButton *rdbRecarga = nullptr;
    QRadioButton *rdbCancelar = nullptr;
    QRadioButton *rdbConsultar = nullptr;
    QTableWidget *tblAndamento = nullptr;
    // "Abertura": the branch (a choice for "Novo", the chosen load's as text otherwise), its
    // vehicle, carrier and default itinerary, and the loads to continue or recharge.
    QLineEdit *edtFilialAbertura = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QLineEdit *edtTransportadora = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QGroupBox *grpAbrir = nullptr;
    QTableWidget *tblAbrir = nullptr;
    // "Resumo": what the effectuation will do, the pre-sale and the ready-delivery products.
    QPlainTextEdit *memResumo = nullptr;
    QGroupBox *grpResumoPreVenda = nullptr;
    QTableWidget *tblResumoPreVenda = nullptr;
    // The linked batch: "Lote Digitação" with its "Código", "Itinerário" and "Veículo".
    QGroupBox *grpResumoLote = nullptr;
    QLineEdit *edtResumoLote = nullptr;
    QLineEdit *edtResumoItinerario = nullptr;
    QLineEdit *edtResumoVeiculo = nullptr;
    QTableWidget *tblResumoProdutos = nullptr;
    QLabel *lblNotaRecarga = nullptr; // the recharge's note under the vehicle's grid
    // "Distribuição AFV": hosts the handheld distribution monitor.
    QWidget *pnlDistribuicao = nullptr;
    QWidget *monitorDistribuicao = nullptr;
    // "Consultar": the chosen load's code and "Pesquisar" (the load search), its head, and the tabs "Carregamento" (the
    // loading's documents, pre-sale, products and audits) and "Encerramento" (the closing's
    // documents, the counted products with the divergent ones in red, the next load).
    QLineEdit *edtConsulta = nullptr;
    QPushButton *btnPesqCarregto = nullptr;
    QLabel *lblConsultaCabecalho = nullptr;
    QTabWidget *pgcConsultar = nullptr;
    QTableWidget *tblConsDoctosCD = nullptr;
    QTableWidget *tblConsDoctosPE = nullptr;
    QGroupBox *grpConsPreVenda = nullptr;
    QTableWidget *tblConsPreVenda = nullptr;
    QTableWidget *tblConsProdutos = nullptr;
    QLabel *lblConsAuditoria = nullptr;     // "Auditoria Cadastro"
    QLabel *lblConsAuditoriaCanc = nullptr; // "Auditoria Cancelamento"
    // Opened from the cancellation page: "Voltar para o cancelamento" on each tab.
    QPushButton *btnVoltarCancelamentoCar = nullptr;
    QPushButton *btnVoltarCancelamentoEnc = nullptr;
    QPushButton *btnConsultarDetalhes = nullptr; // on the cancellation page
    QTableWidget *tblEncDoctosPE = nullptr;
    QTableWidget *tblEncDoctosCD = nullptr;
    QTableWidget *tblEncProdutos = nullptr;
    QTableWidget *tblEncNovo = nullptr;
    QLabel *lblEncAuditoria = nullptr;

    // "Cancelar": "Pesquisar" (the load search) and the chosen load.
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *tblCarregamentos = nullptr;
    QComboBox *cbxFilial = nullptr;
    QPushButton *btnCancelar = nullptr; // "Cancelar Carregamento"
    TEntradaProdutoPE *entrada = nullptr; // the product entry of the conference
    QLineEdit *edtCodBarras = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QLineEdit *edtQtd = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QTableWidget *tblProdutos = nullptr;
    QLineEdit *edtCodLote = nullptr;
    QPushButton *btnLote = nullptr;
    QPushButton *btnLimparLote = nullptr; // "Limpar Lote"
    QPushButton *btnInverter = nullptr;   // "Inverter Conferência"
    // The two groups a read goes to, the first one first: "1º - Pré-Venda" (per order the
    // batch's orders beside the current order's items, per batch the batch's products) and
    // "2º - Pronta Entrega" (the load's ready-delivery rows).
    QGroupBox *grpPreVenda = nullptr;
    QGroupBox *grpProntaEntrega = nullptr;
    QTableWidget *tblPedidos = nullptr;
    QTableWidget *tblPreVenda = nullptr;
    // "Salvar sem efetivar" on the conference and summary pages: straight to the end page.
    QPushButton *btnSalvarSemEfetivar = nullptr;
    QPushButton *btnSalvarSemEfetivarResumo = nullptr;
    QPushButton *btnResumo = nullptr;    // "Resumo da Conferência"
    QPushButton *btnSeparacao = nullptr; // "Relatório de Separação"
    QPushButton *btnListagem = nullptr;
    TPaginaPassos *pagEfetivar = nullptr;
    QLabel *lblFim = nullptr;
    QPushButton *btnVoltar = nullptr;   // "Voltar ao início"
    QPushButton *btnEncerrar = nullptr; // "Encerrar"

    int carregamento() const { return carga_; }
    Operacao operacao() const { return operacao_; }
    Acao acao() const;
    // The start list: the company's loads in "A", "E", "T" or "N".
    void CarregaAndamento();
    // "Próximo" on the start page: sets the choice's route and prepares the opening page.
    bool inicioNext();
    // "Próximo" on the opening page: the chosen or new load, or false with the fields marked.
    bool ValidarAbertura();
    // The summary page's text, grids and the question before the effectuation.
    void MontaResumo();
    // Opens the company's load on the consultation page; false (and the page emptied) when
    // there is none with that number.
    bool ConsultarCarregamento(int idCarregto);
    // The load search, run when the consultation is entered from the start page; the chosen
    // load consulted, or the page emptied.
    void actPesqCarregtoConsultarExecute();
    // "Pesquisar" of the cancellation: the load search, then a cancelled or finished load, or
    // one with an authorised boarding invoice, is refused and the page left without a load.
    void actPesqCarregtoCancelarExecute();
    void actCancelarExecute();
    // "Consultar detalhes": the consultation of the chosen load, with the way back.
    void cxbtnConsultarDetalhesClick();
    void cxbtnVoltarCancelamentoClick();
    void actAdicionarProdExecute();
    // Enter in the bar code: the product's box code proposes its box, its unit code the factor
    // (1 without one); counted at once unless CONF_COD_BARRAS 'S' leaves the quantity to type.
    void edtCodBarrasExit();
    // The code's product, or with no code the product search (TF_tabProd); proposes one unit.
    void actPesqProdExecute();
    // The product search's choice, 0 for none. Tests replace it.
    std::function<int()> pesquisaProduto;
    void CarregaProdutos();
    int lote() const { return lote_; }
    void actLoteExecute();
    void actListagemExecute();
    // Unlinks the batch and clears its checking (asked, No by default).
    void cxbtnLimparLoteClick();
    // Swaps the two groups.
    void actInverterGridsExecute();
    bool preVendaPrimeiro() const { return preVendaPrimeiro_; }
    bool porPedido() const { return porPedido_; }
    void CarregaPreVenda();
    // "Pronta Entrega - Resumo Carregamento": what was checked (the pre-sale, then the
    // ready-delivery products), or the separation list of the ready-delivery products.
    report::Document RelatorioResumo();
    report::Document RelatorioSeparacao();
    // F4 in a grid: clears the checking of an order or a pre-sale product, or clears or
    // removes a ready-delivery product (asked, No by default). True when the key was F4.
    bool wwdbgrdKeyDown(QTableWidget *grade, int tecla);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montaAjuda();
    void montaInicio();
    void montaAbertura();
    void montaResumo();
    void montaDistribuicao();
    void montaConsultar();
    void montaPesquisa();
    void montaConferencia();
    void mostraDadosAbertura(int filial);
    void defineRota(Acao a);
    void montaPreVenda(QWidget *pagina, QVBoxLayout *layout);
    void posicionaGrupos();
    void carregaItensPedido();
    int pedidoAtual() const;
    ResultadoConferencia conferirPreVenda(int produto, const QString &unid, double qtd);
    ResultadoConferencia conferirPorLote(int produto, const QString &unid, double qtd);
    ResultadoConferencia conferirPorPedido(int produto, const QString &unid, double qtd);
    bool validarConferencia();
    bool limpaPreVenda(QTableWidget *grade);
    void limpaProntaEntrega();
    bool liberaEstoqueNegativo(const QString &falta);
    void efetivarPage();
    int cargaSelecionada(QString *status = nullptr) const;
    void mostraCargaCancelar(int carga);

    db::Database &db_;
    int empresa_ = 0;
    int codUsuario_ = 0;
    QString usuario_;
    QString apelido_;
    int carga_ = 0;
    Operacao operacao_ = Operacao::Carregamento;
    Acao acao_ = Acao::Novo;
    QString motivo_;
    int lote_ = 0;
    bool preVendaPrimeiro_ = true;
    bool porPedido_ = false;
    bool preenchendoPedidos_ = false;
    bool fechandoJanela_ = false;
    bool consultaDoCancelamento_ = false;
    QVBoxLayout *grupos_ = nullptr;
};

} // namespace tarvo::retail
