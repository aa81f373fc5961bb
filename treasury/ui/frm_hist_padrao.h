#pragma once

// ":: Histórico Padrão ::": the company's standard histories (TS_HISTORICOPADRAO), the short
// texts expense accounts and payable titles name by code.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

class TfrmHistPadrao : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmHistPadrao(QWidget *parent = nullptr);
    explicit TfrmHistPadrao(db::Database &db, QWidget *parent = nullptr);
    ~TfrmHistPadrao() override;

    static QString Caption(); // ":: Histórico Padrão ::"

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaHistoricos();

    db::Dataset adodtsHistPadrao;

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeApelido = nullptr;
    QLineEdit *dbeDescricao = nullptr;

protected:
    void Pesquisar() override { PesquisaHistoricos(); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void voltaLista(int codigo);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury
