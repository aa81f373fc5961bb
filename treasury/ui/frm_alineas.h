#pragma once

// ":: Alineas ::": the cheque return reasons (TS_ALINEAS), a code that never changes once saved
// and its text.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;
class QPlainTextEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

class TfrmAlineas : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmAlineas(QWidget *parent = nullptr);
    explicit TfrmAlineas(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAlineas() override;

    static QString Caption(); // ":: Alineas ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaAlineas(bool todos);

    db::Dataset adodtsAlineas;

    QLineEdit *dbeCod = nullptr;
    QPlainTextEdit *dbemmoDescricao = nullptr;

protected:
    void Pesquisar() override { PesquisaAlineas(ckbTodosRegistros->isChecked()); }
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaDetalhe();
    void voltaLista(int codAlinea);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury
