#pragma once

// ":: Layout de Etiquetas ::": the register of label layouts (VD_LAYOUT_ETIQUETAS) of the
// current company. Each layout has a branch, a name and one of the five label types; "Design"
// opens the type's report in the designer (the stored design, or the report's own when the type
// changed or nothing is stored yet) and stores it on request, "Pré Visualização" shows the
// type's report with sample data. The prints themselves are the label service
// (logistics/impressao_etiquetas.h).

#include "commercial/ui/frm_registro_comercial.h"
#include "framework/report/report_template.h"
#include "logistics/impressao_etiquetas.h"

#include <functional>
#include <map>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::report {
class ReportDesigner;
}

namespace tarvo::logistics {

class TfrmLayoutEtiqPesoItemSepAut : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmLayoutEtiqPesoItemSepAut(QWidget *parent = nullptr);
    TfrmLayoutEtiqPesoItemSepAut(db::Database &db, QWidget *parent);

    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void btnDesignClick();
    void btnPreviewClick();
    // Leaving the branch while inserting or editing without one: "Informe a filial!" and the
    // focus back on it. False when it refused.
    bool dblcbFilialExit();

    // The design the window holds for a report (its own until one is loaded or edited here).
    const report::ReportTemplate &designDoRelatorio(RelatorioEtiqueta relatorio);

    // Runs the designer, modal; tests replace it to edit and close it.
    std::function<void(report::ReportDesigner &designer)> executaDesigner;
    // Where the preview goes (the preview window by default).
    DestinosEtiqueta destinos;

    QComboBox *dblcbFilial = nullptr;
    QLineEdit *dbedtNomeLayout = nullptr;
    QComboBox *dbcbTipoEtiqueta = nullptr;
    QPushButton *btnDesign = nullptr;
    QPushButton *btnPreview = nullptr;

protected:
    void novoRegistro() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The save: branch, name, one weight layout per branch, in that order; true when written.
    bool grava();
    int tipoAtual();
    int codigoAtual();

    std::map<RelatorioEtiqueta, report::ReportTemplate> relatorios_;
    int tipoAntesDaEdicao_ = 0;
    int codigoGravado_ = 0;
};

} // namespace tarvo::logistics
