#pragma once

// ":: Grupos de Despesas ::": the expense groups register of the payables menu (one instance).
// Its writes are payables/contas_despesas.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::payables {

class TfrmGruposDespesas : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmGruposDespesas(db::Database &db, QWidget *parent = nullptr);
    ~TfrmGruposDespesas() override;
    static QString Caption(); // ":: Grupos de Despesas ::"

    void FormShow() override;
    // Reopens the list on the search line (every group of the company with `todos`).
    void ListaGruposDespesas(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;

    db::Dataset adodtsGruposDespesas;

protected:
    void Pesquisar() override { ListaGruposDespesas(false); }

private:
    void montaDetalhe();
    void voltaLista(int codigo);
    bool editando() const;

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::payables
