/*
 * Shows one row per group in `grupos_` and lets the user attach a fiscal text to each. A choice in
 * a row's combo goes straight into the caller's list through the reference, before any button is
 * pressed. Confirming runs ConfereAgrupamentos over the whole list and closes the dialog when no
 * refusal comes back. Cancelling puts nothing back, so the caller tells the two outcomes apart by
 * `Confirmado` or the dialog result.
 */
#include "taxbooks/ui/frm_mxf_vinc_texto_fiscal.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

QString TfrmMXFVincTextoFiscal::Caption()
{
    return u":: Mix Fiscal - Vinculação de Texto Fiscal ::"_s;
}

// Both `grupos` and `cstDosTextos` are held by reference and must outlive the dialog; `textos` is
// read here to fill the combos and not kept.
TfrmMXFVincTextoFiscal::TfrmMXFVincTextoFiscal(QList<GrupoCSTMXF> &grupos,
                                               const QList<std::pair<int, QString>> &textos,
                                               const QHash<int, QString> &cstDosTextos,
                                               QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      grupos_(grupos), cstDosTextos_(cstDosTextos)
{
    setObjectName(u"frmMXFVincTextoFiscal"_s);
    setWindowTitle(Caption());
    setModal(true);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"Vincule o texto fiscal ao tipo de tributação"_s, this));
    grdGrupos = new QTableWidget(int(grupos.size()), 4, this);
    grdGrupos->setObjectName(u"grdGrupos"_s);
    grdGrupos->setHorizontalHeaderLabels(
        {u"CST"_s, u"% Alíquota ICMS"_s, u"% Red BC ICMS"_s, u"Texto Fiscal"_s});
    grdGrupos->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < grupos.size(); ++i) {
        const GrupoCSTMXF &g = grupos[i];
        const QStringList valores{g.cst, formatFloat(u"0.00"_s, g.aliq), formatFloat(u"0.00"_s, g.red)};
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(valores[c]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdGrupos->setItem(i, c, item);
        }
        auto *combo = new QComboBox(grdGrupos);
        combo->setObjectName(u"dblckTextoFiscal%1"_s.arg(i));
        combo->addItem(QString(), 0);
        for (const auto &t : textos)
            combo->addItem(t.second, t.first);
        // findData gives -1 for a code that is not among the texts, and max turns that into row 0,
        // the blank item with code 0. The signal is connected afterwards, so this first selection
        // writes nothing to the group.
        combo->setCurrentIndex(std::max(0, combo->findData(g.codTexto)));
        // The handler finds its group by position, so the caller's list must not be reordered or
        // shortened while the dialog is open.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo, i] { grupos_[i].codTexto = combo->currentData().toInt(); });
        grdGrupos->setCellWidget(i, 3, combo);
    }
    grdGrupos->setMinimumWidth(640);
    v->addWidget(grdGrupos, 1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    btnConfirma = new QPushButton(u"Confirmar"_s, this);
    btnConfirma->setObjectName(u"btnConfirma"_s);
    btnCancela = new QPushButton(u"Cancelar"_s, this);
    btnCancela->setObjectName(u"btnCancela"_s);
    h->addWidget(btnConfirma);
    h->addWidget(btnCancela);
    v->addLayout(h);
    connect(btnConfirma, &QPushButton::clicked, this, [this] { btnConfirmaClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
}

void TfrmMXFVincTextoFiscal::btnConfirmaClick()
{
    // A non-empty result is the message to show. The dialog then stays open with the choices kept,
    // and focus returns to the grid.
    const QString recusa = ConfereAgrupamentos(grupos_, cstDosTextos_);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        grdGrupos->setFocus();
        return;
    }
    Confirmado = true;
    accept();
}

void TfrmMXFVincTextoFiscal::btnCancelaClick()
{
    Confirmado = false;
    reject();
}

} // namespace tarvo::taxbooks
