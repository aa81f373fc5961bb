/*
 * Fills a dialog from the conference window's current row, keeps quantity and gross weight in step
 * while fields are edited, and hands the result to the conference rules. Packs set the quantity,
 * packaging and gross weight; the gross weight gives the quantity of items in KG; a quantity
 * without packs gives the gross weight. The row index is taken once, at opening, and the item's
 * factors are read through it, so the conference window must outlive the dialog and keep its row
 * order meanwhile. Adicionar closes the dialog only when the save reports neither refusal nor
 * failure.
 */
#include "barcode/ui/frm_codebar_conf_padrao.h"

#include "barcode/recebimento/conferencia_descarga.h"
#include "barcode/ui/frm_codebar_conf_desc.h"
#include "framework/app/step_log.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// setValue clamps to this range and rounds to three decimals, so a calculated quantity below zero
// shows as 0.
QDoubleSpinBox *numero(const QString &nome, QWidget *pai)
{
    auto *s = new QDoubleSpinBox(pai);
    s->setObjectName(nome);
    s->setDecimals(3);
    s->setRange(0, 9999999.999);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return s;
}

// The conference's list as it last filtered it for its branch, nothing chosen.
void copia(QComboBox *de, QComboBox *para)
{
    for (int i = 0; i < de->count(); ++i)
        para->addItem(de->itemText(i), de->itemData(i));
    // The first addItem into an empty combo selects row 0, which would add that entry's weight
    // unasked.
    para->setCurrentIndex(-1);
}

} // namespace

QString TfrmCodeBarConfPadrao::Caption()
{
    return u":: ZodeZev - Conferência Padrão ::"_s;
}

TfrmCodeBarConfPadrao::TfrmCodeBarConfPadrao(db::Database &db, TfrmCodeBarConfDesc &conferencia, QWidget *parent)
    : QDialog(parent), db_(db), conf_(conferencia), linha_(conferencia.LinhaAtual())
{
    setObjectName(u"TfrmCodeBarConfPadrao"_s);
    setWindowTitle(Caption());
    auto *form = new QFormLayout(this);
    edtCodProd = new QLineEdit(this);
    edtDescProd = new QLineEdit(this);
    edtUnid = new QLineEdit(this);
    for (QLineEdit *e : {edtCodProd, edtDescProd, edtUnid})
        e->setReadOnly(true);
    const db::RowSet &itens = conf_.Itens();
    edtCodProd->setText(itens.value(linha_, u"COD_PROD"_s).toString());
    edtDescProd->setText(itens.value(linha_, u"DESC_PROD"_s).toString());
    edtUnid->setText(itens.value(linha_, u"UNID"_s).toString());
    auto *produto = new QHBoxLayout;
    produto->addWidget(edtCodProd);
    produto->addWidget(edtDescProd, 1);
    produto->addWidget(edtUnid);
    form->addRow(u"Produto"_s, produto);
    cbPallet = new QComboBox(this);
    cbEmpilhadeira = new QComboBox(this);
    copia(conf_.cbPallet, cbPallet);
    copia(conf_.cbEmpilhadeira, cbEmpilhadeira);
    const auto comLimpa = [this](QComboBox *cb) {
        auto *h = new QHBoxLayout;
        auto *limpa = new QPushButton(u"X"_s, this);
        limpa->setMaximumWidth(28);
        // setCurrentIndex does not emit activated, so the gross weight is recalculated here by
        // hand.
        connect(limpa, &QPushButton::clicked, this, [this, cb] {
            cb->setCurrentIndex(-1);
            recalcula();
        });
        h->addWidget(cb, 1);
        h->addWidget(limpa);
        return h;
    };
    form->addRow(u"Palete"_s, comLimpa(cbPallet));
    form->addRow(u"Paleteira/Empilhadeira"_s, comLimpa(cbEmpilhadeira));
    edtTara = numero(u"edtTara"_s, this);
    edtPacotes = numero(u"edtPacotes"_s, this);
    edtEmbalagem = numero(u"edtEmbalagem"_s, this);
    edtEmbalagem->setReadOnly(true);
    edtPesoBruto = numero(u"edtPesoBruto"_s, this);
    edtQtd = numero(u"edtQtd"_s, this);
    edtVezes = new QLineEdit(this);
    edtVezes->setObjectName(u"edtVezes"_s);
    form->addRow(u"Tara (Geral - KG)"_s, edtTara);
    form->addRow(u"Padrão de Encaixotamento"_s, edtPacotes);
    form->addRow(u"Peso Embalagem (KG)"_s, edtEmbalagem);
    form->addRow(u"Peso cf Balança"_s, edtPesoBruto);
    form->addRow(u"Qtde cf Unid"_s, edtQtd);
    form->addRow(u"Quantidade de UAs\na serem replicadas"_s, edtVezes);
    btnAdicionar = new QPushButton(u"Adicionar ao Recebimento"_s, this);
    form->addRow(btnAdicionar);
    // activated and editingFinished answer to the user, not to setCurrentIndex or setValue, so a
    // handler that writes a value into another field does not start that field's handler.
    connect(cbPallet, &QComboBox::activated, this, &TfrmCodeBarConfPadrao::recalcula);
    connect(cbEmpilhadeira, &QComboBox::activated, this, &TfrmCodeBarConfPadrao::recalcula);
    connect(edtTara, &QDoubleSpinBox::editingFinished, this, &TfrmCodeBarConfPadrao::recalcula);
    connect(edtPacotes, &QDoubleSpinBox::editingFinished, this, &TfrmCodeBarConfPadrao::pacotesSaiu);
    connect(edtPesoBruto, &QDoubleSpinBox::editingFinished, this, &TfrmCodeBarConfPadrao::brutoSaiu);
    connect(edtQtd, &QDoubleSpinBox::editingFinished, this, &TfrmCodeBarConfPadrao::qtdSaiu);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmCodeBarConfPadrao::Adicionar);
    cbPallet->setFocus();
}

