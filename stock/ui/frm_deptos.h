#pragma once

// ":: Departamentos ::": the top level of the merchandise hierarchy, per branch (the shared
// register in stock/ui/frm_secao.h). The purchasing and stock menus open it, each after leaving
// its module's name in the main window, whose rights it takes.

#include "stock/ui/frm_secao.h"

namespace tarvo::stock {

class TfrmDeptos : public TfrmHierarquia {
    Q_OBJECT
public:
    explicit TfrmDeptos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmDeptos() override;
};

} // namespace tarvo::stock
