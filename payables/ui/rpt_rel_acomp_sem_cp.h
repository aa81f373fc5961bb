#pragma once

// ":: Acompanhamento Semanal - C.P ::": what falls due day by day from a base date, a day per
// column of a landscape page: titles, cheques to be cleared, or a synthetic total per kind.

#include "framework/ui/frm_temp_rel.h"

class QButtonGroup;
class QDateEdit;
class QSpinBox;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::payables {

class Tdm_pagar;

class TrptrelAcompSemCP : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelAcompSemCP(QWidget *parent = nullptr);
    explicit TrptrelAcompSemCP(Tdm_pagar &dm, QWidget *parent = nullptr);
    static QString Caption(); // ":: Acompanhamento Semanal - C.P ::"

    void FormShow();
    // "Sintético" disables the search choice.
    void wwrdgTipoChange();
    bool actImprimirExecute() override;
    // "(" + the checked branches' codes joined by "," + ")": "()" when none is checked.
    QString ListaFiliais() const;
    // "Abertos", "Liquidados" or "Aberto/Liquidados".
    QString Situacao() const;

    TRyCheckCombo *cxckhbxFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QButtonGroup *wwrdgPesq = nullptr;
    QButtonGroup *wwrdgSituacao = nullptr;
    QButtonGroup *wwrdgTipo = nullptr;
    QSpinBox *spnColunas = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    void imprime();

    Tdm_pagar &dm_;
    bool mostrada_ = false;
};

} // namespace tarvo::payables
