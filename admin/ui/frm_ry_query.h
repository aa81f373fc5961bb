#pragma once

// ":: Tarvo - Query ::": the administrator's query console. The typed (or selected) statement
// runs read-only, one SELECT at a time, for everyone; the rows show in a read-only grid, a
// server's refusal on the messages page; every run the server saw is logged. F1 lists the
// database's objects, F4 in the text shows or hides the result pages.

#include "framework/ui/frm_temp_new_form.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class ModeloLinhas;

class TfrmRyQuery : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmRyQuery(QWidget *parent = nullptr);
    TfrmRyQuery(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Tarvo - Query ::"

    void actExecutarExecute();
    void actAbrirExecute();
    void actSalvarExecute();
    void actExportExecute();
    void actAjudaExecute() override; // the object list
    // "0 rows" / "12 rows"
    void AtualizaContagem();
    bool administrador() const { return administrador_; }
    ModeloLinhas &resultado() const { return *modelo_; }

    QPlainTextEdit *mmQuery = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsResults = nullptr;
    QWidget *tbsMessages = nullptr;
    QTableView *wwdbgrdResults = nullptr;
    QPlainTextEdit *mmResults = nullptr;
    QLabel *lblRows = nullptr;
    QAction *actAbrir = nullptr;
    QAction *actExecutar = nullptr;
    QAction *actExport = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    ModeloLinhas *modelo_ = nullptr;
    bool administrador_ = false;
    bool avisado_ = false;
    QString estacao_, usuarioSistema_;
};

} // namespace tarvo::admin::ui
