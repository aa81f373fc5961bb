#pragma once

// ":: Custo Médio ::": what a stock average-cost closing stored for a branch and month, printed
// to the preview (one line per product and the totals).

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"
#include "framework/ui/frm_temp_rel.h"

#include <QDateTime>

class QComboBox;
class QDateEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// The report laid out over the rows of SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST; `filial` and
// `mesAno` go to the header, `emissao` after "Emissão :".
report::Document ImprimeCustoMedioEst(const db::RowSet &rows, const QString &filial,
                                      const QString &mesAno, const QDateTime &emissao);

class TrptrelEstCustoMedio : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelEstCustoMedio(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelEstCustoMedio() override;

    static QString Caption(); // ":: Custo Médio ::"
    // The open window (one at a time); nullptr when none is open.
    static TrptrelEstCustoMedio *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QComboBox *dblckFilial = nullptr; // data: COD_DIV
    QDateEdit *wwdtpMesAno = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::stock
