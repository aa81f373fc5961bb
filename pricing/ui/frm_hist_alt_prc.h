#pragma once

// ":: Consulta de Alteração de Preços ::": the price changes of a period, printed as a report in
// one of six groupings or as shelf labels of the changed products (pricing/hist_alt_prc.h).

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"
#include "pricing/hist_alt_prc.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QToolButton;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

class TfrmHistAltPrc : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmHistAltPrc(db::Database &db, QWidget *parent = nullptr);
    // The window of the menus, on the program's connection.
    TfrmHistAltPrc();
    ~TfrmHistAltPrc() override;

    static QString Caption(); // ":: Consulta de Alteração de Preços ::"

    void FormShow();
    // "Etiquetas" enables the branch and disables the grouping; "Relatório" the reverse.
    void wwrdgTipoRelClick();
    // The first item checked, every other unchecked.
    static void LimpaSelecao(TRyCheckCombo *combo);
    // The checks, the query and the print; the documents printed (previewed when asked).
    QList<report::Document> actImprimirExecute(bool preview = true);

    FiltrosHistAltPrc Filtros() const;

    TRyCheckCombo *cxchkbxFabricante = nullptr;
    TRyCheckCombo *cxchkbxClasse = nullptr;
    TRyCheckCombo *cxchkbxSetorEstoque = nullptr;
    TRyCheckCombo *cxchkbxSetorBalanca = nullptr;
    TRyCheckCombo *cxchkbxLstPrcs = nullptr;
    QToolButton *cxbtnLimpaCbbFabric = nullptr;
    QToolButton *cxbtnLimpaCbbClasse = nullptr;
    QToolButton *cxbtnLimpaCbbSetEst = nullptr;
    QToolButton *cxbtnLimpaCbbSetBlc = nullptr;
    QToolButton *cxbtnLimpaCbbLstPrc = nullptr;
    QComboBox *cmbFilial = nullptr;
    QDateTimeEdit *wwdtpDtIni = nullptr;
    QDateTimeEdit *wwdtpDtFim = nullptr;
    QGroupBox *grbAgrupamento = nullptr;
    QButtonGroup *wwrdgAgrupamento = nullptr;
    QButtonGroup *wwrdgTipoRel = nullptr;
    QAction *actImprimir = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TRyCheckCombo *combo(ComboHistAltPrc which) const;
    db::Database &db_;
    bool shown_ = false;
};

} // namespace tarvo::pricing
