#pragma once

// " :: Roteiro de Visitas ::": a seller's visit route, one page per day, with the customers in
// visiting order. Customers are added, moved to another day, removed and moved up or down;
// the kind of visit and its weeks are edited in the grid; "Pedido de Venda" starts an order
// for the route's customer.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::commercial {

class TfrmMovAtendimento;
class RotaVisitaModel;

class TfrmRotVisAjuste : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmRotVisAjuste(QWidget *parent = nullptr);
    TfrmRotVisAjuste(db::Database &db, QWidget *parent);
    ~TfrmRotVisAjuste() override;

    static QString Caption();
    // The open window, if any.
    static TfrmRotVisAjuste *instance();

    void FormShow();
    // Reopens the route list for the chosen seller and the active page's day.
    void PesqClientes();
    // Swaps the current row with the previous (acima) or next one.
    void AjustaSeq(bool acima);
    // True while the route list is open.
    bool VerifTabAtiva() const;
    // The active page's day as stored ("SEGUNDA-FEIRA").
    QString DiaAtivo() const;
    int VendedorEscolhido() const;

    void btnPesqCliClick();
    void btnAdicCliClick();
    void btnMovClick();
    void btnRemClick();
    void btnCimaUmClick() { AjustaSeq(true); }
    void btnBaixoUmClick() { AjustaSeq(false); }
    void btnPedidoClick();

    // The customer chosen under "Cliente" (0: none).
    int ClienteEscolhido() const { return cliente_; }
    void EscolheCliente(int codigo);

    db::Dataset adoqryRotVisAjuste;
    QComboBox *dblckVendedor = nullptr;
    QTabWidget *pgcDia = nullptr;
    QList<QTableView *> grades; // dbgrdSeg … dbgrdInt, one per page
    QToolButton *btnPesqCli = nullptr;
    QLabel *lblNomeCliente = nullptr;
    QPushButton *btnAdicCli = nullptr;
    QPushButton *btnMov = nullptr;
    QPushButton *btnRem = nullptr;
    QPushButton *btnCimaUm = nullptr;
    QPushButton *btnBaixoUm = nullptr;
    QPushButton *btnPedido = nullptr;
    QPointer<TfrmMovAtendimento> frmMovAtendimento;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void monta();
    QTableView *gradeAtiva() const;
    void seguirAtual();

    db::Database &db_;
    db::DatasetModel *model_ = nullptr;
    RotaVisitaModel *visao_ = nullptr;
    int cliente_ = 0;
    bool mostrada_ = false;
};

} // namespace tarvo::commercial
