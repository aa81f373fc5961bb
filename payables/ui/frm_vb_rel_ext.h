#pragma once

// ":: Relatório Extrato :: ": a seller's allowance statement printed by day ("Sintético") or
// entry by entry ("Analítico"); account and period only where the allowance is split.

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct ExtratoVerbaImpresso;

// The statement on the report template's A4 page; the last line is "Saldo Atual:".
report::Document MontaRelatorioExtratoVerba(const ExtratoVerbaImpresso &e, const QString &conta,
                                            const QString &periodo, const QDateTime &emissao);

class TfrmVbRelExt : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmVbRelExt(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Relatório Extrato :: "

    void FormShow();
    bool actImprimirExecute() override;

    QComboBox *dblckPesqVendedor = nullptr;
    QComboBox *cbbContaVerba = nullptr;
    QRadioButton *rbSin = nullptr;
    QRadioButton *rbAna = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool porConta_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::payables
