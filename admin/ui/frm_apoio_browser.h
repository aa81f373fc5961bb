#pragma once

// ":: Apoio Browser ::": runs one of the support staff's stored commands (read-only, one SELECT)
// and shows its rows in a read-only grid, exports them as ";" text or as a spreadsheet, and
// offers to mail the exported file (":: Apoio Browser - Envio por Email ::", in the signed-in
// user's name).

#include "framework/core/ry_email.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {
class Tdm_apoio;
}

namespace tarvo::admin::ui {

class ModeloLinhas;

class TfrmApoioBrowserEmail : public QDialog {
    Q_OBJECT
public:
    TfrmApoioBrowserEmail(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Apoio Browser - Envio por Email ::"

    void sbtAbrirDialogoClick();
    void tlbEnviarClick();
    // Tests send to their own server.
    void setOpcoesEmail(const EmailOptions &opcoes) { opcoes_ = opcoes; }

    QLineEdit *edtEmailDest = nullptr;
    QLineEdit *edtAssuntoEmail = nullptr;
    QPlainTextEdit *mmMensagem = nullptr;
    QLineEdit *edtAnexo = nullptr;
    QToolButton *sbtAbrirDialogo = nullptr;
    QAction *tlbEnviar = nullptr;
    QAction *actFechar = nullptr;
    QStatusBar *stbEmail = nullptr;

private:
    db::Database &db_;
    EmailOptions opcoes_;
};

class TfrmApoioBrowser : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmApoioBrowser(QWidget *parent = nullptr);
    TfrmApoioBrowser(db::Database &db, QWidget *parent);
    ~TfrmApoioBrowser() override;

    static QString Caption(); // ":: Apoio Browser ::"

    void FormShow();
    void btnPesqComClick();
    void ExportTxt1Click();
    void MicrosoftExcel1Click();
    bool administrador() const { return administrador_; }
    ModeloLinhas &resultado() const { return *modelo_; }
    // The mail window last opened after an export (application-modal).
    QPointer<TfrmApoioBrowserEmail> email;

    QComboBox *cbbComandoSQL = nullptr;
    QPushButton *btnPesqCom = nullptr;
    QTableView *dbgResultPesq = nullptr;
    QToolButton *spbExportar = nullptr;
    QMenu *ppmGrid = nullptr;
    QAction *ExportTxt1 = nullptr;
    QAction *MicrosoftExcel1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void depoisDaExportacao();

    db::Database &db_;
    std::unique_ptr<Tdm_apoio> proprio_;
    Tdm_apoio *apoio_ = nullptr;
    ModeloLinhas *modelo_ = nullptr;
    bool administrador_ = false;
    bool executado_ = false;
    bool mostrado_ = false;
};

} // namespace tarvo::admin::ui
