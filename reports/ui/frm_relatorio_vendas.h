#pragma once

// The start of every sales report window: the template's period edits hidden, two date
// pickers "Período" at today, the unit's name in the status bar, the filters filled on the
// first show, the period check, the help caption and the status texts of a run.

#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QDateEdit;
class QGroupBox;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::app {
struct LookupScope;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmRelatorioVendas : public TfrmTempRel {
    Q_OBJECT
public:
    TfrmRelatorioVendas(db::Database &db, const QString &objectName, const QString &caption,
                        const QString &unit, QWidget *parent);

    QGroupBox *grpPeriodo = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;

    // Fills the filter lists; the base sets both dates to today.
    virtual void FormShow();
    // False after "A data inicial é maior que a final!" (or the report's own `mensagem`),
    // with the focus on the final date.
    bool ValidaPeriodo(const QString &mensagem);
    bool ValidaPeriodo();
    // Clears the status panel after a run, printed or not.
    void FinalizaStatus();

protected:
    void showEvent(QShowEvent *event) override;
    // The lookups' scope of the session's user in the current company.
    app::LookupScope EscopoUsuario() const;
    // The user's visible branches (the item for all first when `todas`), the first chosen.
    void PreencheFiliaisVisiveis(QComboBox *combo, bool todas) const;
    // Only the first item checked (the item for all, when the list has it).
    static void MarcaSoPrimeiro(TRyCheckCombo *combo);
    db::Database &db_;

private:
    QString unit_;
    bool shown_ = false;
};

} // namespace tarvo::reports
