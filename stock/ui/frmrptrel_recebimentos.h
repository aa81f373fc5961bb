#pragma once

// ":: Relatório de Recebimentos ::": branch, period and how names, dates and order show, then
// the receipts with their instalments and the period's totals previewed
// (SP_ERP_CONSRECEBIMENTOS, stock/entry_reports.h). The filters start again each time the
// window is shown or its sub-window is activated, not when focus comes back from a message.

#include "framework/ui/frm_temp_rel.h"
#include "stock/entry_reports.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TfrmrptrelRecebimentos : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmrptrelRecebimentos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmrptrelRecebimentos() override;

    static QString Caption(); // ":: Relatório de Recebimentos ::"
    // The open window (one at a time); nullptr when none is open.
    static TfrmrptrelRecebimentos *instance();

    void FormActivate();
    bool actImprimirExecute() override;

    // The report's query; a test watches what the window asks through it.
    std::function<SP_ERP_CONSRECEBIMENTOS_Result(db::Database &,
                                                 const SP_ERP_CONSRECEBIMENTOS_Args &)>
        consulta = &SP_ERP_CONSRECEBIMENTOS;

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QButtonGroup *wwrdgTipoNome = nullptr; // 0 "Nome Fantasia", 1 "Razão Social"
    QButtonGroup *wwrdgTipoData = nullptr; // 0 "Entrada", 1 "Emissão"
    QButtonGroup *wwrdgOrdem = nullptr;    // 0 "Data", 1 "Alfabética"

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool hooked_ = false;
};

} // namespace tarvo::stock
