#pragma once

// The allowance events ":: Evento ::": the company's events (credit, debit, closing) with
// their standard histories, numbered per company when saved.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;
class QRadioButton;

namespace tarvo::payables {

class TfrmVbComercial : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmVbComercial(db::Database &db, QWidget *parent = nullptr);
    ~TfrmVbComercial() override;
    static QString Caption(); // ":: Evento ::"

    void FormShow() override;
    void Lista();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QRadioButton *rdbEntrada = nullptr;
    QRadioButton *rdbSaida = nullptr;
    QRadioButton *rdbFechamento = nullptr;
    QLineEdit *edtHistorico = nullptr;

    db::Dataset adodtsVbComercial;

protected:
    void Pesquisar() override { Lista(); }

private:
    void montaDetalhe();
    void carregaDetalhe();
    void voltaLista(int codigo);
    bool editando() const;
    bool novo_ = false;
};

} // namespace tarvo::payables
