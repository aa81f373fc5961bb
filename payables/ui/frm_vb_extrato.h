#pragma once

// The allowance statement ":: Extrato ::": the company's entries by salesperson, event, account
// and period; manual entries typed, altered and deleted through the allowance rules, automatic
// ones only looked at.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut2.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace tarvo::payables {

class TfrmVbExtrato : public ui::TfrmTempManut2 {
    Q_OBJECT
public:
    explicit TfrmVbExtrato(db::Database &db, QWidget *parent = nullptr);
    ~TfrmVbExtrato() override;
    static QString Caption(); // ":: Extrato ::"

    void FormShow() override;
    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void actCancelarExecute();

    // Search panel.
    QComboBox *cbbPesqVendedor = nullptr;
    QComboBox *cbbPesqEvto = nullptr;
    QComboBox *cbbContaVerba = nullptr;
    // Detail page.
    QComboBox *cbbEvento = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QLineEdit *edtTipo = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtVlrMovto = nullptr;
    QLineEdit *edtNumDoc = nullptr;
    QLineEdit *edtObs = nullptr;
    QComboBox *cbbStatus = nullptr;
    QLineEdit *edtOrigem = nullptr;
    QLineEdit *edtSeq = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtVenda = nullptr;
    QLineEdit *edtMovimento = nullptr;
    QLineEdit *edtInclusao = nullptr;
    QLineEdit *edtAlteracao = nullptr;

    db::Dataset adodtsVbExtrato;

protected:
    void PesquisaParametros() override { Pesquisa(); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaPesquisa();
    void montaDetalhe();
    void carregaListas();
    void carregaDetalhe();
    void voltaLista(int seq);
    bool editando() const;

    db::Database &db_;
    std::optional<int> editado_; // SEQ of the entry being altered
    bool novo_ = false;
};

} // namespace tarvo::payables
