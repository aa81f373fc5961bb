#pragma once

// The analysis grids of the monthly goal reports per seller and maker, class or product:
// ":: Metas Comerciais ::" with two pivot grids over the report's rows (sold and net weight by
// description and month; then with the index and the goal by seller, the descriptions folded
// and the months ordered by their largest sale), grand totals "Total";
// TfrmGridMetaComMercadorias adds the merchandise group beside the description, moving with
// it. "Exportar" writes each grid to a spreadsheet.

#include "framework/db/row_set.h"

#include <QWidget>

namespace tarvo::report {
class PivotGrid;
}

namespace tarvo::commissions {

class TfrmGridMetaCom : public QWidget {
    Q_OBJECT
public:
    // `rotuloDimensao` is "Fabricante", "Classe" or "Produto"; `analise` 0 R$, 1 quantity.
    TfrmGridMetaCom(const db::RowSet &linhas, const QString &rotuloDimensao, int analise,
                    QWidget *parent = nullptr);

    void Exportar();

    report::PivotGrid *grid1 = nullptr;
    report::PivotGrid *grid2 = nullptr;

protected:
    TfrmGridMetaCom(const db::RowSet &linhas, const QString &rotuloDimensao, int analise,
                    bool mercadorias, QWidget *parent);

private:
    void monta(const db::RowSet &linhas, const QString &rotuloDimensao, int analise,
               bool mercadorias);
};

class TfrmGridMetaComMercadorias : public TfrmGridMetaCom {
    Q_OBJECT
public:
    TfrmGridMetaComMercadorias(const db::RowSet &linhas, const QString &rotuloDimensao,
                               int analise, QWidget *parent = nullptr)
        : TfrmGridMetaCom(linhas, rotuloDimensao, analise, true, parent)
    {
    }
};

} // namespace tarvo::commissions
