#pragma once

// The NeoGrid export window: one file of one kind (sales, stock, products, customers,
// sellers) for the current company, the chosen branch and a manufacturer enabled for NeoGrid,
// written through integrations/arquivos_neogrid.h; the window gathers the choices and checks
// them.

#include "framework/ui/frm_temp_new_form.h"
#include "integrations/arquivos_neogrid.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

class TfrmIntegNeoGrid : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegNeoGrid(db::Database &db, QWidget *parent = nullptr);

    // The period group by kind: "Data Base" with one date for "Estoque"; hidden for "Produtos",
    // "Vendedores" and "Clientes" unless the company selects customers by period.
    void cbbTipoExpChange();
    void ToolButton3Click();

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbTipoExp = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QDateEdit *wwdbdtpDataIni = nullptr;
    QDateEdit *wwdbdtpDataFim = nullptr;
    QLabel *lblDe = nullptr;
    QLabel *lblAte = nullptr;
    QAction *ToolButton3 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

private:
    std::optional<PedidoArquivoNeoGrid> pedido();
    void recusa(const QString &mensagem, QWidget *foco);
    db::Database &db_;
};

} // namespace tarvo::integrations
