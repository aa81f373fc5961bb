#pragma once

// ":: Categoria/Local ::": the categories/locations of the merchandise hierarchy, under a
// department and a section of their branch (the shared register in stock/ui/frm_secao.h).

#include "stock/ui/frm_secao.h"

namespace tarvo::stock {

class TfrmLocal : public TfrmHierarquia {
    Q_OBJECT
public:
    explicit TfrmLocal(db::Database &db, QWidget *parent = nullptr);
    ~TfrmLocal() override;
};

} // namespace tarvo::stock