TfrmCodeBarConfPadrao::~TfrmCodeBarConfPadrao()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

double TfrmCodeBarConfPadrao::peso(const QComboBox *cb) const
{
    return cb->currentIndex() < 0 ? 0 : cb->currentData().toList().value(1).toDouble();
}

// A factor of the item, read from the conference's row on each call; text that is no number counts
// as 0.
double TfrmCodeBarConfPadrao::dado(const QString &coluna) const
{
    return conf_.Itens().value(linha_, coluna).toDouble();
}

// The gross weight is everything on the scale: packaging, general tare, pallet, forklift and, with
// a pack count, the goods. With 10 packs of PE_QTD 12 at PESO_BRUTO 0.5, packaging 2, tare 1 and a
// pallet of 20, it gives 60 + 2 + 1 + 20 = 83.
void TfrmCodeBarConfPadrao::recalcula()
{
    double g = edtEmbalagem->value() + edtTara->value() + peso(cbPallet) + peso(cbEmpilhadeira);
    if (edtPacotes->value() > 0)
        g += edtPacotes->value() * dado(u"PE_QTD"_s) * dado(u"PESO_BRUTO"_s);
    edtPesoBruto->setValue(g);
}

// For 10 packs, PE_QTD 12 and PESO_EMB 0.2 the quantity becomes 120 and the packaging 2. The
// recalcula at the end must follow the packaging, which it adds in; it also replaces the gross
// weight set before it with one that counts tare, pallet and forklift.
void TfrmCodeBarConfPadrao::pacotesSaiu()
{
    const double b = edtPacotes->value();
    if (b > 0) {
        edtQtd->setValue(b * dado(u"PE_QTD"_s));
        edtEmbalagem->setValue(b * dado(u"PESO_EMB"_s));
        edtPesoBruto->setValue(b * dado(u"PE_QTD"_s) * dado(u"PESO_BRUTO"_s) + edtEmbalagem->value());
        edtPesoBruto->setFocus();
    } else {
        edtQtd->setFocus();
    }
    recalcula();
}

// The reverse way, for items in KG: 83 on the scale less 2, 1 and 20 leaves a quantity of 60. With
// no deduction at all the quantity stays as it was, and for other units it is not derived from the
// weight.
void TfrmCodeBarConfPadrao::brutoSaiu()
{
    const double pf = peso(cbPallet) + peso(cbEmpilhadeira);
    if (edtUnid->text() == u"KG"_s && (edtEmbalagem->value() > 0 || edtTara->value() > 0 || pf > 0))
        edtQtd->setValue(edtPesoBruto->value() - edtEmbalagem->value() - edtTara->value() - pf);
}

// With a pack count the gross weight already comes from the packs, so a changed quantity leaves it
// alone.
void TfrmCodeBarConfPadrao::qtdSaiu()
{
    if (edtPacotes->value() <= 0)
        edtPesoBruto->setValue(edtQtd->value() * dado(u"PESO_BRUTO"_s));
}

void TfrmCodeBarConfPadrao::Adicionar()
{
    ConferenciaPadrao c;
    c.pesagem = PesagemConferencia{db::currentCompany(),
                                   conf_.edtFilial->text().toInt(),
                                   conf_.edtLote->text(),
                                   conf_.Itens().value(linha_, u"ITEM"_s).toInt(),
                                   edtEmbalagem->value(),
                                   edtTara->value(),
                                   edtPacotes->value(),
                                   edtQtd->value(),
                                   edtPesoBruto->value(),
                                   cbPallet->currentIndex() < 0 ? QString()
                                                                : cbPallet->currentData().toList().value(0).toString(),
                                   cbEmpilhadeira->currentIndex() < 0
                                       ? QString()
                                       : cbEmpilhadeira->currentData().toList().value(0).toString()};
    c.palletPeso = peso(cbPallet);
    c.empilhadeiraPeso = peso(cbEmpilhadeira);
    c.vezes = edtVezes->text();
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const ResultadoPesagem r = GravaConferenciaPadrao(db_, c, u.name);
    if (!r.recusa.isEmpty()) {
        MensagemSistema(r.recusa, u"I"_s);
        // The field to correct is found from the wording of the refusal, so a text reworded in the
        // rules could send the focus to the gross weight instead.
        if (r.recusa.contains(u"cf unidade"_s))
            edtQtd->setFocus();
        else if (r.recusa.contains(u"conferências"_s) || r.recusa.contains(u"inteiro"_s))
            edtVezes->setFocus();
        else
            edtPesoBruto->setFocus();
        return;
    }
    if (!r.falha.isEmpty()) {
        // A failure goes to the log, and is shown from here only if logging itself throws; the
        // dialog stays open with its values.
        const QString texto =
            u"ERRO ao gravar detalhamento da quantidade/peso da conferência do item!\nMsg.Original: "_s + r.falha;
        try {
            app::GravaLogCodeBar(texto, conf_.edtLote->text(), u.name);
        } catch (const std::exception &) {
            MensagemSistema(texto, u"E"_s);
        }
        return;
    }
    accept();
}

} // namespace tarvo::barcode
