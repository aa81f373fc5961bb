#pragma once

// ":: Sub-Categorias ::": the lowest level of the merchandise hierarchy, under a department,
// a section and a category/location of its branch (the shared register in
// stock/ui/frm_secao.h). The user always types the code; altering may move the sub-category to
// other parents of its branch; there is no print.

#include "stock/ui/frm_secao.h"

namespace tarvo::stock {

class TfrmSubCategoria : public TfrmHierarquia {
    Q_OBJECT
public:
    explicit TfrmSubCategoria(db::Database &db, QWidget *parent = nullptr);
    ~TfrmSubCategoria() override;
};

} // namespace tarvo::stock
