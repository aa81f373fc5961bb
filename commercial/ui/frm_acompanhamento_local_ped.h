#pragma once

// ":: Localização - Pedido de Venda ::": orders and no-sale visits by branch, seller, city,
// customer, order and period, ticked in a list and shown as markers on a map page that opens
// in the system browser.

#include "commercial/localizacao_pedidos.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QUrl>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace tarvo {
class TRyCheckCombo;
class TRyGridTitleOrderController;
} // namespace tarvo

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::commercial {

class TfrmAcompanhamentoLocalPed : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmAcompanhamentoLocalPed(QWidget *parent = nullptr);
    TfrmAcompanhamentoLocalPed(db::Database &db, QWidget *parent);
    ~TfrmAcompanhamentoLocalPed() override;

    static QString Caption();

    // How the system browser is asked to open a page (false: it could not). Tests replace it;
    // empty: the desktop's browser.
    using Navegador = std::function<bool(const QUrl &)>;
    static void setNavegador(Navegador abre);
    // How the order management window is shown modally; empty: centred over the main window.
    using Exibe = std::function<void(QWidget &)>;
    static void setExibeModal(Exibe exibe);

    void FormShow();
    void btnPesquisarClick();
    void btnMostrarMapaClick();
    void btnPesqCliClick();
    void edtCodCliExit();
    void btnLimparClienteClick();
    void btnLimparVendedorClick();
    void btnLimparCidadeClick();
    // A click on a column title: "#" ticks or unticks every row, the others order the list.
    void grdPedidosTitleClick(const QString &fieldName);
    // A double click: on "#" it toggles the row's tick, elsewhere it opens the order.
    void grdPedidosDblClick(const QString &fieldName);
    void pgcPrincipalChange(int index);

    // The list as shown, in its current order.
    QList<LinhaLocalizacao> linhas();
    db::Dataset &cdsPedidos() { return cdsPedidos_; }
    bool mapaConstruido() const { return mapaConstruido_; }
    // The page written for the last map; empty before one.
    const QString &arquivoMapa() const { return arquivoMapa_; }

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cbxVendedor = nullptr;
    TRyCheckCombo *cbxCidade = nullptr;
    QPushButton *btnLimparVendedor = nullptr;
    QPushButton *btnLimparCidade = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QPushButton *btnPesqCli = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QPushButton *btnLimparCliente = nullptr;
    QLineEdit *edtPedido = nullptr;
    QDateEdit *edtDtIni = nullptr;
    QDateEdit *edtDtFim = nullptr;
    QRadioButton *rdbEmissao = nullptr;
    QRadioButton *rdbEntrega = nullptr;
    QWidget *grpSituacao = nullptr;
    QCheckBox *ckbFaturados = nullptr;
    QCheckBox *ckbAbertos = nullptr;
    QCheckBox *ckbCancelados = nullptr;
    QWidget *grpTipo = nullptr;
    QCheckBox *ckbVenda = nullptr;
    QCheckBox *ckbNaoVenda = nullptr;
    QCheckBox *ckbAmbos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnMostrarMapa = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsPedidos = nullptr;
    QWidget *tbsMapa = nullptr;
    QTableView *grdPedidos = nullptr;
    QLabel *lblMarcaTodos = nullptr;
    QWidget *pnlLegenda = nullptr;
    QLabel *lblMapa = nullptr;
    QPushButton *btnAbrirMapa = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *montaFiltros();
    void montaPeriodo(QGroupBox *filtros);
    void montaPaginas();
    void montaLayout(QGroupBox *filtros);
    FiltroLocalizacao filtro() const;
    void preencheLista(const QList<LinhaLocalizacao> &linhas);
    void estruturaLista();
    void alternaMarca();
    void marcaTodas(bool marcar);
    void carregaCliente(int codigo);
    void AbreGestaoPedido();
    bool abreNavegador(const QUrl &url);

    db::Database &db_;
    db::Dataset cdsPedidos_;
    db::DatasetModel *modelo_ = nullptr;
    TRyGridTitleOrderController *ordem_ = nullptr;
    bool mapaConstruido_ = false;
    bool mostrandoMapa_ = false;
    bool iniciado_ = false;
    QString arquivoMapa_;
};

} // namespace tarvo::commercial
