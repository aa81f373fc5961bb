#pragma once

// ":: Controle SIF/SISP - Saídas ::": the goods that left per inspection category, titled
// SIF or SISP by the user's choice (stock/ui/rptrel_controle_sif.h has the filters and print).

#include "stock/ui/rptrel_controle_sif.h"

namespace tarvo::stock {

class TrptrelControleSIFSaidas : public TrptrelControleSIF {
    Q_OBJECT
public:
    explicit TrptrelControleSIFSaidas(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelControleSIFSaidas() override;

    static QString Caption(); // ":: Controle SIF/SISP - Saídas ::"
    static TrptrelControleSIFSaidas *instance();

    QGroupBox *wwrdgFiltroSIFSISP = nullptr;

protected:
    void preencheTitulos(SifLayout layout, SifReportLabels &labels) const override;
    QString unitName() const override;
};

} // namespace tarvo::stock
