#pragma once

// ":: Alteração de Preços III ::": the pricing of received goods that also carries the new cost,
// margin and list prices to the product's similar products (its pricing-similarity group),
// and asks again about items priced before and put back to wait. Everything else is the
// pricing window's, so that a change of the rules reaches both.

#include "pricing/ui/f_altera_preco_ii.h"

namespace tarvo::pricing {

class TfrmAlteracaoPrecosIII : public TF_alteraprecoII {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmAlteracaoPrecosIII(QWidget *parent = nullptr);
    explicit TfrmAlteracaoPrecosIII(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAlteracaoPrecosIII() override;
};

} // namespace tarvo::pricing
