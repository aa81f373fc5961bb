#pragma once

// ":: Impressão de Pedidos ::": prints every order of a number range, of a delivery load, or
// every order the order list shows, each in the company's layout. ":: Tipo de Impressão
// Separação de Pedidos ::" asks how the picking lists print.

#include "framework/ui/frm_temp_new_form.h"
#include "sales/impressao_pedidos_intervalo.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TF_orcamentos;

// The graphic print of codes "04" and "18" from the order list, on the default printer.
void ImprimeGraficoPedidoLista(db::Database &db, int company, int pedido);

class TfrmImprimePedidos : public TfrmTempNewForm {
    Q_OBJECT
public:
    // `lista` gives "Todos da Tela" its orders and is refreshed after a print; may be null.
    explicit TfrmImprimePedidos(TF_orcamentos *lista, QWidget *parent = nullptr);

    QRadioButton *rdgImpIntervalo = nullptr; // "Tipo de Impressão"
    QRadioButton *rdgImpRomaneio = nullptr;
    QRadioButton *rdgImpTodos = nullptr;
    QGroupBox *grbIntervalo = nullptr;
    QLineEdit *edtIntervaloIni = nullptr;
    QLineEdit *edtIntervaloFim = nullptr;
    QGroupBox *grbRomaneio = nullptr;
    QLineEdit *edtNumRomaneio = nullptr;
    QGroupBox *rdgFormaImp = nullptr; // "Forma de Impressão", layout "21" only
    QAction *actImprimir = nullptr;

    TipoImpressaoPedidos Tipo() const;
    // Prints what the dialog names; true when it printed (the dialog then closes).
    bool actImprimirExecute();
    // The output choice of layout "21" (0 printer, 1 screen, 2 PDF).
    static int FormaImpressaoPedido();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tipoAlterado();
    void recusa(const QString &texto, QLineEdit *campo);
    TF_orcamentos *lista_;
};

class TfrmTipoImpPedSep1 : public QWidget {
    Q_OBJECT
public:
    // The choice goes into `selecao`, which starts as "not confirmed"; `comLote`: the order list
    // has a digitation lot chosen (the delivery-sequence choice shows).
    TfrmTipoImpPedSep1(SelecaoSeparacao &selecao, bool comLote, QWidget *parent = nullptr);

    QRadioButton *rbResumoPedido = nullptr;
    QRadioButton *rbResumoProduto = nullptr;
    QRadioButton *rbAmbos = nullptr;
    QRadioButton *rbSeparacao = nullptr;
    QRadioButton *rbEmProcesso = nullptr;
    QCheckBox *chkQuebraPagina = nullptr;
    QComboBox *cbAgrupamento = nullptr;
    QComboBox *cbbTipoImpResPorPD = nullptr;
    QComboBox *cbbTipoOrdenacao = nullptr;
    QAction *actImprimir = nullptr;

    void actImprimirExecute();

private:
    void tipoAlterado();
    SelecaoSeparacao &selecao_;
    bool comLote_;
    QLabel *rotuloOrdem_ = nullptr;
};

} // namespace tarvo::sales
