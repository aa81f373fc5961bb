#pragma once

// Printing the count list as a counting sheet ("Listagem de Inventário"): the branch chosen
// here is shown in the header only; the sheet lists the rows of the list with empty count
// boxes and no quantities.

#include "framework/report/band_report.h"
#include "stock/inventario_por_lista.h"

#include <QDialog>

class QComboBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

// The counting sheet of the list.
report::Document TqrpRel_Lista_Inventario(const stock::ListaInventario &lista,
                                          const QString &classe, const QString &filial,
                                          const QDateTime &emissao);

class TfrmImpInv : public QDialog {
    Q_OBJECT
public:
    TfrmImpInv(db::Database &db, int company, const stock::ListaInventario &lista,
               QString classe, QWidget *parent = nullptr);
    void btnConfirmarClick();
    QComboBox *dblckFilial = nullptr;

private:
    const stock::ListaInventario &lista_;
    QString classe_;
};

} // namespace tarvo::inventory
