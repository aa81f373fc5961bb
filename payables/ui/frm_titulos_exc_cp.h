#pragma once

// ":: Títulos Cancelados ::" of payables: the current company's cancelled-title copies, searched
// by number, creditor name or deletion period, and one copy with its instalment copies. It only
// looks: the template's record actions are withdrawn.

#include "framework/ui/frm_temp_manut.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::payables {

class Tdm_pagar;

class TfrmTitulosExcCP : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // Over the program's payables data module.
    explicit TfrmTitulosExcCP(QWidget *parent = nullptr);
    explicit TfrmTitulosExcCP(Tdm_pagar &dm, QWidget *parent = nullptr);
    ~TfrmTitulosExcCP() override;
    static QString Caption(); // ":: Títulos Cancelados ::"

    void FormShow() override;
    void FormClose() override;
    // The instalment grid's column layout, kept per workstation.
    static QString NomeLayoutParcelas(); // "frmTitulosExcCP.dbgParcelas"
    void AjustaOpcaoPesquisa();
    void PesquisaTitulosExc(bool comFiltro);

    QLineEdit *edtDtInicial = nullptr;
    QLineEdit *edtDtFinal = nullptr;
    QPushButton *spbPesq = nullptr;
    QTableView *dbgParcelas = nullptr;
    QLineEdit *edtMotivo = nullptr;

protected:
    void Pesquisar() override { PesquisaTitulosExc(true); }

private:
    void paginaMudou();
    void montaDetalhe();

    Tdm_pagar &dm_;
    QList<QPair<QString, QLineEdit *>> campos_;
};

} // namespace tarvo::payables
