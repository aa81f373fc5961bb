#pragma once

// ":: Justificativa Exclusão Títulos ::": the reason a payable ("CP") or receivable ("CR")
// title is being deleted. The caller shows it modally and deletes only when ExclusaoConfirmada,
// storing JustificativaExclusao (trimmed, 15 to 80 characters) as the reason.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tarvo::payables {

class TfrmJustExclusaoTit : public QDialog {
    Q_OBJECT
public:
    // Any origin other than "CR" is the payables'.
    explicit TfrmJustExclusaoTit(const QString &origem = QStringLiteral("CP"),
                                 QWidget *parent = nullptr);

    static constexpr int kMinimo = 15;
    static constexpr int kMaximo = 80; // MOTIVO_EXC

    QString Origem;
    bool ExclusaoConfirmada = false;
    QString JustificativaExclusao;

    // Refuses an empty text or one under 15 characters (trimmed) with its message and the
    // cursor back in the text; otherwise confirms and closes.
    void btnSalvarClick();
    // No confirmation; closes.
    void btnFecharClick();

    QPlainTextEdit *memJustificativa = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
};

} // namespace tarvo::payables
