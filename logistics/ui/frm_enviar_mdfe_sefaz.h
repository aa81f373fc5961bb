#pragma once

// ":: Enviar MDF-e para SEFAZ ::": the loads of a branch and period offered for a transport
// manifest (upper grid) and chosen (lower grid); "Enviar MDF-es para SEFAZ" numbers the chosen
// ones from the branch's counter and leaves them for the MDF-e services.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_grid_to_grid.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmEnviarMDFeSEFAZ : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmEnviarMDFeSEFAZ(QWidget *parent = nullptr);
    TfrmEnviarMDFeSEFAZ(db::Database &db, QWidget *parent);
    ~TfrmEnviarMDFeSEFAZ() override;

    void FormShow();
    bool actLocalizarExecute() override;
    void btnEnviarClick();
    void carregaContador();
    int filialEscolhida() const;

    QComboBox *cbxFilial = nullptr;
    QDateEdit *dtpInicio = nullptr;
    QDateEdit *dtpFim = nullptr;
    QLineEdit *edtProximoMDFe = nullptr;
    QLineEdit *edtSerie = nullptr;
    QPushButton *btnEnviar = nullptr;
    QProgressBar *pgbEnvio = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    void MoveRegistros(Movimento movimento) override;
    void showEvent(QShowEvent *event) override;

private:
    void carregaGrade(db::Dataset &grade, int situacao);
    void recarregaGrades();

    db::Database &db_;
    db::Dataset disponiveis_;
    db::Dataset paraGeracao_;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
