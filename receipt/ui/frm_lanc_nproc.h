#pragma once

// " :: Lançamentos Não Processados ::": the unprocessed entries of every origin (supplier EDI,
// transfers, incoming NF-e) of a branch and period. Entries move from "Não Processados" to
// "À Processar" and back; "Salvar" posts the lower list into stock and "Estornar Lançamento"
// removes the current upper entry. What each button does to the database is
// receipt/entrada/lanc_nproc.h and estorno_nproc.h.

#include "framework/ui/frm_temp_grid_to_grid.h"
#include "receipt/entrada/lanc_nproc.h"

#include <memory>

class QComboBox;
class QLabel;
class QTableView;

namespace tarvo::db {
class Database;
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::receipt {

class TfrmLancNProc : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmLancNProc(db::Database &db, QWidget *parent = nullptr);
    ~TfrmLancNProc() override;

    static QString Caption(); // " :: Lançamentos Não Processados ::"

    bool actLocalizarExecute() override;
    void Pesquisar();
    void actSalvarExecute();
    void spbEstornarClick();
    void actFecharExecute() override;

    db::Dataset &naoProcessados() const { return *upper_; }
    db::Dataset &aProcessar() const { return *lower_; }
    db::Dataset &itens() const { return *items_; }

    QComboBox *cbbTipo = nullptr;
    QComboBox *dblckFilial = nullptr;
    QComboBox *cbbOrigem = nullptr;
    QToolButton *sbtProcessar = nullptr;
    QAction *actSalvar = nullptr;
    QToolButton *spbEstornar = nullptr;
    QLabel *lblDoc = nullptr;
    QTableView *dbGridItens = nullptr;
    QString DocMovido;

protected:
    void MoveRegistros(Movimento movimento) override;

private:
    FiltroLancNProc filtro() const;
    bool processados() const;
    void moveOne(bool down);
    void moveAll(bool down);
    void showItems(db::Dataset &list);
    void opensItems(int company, int lanc);
    void opensEmpty(db::Dataset &list, const QString &flag);
    void labelColumns(db::Dataset &list);

    db::Database &db_;
    std::unique_ptr<db::Dataset> upper_;
    std::unique_ptr<db::Dataset> lower_;
    std::unique_ptr<db::Dataset> items_;
    db::DatasetModel *itemsModel_ = nullptr;
};

} // namespace tarvo::receipt
