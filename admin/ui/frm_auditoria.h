#pragma once

// ":: Auditoria de Acesso ::": the current company's routine-usage log searched by user,
// routine or dates (a double click shows one row), and its register-change log of a period in a
// pivot grid that exports to a workbook. It never writes.

#include "framework/ui/frm_temp_new_form.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::report {
class PivotGrid;
}

namespace tarvo::admin::ui {

class ModeloLinhas;

// ":: Rotina Auditoria ::": one usage row, a line per value.
class TfrmRotinaAuditoria : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRotinaAuditoria(const QStringList &linhas, QWidget *parent = nullptr);
    QPlainTextEdit *mmRotina = nullptr;
};

class TfrmAuditoria : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmAuditoria(QWidget *parent = nullptr);
    TfrmAuditoria(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Auditoria de Acesso ::"

    void Pesquisa();          // by the chosen option and the typed text
    void btnPesquisaDataClick();
    void TodosRegistros();
    void AbreRotina(int linha); // the double click
    void btnPesquisarLogClick();
    void btnExportarClick();
    ModeloLinhas &acessos() const { return *modelo_; }

    QTabWidget *pgcAuditoria = nullptr;
    QRadioButton *rbUsuario = nullptr;
    QRadioButton *rbRotina = nullptr;
    QRadioButton *rbData = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QLineEdit *edtDataIni = nullptr;
    QLineEdit *edtDataFim = nullptr;
    QPushButton *btnPesquisaData = nullptr;
    QPushButton *btnTodos = nullptr;
    QTableView *dbgAuditoria = nullptr;
    QDateTimeEdit *dtpIni = nullptr;
    QDateTimeEdit *dtpFim = nullptr;
    QPushButton *btnPesquisarLog = nullptr;
    QPushButton *btnExportar = nullptr;
    report::PivotGrid *pvgLog = nullptr;
    QPointer<TfrmRotinaAuditoria> rotina;

private:
    void opcaoMudou();

    db::Database &db_;
    ModeloLinhas *modelo_ = nullptr;
};

} // namespace tarvo::admin::ui
