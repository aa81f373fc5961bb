#pragma once

// ":: Justificativa Cadastro Lote Digitação ::": the justification a batch change ("ALTER") or
// deletion ("EXC") needs. Accepted only with a valid text; the batch window reads Usuario()
// and Justificativa() then.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tarvo::commercial {

class TfrmMotivoExcCadLote : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMotivoExcCadLote(const QString &modo, QWidget *parent = nullptr);

    // Checks the justification; a valid one keeps the user's name and the trimmed text and
    // closes the dialog accepted.
    void actSalvarExecute();
    void actFecharExecute();

    bool Confirmado() const { return confirmado_; }
    const QString &Usuario() const { return usuario_; }
    const QString &Justificativa() const { return justificativa_; }

    QPlainTextEdit *mmJustificativa;
    QPushButton *btnSalvar;
    QPushButton *btnFechar;

private:
    bool confirmado_ = false;
    QString usuario_;
    QString justificativa_;
};

} // namespace tarvo::commercial
