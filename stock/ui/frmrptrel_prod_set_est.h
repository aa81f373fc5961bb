#pragma once

// ":: Produtos por Setor de Estoque ::": a branch (or all) and one stock sector, then the
// sector's products with their balance per branch previewed (SP_ERP_CONSPRODSETOREST,
// stock/entry_reports.h). The sector list is read again each time the window is shown or its
// sub-window is activated.

#include "framework/ui/frm_temp_rel.h"

class QComboBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TfrmrptrelProdSetEst : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmrptrelProdSetEst(db::Database &db, QWidget *parent = nullptr);
    ~TfrmrptrelProdSetEst() override;

    static QString Caption(); // ":: Produtos por Setor de Estoque ::"
    // The open window (one at a time); nullptr when none is open.
    static TfrmrptrelProdSetEst *instance();

    void FormShow();
    void FormActivate();
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbSetEst = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool hooked_ = false;
};

// The company's stock sectors as "007-DESCRIÇÃO", by code.
QStringList setoresEstoqueCombo(db::Database &db, int company);

} // namespace tarvo::stock
