/*
 * Declares two windows that plug their own searches into the search hooks of their base classes.
 * In one, the button and the inherited Pesquisar both end in Pesquisa(true); in the other,
 * PesquisaParametros forwards to Pesquisa. Both keep their datasets as value members, so the
 * datasets live as long as the window.
 */
#pragma once

// The two read-only history windows of the receivables menu: ":: Títulos Cancelados ::"
// (deleted titles) and ":: Estorno (Cancelamento) de Baixa ::" (reversed settlements).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/frm_temp_manut2.h"

// Forward declarations are enough for types held by pointer; db::Dataset is a value member and
// needs its full header.
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::receivables {

class TfrmTitulosExc : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmTitulosExc(QWidget *parent = nullptr);
    explicit TfrmTitulosExc(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTitulosExc() override;
    static QString Caption(); // ":: Títulos Cancelados ::"

    void FormShow() override;
    void AjustaCamposPesquisa();
    void Pesquisa(bool comFiltro);
    void spbPesqClick() { Pesquisa(true); }

    QLineEdit *edtDtInicial = nullptr;
    QLineEdit *edtDtFinal = nullptr;
    QPushButton *spbPesq = nullptr;
    QTableView *dbgParcelas = nullptr;
    QLineEdit *edtMotivo = nullptr;

    // Being members of the derived class, the datasets are destroyed before the QWidget base
    // deletes its remaining child widgets, so nothing may read them during that teardown.
    db::Dataset adodtsTitulosExc;
    db::Dataset adodtsParcelasExc;

protected:
    void Pesquisar() override { Pesquisa(true); }

private:
    void paginaMudou();
    void montaDetalhe();

    db::DatasetModel *parcelasModel_ = nullptr;
    QList<QPair<QString, QLineEdit *>> campos_;
};

class TfrmEstornoBxCr : public ui::TfrmTempManut2 {
    Q_OBJECT
public:
    explicit TfrmEstornoBxCr(QWidget *parent = nullptr);
    explicit TfrmEstornoBxCr(db::Database &db, QWidget *parent = nullptr);
    ~TfrmEstornoBxCr() override;
    static QString Caption(); // ":: Estorno (Cancelamento) de Baixa ::"

    void FormShow() override;
    void Pesquisa();

    QTableView *dbgParEstBx = nullptr;
    QTableView *dbgRecParEstBx = nullptr;
    QTableView *dbgRecPagtoEstBx = nullptr;

    db::Dataset adodtsTitEstBxCr;
    db::Dataset adodtsParEstBx;
    db::Dataset adodtsRecParEstBx;
    db::Dataset adodtsRecPagtoEstBx;

protected:
    void PesquisaParametros() override { Pesquisa(); }

private:
    void paginaMudou();
};

} // namespace tarvo::receivables
