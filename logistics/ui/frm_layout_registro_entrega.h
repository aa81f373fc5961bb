#pragma once

// ":: Layout do Registro de Entregas ::": one delivery-registration layout per branch of the
// current company: its name, the numbered checklist of procedures (pending until the layout is
// saved, then written in the layout's transaction), the titles of the answer columns, the
// template designed in the report designer and its preview over the branch's latest invoice.

#include "commercial/ui/frm_registro_comercial.h"
#include "framework/report/report_template.h"
#include "logistics/regras/layout_registro_entrega.h"

#include <functional>
#include <optional>

class QGroupBox;
class QPushButton;
class QTableWidget;

namespace tarvo::logistics {

class TfrmLayoutRegistroEntrega : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmLayoutRegistroEntrega(QWidget *parent = nullptr);
    TfrmLayoutRegistroEntrega(db::Database &db, QWidget *parent);

    // The report designer on a template: the design to keep, or none when the user did not
    // keep the changes. Tests replace it.
    using Designer = std::function<std::optional<report::ReportTemplate>(
        const report::ReportTemplate &design, const QString &caption, QWidget *parent)>;
    static Designer &abreDesigner();

    void actNovoExecute() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actCancelarExecute() override;
    void actCopiarExecute();
    // Leaving "Filial" while inserting or changing; false when the cursor went back to it.
    bool cbxFilialExit();
    void btnAdicionarClick();
    void btnEditarClick();
    void btnSalvarProcClick();
    void btnCancelarProcClick();
    void btnRemoverClick();
    void btnDesignClick();
    void btnPreviewClick();

    const QList<ProcedimentoLayout> &procedimentos() const { return procedimentos_; }
    int contador() const { return contador_; }

    QAction *actCopiar = nullptr;
    QComboBox *cbxFilial = nullptr;
    QPushButton *btnDesign = nullptr;
    QPushButton *btnPreview = nullptr;
    QLineEdit *edtDescricaoProc = nullptr;
    QLineEdit *edtCodigoProc = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvarProc = nullptr;
    QPushButton *btnCancelarProc = nullptr;
    QPushButton *btnRemover = nullptr;
    QTableWidget *grdProcedimentos = nullptr;

protected:
    commercial::Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    void aoExcluir() override;
    void registroMudou() override;

private:
    void montaProcedimentos();
    LayoutRegistroEntrega layoutAtual();
    void carregaProcedimentos();
    void preencheProcedimentos();
    void mostraProcedimento();
    void habilitaBotoes();
    void descartaEdicao();
    // Saves and designs; false when the validation or the save stopped.
    bool salvaEDesenha();

    QList<ProcedimentoLayout> procedimentos_;
    int editando_ = -1; // the procedure in edit
    bool novo_ = false; // ... which Adicionar appended
    int contador_ = 0;
    bool gravando_ = false;
    bool etapaPropria_ = false; // a step of the save threw its own message
    int divisaoAntes_ = 0;
    LayoutRegistroEntrega gravado_; // the row the last save wrote
};

} // namespace tarvo::logistics
