#pragma once

// The cargo-insurance windows: ":: Averbação de Carga ::" writes the Porto Seguro file and
// ":: Averbação de Carga Oriente ::" the Oriente workbook. Both search a branch's invoices by
// period or load numbers, still to register or registered, and mark the run's loads once the
// file is complete.

#include "framework/db/row_set.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;
class QVBoxLayout;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct FiltroAverbacao;

class TfrmAverbacaoBase : public QWidget {
    Q_OBJECT
public:
    // The file the run is written to: the Porto Seguro path's dialog and the Oriente save
    // dialog; empty when cancelled. Tests replace it.
    static std::function<QString(QWidget *, const QString &filtro)> &escolheArquivo();

    void FormShow();
    bool btnPesquisarClick();
    virtual void btnGerarClick() = 0;

    QComboBox *cbxFilial = nullptr;
    QRadioButton *rdbPeriodo = nullptr;
    QRadioButton *rdbRomaneio = nullptr;
    QDateEdit *dtpInicio = nullptr;
    QDateEdit *dtpFim = nullptr;
    QLineEdit *edtRomIni = nullptr;
    QLineEdit *edtRomFim = nullptr;
    QLabel *lblAte = nullptr;
    QRadioButton *rdbAAverbar = nullptr;
    QRadioButton *rdbAverbados = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtQtdRomaneios = nullptr;
    QLineEdit *edtQtdNotas = nullptr;
    QLineEdit *edtVlrTotal = nullptr;
    QTableWidget *grdNotas = nullptr;
    QPushButton *btnGerar = nullptr;
    QProgressBar *pgbGeracao = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    TfrmAverbacaoBase(db::Database &db, QWidget *parent, const QString &nome, const QString &titulo,
                      bool comQtdRomaneios);
    void showEvent(QShowEvent *event) override;
    // The search of the insurer.
    virtual db::RowSet consulta(const FiltroAverbacao &filtro) = 0;
    bool filtroValido(FiltroAverbacao &filtro);
    void limpa();
    QVBoxLayout *corpo() const { return corpo_; }

    db::Database &db_;
    db::RowSet resultado_;

private:
    void trocaGeracao();

    QVBoxLayout *corpo_ = nullptr;
    bool mostrada_ = false;
};

class TfrmAverbCarga : public TfrmAverbacaoBase {
    Q_OBJECT
public:
    explicit TfrmAverbCarga(QWidget *parent = nullptr);
    TfrmAverbCarga(db::Database &db, QWidget *parent);
    void btnGerarClick() override;
    void btnAbrirClick();

    QLineEdit *edtDiretorio = nullptr;
    QPushButton *btnAbrir = nullptr;

protected:
    db::RowSet consulta(const FiltroAverbacao &filtro) override;
};

class TfrmAverbCargaOriente : public TfrmAverbacaoBase {
    Q_OBJECT
public:
    explicit TfrmAverbCargaOriente(QWidget *parent = nullptr);
    TfrmAverbCargaOriente(db::Database &db, QWidget *parent);
    void btnGerarClick() override;

protected:
    db::RowSet consulta(const FiltroAverbacao &filtro) override;
};

} // namespace tarvo::logistics
