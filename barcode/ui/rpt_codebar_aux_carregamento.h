#pragma once

// ":: Auxiliar para Carregamento ::": the goods of an open order batch per product, split into
// standard packages, conversion units and the remainder, for the collector conference or the
// weight conference, of all stock sectors or the ticked ones, by name or by sector.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The report of the rows of PRC_ERP_CB_REL_AUXCARREG_*: `porSetor` groups by sector with the
// column titles in each group; a package, factor or remainder prints only when above zero.
struct CabecalhoAuxCarregamento {
    bool confPeso = false;
    bool porSetor = false;
    int lote = 0;
    QString itinerario;
    QString veiculo;
    QString setores; // the sector names, or "Todos"
    QDateTime emissao;
};
report::Document RelatorioAuxCarregamento(const db::RowSet &linhas, const CabecalhoAuxCarregamento &c);

class TrptrelCodeBarAuxCarregamento : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelCodeBarAuxCarregamento(QWidget *parent = nullptr);
    static QString Caption(); // ":: Auxiliar para Carregamento ::"

    // Leaving the lot box: the open batch with its itinerary and vehicle.
    void PesquisaLote();
    bool actImprimirExecute() override;
    void SelecaoAlterada();

    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QRadioButton *rbGeral = nullptr;
    QRadioButton *rbSeleciona = nullptr;
    QListWidget *lstSetores = nullptr;
    QCheckBox *chkTodos = nullptr;
    QRadioButton *rbColetor = nullptr;
    QRadioButton *rbConfPeso = nullptr;
    QRadioButton *rbAlfabetica = nullptr;
    QRadioButton *rbSetor = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::barcode
