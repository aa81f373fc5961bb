#pragma once

// ":: Transportadoras ::": the carriers register of the invoice menu's "Transportadoras" (a
// new window at each choice). Its checks and writes are invoicing/transp_register.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::invoicing {

class TfrmTransportadora : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmTransportadora(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTransportadora() override;
    static QString Caption(); // ":: Transportadoras ::"

    void FormShow() override;
    void PesquisaTransportadoras(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // Leaving "C.N.P.J./C.P.F.": the number judged, PESSOA_FJ set, a twin carrier told.
    void edtCNPJExit();
    // "Pesquisar endereço por CEP".
    void btnPesqCEPClick();

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtRazaoSocial = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtBairro = nullptr;
    QComboBox *dblckCidade = nullptr;
    QLineEdit *edtUF = nullptr;
    QLineEdit *edtCEP = nullptr;
    QLineEdit *edtTelefone = nullptr;
    QLineEdit *edtCNPJ = nullptr;
    QLineEdit *edtIE = nullptr;
    QLineEdit *edtPlaca = nullptr;
    QComboBox *dblckUFPlaca = nullptr;
    QLineEdit *edtRNTC = nullptr;
    QPushButton *btnPesqCEP = nullptr;

    db::Dataset adodtsTransp;

protected:
    void Pesquisar() override { PesquisaTransportadoras(false); }

private:
    void montaDetalhe();
    QVariantMap linhaAtual() const;
    void aplica(const QVariantMap &linha);
    void voltaLista(int codigo);
    bool editando() const;

    ui::DatasetEditorBinder *binder_ = nullptr;
    QString cepGravado_;
};

} // namespace tarvo::invoicing
