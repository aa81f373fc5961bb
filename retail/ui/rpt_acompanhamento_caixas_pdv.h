#pragma once

// ":: Acompanhamento Caixas PDV ::": what the captured register sales received per day (and
// register) and payment form, printed as a band report.

#include "framework/ui/frm_temp_rel.h"

#include <functional>

class QComboBox;

namespace tarvo::report {
struct Document;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TrptrelAcompanhamentoCaixasPDV : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelAcompanhamentoCaixasPDV(QWidget *parent = nullptr);
    TrptrelAcompanhamentoCaixasPDV(db::Database &db, QWidget *parent);

    bool actImprimirExecute() override;

    // Shows the printout; tests keep it instead.
    std::function<void(const report::Document &)> MostraRelatorio;

    QComboBox *cbFilial = nullptr;
    QComboBox *cbUsuario = nullptr;
    QComboBox *cbCaixa = nullptr;
    QComboBox *cbTipo = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::retail
