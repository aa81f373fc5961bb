/*
 * Declares the register form for cash groups, which owns its dataset and reaches the detail edits
 * through a binder parented to the form.
 */
#pragma once

// " :: Grupos ::": the company's groups of cash events (CX_GRUPO), per branch.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "treasury/registros_caixa.h"

class QComboBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

class TfrmCXGrupo : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCXGrupo(QWidget *parent = nullptr);
    explicit TfrmCXGrupo(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXGrupo() override;

    static QString Caption(); // " :: Grupos ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // True lists every group of the company; false applies the search box and its options.
    void PesquisaGrupos(bool todos);

    // A direct member, so it dies before the base form; the destructor detaches it first.
    db::Dataset adodtsCXGrupo;

    QComboBox *dblFilial = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *dbcTipo = nullptr;

protected:
    void Pesquisar() override { PesquisaGrupos(false); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    GrupoCaixa grupo() const;
    // Ends an insert, edit or deletion, selecting the given group unless codGrupo is 0.
    void voltaLista(int codFil, int codGrupo);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury
