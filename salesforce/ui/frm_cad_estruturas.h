#pragma once

// ":: Cadastro de Estruturas ::", the levels of the company's sales hierarchy, on the
// maintenance template; a level's sequence is its own and a level a handheld belongs to stays.

#include "salesforce/ui/frm_cadastro_afv.h"

#include <memory>

class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::salesforce {

class TfrmCadEstruturas : public TfrmCadastroAfv {
    Q_OBJECT
public:
    explicit TfrmCadEstruturas(DadosSegmentacao *dados = nullptr, QWidget *parent = nullptr);
    ~TfrmCadEstruturas() override;

    static QString Caption(); // ":: Cadastro de Estruturas ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *dbeID = nullptr;
    QLineEdit *dbeDtCriacao = nullptr;
    QLineEdit *dbeDtAlteracao = nullptr;
    QLineEdit *dbeSeq = nullptr;
    QLineEdit *dbeNome = nullptr;

protected:
    void pesquisaCom(const Pesquisa &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    std::unique_ptr<DadosSegmentacao> proprios_;
    DadosSegmentacao *dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::salesforce
