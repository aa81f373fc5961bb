#pragma once

// ":: PCP - Postos de Trabalho ::": the company's work posts on the maintenance template. The
// save and the delete go through the post rules (branch and name checked, right checked again,
// audit rows in the same transaction).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::production {

class TfrmPCPPostoTrab : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPPostoTrab(QWidget *parent = nullptr);
    ~TfrmPCPPostoTrab() override;

    static QString Caption(); // ":: PCP - Postos de Trabalho ::"

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // The list's rows by branch, previewed.
    void actImprimirExecute();

    QAction *actImprimir = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QComboBox *dblcbFilial = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeEquipe = nullptr;
    QComboBox *dbcEstoqueInter = nullptr;
    QLabel *lblEstoqueInter = nullptr;
    QLineEdit *dbeUsuarioCad = nullptr;
    QLineEdit *dbeDataCad = nullptr;
    QLineEdit *dbeUsuarioAlt = nullptr;
    QLineEdit *dbeDataAlt = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    void abreLista(bool todos);
    void mostraTextoEstoque();

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::production
