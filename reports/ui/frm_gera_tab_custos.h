#pragma once

// The cost table (":: Tabela de Custos ::") of a company, branch and month as the industrial cost
// analysis computed it: a pivot analysis or a grid of the per-product costs, the month's totals,
// the grid written as Custo.slk in the home folder, and the mail of that file.

#include "framework/db/row_set.h"

#include <QWidget>

class QLabel;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}
namespace tarvo::report {
class PivotGrid;
}

namespace tarvo::reports {

class TfrmGeraTabCustos : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGeraTabCustos(db::Database &db, QWidget *parent = nullptr);

    // Called right after creation: the month's rows and totals read, the cost columns the
    // switches ask for shown.
    void Configura(int empresa, int filial, const QString &mes, const QString &ano, bool bruto,
                   bool liquido, bool medio, bool ultimo, bool unitario);

    // Writes the grid as Custo.slk in the home folder (its visible columns in grid order) and
    // returns the path; throws tarvo::Error when it cannot be written.
    QString ExportaPlanilha();
    void btnExcelClick();
    void btnEmailClick();
    const db::RowSet &linhas() const { return linhas_; }
    int empresa() const { return empresa_; }

    QRadioButton *rdbAnaliseBI = nullptr;
    QRadioButton *rdbGridCusto = nullptr;
    QStackedWidget *pgcVisualizacao = nullptr;
    report::PivotGrid *cxdbpvgrdCustos = nullptr;
    QTableView *wwdbgrdCustos = nullptr;
    QLabel *lblMesReferencia = nullptr;
    QLabel *lblFilial = nullptr;
    QLabel *lblUsuario = nullptr;

private:
    void montaTotais(class QBoxLayout *layout);
    void preencheGrade(const QStringList &custos);
    void preencheTotais();

    db::Database &db_;
    int empresa_ = 0;
    db::RowSet linhas_;
    db::RowSet totais_;
    QStandardItemModel *grade_ = nullptr;
    QList<std::pair<QString, QLabel *>> totaisLabels_;
};

} // namespace tarvo::reports
