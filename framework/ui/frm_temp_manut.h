#pragma once

// The template of the register windows: a list page (search line and grid) and a detail page
// (the record's controls, added by the descendant to tbsDetalhe), a toolbar with Novo, Alterar,
// Salvar, Cancelar and Excluir, a bottom bar with help, grid options and close, the user's
// rights applied when shown, optional required-field and default-value rules, title-click
// sorting, grid export and a saved grid layout.
//
// A descendant gives the dataset (setDataset), the routine it is in the rights catalogue
// (setRoutine), its detail controls, and its search (Pesquisar, run after the search line's key
// rules let a key through). The window frees itself when closed.

#include "framework/db/dataset.h"

#include <QAction>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::ui {

class TfrmTempManut : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTempManut(QWidget *parent = nullptr);
    ~TfrmTempManut() override;

    // The records the window works on (not owned; must outlive the window or be replaced).
    void setDataset(db::Dataset *dataset);
    db::Dataset *dataset() const { return dataset_; }
    db::DatasetModel *model() const { return model_; }

    // The routine's place in the rights catalogue. Left unset, no rights row is found and the
    // record actions are withdrawn.
    void setRoutine(const QString &system, int menu, int item);
    const QString &sistema() const { return sistema_; }
    int menu() const { return menu_; }
    int item() const { return item_; }

    // What actAjuda opens for a window (the help window); nothing when not set.
    static void setHelpOpener(std::function<void(QWidget &window)> opener);

    // Text of the status panel that shows the last step.
    QString statusText() const;
    bool browseMode() const { return browseMode_; }

    // Registry key path of the saved grid layouts.
    static QString gridLayoutKey();
    // Names of the export files (relative names, written in the home folder).
    static QString exportFileName(int kind); // 0 SYLK, 1 HTML, 2 tab text, 3 CSV

    // --- Handlers a descendant inherits or calls from its own.
    virtual void FormShow();
    virtual void FormClose();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actPesquisarExecute();
    void actFecharExecute();
    void actAjudaExecute();
    void actGridExecute() {}
    // The page rules; false when they sent the user back to the list page.
    bool pgcPrincipalChange();
    // false: the key was handled (or the text is empty) and no search is due.
    bool edtTxtPesquisaKeyUp(int key);
    void dbGridMainKeyDown(int key);
    void ckbPorSemelhancaClick();
    void ckbTodosRegistrosClick();
    void dbGridMainDblClick();
    void dbGridMainTitleButtonClick(int column);
    // 0 for the column ordered by, -1 for the others.
    int dbGridMainCalcTitleImage(int column) const;
    void SalvarLayoutPersonalizado1Click();
    bool Exportar1Click();
    void MicrosoftExcel1Click();
    void HTML1Click();
    void Ex1Click();
    void ArquivoTextoCSV1Click();
    void tlbPrimeiroRegClick();
    void tlbRegAnteriorClick();
    void tlbProximoRegClick();
    void tblUltimoRegClick();
    void Button4Click() { tlbPrimeiroRegClick(); }
    void Button1Click() { tlbRegAnteriorClick(); }
    void Button2Click() { tlbProximoRegClick(); }
    void Button3Click() { tblUltimoRegClick(); }

    void SetBrowseMode(bool browse);
    // false: a required field is empty (its message shown, focus on its control).
    bool ValidateRequiredFields();
    void AssignInsertDefaults();
    void AssignEditDefaults();
    void SortDatasetByField(db::Dataset &dataset, const QString &fieldName);
    // Puts back the layout saved for this window's grid, if any.
    void LoadGridLayout();

    // --- Controls (object names as the descendants know them).
    QTabWidget *pgcPrincipal;
    QWidget *tbsPesquisa;
    QWidget *tbsDetalhe;
    QWidget *pnlPesquisa;
    QRadioButton *rdbOpc1;
    QRadioButton *rdbOpc2;
    QRadioButton *rdbOpc3;
    QLineEdit *edtTxtPesquisa;
    QCheckBox *ckbPorSemelhanca;
    QCheckBox *ckbTodosRegistros;
    QTableView *dbGridMain;
    QToolBar *tlbPrincipal;
    QToolBar *tblBottom;
    QStatusBar *stbPrincipal;
    QMenu *ppmGrid;

    QAction *actNovo;
    QAction *actAlterar;
    QAction *actSalvar;
    QAction *actCancelar;
    QAction *actExcluir;
    QAction *actPesquisar;
    QAction *actGrid;
    QAction *actFechar;
    QAction *actAjuda;

    // Hidden options, set by the descendant.
    QCheckBox *ckbSYSAbreDataSetFormShow;
    QCheckBox *ckbSYSPorSemelhanca;
    QCheckBox *ckbSYSValidarCamposObrigatorios;
    QPlainTextEdit *mmFieldsReq;
    QPlainTextEdit *mmFieldsReqMsg;
    QCheckBox *ckbSYSAtribuirValoresInclusao;
    QPlainTextEdit *mmFieldsDefault_Inc;
    QPlainTextEdit *mmFieldsDefaultValue_Inc;
    QCheckBox *ckbSYSAtribuirValoresAlteracao;
    QPlainTextEdit *mmFieldsDefault_Alt;
    QPlainTextEdit *mmFieldsDefaultValue_Alt;
    QCheckBox *ckbSYSFechaDataSet;
    QCheckBox *ckbSYSBatchOpt;
    QCheckBox *ckbSYSUniqueTable;
    QLineEdit *edtUniqueTable;

