#pragma once

// ":: Insira uma instrução SQL para destaque no boleto ::": edits a portfolio's dynamic boleto
// text (TEXTO_LIVRE_SQL), a query whose result the boleto printing shows. The check runs the
// query read-only with its five parameters; a text kept after the warning is stored as typed
// and never run by the check.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tarvo::db {
class Dataset;
}

namespace tarvo::collection {

class TfrmTextoLivreBoleto : public QDialog {
    Q_OBJECT
    // The memo's text. A caller that keeps the portfolio in no dataset (the wizard, which
    // opens the dialog by class name) hands the text in and reads it back after closing.
    Q_PROPERTY(QString textoLivreSql READ textoLivreSql WRITE setTextoLivreSql)
public:
    // The portfolio being edited by the window that opened it (the portfolio wizard or the
    // register), set by that window; the dialog frees itself when opened by class name.
    explicit TfrmTextoLivreBoleto(QWidget *parent = nullptr);
    TfrmTextoLivreBoleto(db::Dataset &carteira, QWidget *parent = nullptr);

    // The portfolio dataset the next dialog opened by class name edits (nullptr: none).
    static void defineCarteiraAtiva(db::Dataset *carteira);
    static db::Dataset *carteiraAtiva();

    // Empty when the memo's query is accepted, else the message.
    QString validarInstrucao();
    void btnValidarClick();
    void btnPesquisaBaseClick();

    void done(int result) override;

    QString textoLivreSql() const;
    // Edits this text instead of the active portfolio dataset, which it then leaves alone.
    void setTextoLivreSql(const QString &texto);

    QPlainTextEdit *memValidacao = nullptr;
    QPushButton *btnValidar = nullptr;
    QPushButton *btnPesquisaBase = nullptr;

private:
    void monta();
    db::Dataset *carteira_ = nullptr;
};

// Opens the dialog modally over the portfolio's dataset (being inserted or edited).
void EditaTextoLivreBoleto(db::Dataset &carteira, QWidget *parent);

} // namespace tarvo::collection
