#pragma once

// ":: Leis Fiscais ::": the fiscal laws and decrees of each branch (invoice menu row "Leis
// Fiscais"). Its checks and writes are invoicing/leis_fiscais_register.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::invoicing {

class TfrmLeisFiscais : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmLeisFiscais(db::Database &db, QWidget *parent = nullptr);
    ~TfrmLeisFiscais() override;
    static QString Caption(); // ":: Leis Fiscais ::"

    void FormShow() override;
    void PesquisaLeis(bool todos);
    void actNovoExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *edtCodigo = nullptr;
    QComboBox *dblckFilial = nullptr;
    QComboBox *wwdbcbbDecreto = nullptr;
    QPlainTextEdit *mmObservacao = nullptr;
    QCheckBox *chkAtivo = nullptr;

    db::Dataset adodtsLeis;

protected:
    void Pesquisar() override { PesquisaLeis(false); }

private:
    void montaDetalhe();
    QVariantMap linhaAtual() const;
    void voltaLista(int codigo);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::invoicing
