#pragma once

// ":: Insira uma instrução SQL para destaque no boleto ::": edits a portfolio's dynamic boleto
// text, a SELECT whose values are printed highlighted on each boleto. Confirming checks that
// the text is one SELECT that runs read-only with the title's parameters (:PCOD_EMP,
// :PCOD_DIV, :PTITULO, :PSERIE, :PTIPO) and asks before handing it back.

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TfrmTextoLivreBoleto : public QDialog {
    Q_OBJECT
public:
    TfrmTextoLivreBoleto(db::Database &db, const QString &texto, QWidget *parent = nullptr);

    static QString Caption(); // ":: Insira uma instrução SQL para destaque no boleto ::"
    static QString TextoPadrao();

    QString texto() const;
    // Checks and confirms; accepts the dialog when the text may be kept.
    void btnConfirmarClick();

    // Shows the dialog modally; tests replace how. True when it was accepted.
    static bool executa(TfrmTextoLivreBoleto &dialogo);
    static void setModalRunner(std::function<bool(TfrmTextoLivreBoleto &)> runner);

    QPlainTextEdit *mmoTextoSQL;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;

private:
    db::Database &db_;
};

} // namespace tarvo::receivables
