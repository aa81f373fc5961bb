#pragma once

// ":: PCP - Parâmetros :: ": the company's production parameter sets on the maintenance
// template. A new set takes the switches of the company's newest set; the save and the delete
// go through the parameter rules.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::production {

class TfrmPCPParam : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPParam(QWidget *parent = nullptr);
    ~TfrmPCPParam() override;

    static QString Caption(); // ":: PCP - Parâmetros :: "

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // "Período": the sets whose final date lies between the list page's two dates.
    void actBuscaExecute();

    QDateEdit *dtpPesqIni = nullptr;
    QDateEdit *dtpPesqFim = nullptr;
    QPushButton *btnBusca = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *dblcbFilial = nullptr;
    QDateEdit *dtpPlanoIni = nullptr;
    QDateEdit *dtpPlanoFim = nullptr;
    QComboBox *dbcPedVdaNFat = nullptr;
    QComboBox *dbcPedCompNReceb = nullptr;
    QComboBox *dbcHabMovEst = nullptr;
    QLabel *lblMovEst = nullptr;
    QComboBox *dbcMovEst = nullptr;
    QComboBox *dbcCarItensOp = nullptr;
    QComboBox *dbcQtdInsumos = nullptr;
    QComboBox *dbcQtdInsumosIgualOp = nullptr;
    QLineEdit *dbeUsuarioCad = nullptr;
    QLineEdit *dbeDataCad = nullptr;
    QLineEdit *dbeUsuarioAlt = nullptr;
    QLineEdit *dbeDataAlt = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaPesquisa();
    void montaDetalhe();
    void abreLista(bool periodo);
    void mostraRegistro();
    void mostraMovEst();

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::production
