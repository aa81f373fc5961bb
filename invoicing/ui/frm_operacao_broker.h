#pragma once

// ":: Operação Broker ::": the broker desk's wizard. A principal's processed NF-e files become
// sales orders of ours: the recipient is the customer, the items the order's items. One file
// makes one order through the ordinary order entry, which the wizard fills as a clerk would and
// hands over for the save; a list of files makes one order per file at once, through the
// integration routines (nfe/inclusao_broker_lote.h). The reading is nfe/leitura_broker.h.
// While the window lives the order list and entry windows run in broker mode.

#include "framework/ui/wizard.h"
#include "nfe/leitura_broker.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {
class TF_orcamentos;
}

namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::invoicing {

class TfrmOperacaoBroker : public ui::Wizard {
    Q_OBJECT
public:
    TfrmOperacaoBroker(db::Database &db, int company, int user, QWidget *parent = nullptr);
    // The window for a user who holds the routine's right; nullptr after showing the refusal.
    static TfrmOperacaoBroker *Cria(db::Database &db, int company, int user);
    ~TfrmOperacaoBroker() override;
    static QString Caption(); // ":: Operação Broker ::"

    int jvwInicio = -1, jvwConfiguracao = -1, jvwValidacao = -1, jvwValidacaoLote = -1,
        jvwPedido = -1, jvwPedidoLote = -1, jvwFim = -1;

    // Configuration page.
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbTipo = nullptr;
    QGroupBox *rgSelecao = nullptr;
    QRadioButton *rbUnico = nullptr, *rbLote = nullptr;
    QLineEdit *edtArquivo = nullptr;
    QPushButton *sbtAbrirDialogo = nullptr;
    QPlainTextEdit *mmArq = nullptr;
    QPushButton *sbtAbrirMult = nullptr;
    QPushButton *cxbtnValidarConfig = nullptr;
    QProgressBar *cxpgbConfiguracao = nullptr;

    // Single validation page.
    QLabel *lblNotaOriginal = nullptr;
    QLineEdit *edtCodCli = nullptr, *edtFantasia = nullptr, *edtRazaoSocial = nullptr,
              *edtCNPJ = nullptr, *edtEntrega = nullptr, *edtData = nullptr,
              *edtUsuarioCad = nullptr, *edtDtHrCad = nullptr;
    QTableView *wwdbgrdItens = nullptr;
    QPushButton *cxbtnValidar = nullptr;
    QProgressBar *cxpgbValidar = nullptr;

    // Batch validation page.
    QTableView *wwdbgrdPedidoLote = nullptr;
    QPushButton *cxbtnValidarLote = nullptr;
    QProgressBar *cxpgbValidarLote = nullptr;

    // Inclusion pages.
    QScrollArea *JvScrol = nullptr;
    QLabel *lblIncluindo = nullptr;
    QProgressBar *cxpgbInclusao = nullptr;
    QPlainTextEdit *mmIncluindoErro = nullptr;

    // Last page and the wait label below the pages.
    QLabel *lblFim = nullptr;
    QPushButton *cxbtnVoltar = nullptr, *cxbtnEncerrar = nullptr;
    QLabel *lblAguarde = nullptr;

    // What was read, as the pages show it.
    const nfe::PedidoBroker &Cabecalho() const { return cabecalho_; }
    const QList<nfe::ItemPedidoBroker> &Itens() const { return itens_; }
    const QList<nfe::PedidoBroker> &PedidosLote() const { return pedidosLote_; }
    const QList<nfe::ItemPedidoBroker> &ItensLote() const { return itensLote_; }
    QStandardItemModel *modeloItens() const { return modeloItens_; }
    QStandardItemModel *modeloPedidoLote() const { return modeloPedidoLote_; }
    ui::ExpandableRows *itensDoLote() const { return expansao_; }
    // The order list the single inclusion page hosts, while it does.
    sales::TF_orcamentos *ListaPedidos() const;

    // The handlers, as the pages' buttons run them.
    void sbtAbrirDialogoClick();
    void sbtAbrirMultClick();
    void cxbtnValidarConfigClick();
    void cxbtnValidarClick();
    void cxbtnValidarLoteClick();
    void cxbtnVoltarClick();
    bool EncerraOperacao();
    void CarregaXML();
    void CarregaLoteXML();
    void ExibeAguarde(bool exibe, const QString &texto = QString());

    // The font colour of a grid row by its VALIDACAO: empty black, "OK" green, else red.
    static QColor CorValidacao(const QString &validacao);

    // Called by the order list's new-order action while the wizard is open: the single-mode
    // header into the new order, then its items.
    Q_INVOKABLE void PreencheCabecalhoPedido(QWidget *form);
    Q_INVOKABLE void InsereItensPedido(QWidget *form);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *criaInicio();
    QWidget *criaConfiguracao();
    QWidget *criaValidacao();
    QWidget *criaValidacaoLote();
    QWidget *criaPedido();
    QWidget *criaPedidoLote();
    QWidget *criaFim();
    void ligaPaginas();
    void FormShow();
    void rgSelecaoClick();
    void jvwConfiguracaoEnterPage();
    void jvwConfiguracaoNextButtonClick();
    void jvwPedidoEnterPage();
    void jvwPedidoLoteEnterPage();
    void jvwFimEnterPage();
    void LiberaListaPedidos();
    void LimpaDados();
    void mostraCabecalho();
    void mostraItens();
    void mostraLote();
    void pintaCliente(const QString &cor);
    nfe::ContextoLeituraBroker contextoLeitura() const;
    QWidget *criaItensLote(int row);

    db::Database &db_;
    int company_;
    int user_;
    QString usuario_;
    QString nomeArquivo_;
    nfe::PedidoBroker cabecalho_;
    QList<nfe::ItemPedidoBroker> itens_;
    QList<nfe::PedidoBroker> pedidosLote_;
    QList<nfe::ItemPedidoBroker> itensLote_;
    QStandardItemModel *modeloItens_ = nullptr;
    QStandardItemModel *modeloPedidoLote_ = nullptr;
    ui::ExpandableRows *expansao_ = nullptr;
    QPointer<QWidget> lista_; // the hosted order list
    bool fechando_ = false;
};

void registerOperacaoBrokerWindow();

} // namespace tarvo::invoicing
