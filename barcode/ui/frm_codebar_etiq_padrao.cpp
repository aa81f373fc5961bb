/*
 * Collects the data of a batch of identical unit labels and has EmiteEtiquetasPadrao write them.
 * The constructor proposes the server's date, the product's packaging standard and, for a counted
 * unit, a weight that follows the quantity. codEtiquetaUa and limite are read only when they are
 * used, so the caller can set them between construction and exec. The dialog is accepted only
 * after a successful issue, and criadas() then holds the new codes.
 */
#include "barcode/ui/frm_codebar_etiq_padrao.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

QString TfrmCodeBarEtiqPadrao::Caption()
{
    return u":: Etiqueta Padrão ::"_s;
}

// The quantity allowed starts as the item's accumulated quantity. The item is copied, while the
// database is a reference that must outlive the dialog.
TfrmCodeBarEtiqPadrao::TfrmCodeBarEtiqPadrao(db::Database &db, const ItemRecebimento &item,
                                             const QString &descricao, double pesoBrutoProduto, QWidget *parent)
    : QDialog(parent), limite(item.qtdAcum), db_(db), item_(item), pesoBrutoProduto_(pesoBrutoProduto)
{
    setObjectName(u"TfrmCodeBarEtiqPadrao"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtProduto = new QLineEdit(QString::number(item.codProd) + u" - "_s + descricao, this);
    edtProduto->setReadOnly(true);
    edtProduto->setMinimumWidth(320);
    edtUnidade = new QLineEdit(item.unid, this);
    edtUnidade->setReadOnly(true);
    edtQtdEtiquetas = new QSpinBox(this);
    edtQtdEtiquetas->setObjectName(u"edtQtdEtiquetas"_s);
    edtQtdEtiquetas->setRange(0, 9999);
    edtQtdItem = new QDoubleSpinBox(this);
    edtPeso = new QDoubleSpinBox(this);
    for (QDoubleSpinBox *e : {edtQtdItem, edtPeso}) {
        // Decimals and maximum come before any setValue, because a spin box rounds to its decimals
        // and clamps to its range, which by default are 2 and 99.99.
        e->setDecimals(3);
        e->setMaximum(9999.999);
        e->setAlignment(Qt::AlignRight);
    }
    // The server's date is used, so a wrong clock on the workstation does not reach the labels;
    // validity starts one day later.
    const QDate hoje = db::DataServidor(db_).date();
    dtFabricacao = new QDateEdit(hoje, this);
    dtValidade = new QDateEdit(hoje.addDays(1), this);
    for (QDateEdit *d : {dtFabricacao, dtValidade}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    edtLoteFornecedor = new QLineEdit(this);
    edtLoteFornecedor->setMaxLength(200);
    edtClassificacao = new QLineEdit(this);
    edtClassificacao->setMaxLength(200);
    form->addRow(u"Produto"_s, edtProduto);
    form->addRow(u"Unidade"_s, edtUnidade);
    form->addRow(u"Quantidade de Etiquetas"_s, edtQtdEtiquetas);
    form->addRow(u"Quantidade Item"_s, edtQtdItem);
    form->addRow(u"Peso Bruto"_s, edtPeso);
    form->addRow(u"Fabricação"_s, dtFabricacao);
    form->addRow(u"Validade"_s, dtValidade);
    form->addRow(u"Lote do Fornecedor"_s, edtLoteFornecedor);
    form->addRow(u"Classificação do Produto"_s, edtClassificacao);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnEmissao = new QPushButton(u"Emissão Padrão"_s, this);
    botoes->addWidget(btnEmissao);
    layout->addLayout(botoes);
    // Quantity and weight of the standard are independent, and a missing one leaves its field at
    // zero. setValue does not emit editingFinished, so a standard weight is not recalculated by
    // the handler below.
    const PadraoEmbalagem embalagem = PadraoEmbalagemEtiqueta(db_, item.empresa, item.filial, item.codProd);
    if (embalagem.qtd)
        edtQtdItem->setValue(*embalagem.qtd);
    if (embalagem.peso)
        edtPeso->setValue(*embalagem.peso);
    // A counted unit weighs its product's gross weight; a weighed one keeps what was typed.
    connect(edtQtdItem, &QDoubleSpinBox::editingFinished, this, [this] {
        // With 12 units of 0.35 the weight becomes 4.200. The weight is also left alone under a
        // storage unit or when the product has no gross weight.
        if (codEtiquetaUa.isEmpty() && item_.unid != u"KG"_s && pesoBrutoProduto_ > 0)
            edtPeso->setValue(ArredondaValor(edtQtdItem->value() * pesoBrutoProduto_, 3));
    });
    connect(btnEmissao, &QPushButton::clicked, this, &TfrmCodeBarEtiqPadrao::Emite);
}

TfrmCodeBarEtiqPadrao::~TfrmCodeBarEtiqPadrao()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Packs the fields into one request and leaves the checks to the issue rule. After a refusal or an
// exception the dialog stays open with what was typed, and criadas_ is untouched.
void TfrmCodeBarEtiqPadrao::Emite()
{
    EmissaoPadrao e;
    e.item = item_;
    e.codEtiquetaUa = codEtiquetaUa;
    e.quantidadeEtiquetas = edtQtdEtiquetas->value();
    e.qtd = edtQtdItem->value();
    e.peso = edtPeso->value();
    e.fabricacao = dtFabricacao->date();
    e.validade = dtValidade->date();
    e.loteForn = edtLoteFornecedor->text();
    e.classif = edtClassificacao->text();
    e.limite = limite;
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    try {
        const ResultadoEmissaoPadrao r = EmiteEtiquetasPadrao(db_, e, u.nickname);
        if (!r.recusa.isEmpty())
            return MensagemSistema(r.recusa, u"I"_s);
        criadas_ = r.codigos;
    } catch (const std::exception &x) {
        return MensagemSistema(errorMessage(x), u"E"_s);
    }
    accept();
}

} // namespace tarvo::barcode
