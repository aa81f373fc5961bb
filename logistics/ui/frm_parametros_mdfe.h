#pragma once

// ":: Parâmetros MDFe ::": the MDF-e columns of the current company's branches' NF-e
// parameters (the four XML folders and the DAMDFE orientation). Rows are only altered.

#include "commercial/ui/frm_registro_comercial.h"

#include <functional>

class QPushButton;

namespace tarvo::logistics {

class TfrmParametrosMDFe : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmParametrosMDFe(QWidget *parent = nullptr);
    TfrmParametrosMDFe(db::Database &db, QWidget *parent);

    // The folder chooser (TfrmDir at left 550, top 200); empty when closed without a choice.
    // Tests replace it.
    static std::function<QString(QWidget *)> &escolhePasta();
    void FormShow() override;
    // A folder button: only while the row is being edited.
    void escolhePastaDoCampo(const QString &campo);

    QPushButton *btnPastaMDFe = nullptr;
    QPushButton *btnPastaDistribuicao = nullptr;
    QPushButton *btnPastaEncerrados = nullptr;
    QPushButton *btnPastaCancelados = nullptr;
};

} // namespace tarvo::logistics
