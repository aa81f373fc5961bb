#pragma once

// ":: Fechamento ::", the fiscal stock closing: every product of the company with its fiscal
// stock in total and per branch; the counted quantities typed into the branch columns are posted
// on "Salvar" as fiscal settings, in one transaction.

#include "framework/ui/frm_temp_new_form.h"

#include <QList>
#include <QSet>

class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmFechtoEstoqFiscal : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmFechtoEstoqFiscal(db::Database &db, int company, QWidget *parent = nullptr);

    void actInventarioExecute();
    void actSalvarExecute();

    QAction *actInventario = nullptr;
    QTableWidget *dbgrdInv = nullptr;

private:
    void somaFiliais(int row, int decimals);

    db::Database &db_;
    int company_;
    QList<int> filiais_;
    QList<QList<double>> carregados_; // per row, the branch columns as loaded
    QSet<int> alteradas_;
    bool carregando_ = false;
};

} // namespace tarvo::invoicing