protected:
    // The descendant's search, run when the search line lets a key through.
    virtual void Pesquisar() {}
    // The control that edits a field (focused when the field is required and empty).
    virtual QWidget *controlForField(const QString &fieldName) const;
    // The status panel's text of the last step ("Novo", "Gravado", …).
    void setStatus(const QString &text);
    // The descendant's writes that belong with the record (rows of other tables), run inside
    // the save's transaction just before the record is posted: a throw rolls both back and
    // leaves the record as it was being edited.
    virtual void GravaJuntoComRegistro() {}

    // Replaces the template's handler of a record action with the descendant's (which calls the
    // template's in turn); its errors are shown, never thrown through the event loop.
    template <typename Form> void rebindAction(QAction *action, void (Form::*handler)())
    {
        disconnect(action, &QAction::triggered, this, nullptr);
        Form *form = static_cast<Form *>(this);
        connect(action, &QAction::triggered, this,
                [form, handler] { guardedCall([form, handler] { (form->*handler)(); }); });
    }

    static void guardedCall(const std::function<void()> &handler);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void montaBarraPrincipal(QVBoxLayout *layout);
    void montaPesquisa(QVBoxLayout *layout);
    void montaOpcoesSys();
    void montaBarraInferior(QVBoxLayout *layout);
    void montaBarraStatus(QVBoxLayout *layout);
    void buildActions();
    QAction *makeAction(const char *name, const QString &caption, const QString &hint,
                        const QKeySequence &shortcut);
    void showPage(QWidget *page);
    void focusSearch();
    void focusGrid();
    bool isEditing() const;
    bool isBrowsing() const;
    db::Database &database() const;
    void assignDefaults(QPlainTextEdit *fields, QPlainTextEdit *values);
    void exportTo(int kind);
    QString layoutName() const;

    db::Dataset *dataset_ = nullptr;
    db::DatasetModel *model_ = nullptr;
    QString sistema_;
    int menu_ = -1;
    int item_ = -1;
    bool browseMode_ = true;
    // Registered with the layout customiser at its first showing.
    bool personalizavelRegistrada_ = false;
    bool fromGrid_ = false;
    bool settingPage_ = false;
    QLabel *lblRegistro_ = nullptr;
    QList<QLabel *> statusPanels_;
};

} // namespace tarvo::ui
