#pragma once

// ":: Liberação de Desconto Fora da Lista de Preço ::": a customer's off-list discount
// releases, with "Incluir" (a new release for a price list, an expiry date and a percentage up
// to the user's maximum), "Remover" (the pending release: only a user who may grant releases or
// the user who released it) and "Exibe Senha". The token of the pending release is never
// stored readable: "Exibe Senha" shows the token of a release just recorded, or else gives the
// pending release a new one (the earlier token stops working), and only to a user who may grant
// releases.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"
#include "sales/liberacao_desconto_lista.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::sales {

class TfrmLibDescLista : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmLibDescLista(db::Database &db, QWidget *parent = nullptr);
    ~TfrmLibDescLista() override;

    static QString Caption();

    void CarregaLiberacoesCliente(const obj_Liberac &liberacao);
    void btnIncluirClick();
    void btnRemoverClick();
    void btnExibeSenhaClick();

    db::Dataset cdsRegistros;
    QLineEdit *edtCodCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QComboBox *cboCodLista = nullptr;
    QComboBox *cboDescLista = nullptr;
    QDateEdit *dtpExpiracao = nullptr;
    QLineEdit *mskDescPerc = nullptr;
    QPushButton *btnIncluir = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnExibeSenha = nullptr;
    QLineEdit *edt_senha = nullptr;
    QTableView *grdRegistros = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listaLiberacoes();
    bool temPendente();
    int usuario() const;

    db::Database &db_;
    db::DatasetModel *model_ = nullptr;
    obj_Liberac atual_;
    // The token recorded or issued in this showing; it never comes back from the database.
    QString senha_;
};

// Opens the window modally on the customer's releases (the order entry's "Lib. Desc.").
void ExibeLiberacaoDescontoLista(db::Database &db, int customer, QWidget *parent);

} // namespace tarvo::sales
