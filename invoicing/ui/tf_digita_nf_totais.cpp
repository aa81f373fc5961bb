// The totals of the keyed invoice: freight, insurance and other expenses keyed in the header,
// the taxes and the invoice value computed from the items.

#include "invoicing/ui/tf_digita_nf.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/nota_digitada_importacao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *campoTotal(const QString &nome, bool somenteLeitura)
{
    auto *e = new QLineEdit;
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    e->setMaximumWidth(100);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

QWidget *TF_digita_nf::criaTotais()
{
    auto *caixa = new QGroupBox(u"Totais"_s);
    caixa->setObjectName(u"grpTotais"_s);
    auto *g = new QGridLayout(caixa);
    g->setContentsMargins(4, 2, 4, 2);
    dbvrfrete = campoTotal(u"dbvrfrete"_s, false);
    dbedtVrSeguro = campoTotal(u"dbedtVrSeguro"_s, false);
    dbedtVrDespAce = campoTotal(u"dbedtVrDespAce"_s, false);
    dbeBaseIcms = campoTotal(u"dbeBaseIcms"_s, true);
    dbeVrIcms = campoTotal(u"dbeVrIcms"_s, true);
    dbeBaseSt = campoTotal(u"dbeBaseSt"_s, true);
    dbeVrSt = campoTotal(u"dbeVrSt"_s, true);
    dbeVrIpi = campoTotal(u"dbeVrIpi"_s, true);
    dbeVrProdutos = campoTotal(u"dbeVrProdutos"_s, true);
    dbeVrNf = campoTotal(u"dbeVrNf"_s, true);
    const QList<QPair<QString, QLineEdit *>> campos{
        {u"Base ICMS"_s, dbeBaseIcms}, {u"Vr. ICMS"_s, dbeVrIcms},
        {u"Base ICMS Subst."_s, dbeBaseSt}, {u"Vr. ICMS Subst."_s, dbeVrSt},
        {u"Vr. Produtos"_s, dbeVrProdutos}, {u"Vr. Frete"_s, dbvrfrete},
        {u"Vr. Seguro"_s, dbedtVrSeguro}, {u"Desp. Acess."_s, dbedtVrDespAce},
        {u"Vr. IPI"_s, dbeVrIpi}, {u"Vr. Total NF"_s, dbeVrNf}};
    int coluna = 0;
    for (const QPair<QString, QLineEdit *> &c : campos) {
        const int linha = coluna >= 5 ? 1 : 0;
        const int col = (coluna % 5) * 2;
        auto *rotulo = new QLabel(c.first);
        g->addWidget(rotulo, linha, col);
        g->addWidget(c.second, linha, col + 1);
        if (c.second == dbvrfrete) {
            lblVrFrete = rotulo;
            lblVrFrete->setObjectName(u"lblVrFrete"_s);
            dbchkVrFrete = new QCheckBox(u"Vr. Frete"_s);
            dbchkVrFrete->setObjectName(u"dbchkVrFrete"_s);
            dbchkVrFrete->hide();
            g->addWidget(dbchkVrFrete, linha, col);
        }
        ++coluna;
    }
    connect(dbchkVrFrete, &QCheckBox::toggled, this, [this](bool manual) {
        if (!editando())
            return;
        nota_.cabecalho.set(u"TIPO_CALC_FRETE"_s, manual ? 0 : 1);
        HabilitaValorFrete();
        totais();
    });
    if (dbuf)
        connect(dbuf, &QLineEdit::textChanged, this, [this] { dbufChange(); });
    // Leaving a keyed expense shares it out again, unless the treatment reimburses the ST.
    const QList<QPair<QLineEdit *, QString>> chaveados{{dbvrfrete, u"VR_FRETE"_s},
                                                       {dbedtVrSeguro, u"VR_SEGURO"_s},
                                                       {dbedtVrDespAce, u"DESP_ACESSOR"_s}};
    for (const QPair<QLineEdit *, QString> &c : chaveados) {
        ligaCampo(c.first, c.second, true);
        connect(c.first, &QLineEdit::editingFinished, this, [this] {
            if (!editando())
                return;
            const TratamentoNota t = LeTratamentoNota(
                db_, empresa_, nota_.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
            if (t.ressarcimentoSt != u"S"_s)
                totais();
        });
    }
    return caixa;
}

void TF_digita_nf::dbufChange()
{
    FreteUF = dbuf->text().trimmed().isEmpty() ? 0 : RetornaFreteUF(db_, dbuf->text().trimmed());
    const bool porUf = FreteUF > 0;
    dbchkVrFrete->setVisible(porUf);
    lblVrFrete->setVisible(!porUf);
    if (editando())
        nota_.cabecalho.set(u"TIPO_CALC_FRETE"_s, porUf ? 1 : 0);
    HabilitaValorFrete();
}

// Freight computed by the state is not keyed.
void TF_digita_nf::HabilitaValorFrete()
{
    const bool porUf = nota_.cabecalho.value(u"TIPO_CALC_FRETE"_s).toInt() == 1;
    const QSignalBlocker bloqueio(dbchkVrFrete);
    dbchkVrFrete->setChecked(!porUf);
    dbvrfrete->setReadOnly(porUf);
}

void TF_digita_nf::totais()
{
    try {
        TotaisNotaDigitada(db_, nota_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
    // The bills share the order discount of the lines as they now stand.
    nota_.TotalDescontoPedido = DescontoPedidoNota(nota_);
    mostraTotais();
}

void TF_digita_nf::mostraTotais()
{
    const RegistroNf &c = nota_.cabecalho;
    const QList<QPair<QLineEdit *, QString>> campos{
        {dbvrfrete, u"VR_FRETE"_s},       {dbedtVrSeguro, u"VR_SEGURO"_s},
        {dbedtVrDespAce, u"DESP_ACESSOR"_s}, {dbeBaseIcms, u"BASE_ICMS"_s},
        {dbeVrIcms, u"VR_ICMS"_s},          {dbeBaseSt, u"B_ICMS_SUB"_s},
        {dbeVrSt, u"VR_ICMS_SUB"_s},        {dbeVrIpi, u"VR_IPI"_s},
        {dbeVrProdutos, u"VR_PRODUTOS"_s},  {dbeVrNf, u"VR_NF"_s}};
    for (const QPair<QLineEdit *, QString> &p : campos)
        p.first->setText(c.value(p.second).isNull()
                             ? QString()
                             : formatFloat(u"#,##0.00"_s, c.value(p.second).toDouble()));
}

} // namespace tarvo::invoicing
