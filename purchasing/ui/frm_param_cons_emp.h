#pragma once

// ":: Parâmetros - Consórcio Empresarial ::": per branch, the supply order's default customer,
// base price list, sales movement type and the fiscal treatments whose invoices count, on the
// maintenance template. Checks and writes: sales/parametros_consorcio.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "sales/parametros_consorcio.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class TfrmParamConsEmp : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmParamConsEmp(db::Database &db, QWidget *parent = nullptr);
    ~TfrmParamConsEmp() override;

    void FormShow() override;
    void CarregaTratFisc();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void actPesquisarCliente();
    void actIncluirTratFiscExecute();
    void acExcluirTratFiscExecute();

    // The customer lookup; replaceable so that tests choose without a modal window.
    std::function<std::optional<int>()> pesquisaCliente;
    const QList<int> &tratamentos() const { return tratamentos_; }

    QComboBox *dblckFilial = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QPushButton *btnPesquisarCli = nullptr;
    QComboBox *dblckListaPreco = nullptr;
    QComboBox *dblckTipoMovto = nullptr;
    QComboBox *dblckTratFisc = nullptr;
    QTableWidget *wwdbgrdTratFisc = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;

    db::Dataset adodtsParamConsEmp;

protected:
    void Pesquisar() override { abreParametros(); }

private:
    void montaDetalhe();
    void abreParametros();
    void mostraTratamentos();
    bool editando() const;
    void voltaLista();

    db::Database &db_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QList<int> tratamentos_;
    QList<sales::TratamentoConsorcio> lista_;
};

} // namespace tarvo::purchasing
