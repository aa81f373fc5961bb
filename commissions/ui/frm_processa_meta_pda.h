#pragma once

// ":: Processa Meta Vendedor - AFV ::": processes the month's goals for the handhelds
// (commissions/metas_apuracao.h), per seller, seller and class or seller and maker.

#include "commissions/metas_apuracao.h"
#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::commissions {

class TfrmProcessaMetaPDA : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmProcessaMetaPDA(db::Database &db, QWidget *parent = nullptr);

    // "Tipo da Meta ": fills or empties "Tipo" and "SubTipo" and retitles the window.
    void TipoMetaClick();
    void Processar();
    ProcessamentoMetaPda parametros() const;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QLineEdit *edtMesAno = nullptr;
    QLineEdit *edtDiasCorridos = nullptr;
    QRadioButton *rdbVendedor = nullptr;
    QRadioButton *rdbClasse = nullptr;
    QRadioButton *rdbFabricante = nullptr;
    QLabel *lblTipo = nullptr;
    QComboBox *cbbTipo = nullptr;
    QLabel *lblSubTipo = nullptr;
    QComboBox *cbbSubTipo = nullptr;
    QPushButton *btnProcessar = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::commissions
