#pragma once

// The manual stock entry and exit windows: register windows on the maintenance template that
// key a transaction's header and items and process it (every item through the stock movement
// rule). One base window holds the behaviour; the entry and exit classes differ only in what
// TipoTransacaoAvulsa decides (captions, messages, the movement type, the rights item) and the
// entry alone handles returnable containers and their receivable. The rules live in
// stock/manual_entry_exit.h.

#include "framework/report/band_report.h"
#include "framework/ui/frm_temp_manut.h"
#include "stock/manual_entry_exit.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;

namespace tarvo::stock {

class Tdm_est;

// Registers TfrmTransacaoAvulsaEntrada and TfrmTransacaoAvulsaSaida by class name; a second
// request shows the open window. Each works on a stock module of its own.
void registerManualEntryExitWindows();

// What the printed transaction shows beside its rows: the captions of the window's combos and
// the emission time.
struct RotulosImpressaoTransacao {
    QString filial;
    QString status;
    QString tipoEstoque;
    QDateTime emissao;
};

// The printed transaction: its header fields, then one detail per item.
report::Document ImprimeTransacaoAvulsa(const TransacaoAvulsa &transacao,
                                        const RotulosImpressaoTransacao &rotulos);

class TfrmTransacaoAvulsa : public ui::TfrmTempManut {
    Q_OBJECT
public:
    ~TfrmTransacaoAvulsa() override;

    TipoTransacaoAvulsa tipo() const { return tipo_; }
    bool entrada() const { return tipo_ == TipoTransacaoAvulsa::Entrada; }
    Tdm_est &modulo() const { return *est_; }
    const ListaVasilhames &vasilhames() const { return vasilhames_; }
    bool processaAoSalvar() const { return processaAoSalvar_; }

    // Shows one transaction, as the stock movement query asks: "Código" checked, the number
    // searched, the detail page shown and the toolbar disabled.
    Q_INVOKABLE void MostraTransacao(int codLanc);

    // --- Handlers.
    void FormShow() override;
    void FormClose() override;
    void FormActivate();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // Without condition: every transaction of the kind ("Todos os registros").
    void PesquisaTransacoes(bool comCondicao);
    void pgcPrincipalChangeTransacao();
    void cxbtnAdicionarClick();
    void cxbtnEditarClick();
    void cxbtnSalvarClick();
    void cxbtnCancelarClick();
    void cxbtnExcluirClick();
    void cxbtnProcessarClick();
    void BitBtn1Click();
    void edtCodProdExit();
    void edtCodCliExit();
    void actPesqCliExecute();
    void wwdbgridItensRowChanged();
    void tlbImprimirClick();
    // true when something is missing (message shown, focus on the field).
    bool ValidaCampos();

    // --- Detail page, group "Mestre".
    QComboBox *cbbFilial = nullptr;
    QLineEdit *dbedtCodLanc = nullptr;
    QDateEdit *dbedtData = nullptr;
    QDateTimeEdit *dbedtDtDoc = nullptr;
    QLineEdit *dbedtObservacao = nullptr;
    QComboBox *cbbTipoEstoque = nullptr;
    QComboBox *cbbStatus = nullptr;
    QLineEdit *dbedtDtProcesso = nullptr;
    QLineEdit *dbedtResponsavel = nullptr;
    QLineEdit *dbedtUsuCriacao = nullptr;
    QLineEdit *dbedtDataCriacao = nullptr;
    QLineEdit *dbedtUsuAlteracao = nullptr;
    QLineEdit *dbedtDataAlteracao = nullptr;
    QLabel *lblData = nullptr;
    QAction *actImprimir = nullptr;

    // --- Group "Itens".
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtQtd = nullptr; // dbedtQtdProd (entry) / dbedtQtdadeProd (exit)
    QLineEdit *edtUnid = nullptr;
    QLineEdit *edtEAN = nullptr;
    QLineEdit *edtUnidFator = nullptr;
    QLineEdit *edtFator = nullptr;
    QLineEdit *edtUnidPE = nullptr;
    QLineEdit *edtFatorPE = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *cxbtnAdicionar = nullptr;
    QPushButton *cxbtnEditar = nullptr;
    QPushButton *cxbtnSalvar = nullptr;
    QPushButton *cxbtnCancelar = nullptr; // cxbtnCacelar (entry) / cxbtnCancelar (exit)
    QPushButton *cxbtnExcluir = nullptr;
    QPushButton *cxbtnProcessar = nullptr; // cxbtnProcesssar (entry) / cxbtnProcessar (exit)
    QTableView *wwdbgridItens = nullptr;

    // --- Entry only: group "Vasilhames".
    QGroupBox *grpVasilhames = nullptr;
    QRadioButton *rdbGeraCrSim = nullptr;
    QRadioButton *rdbGeraCrNao = nullptr;
    QGroupBox *grpCliente = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QPushButton *btnPesqCli = nullptr;
    QLabel *lblCRBaixado = nullptr;

protected:
    // est: the program's stock module; null: a module of its own on the main connection.
    TfrmTransacaoAvulsa(TipoTransacaoAvulsa tipo, Tdm_est *est, QWidget *parent);

    void Pesquisar() override;
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    // The product lookup reports the product chosen.
    void produtoEscolhidoNaConsulta(int codProd);

private:
    void buildDetail();
    void montaMestre(QVBoxLayout *page);
    void montaAuditoria(QVBoxLayout *page);
    void montaVasilhames(QVBoxLayout *page);
    void montaItens(QVBoxLayout *page);
    void ligaItens();
    void rebindActions();
    bool editando() const;
    bool itensEditando() const;
    db::Dataset &cabecalho() const;
    db::Dataset &itens() const;
    int filialAtual() const;
    QString apelido() const;
    QString texto(const char *entrada, const char *saida) const;
    void mostraCabecalho();
    void habilitaCabecalho(bool enabled);
    void CarregaFiliais();
    void CarregaItens(int codLanc);
    void HabilitaBotoesItens(bool enabled);
    void HabilitaCamposProduto(bool enabled);
    void LimpaCamposProduto();
    void PesquisaProduto();
    void preencheProduto(const ProdutoTransacao &produto);
    void mostraVasilhames(bool show);
    void PosicionaComponentes();
    void AtualizaVasilhameItem();
    void CarregaSituacaoCRVasilhame();
    void sairDaEdicao();
    bool periodoFechado(const QString &complemento);
    void localiza(int codLanc);

    TipoTransacaoAvulsa tipo_;
    std::unique_ptr<Tdm_est> proprio_;
    Tdm_est *est_ = nullptr;
    db::DatasetModel *itensModel_ = nullptr;
    ListaVasilhames vasilhames_;
    bool crExiste_ = false;
    bool crBaixado_ = false;
    bool produtoVasilhame_ = false;
    bool processaAoSalvar_ = false;
    bool mostrandoVasilhames_ = false;
    bool atualizandoVasilhame_ = false;
    int produtoEscolhido_ = 0;
};

class TfrmTransacaoAvulsaEntrada : public TfrmTransacaoAvulsa {
    Q_OBJECT
public:
    explicit TfrmTransacaoAvulsaEntrada(Tdm_est *est = nullptr, QWidget *parent = nullptr);
    // The open window, if any.
    static TfrmTransacaoAvulsaEntrada *instance();
};

class TfrmTransacaoAvulsaSaida : public TfrmTransacaoAvulsa {
    Q_OBJECT
public:
    explicit TfrmTransacaoAvulsaSaida(Tdm_est *est = nullptr, QWidget *parent = nullptr);
    static TfrmTransacaoAvulsaSaida *instance();
};

} // namespace tarvo::stock
