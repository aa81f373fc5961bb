#pragma once

// What the two inspection-service control windows share (entries and exits): the filters,
// the grouping rebuilt from the emission filter, and the print that calls the chosen routine
// (stock/sif_reports.h) and previews its layout.

#include "framework/ui/frm_temp_rel.h"
#include "stock/sif_reports.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLineEdit;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TrptrelControleSIF : public TfrmTempRel {
    Q_OBJECT
public:
    ~TrptrelControleSIF() override;

    // A radio group's items and chosen index.
    static QStringList Items(QGroupBox *radio);
    static int ItemIndex(QGroupBox *radio);
    static void SetItemIndex(QGroupBox *radio, int index);

    virtual void FormShow();
    void wwrdgFiltroEmissaoChange();
    // False when a check refused, the routine failed or there was nothing to print.
    bool actImprimirExecute() override;

    TRyCheckCombo *cxckhbxFilial = nullptr;
    QDateEdit *wwdtpDtIni = nullptr;
    QDateEdit *wwdtpDtFim = nullptr;
    QGroupBox *wwrdgTipoData = nullptr;
    QComboBox *cmbUF = nullptr;
    QComboBox *cmbSIF = nullptr;
    QCheckBox *chkImpDevolucao = nullptr;
    QCheckBox *chkImpTransferencia = nullptr;
    QGroupBox *wwrdgCalQtd = nullptr;
    QGroupBox *wwrdgFiltroEmissao = nullptr;
    QGroupBox *wwrdgAgrupamento = nullptr;

    // The report's query; a test watches what the window asks through it.
    std::function<db::RowSet(db::Database &, RotinaSIF, const ParametrosControleSIF &)> consulta =
        &ConsultaControleSIF;

protected:
    TrptrelControleSIF(db::Database &db, bool entradas, QWidget *parent);
    void showEvent(QShowEvent *event) override;

    // A radio group in the body with its items, the first chosen.
    QGroupBox *radio(const QString &name, const QString &title, const QStringList &items);
    static void setItems(QGroupBox *radio, const QStringList &items);

    // The supplier filter of the entries window: its code (0 when none) and header text.
    virtual int codigoFornecedor() const { return 0; }
    virtual QString fornecedorCabecalho(bool /*sintetico*/) const { return QString(); }
    // The titles of the layout.
    virtual void preencheTitulos(SifLayout layout, SifReportLabels &labels) const = 0;
    virtual QString unitName() const = 0;

    db::Database &db_;
    const bool entradas_;
    QFormLayout *filtros_ = nullptr;
};

} // namespace tarvo::stock
