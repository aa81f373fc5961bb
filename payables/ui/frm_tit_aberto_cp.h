#pragma once

// ":: Titulos em Aberto ::" and ":: Titulos em Atraso ::": the payables open and overdue title
// reports over the shared filter panel, printed to the preview.

#include "framework/ui/frm_temp_rel.h"

class QDateEdit;
class QGroupBox;
class QRadioButton;

namespace tarvo::payables {

class Tdm_pagar;
class TFiltroTitulosPagar;

class TfrmTitAbertoCP : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmTitAbertoCP(QWidget *parent = nullptr);
    explicit TfrmTitAbertoCP(Tdm_pagar &dm, QWidget *parent = nullptr);
    static QString Caption(); // ":: Titulos em Aberto ::"

    void FormShow();
    // Every activation (the preview closing too) puts the branch back at "000-TODAS".
    void FormActivate();
    bool actImprimirExecute() override;

    TFiltroTitulosPagar *filtros = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QGroupBox *wwrdgTipoData = nullptr;
    QRadioButton *rbDataEmissao = nullptr;
    QRadioButton *rbDataVencto = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Tdm_pagar &dm_;
    bool mostrada_ = false;
};

class TfrmTitAtrasoCP : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmTitAtrasoCP(QWidget *parent = nullptr);
    explicit TfrmTitAtrasoCP(Tdm_pagar &dm, QWidget *parent = nullptr);
    static QString Caption(); // ":: Titulos em Atraso ::"

    void FormShow();
    bool actImprimirExecute() override;

    TFiltroTitulosPagar *filtros = nullptr;
    QDateEdit *wwdtpIni = nullptr; // "Data Base"

protected:
    void showEvent(QShowEvent *event) override;

private:
    Tdm_pagar &dm_;
    bool mostrada_ = false;
};

} // namespace tarvo::payables
