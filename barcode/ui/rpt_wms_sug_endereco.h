#pragma once

// ":: Sugestão de Endereçamento ::": for an open order batch to be loaded, the addresses each
// product is to be picked from, with quantities, receiving lots and validity, by product or by
// stock sector.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct CabecalhoSugEndereco {
    int lote = 0;
    QString itinerario;
    QString veiculo;
    QString usuario;
    bool porSetor = false;
    QDateTime emissao;
};
// ":: Sugestão de Endereço - Carregamento ::" over PRC_ERP_WMS_CONS_SUG_ENDERECO_LOTE's rows.
report::Document RelatorioSugEndereco(const db::RowSet &linhas, const CabecalhoSugEndereco &c);

class TrptrelWMSSugEndereco : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelWMSSugEndereco(QWidget *parent = nullptr);
    TrptrelWMSSugEndereco(db::Database &db, QWidget *parent);
    static QString Caption(); // ":: Sugestão de Endereçamento ::"

    // Enter or leaving "Código": the open batch, its itinerary and vehicle.
    void PesquisaLote();
    bool actImprimirExecute() override;

    // Where the report goes (the preview by default).
    std::function<void(const report::Document &)> mostraRelatorio;

    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QRadioButton *rbProduto = nullptr;
    QRadioButton *rbSetor = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::barcode
