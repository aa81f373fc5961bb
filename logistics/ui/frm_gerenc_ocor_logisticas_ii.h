#pragma once

// ":: Gerenc.Ocorrências Logísticas II ::": the delivery occurrences of a period by driver or
// seller, for the occurrences and sellers checked, in a summary or a detailed form.

#include "framework/ui/frm_temp_rel.h"

class QDateEdit;
class QRadioButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmGerenc_Ocor_LogisticasII : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmGerenc_Ocor_LogisticasII(QWidget *parent = nullptr);
    TfrmGerenc_Ocor_LogisticasII(db::Database &db, QWidget *parent);

    void FormShow();
    bool actImprimirExecute() override;

    TRyCheckCombo *cbxOcorrencias = nullptr;
    TRyCheckCombo *cbxVendedores = nullptr;
    QRadioButton *rbPorMotorista = nullptr, *rbPorVendedor = nullptr;
    QRadioButton *rbSintetico = nullptr, *rbAnalitico = nullptr;
    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void imprime();

    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
