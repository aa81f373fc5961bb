#pragma once

// The order entry family: the variants of TF_pedido an installation keys its orders in, chosen
// by TIPOFORMPED (sales/variante_pedido.h). Each variant is a TF_pedido on the same order
// datasets and the same save; the variants with rules of their own add their controls and
// handlers on top of the base window's. The open windows of the family are registered here by
// class, in place of one instance variable per class.

#include "framework/db/dataset.h"
#include "sales/caixas_pacotes_item.h"
#include "sales/ui/f_pedido.h"

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace tarvo::sales {

// The user picks the order's payment term in a combo, the first due date follows it; each item
// takes an ICMS percentage; on TIPOFORMPED "5" the order may carry the state's fixed freight.
class Tfrm_pedido2 : public TF_pedido {
    Q_OBJECT
public:
    Tfrm_pedido2(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);

    void dbcod_cliExit() override;
    void DBEdit4Enter() override;
    void dblcboxCpgEnter();
    // The user picked the term at `index` of the combo.
    void dblcboxCpgClick(int index);
    void cbinternoEnter();
    void DBEdit10Exit() override; // delivery date: the term the combo shows
    void dbedtDespPDExit();
    void bbSalvarClick() override;
    void bbFinalizaClick() override;
    // After the base's: on to the ICMS when it may be keyed, else to the item save.
    bool DBEdit6Exit(QWidget *destino = nullptr) override;

    QComboBox *dblcboxCpg = nullptr;  // PV_PEDIDO.COD_PAGTO
    QLineEdit *dbeIcms = nullptr;     // PV_PED_ITEM.PERC_ICMS, "% ICMS"
    QLineEdit *dbedtDespPD = nullptr; // PV_PEDIDO.VR_DESPESA_PED, "Vr.Frete"
    QLabel *lblDespPD = nullptr;
    QLabel *lblSetorEstoque = nullptr;
    bool FCondPagtoEscolhida = false;

    // The payment-term list the combo shows, with the instalments of the term it stands on.
    db::Dataset adodtsCpg;
    db::Dataset adodtsCpgItens;

protected:
    void FormShow() override;
    void FormActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    struct Cliente {
        int cpg = 0;
        QString uf;
    };
    Cliente clienteDoPedido() const;
    bool pedidoEmEdicao() const;
    void recarregaCondicoes();
    // Shows the term in the combo and moves the list to it; the order is not written.
    void propoeCondicao(int condicao);
    void atualizaVencimento();
    void recarregaCabecalho();

    ui::DatasetEditorBinder *cabecalho_ = nullptr;
};

// Each item also records its boxes (the product's FATOR) and packs (its PE_QTD), derived from
// the quantity; the customer's price per box may price the item.
class Tfrm_pedido3 : public Tfrm_pedido2 {
    Q_OBJECT
public:
    Tfrm_pedido3(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);

    void DBEdit4Enter() override;
    bool DBEdit5Exit(QWidget *destino = nullptr) override;
    void BitBtn1Click() override;
    virtual void lcbunidEnter();

    QComboBox *lcbfatorund = nullptr;  // FATOR_UND
    QLineEdit *dbeFATOR_QTD = nullptr; // FATOR_QTD
    QComboBox *lcbpeund = nullptr;     // PE_UND
    QLineEdit *dbePEQTD = nullptr;     // PE_QTD
    QLineEdit *dbedtVrCli = nullptr;   // VR_UNIT_REF_CONV, "Vr.Cliente"
    QLabel *lblVrCli = nullptr;
    QLineEdit *dbeedtObsInt = nullptr; // order OBS_INTERNA, "Obs.Int." (hidden)

protected:
    void FormShow() override;
    QList<ColunaItem> ColunasItens() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool itemEditando() const;
    // The boxes and packs the product of the item defines (FATOR, FATORUN, PE_QTD, PE_UNID,
    // PERC_TOLERANCIA_FC); nothing for an item without a product.
    std::optional<ProdutoEmbalagem> produtoEmbalagem() const;
    EmbalagemItem leEmbalagem() const;
    void escreveEmbalagem(const EmbalagemItem &e);
    void mostraItem();
    // The customer's price per box of the item's product, in variant 3 itself.
    void aplicaPrecoCliente();

    ui::DatasetEditorBinder *embalagem_ = nullptr;
    bool precoClienteVisivel_ = false;
};

// Keying by boxes: the quantity follows the boxes within the product's tolerance; the order
// carries its vehicle and release type; the customer's returns may be set against the order;
// a price that differs from the original asks whether it is authorised or an allowance.
class Tfrm_pedido4 : public Tfrm_pedido3 {
    Q_OBJECT
public:
    Tfrm_pedido4(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);

    void lcbunidEnter() override;
    void dbeFATOR_QTDExit();
    void DBEdit5Enter() override;
    bool DBEdit5Exit(QWidget *destino = nullptr) override;
    void dbePEQTDEnter();
    void BitBtn1Click() override;
    void DBEdit3Esc() override;
    void bbE_prodClick() override;
    void bbSalvarClick() override;
    void bbFinalizaClick() override;
    // The returns dialog (TfrmPedDescto) over the customer's open returns.
    void btnVincPedDescClick();
    void Timer1Timer();
    void ReiniciaAlertaDevolucao();

    QComboBox *dblckVeiculo = nullptr;       // COD_VEI, "Veiculo"
    QComboBox *wwcbbTipoLiberacao = nullptr; // TIPO_LIBERACAO: "ML", "ND", "PM"
    QLabel *lblTipoLiberacao = nullptr;
    QPushButton *btnVincPedDesc = nullptr; // "Vincular Devolução"
    QTimer *Timer1 = nullptr;
    bool vAlertaDevolucao = false;
    bool vImagemDevolucao = false;
    double vTotalDevolucao = 0;
    // The customer's linkable returns and the ones marked for this order, until its save.
    db::Dataset adoqryConsPedDescto;
    db::Dataset cdsPedDesctoTemp;

protected:
    void FormShow() override;
    void FormActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void preparaGravacao(ContextoGravacaoPedido &gravacao) override;

    void carregaVeiculos();
    void reiniciaVinculoDevolucao();
    void reiniciaTipoLiberacao();
    ui::DatasetEditorBinder *cabecalho4_ = nullptr;
    QList<QIcon> imagensDevolucao_;
};

// Variant 4 with the order's volume and kind in the header and the item's observation.
class Tfrm_Pedido7 : public Tfrm_pedido4 {
    Q_OBJECT
public:
    Tfrm_Pedido7(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);

    QLineEdit *dbeVolume = nullptr;  // VOLUME, "Vol."
    QLineEdit *dbeEspecie = nullptr; // ESPECIE, "Esp."
    QLineEdit *dbeObsItem = nullptr; // PV_PED_ITEM.OBS
    QLabel *lblObsItem = nullptr;    // "Observação" or "Descrição Livre"

    bool DBEdit6Exit(QWidget *destino = nullptr) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Changes to orders of "5": on top of the others, the picker is the user who opens it.
class Tfrm_pedido5 : public Tfrm_pedido2 {
    Q_OBJECT
public:
    Tfrm_pedido5(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);

protected:
    void FormShow() override;
};

// The window of that class name (ClasseJanelaPedido); nullptr for a name outside the family.
std::unique_ptr<TF_pedido> CriaJanelaPedido(const QString &classe, Tdm_venda &dm,
                                            ListaPedidos &lista, QWidget *parent = nullptr);

// --- Open windows of the family.
void RegistraJanelaPedido(TF_pedido *janela);
void RemoveJanelaPedido(TF_pedido *janela);
// The open window of that class or of one derived from it ("Tfrm_pedido4" also finds variants
// 7, 9 and 10); nullptr when none is open.
TF_pedido *JanelaPedidoAberta(const QString &classe);

} // namespace tarvo::sales
