#pragma once

// ":: Impressão da NF II ::": the branch's keyed invoices printed on the model II pre-printed
// forms (one form per TOTAL_IT items), each numbered and posted as it prints, or a range of
// numbers reprinted. The run is the form print's (nfe/impressao_nf.h).

#include "nfe/ui/tr_nf.h"

namespace tarvo::nfe {

class TR_nfII : public TR_nf {
    Q_OBJECT
public:
    TR_nfII(db::Database &db, int empresa, QWidget *parent = nullptr);
    static QString Caption(); // ":: Impressão da NF II ::"

protected:
    std::unique_ptr<FormularioNF> criaFormulario(const report::RawDestination &destino,
                                                 bool reimpressao) override;
};

} // namespace tarvo::nfe
