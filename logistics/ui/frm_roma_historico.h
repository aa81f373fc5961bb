#pragma once

// ":: Histórico Romaneio ::": the company's delivery loads of a period with their figures,
// printed grouped by itinerary, vehicle and date; a row opens its load in the receipt window.

#include "framework/db/row_set.h"
#include "logistics/regras/historico_romaneio.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRomaHistorico : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRomaHistorico(QWidget *parent = nullptr);
    TfrmRomaHistorico(db::Database &db, QWidget *parent);
    ~TfrmRomaHistorico() override;

    void FormShow();
    void btnPesqClick();
    void btnImpClick();
    void dbgRomaHistDblClick();

    bool veCusto() const { return veCusto_; }
    const db::RowSet &historico() const { return historico_; }

    QLineEdit *mskDatIni = nullptr;
    QLineEdit *mskDatFinal = nullptr;
    QComboBox *cbbDesItn = nullptr;
    QComboBox *cbbSituacao = nullptr;
    QComboBox *cbbVeiculo = nullptr;
    QPushButton *btnPesq = nullptr;
    QPushButton *btnImp = nullptr;
    QPushButton *btnFechar = nullptr;
    QTableWidget *dbgRomaHist = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<FiltroHistoricoRomaneio> filtroValidado();
    // Runs the history; false when the dates refused it.
    bool executaHistorico();
    void mostraGrade();
    void validaSaida(QLineEdit *campo);

    db::Database &db_;
    db::RowSet historico_;
    bool veCusto_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
