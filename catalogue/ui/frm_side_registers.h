#pragma once

// The windows of the product side registers (catalogue/side_registers.h) on the maintenance
// template: one base that binds the detail editors to the register's row, runs the family's
// search, save (own checks, code, template save, audit) and delete (in-use check, template
// delete, audit), and the classes of the family, each adding its editors and own rules. Every
// window works on a catalogue data module of its own, over the program's connection.

#include "catalogue/side_registers.h"
#include "framework/ui/frm_temp_manut.h"

#include <QList>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QFormLayout;
class QVBoxLayout;

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

class Tdm_est2;

class TfrmCadastroAuxiliar : public ui::TfrmTempManut {
    Q_OBJECT
public:
    ~TfrmCadastroAuxiliar() override;

    Cadastro cadastro() const { return cadastro_; }
    const CadastroInfo &info() const { return cadastroInfo(cadastro_); }
    Tdm_est2 &dm() const { return *dm_; }
    db::Dataset &registros() const;
    // The open window of the register, if any (cleared when it closes).
    static TfrmCadastroAuxiliar *janela(Cadastro cadastro);

    void FormShow() override;
    void FormClose() override;
    virtual void actNovoExecute();
    virtual void actAlterarExecute();
    virtual void actSalvarExecute();
    virtual void actCancelarExecute();
    virtual void actExcluirExecute();
    // Whether the character may be typed in the search edit (digits only while "Código" is
    // checked).
    bool edtTxtPesquisaKeyPress(QChar key) const;
    virtual void ckbTodosRegistrosClickExecute();

    // The editor of a field on the detail page (nullptr when it has none).
    QWidget *editor(const QString &field) const;
    // The status bar's last panel: the unit name.
    QLabel *lblUnidade = nullptr;

protected:
    TfrmCadastroAuxiliar(Cadastro cadastro, db::Database &db, QWidget *parent);

    // --- Editors bound to a field: they show the current row and write into it while it is
    // being inserted or altered; disabled while browsing.
    QLineEdit *addText(const char *name, const char *field, const QString &label, int maxLength = 0,
                       bool upper = false);
    QLineEdit *addNumber(const char *name, const char *field, const QString &label, int decimals);
    QCheckBox *addCheck(const char *name, const char *field, const QString &caption);
    // A "Sim" ('S') / "Não" ('N') group.
    QGroupBox *addYesNo(const char *name, const char *field, const QString &caption);
    QComboBox *addCombo(const char *name, const char *field, const QString &label);
    void addWidget(QWidget *widget);
    void addLabel(const QString &text);
    // A group box whose editors go in it until endBox().
    QGroupBox *beginBox(const char *name, const QString &title);
    void endBox();

    // Shows the grid columns (field, title); the other fields stay hidden.
    void setGridColumns(const QList<QPair<QString, QString>> &columns);

    int currentCompany() const;
    void loadEditors();
    void setEditorsEnabled(bool enabled);
    // The Yes/No group's value ('S', 'N' or empty).
    QString yesNoValue(const QString &field) const;
    void setYesNoValue(const QString &field, const QString &value);

    // Hooks of the members.
    virtual void afterNew() {}
    virtual void afterAlter() {}
    virtual void afterSave() {}
    virtual void afterCancel() {}
    // An editor wrote a new value into the row.
    virtual void fieldEdited(const QString & /*field*/) {}
    // Before the family's checks of a save; false stops it (the member showed why).
    virtual bool beforeSave() { return true; }

    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The editors were filled from the row.
    virtual void editorsLoaded() {}

private:
    struct Binding {
        QWidget *widget;
        QString field;
        int kind;
        int decimals;
    };
    class RowObserver;

    void rebindActions();
    void addLabelled(const QString &label, QWidget *editor);
    void bindEditor(QWidget *widget, const QString &field, int kind, int decimals);
    void writeEditor(const Binding &binding);
    void showRecusa(const Recusa &recusa);
    bool editing() const;

    Cadastro cadastro_;
    std::unique_ptr<Tdm_est2> dm_;
    std::unique_ptr<RowObserver> observer_;
    QList<Binding> bindings_;
    // The record's editors in one form of aligned labels and boxes (a group box holds a form
    // of its own).
    QFormLayout *detailLayout_ = nullptr;
    QFormLayout *boxLayout_ = nullptr;
    QList<QPair<QString, QString>> gridColumns_;
    bool loading_ = false;
};

class TfrmMercadoria : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmMercadoria(QWidget *parent = nullptr);
    TfrmMercadoria(db::Database &db, QWidget *parent = nullptr);

    void FormShow() override;
    void FormClose() override;
    void dbeCodFiscalExit();
    void dblckDescFiscalClick();

    QLineEdit *dbeCodFiscal = nullptr;
    QComboBox *dblckDescFiscal = nullptr;

protected:
    void editorsLoaded() override;

private:
    void fillFiscalList();
};

class TfrmMarcas : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmMarcas(QWidget *parent = nullptr);
    TfrmMarcas(db::Database &db, QWidget *parent = nullptr);
};

class TfrmClasses : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmClasses(QWidget *parent = nullptr);
    TfrmClasses(db::Database &db, QWidget *parent = nullptr);

    // Digits, ',' and backspace only.
    static bool dbedtPercAcresKeyPress(QChar key);
    QLineEdit *dbedtPercAcres = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class TfrmUnidades : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmUnidades(QWidget *parent = nullptr);
    TfrmUnidades(db::Database &db, QWidget *parent = nullptr);

    void dbrdgVincVasilhameChange();
    void DBRadioGroup2Change();

    QLineEdit *dbeCodigo = nullptr;
    QGroupBox *dbrdgVincVasilhame = nullptr; // EXIGE_VASILHAME
    QGroupBox *DBRadioGroup2 = nullptr;      // VASILHAME

protected:
    void afterNew() override;
    void afterAlter() override;
    void fieldEdited(const QString &field) override;

private:
    bool settingBack_ = false;
};

class TfrmFabricantes : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmFabricantes(QWidget *parent = nullptr);
    TfrmFabricantes(db::Database &db, QWidget *parent = nullptr);

    void FormShow() override;
    QComboBox *dblckTipoMovExclusivo = nullptr;
};

class TfrmTipos : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmTipos(QWidget *parent = nullptr);
    TfrmTipos(db::Database &db, QWidget *parent = nullptr);
};

class TfrmSetorBalanca : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmSetorBalanca(QWidget *parent = nullptr);
    TfrmSetorBalanca(db::Database &db, QWidget *parent = nullptr);
};

class TfrmSetEstoque : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmSetEstoque(QWidget *parent = nullptr);
    TfrmSetEstoque(db::Database &db, QWidget *parent = nullptr);

    void FormShow() override;
    void FormClose() override;
    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckTipoSetor = nullptr;
};

class TfrmClassificacaoSIF : public TfrmCadastroAuxiliar {
    Q_OBJECT
public:
    explicit TfrmClassificacaoSIF(QWidget *parent = nullptr);
    TfrmClassificacaoSIF(db::Database &db, QWidget *parent = nullptr);

    void FormShow() override;
    void rdbOpc1Click();
    void rdbOpc2Click();
};

// Registers the family's windows by class name (TF_grupos, the older goods groups, is
// older_registers.h's).
void registerSideRegisterWindows();

} // namespace tarvo::catalogue
