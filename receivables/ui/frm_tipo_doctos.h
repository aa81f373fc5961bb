#pragma once

// ":: Tipos de Doctos ::": the register of the receivable document types, from the receivables
// menu row "Tipos de Doctos". Its checks and writes are receivables/tipos_docto.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QCheckBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::receivables {

class TfrmTipoDoctos : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmTipoDoctos(QWidget *parent = nullptr);
    explicit TfrmTipoDoctos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTipoDoctos() override;
    static QString Caption(); // ":: Tipos de Doctos ::"

    void FormShow() override;
    // The company's types by the search line (`todos`: every row of the table).
    void PesquisaTipos(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *edtTipo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QCheckBox *chkDestacaIntegracao = nullptr;

    db::Dataset adodtsTipoDocto;

protected:
    void Pesquisar() override { PesquisaTipos(false); }

private:
    void montaDetalhe();
    QString codigoAtual() const;
    void voltaLista(const QString &codigo);

    ui::DatasetEditorBinder *binder_ = nullptr;
    QString codigoEditado_;
};

} // namespace tarvo::receivables
