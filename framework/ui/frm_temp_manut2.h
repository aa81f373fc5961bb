#pragma once

// The second maintenance template: the first one with a period above the search line and a
// parameter search (actPesqParam, "Pesquisar", Ctrl+L) that checks the period first.

#include "framework/ui/frm_temp_manut.h"

class QLabel;
class QLineEdit;

namespace tarvo::ui {

class TfrmTempManut2 : public TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmTempManut2(QWidget *parent = nullptr);

    // Checks the period when both fields show (both required when "[SYS] Período Obrigatório"
    // is ticked) and then runs the descendant's search; false when the period was refused.
    bool actPesqParamExecute();

    QLabel *lblDtIni = nullptr;
    QLabel *lblDtFim = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QCheckBox *ckbSYSPerObrigatorio = nullptr;
    QWidget *pnlParametros = nullptr; // the descendant's own filters go here
    QAction *actPesqParam = nullptr;

protected:
    // The descendant's search by its parameters.
    virtual void PesquisaParametros() {}
};

} // namespace tarvo::ui
