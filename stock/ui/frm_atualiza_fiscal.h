#pragma once

// The entries-book composition window: the branch's notes outside the fiscal book of entries
// above, those in it below, moved one by one or all at once, with the book's totals. What a
// move does to the database is stock/entries_book.h.

#include "framework/ui/frm_temp_grid_to_grid.h"
#include "stock/entries_book.h"

#include <memory>

class QComboBox;
class QLabel;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

class TfrmAtualizaFiscal : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmAtualizaFiscal(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAtualizaFiscal() override;

    static QString Caption(); // " :: Composição Livro de Entradas :: "

    void FormShow();
    bool actLocalizarExecute() override;
    // Reopens both lists on the chosen branch and period, then the totals; false when the
    // period does not read as dates.
    bool AbreListasNotas();
    void AtualizaTotaisLivro();
    void actFecharExecute() override;

    db::Dataset &notasDisponiveis() const { return *upper_; }
    db::Dataset &notasSelecionadas() const { return *lower_; }

    QComboBox *cmbFilial = nullptr;
    QLabel *lblTotalContabil = nullptr;
    QLabel *lblTotalICMS = nullptr;
    QLabel *lblTotalBCICMS = nullptr;

protected:
    void MoveRegistros(Movimento movimento) override;
    void showEvent(QShowEvent *event) override;

private:
    void moveOne(bool down);
    void moveAll(bool down);
    void labelColumns(db::Dataset &list);

    db::Database &db_;
    std::unique_ptr<db::Dataset> upper_;
    std::unique_ptr<db::Dataset> lower_;
    LivroEntradasFiltro filter_;
};

} // namespace tarvo::stock
