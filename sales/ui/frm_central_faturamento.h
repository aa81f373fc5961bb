#pragma once

// ":: Central de Faturamento ::", the assistant in which the billing desk takes a batch of open
// orders, checks them page by page (financial, commercial, stock), lets a supervisor release
// the blocked ones, splits off complementary orders and finalises the rest in one run. The
// listed orders are held for the centre ('H') and given back as soon as they leave the run or
// the list is discarded (a new search, "Voltar ao início", closing the window).
//
// The frame, the start, selection and end pages and the page flow are in this file's .cpp; the
// pages on the order list in frm_central_faturamento_paginas.cpp.

#include "sales/central_faturamento_listas.h"

#include "framework/ui/wizard.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::receivables {
class Tdm_crp;
}

namespace tarvo::sales {

class Tdm_venda;
class TfrmCentralFaturamento;

// The lists of the window, with its wait line, progress bars, views and end-page jump.
class CentralFaturamentoJanela : public CentralFaturamento {
public:
    CentralFaturamentoJanela(TfrmCentralFaturamento &janela, db::Database &db, int empresa,
                             const db::TRyApplicationContextUserData &usuario);
    void ExibeAguarde(bool exibe, const QString &texto = QString()) override;
    bool Progresso(PaginaCentralFaturamento pagina, int posicao, int maximo) override;
    void FiltraPedidosPagina(PaginaCentralFaturamento pagina, int indice) override;
    bool VerificaPedidosRestantes() override;

private:
    TfrmCentralFaturamento &janela_;
};

class TfrmCentralFaturamento : public ui::Wizard {
    Q_OBJECT
    // The customer of the current order of the list (0: none); the titles per customer window
    // reads it on showing.
    Q_PROPERTY(int ClientePedidoAtual READ ClientePedidoAtual)
public:
    enum Pagina {
        jvWizPgcInicio = 0,
        jvWizPgcFiltrarPedidos,
        jvWizPgcAtualizarDados,
        jvWizPgcFinanceiro,
        jvWizPgcRegrasComerciais,
        jvWizPgcEstoque,
        jvWizPgcPedidoComplementar,
        jvWizPgcFinalizar,
        jvWizPgcFim,
    };

