/*
 * Lets the user type into the settlement window's work grid and stores each accepted value in the
 * temporary dataset cds_TabTemp. preparaEdicaoGrade decides which cells take typing and gives each
 * row a settlement-type combo; DBGrid1Editado and DBGrid1TipoLiq post the new value and call
 * exibeGrades to redraw. Grid row n has to stand for dataset record n + 1, or an edit lands on
 * another title.
 */
#include "receivables/ui/tf_bxcrp.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/settlement_work_rows.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTableWidget>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// The work grid's typed columns and their fields.
constexpr int colDesconto = 6, colJuros = 7, colTipoLiq = 11, colSaldo = 12, colVectoSaldo = 13;

// An empty name means the column is not typed into; both the cell flags and DBGrid1Editado rely on
// it. colTipoLiq gets the empty name because its value comes from the combo.
QString campoDaColuna(int coluna)
{
    switch (coluna) {
    case colDesconto:
        return u"Desconto"_s;
    case colJuros:
        return u"Juros"_s;
    case colSaldo:
        return u"VR_SALDO"_s;
    case colVectoSaldo:
        return u"DT_VENCTO_TRANSP"_s;
    default:
        return QString();
    }
}

} // namespace

// A settlement on display is read-only.
bool TF_bxcrp::gradeEditavel() const
{
    return btnSalvar->isEnabled() && btnAdi_Titulo->isEnabled();
}

void TF_bxcrp::preparaEdicaoGrade()
{
    // Changing an item's flags makes the table emit its change signals, which could pass for a
    // user's edit.
    const QSignalBlocker bloqueio(DBGrid1);
    const bool editavel = gradeEditavel();
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        for (int c = 0; c < DBGrid1->columnCount(); ++c) {
            QTableWidgetItem *item = DBGrid1->item(r, c);
            if (!item)
                continue;
            const bool digita = editavel && !campoDaColuna(c).isEmpty();
            item->setFlags(digita ? item->flags() | Qt::ItemIsEditable
                                  : item->flags() & ~Qt::ItemIsEditable);
        }
        if (!editavel)
            continue;
        auto *lista = new QComboBox(DBGrid1);
        lista->setObjectName(u"cbbTipoLiq"_s);
        lista->addItems({liqTotal(), liqParcialMais(), liqParcialMenos()});
        lista->setCurrentText(DBGrid1->item(r, colTipoLiq)->text().trimmed());
        connect(lista, &QComboBox::textActivated, this, [this, r](const QString &t) {
            // Queued because DBGrid1TipoLiq redraws the grid, which could replace the combo while
            // it is still emitting this signal.
            QMetaObject::invokeMethod(
                this, [this, r, t] { ui::guarded([&] { DBGrid1TipoLiq(r, t); }); },
                Qt::QueuedConnection);
        });
        DBGrid1->setCellWidget(r, colTipoLiq, lista);
    }
}

void TF_bxcrp::DBGrid1Editado(int linha, int coluna, const QString &texto)
{
    const QString campo = campoDaColuna(coluna);
    db::Dataset &t = rows_->cds_TabTemp;
    if (campo.isEmpty() || !gradeEditavel() || linha < 0 || linha >= t.RecordCount())
        return;
    QVariant valor;
    // A blank date leaves valor null and a blank number becomes 0.0; unreadable text is not
    // stored, and the redraw brings the old value back.
    if (coluna == colVectoSaldo) {
        const auto data = lerDataBR(texto);
        if (!texto.trimmed().isEmpty() && !data) {
            MensagemSistema(u"Data inválida"_s, u"I"_s);
            exibeGrades();
            return;
        }
        if (data)
            valor = *data;
    } else {
        const auto v = ValorDigitado(texto);
        if (!texto.trimmed().isEmpty() && !v) {
            MensagemSistema(u"Valor inválido"_s, u"I"_s);
            exibeGrades();
            return;
        }
        valor = v ? ArredondaValor(*v, 2) : 0.0;
    }
    t.SetRecNo(linha + 1);
    t.Edit();
    t.FieldByName(campo).SetValue(valor);
    t.Post();
    exibeGrades();
}

void TF_bxcrp::DBGrid1TipoLiq(int linha, const QString &tipoLiq)
{
    db::Dataset &t = rows_->cds_TabTemp;
    // The call arrives through the event queue, so the row and the edit state are tested at this
    // later moment.
    if (!gradeEditavel() || linha < 0 || linha >= t.RecordCount())
        return;
    t.SetRecNo(linha + 1);
    t.Edit();
    rows_->DefineTipoLiq(tipoLiq);
    t.Post();
    exibeGrades();
}

} // namespace tarvo::receivables
