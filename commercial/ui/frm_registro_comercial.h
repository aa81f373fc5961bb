#pragma once

// The base of the commercial registers on the maintenance template: a dataset of the register's
// table (the current company's rows; a joined list writes only to that table), a detail page
// whose editors are bound to the current row, the search options of the register, and a save
// and delete that run the register's checks, write inside one transaction with the codes and
// audit of the register, and keep the user's values on a failure.

#include "commercial/registros_comerciais.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QList>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::commercial {

class TfrmRegistroComercial : public ui::TfrmTempManut {
    Q_OBJECT
public:
    ~TfrmRegistroComercial() override;

    db::Dataset &registros() { return rows_; }
    db::Database &conexao() const { return db_; }
    // The editor of a field on the detail page (nullptr when it has none).
    QWidget *editor(const QString &field) const;

    void FormShow() override;
    virtual void actNovoExecute();
    virtual void actAlterarExecute();
    virtual void actSalvarExecute();
    virtual void actCancelarExecute();
    virtual void actExcluirExecute();
    // Lists every row of the current company ("Todos os registros").
    void listaTodos();
    // Whether the character may be typed in the search line (digits only on a code option).
    bool edtTxtPesquisaKeyPress(QChar key) const;

protected:
    // One search option: the caption, the column expression searched, whether it is a number,
    // and the order of the list it gives.
    struct Opcao {
        QString rotulo;
        QString coluna;
        bool numerica = false;
        QString ordem;
    };

    TfrmRegistroComercial(db::Database &db, QWidget *parent, const QString &objectName,
                          const QString &caption, const QString &table, const QString &system,
                          int menu, int item);

    // The list's SELECT without WHERE (the company filter goes on `colunaEmpresa`).
    void setConsulta(const QString &select, const QString &colunaEmpresa,
                     const QString &ordemInicial);
    void setOpcoes(const QList<Opcao> &opcoes);
    void setGridColumns(const QList<QPair<QString, QString>> &columns);
    // Trim the typed text before searching.
    void setAparaPesquisa(bool trim) { aparaPesquisa_ = trim; }

    // --- Editors on the detail page.
    QLineEdit *addText(const char *name, const char *field, const QString &label, int maxLength = 0,
                       bool upper = false);
    QLineEdit *addNumber(const char *name, const char *field, const QString &label, int decimals);
    QLineEdit *addDisplay(const char *name, const char *field, const QString &label);
    QComboBox *addCombo(const char *name, const char *field, const QString &label,
                        const QList<QPair<QVariant, QString>> &items);
    QDateEdit *addDate(const char *name, const char *field, const QString &label);
    QCheckBox *addCheck(const char *name, const char *field, const QString &caption);
    void addRow(const QString &label, QWidget *widget);
    // A title over the rows that follow.
    void addSection(const QString &title);
    void fillCombo(QComboBox *combo, const QList<QPair<QVariant, QString>> &items);
    QFormLayout *formLayout() const { return form_; }
    ui::DatasetEditorBinder &binder() const { return *binder_; }

    bool editando() const;
    void mostraRecusa(const Recusa &recusa);

    // Hooks.
    virtual void novoRegistro() {} // fill a new row's defaults
    virtual Recusa verificaGravacao() { return {}; }
    // Inside the save's transaction, before the row is written (codes).
    virtual void antesDeGravar(bool /*inserindo*/) {}
    // Inside the save's transaction, after the row is written (audit).
    virtual void depoisDeGravar(bool /*inserindo*/) {}
    virtual Recusa verificaExclusao() { return {}; }
    // Inside the delete's transaction, before the row is deleted (audit).
    virtual void aoExcluir() {}
    // The row moved, opened or changed state: refresh what the binder does not show.
    virtual void registroMudou() {}
    // Before the delete's question (audit images).
    virtual void antesDeExcluir() {}

    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    int empresa() const;
    // Lists the current company's rows under the extra condition (" AND …", values bound).
    void abre(const QString &where, const QVariantList &params, const QString &ordem);

private:
    class Observer;
    void carregaDatas();

    // `ordem` followed by the reading collation when it is one text column of the register.
    QString ordemComoLida(const QString &ordem) const;
    db::Database &db_;
    db::Dataset rows_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    std::unique_ptr<Observer> observer_;
    QFormLayout *form_ = nullptr;
    QString select_;
    QString colunaEmpresa_;
    QString ordemInicial_;
    QList<Opcao> opcoes_;
    QList<QPair<QString, QString>> gridColumns_;
    QList<QPair<QDateEdit *, QString>> datas_;
    bool aparaPesquisa_ = false;
    bool carregando_ = false;
};

} // namespace tarvo::commercial