    explicit TfrmCentralFaturamento(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCentralFaturamento() override;

    static QString Caption(); // ":: Central de Faturamento ::"

    CentralFaturamentoJanela &central() { return *central_; }
    int ClientePedidoAtual() const;
    db::Database &database() const { return db_; }

    // Side windows and the run's callees a test replaces; by default the registered windows
    // and the sibling routines.
    std::function<void(int cliente)> abreCadastroCliente;
    std::function<void()> abreTitulosCliente;
    std::function<void(int pedido)> abreGestaoPedido;
    std::function<bool()> pesquisaLote; // true when a batch was chosen into the three edits
    std::function<void(int empresa, int pedido)> imprimePedido; // after a finalised order

    // The wait line above the pages.
    QLabel *lblAguarde = nullptr;
    void ExibeAguarde(bool exibe, const QString &texto = QString());

    // Start page.
    QLabel *lblInicio = nullptr;
    // Selection page.
    QButtonGroup *wwrdgTipoData = nullptr;
    QRadioButton *rbDataEmissao = nullptr;
    QRadioButton *rbDataEntrega = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QPushButton *cxbtnLimparData = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbItinerario = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QLineEdit *edtCodLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QPushButton *cxbtnPesqLote = nullptr;
    QPushButton *cxbtnLimparLote = nullptr;
    QCheckBox *chkSeparacaoCXAPAL = nullptr;
    QCheckBox *chkPedidosObservacao = nullptr;
    QCheckBox *chkPedidosItensCancelados = nullptr;
    QCheckBox *chkPedidosBloqTipoMovto = nullptr;
    QCheckBox *chkPedidosBloqRegraCredito = nullptr;
    QCheckBox *chkPedidosProcesso = nullptr;
    QPushButton *cxbtnPesquisarPedidos = nullptr;
    QCheckBox *chkSelecionaTodos = nullptr;
    QTableView *wwdbgrdSelecionaPedidos = nullptr;
    QLabel *lblTotalPedidos = nullptr;

    // Pages on the order list.
    QLabel *lblTotalPedidosAtualizarDados = nullptr;
    QTableView *wwdbgrdAtualizarDados = nullptr;
    QPushButton *cxbtnAlterarDataEntrega = nullptr;
    QLabel *lblTotalPedidosFinanceiro = nullptr;
    QTableView *wwdbgrdValidacoesFinanceiro = nullptr;
    QButtonGroup *wwrdgFiltroValidacoesFinanceiras = nullptr;
    QPushButton *cxbtnValidarFinanceiro = nullptr;
    QProgressBar *cxpgbFinanceiro = nullptr;
    QPushButton *cxbtnDesbloquearPedidoFinanceiro = nullptr;
    QPushButton *cxbtnCadCliente = nullptr;
    QPushButton *cxbtnTitulosCliente = nullptr;
    QPushButton *cxbtnGestaoPedido = nullptr;
    QLabel *lblTotalPedidosRegrasComerciais = nullptr;
    QTableView *wwdbgrdValidacoesComerciais = nullptr;
    QTableView *wwdbgrdItensRegrasComerciais = nullptr;
    QButtonGroup *wwrdgFiltroValidacoesRegrasComerciais = nullptr;
    QPushButton *cxbtnValidarRegrasComerciais = nullptr;
    QProgressBar *cxpgbRegrasComerciais = nullptr;
    QPushButton *cxbtnDesbloquearPedidoRegrasComerciais = nullptr;
    QLabel *lblTotalPedidosSaldoEstoque = nullptr;
    QTableView *wwdbgrdSaldoEstoque = nullptr;
    QTableView *wwdbgrdItensSaldoEstoque = nullptr;
    QButtonGroup *wwrdgFiltroValidacoesSaldoEstoque = nullptr;
    QPushButton *cxbtnValidarSaldoEstoque = nullptr;
    QProgressBar *cxpgbSaldoEstoque = nullptr;
    QPushButton *cxbtnDesbloquearPedidoSaldoEstoque = nullptr;
    QToolButton *cxbtnCima = nullptr;
    QToolButton *cxbtnBaixo = nullptr;
    QLabel *lblTotalPedidosComplementar = nullptr;
    QTableView *wwdbgrdPedidoComplementar = nullptr;
    QTableView *wwdbgrdItensPedidoComp = nullptr;
    QPushButton *cxbtnValidarPedidoComplementar = nullptr;
    QProgressBar *cxpgbPedidoComplementar = nullptr;
    QLabel *lblTotalPedidosFinalizar = nullptr;
    QTableView *wwdbgrdFinalizar = nullptr;
    QPushButton *cxbtnFinalizarPedidos = nullptr;
    QProgressBar *cxpgbFinalizar = nullptr;

    // End page.
    QLabel *lblFinal = nullptr;
    QPushButton *cxbtnVoltar = nullptr;
    QPushButton *cxbtnEncerrar = nullptr;

    // Whether the stock and complementary pages are offered (the parameters at opening).
    bool OfereceEstoque() const { return ofereceEstoque_; }
    bool OfereceComplementar() const { return ofereceComplementar_; }

    // Handlers.
    void jvWizPgcInicioNextButtonClick();
    void cxbtnPesquisarPedidosClick();
    void cxbtnPesqLoteClick();
    void cxbtnLimparLoteClick();
    void cxbtnLimparDataClick();
    void chkSelecionaTodosClick();
    bool jvWizPgcFiltrarPedidosNextButtonClick();
    void cxbtnFinalizarPedidosClick();
    void cxbtnVoltarClick();
    bool PedeEncerramento(); // the close request: true when the window closes
    // While a run goes over the orders, "Fechar" and Esc ask to stop it after the order in hand.
    bool EmExecucao() const { return executando_; }
    bool InterrupcaoPedida() const { return parar_; }
    void cxbtnCadClienteClick();
    void cxbtnTitulosClienteClick();
    void cxbtnGestaoPedidoClick();
    void cxbtnValidarFinanceiroClick();
    void cxbtnValidarRegrasComerciaisClick();
    void cxbtnValidarSaldoEstoqueClick();
    void cxbtnValidarPedidoComplementarClick();
    void cxbtnCimaClick();
    void cxbtnBaixoClick();
    void cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento pagina);
    void cxbtnAlterarDataEntregaClick();

    // Gives back every order the list still holds and closes the list; false when the release
    // failed (after its message).
    bool DescartaLista();
    // The page's total label and its text.
    QLabel *totalDaPagina(PaginaCentralFaturamento pagina) const;
    QProgressBar *progressoDaPagina(PaginaCentralFaturamento pagina) const;
    void MostraTotal(PaginaCentralFaturamento pagina);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *criaInicio();
    QWidget *criaSelecao();
    QWidget *criaFim();
    QWidget *criaAtualizarDados();
    QWidget *criaFinanceiro();
    QWidget *criaRegrasComerciais();
    QWidget *criaEstoque();
    QWidget *criaPedidoComplementar();
    QWidget *criaFinalizar();
    QTableView *criaGradePedidos(const QString &nome, const QStringList &campos, bool ordena);
    QTableView *criaGradeItens(const QString &nome, const QStringList &campos);
    QButtonGroup *criaFiltroValidacao(const QString &nome, PaginaCentralFaturamento pagina,
                                      QWidget *parent, QHBoxLayout *linha);
    void configuraFluxo();
    void preencheCombos();
    void liberaDireitos();
    void entraDataEntrega();
    void entraValidacao(PaginaCentralFaturamento pagina, int id);
    void entraComplementar();
    void entraFinalizar();
    void entraFim();
    void preparaValidacao(int id);
    void preparaFinalizacao();
    bool proximoDoEstoque();
    bool liberaSaidas(PaginaCentralFaturamento pagina);
    void mostraErro(const QString &texto);
    QList<QTableView *> grades() const;
    int pagina(PaginaCentralFaturamento p) const;

    db::Database &db_;
    std::unique_ptr<Tdm_venda> dm_;
    std::unique_ptr<receivables::Tdm_crp> crp_;
    std::unique_ptr<CentralFaturamentoJanela> central_;
    QList<db::DatasetModel *> modelos_;
    bool ofereceEstoque_ = false;
    bool ofereceComplementar_ = false;
    bool mostrado_ = false;
    bool encerrando_ = false;
    bool executando_ = false;
    bool parar_ = false;
    friend class CentralFaturamentoExecucao;
};

} // namespace tarvo::sales
