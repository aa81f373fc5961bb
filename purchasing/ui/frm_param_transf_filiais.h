#pragma once

// ":: Parâmetros Transferência entre Filiais ::": per origin and destination branch, the order,
// NF-e and entry settings the branch-transfer wizard uses, on the maintenance template. Its
// checks and writes are sales/parametros_transferencia_filial.h. The stock menu opens it with
// FlagOrigemMenu set (rights of "Estoques"), the invoices menu with it cleared ("Nota Fiscal").

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class TfrmParamTransfFiliais : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmParamTransfFiliais(db::Database &db, QWidget *parent = nullptr);
    ~TfrmParamTransfFiliais() override;

    void FormShow() override;
    void PesquisaParametros(bool filtro);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // The search button or leaving the code: a blank code opens the lookup.
    void actPesqCliExecute();
    void actPesqFornExecute();

    // The lookups; replaceable so that tests choose without a modal window.
    std::function<std::optional<int>()> pesquisaCliente;
    std::function<std::optional<int>()> pesquisaFornecedor;

    QComboBox *dblckFilialOrigem = nullptr;
    QComboBox *dblckFilialDestino = nullptr;
    QComboBox *dblckTipoMovto = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtNomeForn = nullptr;
    QComboBox *dblckCFOP = nullptr;
    QComboBox *dblckTransp = nullptr;
    QComboBox *dblckTratFisc = nullptr;
    QComboBox *dblckFilialNFe = nullptr;
    QCheckBox *chkTipoEstq = nullptr;
    QCheckBox *chkHabEdcVrUnit = nullptr;

    db::Dataset adodtsParamTransf;

protected:
    void Pesquisar() override { PesquisaParametros(true); }

private:
    void montaDetalhe();
    void preencheListas();
    QVariantMap linhaAtual() const;
    void voltaLista();
    void escolheParte(bool cliente);

    db::Database &db_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QVariantMap antes_;
};

} // namespace tarvo::purchasing
