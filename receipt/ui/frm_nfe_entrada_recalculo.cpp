// The incoming NF-e window's document recalculation: the four buttons with their marks and the
// Simples Nacional credit rate.

#include "receipt/ui/frm_nfe_entrada.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace tarvo::receipt {

// The handlers keep a reference to the object recebimento_ points to now, so that object has to
// outlive these connections, and a receipt swapped in later needs wiring of its own.
void TfrmNFeEntrada::ligaRecalculos()
{
    NFeEntrada &r = *recebimento_;
    // The whole window is redrawn after the recalculation, since new tax values can show up in
    // more places than the button's own mark.
    const auto liga = [this](QPushButton *b, std::function<void()> recalcula) {
        connect(b, &QPushButton::clicked, this, [this, recalcula] {
            recalcula();
            MostraRecebimento();
        });
    };
    liga(btnRecalcIPI, [&r] { r.RecalculaIPI(); });
    liga(btnRecalcPIS, [&r] { r.RecalculaPIS(); });
    liga(btnRecalcCOFINS, [&r] { r.RecalculaCOFINS(); });
    liga(btnRecalcICMS, [&r] { r.RecalculaICMS(); });
    edtAliqSN->setToolTip(
        QStringLiteral("Recalcula valor de ICMS nos produtos a partir do crédito de Simples Nacional"));
    edtAliqSN->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edtAliqSN));
    // SaiAliqSN works on r.aliqSN and may rewrite it, so the typed text goes in before the call
    // and the field is read back after it.
    connect(edtAliqSN, &QLineEdit::editingFinished, this, [this, &r] {
        r.aliqSN = edtAliqSN->text();
        r.SaiAliqSN();
        edtAliqSN->setText(r.aliqSN);
        mostraMarcasRecalculo();
    });
}

void TfrmNFeEntrada::mostraMarcasRecalculo()
{
    // Each button's Tag and glyph: 1 done, 0 not.
    const NFeEntrada &r = *recebimento_;
    const std::pair<QPushButton *, bool> marcas[] = {{btnRecalcIPI, r.RecalculoIPIFeito},
                                                     {btnRecalcPIS, r.RecalculoPISFeito},
                                                     {btnRecalcCOFINS, r.RecalculoCOFINSFeito},
                                                     {btnRecalcICMS, r.RecalculoICMSFeito}};
    for (const auto &m : marcas) {
        m.first->setProperty("Tag", m.second ? 1 : 0);
        m.first->setIcon(style()->standardIcon(m.second ? QStyle::SP_DialogApplyButton
                                                        : QStyle::SP_BrowserReload));
    }
    // editingFinished has not fired while the field has the focus, so overwriting it then would
    // lose a rate the clerk is still typing.
    if (edtAliqSN->text() != r.aliqSN && !edtAliqSN->hasFocus())
        edtAliqSN->setText(r.aliqSN);
}

} // namespace tarvo::receipt
