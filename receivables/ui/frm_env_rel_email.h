#pragma once

// ":: Enviar Relatório por E-mail ::": the titles-by-due-date report as a PDF attachment, sent
// in the current user's name. It works on the report window that opened it and closes with it.

#include "framework/core/ry_email.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TR_tit_venc;

class TfrmEnvRelEmail : public QWidget {
    Q_OBJECT
public:
    TfrmEnvRelEmail(db::Database &db, TR_tit_venc &relatorio, QWidget *parent = nullptr);
    static QString Caption(); // ":: Enviar Relatório por E-mail ::"

    // The recipient: the first chosen seller's address; empty for "000-TODOS" or none.
    void FormShow();
    // Writes the PDF and sends it; true when the mail went (the window then closes).
    bool btnEnviaClick();
    // "Relatorios_CR/Titulos por Vencimento<dd_mm_yyyy>.PDF" under the home folder.
    QString CaminhoPdf() const;

    QLineEdit *edtEmailDest = nullptr;
    QLineEdit *edtAssuntoEmail = nullptr;
    QPlainTextEdit *mmoMensagem = nullptr;
    QPushButton *btnEnvia = nullptr;
    QLabel *stbPainel0 = nullptr;
    EmailOptions opcoesEmail;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool escrevePdf();
    bool enviaPdf();

    db::Database &db_;
    QPointer<TR_tit_venc> relatorio_;
    bool mostrada_ = false;
};

// The last line of the message.
QString AssinaturaEmailRelatorio();

} // namespace tarvo::receivables
