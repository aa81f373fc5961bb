#pragma once

// ":: Separação Automatizada de Pedidos ::", the order entry window turned into a picking
// station: the picker reads each product's bar code, types a quantity (F11) or weighs it (F12),
// and the count goes into the item's QTDCONF_FAT; the grid colours the items by progress. Save
// and finalise check the counts (sales/separacao_automatizada.h), write them into QTD and hand
// the pending item audit rows to the order save, which writes them inside its transaction.
// Everything else is the order entry window's.

#include "sales/separacao_automatizada.h"
#include "sales/ui/variantes_pedido.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QGroupBox;
class QTimer;

namespace tarvo {
class ScaleDriver;
}

namespace tarvo::sales {

// The sales parameters of the picking station (VD_PARAMETRO) and the user's BLOQ_PED_ITEM_N_CONF.
struct ParametrosSepAut {
    QString HABVISVLRVENDA_SEPAUT;
    int PROD_PARA_CONF = 0;
    QString HAB_DESP_PEDVENDA;
    QString TIPOFORMPED;
    QString OBRIGA_CODBARRAS_PROD_SPAUT;
    QString TAM_COD_BARRAS_SEP_AUTO;
    QString LEITURA_PESO_ACUM;
    QString BLOQ_BOTAO_LIMPAR_SEPAUT;
    QString BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT;
    QString BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT;
    QString CALCAUTVOLUME_CXAPALET;
    QString HAB_ETIQUETAS_VOLUME;
    QString SEP_AUT_VALIDA_QTD_SALVAR;
    QString TIPO_BALSEPARAUTOMT;
    int TIPO_PESO_SEPAUT = 0;
    QString HAB_ETIQUETAS_PESOITEM;
    QString BLOQ_PED_ITEM_N_CONF;

    static ParametrosSepAut le(db::Database &db, int empresa, int usuario);
};

class TfrmSepAutPedVda : public Tfrm_pedido2 {
    Q_OBJECT
public:
    TfrmSepAutPedVda(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
    ~TfrmSepAutPedVda() override;

    static QString Caption(); // ":: Separação Automatizada de Pedidos ::"

    const ParametrosSepAut &ParametrosSeparacao() const { return sep_; }

    // Enter in the bar-code edit.
    void ProcessaCodigoBarras(const QString &codigo);
    // F11 in the bar-code edit and in the quantity edit, and the "F11" button.
    void EntraQuantidade();
    void SaiQuantidade();
    void btnF11Click();
    // "F12" (button, or F12 in the quantity edit): starts a reading while a weighing is
    // pending; the reading itself runs when tmrBalanca fires.
    void btnF12Click();
    void tmrBalancaTimer();
    // Enter in the quantity edit while a weighing is pending: books the weight.
    void ConfirmaPesagem();
    void btnLimparClick();
    void btnVolumeClick();
    bool PesagemPendente() const { return pesagemPendente_; }

    // Save and finalise with the picking checks first.
    void bbSalvarClick() override;
    void bbFinalizaClick() override;
    void DBGrid1CellClick() override;
    void DBEdit3Esc() override;
    bool DBEdit6Exit(QWidget *destino = nullptr) override;

    // The colour of the grid's cell at a row and model column (nothing: the grid's own), and
    // whether its text is bold.
    std::optional<QColor> CorCelulaItem(int linha, int coluna, bool *negrito = nullptr) const;
    // Complete, missing, counted by hand, weighed or weighing in progress.
    static QColor Verde() { return {60, 170, 60}; }
    static QColor Vermelho() { return {200, 30, 30}; }
    static QColor Azul() { return {0, 70, 200}; }
    static QColor Amarelo() { return {255, 230, 0}; }

    // The item audit rows waiting for the next save.
    const QList<AuditoriaItemSeparacao> &AuditoriaPendente() const { return pendentes_; }

    // The scale configured from the register for this routine and workstation (nullptr: none);
    // tests put their own.
    void DefineBalancaCadastrada(std::unique_ptr<ScaleDriver> balanca);
    // The pauses inside a reading (the first is tmrBalanca's); tests pass one that returns.
    std::function<void(int ms)> esperaBalanca;
    // Where weight labels go when the user has no label printer (empty: documents folder).
    QString pastaEtiquetas;

    QGroupBox *pnlSepAut = nullptr; // ":: Separação Automatizada ::"
    QLineEdit *edtCodBarras = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QLineEdit *dbeQtdConfFat = nullptr; // QTDCONF_FAT, read-only
    QPushButton *btnF11 = nullptr;
    QPushButton *btnF12 = nullptr;
    QPushButton *btnLimpar = nullptr;
    QLineEdit *dbeFatorUnd = nullptr;
    QLineEdit *dbeFatorQtd = nullptr;
    QLineEdit *dbePeUnd = nullptr;
    QLineEdit *dbePeQtd = nullptr;
    QLabel *lblAguarde = nullptr; // "Aguarde, capturando informações da balança..."
    QSpinBox *spnVolume = nullptr;
    QPushButton *btnVolume = nullptr;
    QTimer *tmrBalanca = nullptr;

protected:
    void FormShow() override;
    // The pending item audit rows go into the order's save transaction.
    void preparaGravacao(ContextoGravacaoPedido &gravacao) override;
    void FormActivate() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void configuraColunasSeparacao();
    void ordenaColunasSeparacao();
    void mostraItemAtual();
    void focaCodigoBarras();
    QList<ItemSeparacao> itensSeparacao() const;
    void gravaContagem(int indice, double contagem);
    void aplicaContagem(int indice);
    void confirmaQuantidadePedido(int indice);
    PedeSenhaLiberacao pedeSenha();
    bool validaQuantidades(AcaoSeparacao acao);
    void entregaAuditoria(int pedido);
    void devolveAuditoriaNaoGravada();
    void configuraBalanca();
    void imprimeEtiquetaPeso(const QString &peso);

    ParametrosSepAut sep_;
    bool pesagemPendente_ = false;
    QList<AuditoriaItemSeparacao> pendentes_;
    // The rows the save in progress wrote; handed back when it rolled back.
    QList<AuditoriaItemSeparacao> entregues_;
    int pedidoAuditoria_ = 0;
    QString falhaAuditoria_; // shown once the save's transaction has closed
    std::unique_ptr<ScaleDriver> balancaCadastrada_;
    QString multiplicadorBalanca_;
    bool layoutEtiquetaPeso_ = false;
    int ultimaLinhaPintada_ = -1;
    db::Dataset::Handler itemAfterOpenBase_;
};

} // namespace tarvo::sales
