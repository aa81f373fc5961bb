#pragma once

// ":: Alíquotas por Estado ::": each state's ICMS rate and, per branch, its internal,
// interstate and poverty-fund rates (invoice menu row "Aliq. ICMS Estado"). The state row and
// its interstate rows are saved together (invoicing/aliq_estado_register.h).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::invoicing {

struct AliquotaInterestadual;

class TfrmAliqPorEstado : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmAliqPorEstado(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAliqPorEstado() override;
    static QString Caption(); // ":: Alíquotas por Estado ::"

    void FormShow() override;
    void PesquisaAliquotas(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actCancelarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void actAdicionarExecute();
    void actRemoverExecute();

    QComboBox *dblckEstado = nullptr;
    QLineEdit *edtAliqIcms = nullptr;
    QTableWidget *grdInterestadual = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;

    db::Dataset adodtsNf_Aliq;

protected:
    void Pesquisar() override { PesquisaAliquotas(false); }

private:
    void montaDetalhe();
    void carregaInterestaduais();
    void adicionaLinha(const AliquotaInterestadual &linha);
    void gradeEditavel(bool editavel);
    bool editando() const;
    void voltaLista(const QString &estado);

    ui::DatasetEditorBinder *binder_ = nullptr;
    QList<QPair<int, QString>> filiais_;
};

} // namespace tarvo::invoicing
